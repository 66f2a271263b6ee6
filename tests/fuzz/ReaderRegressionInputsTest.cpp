// The readers' regression inputs of pathological shapes are made by code
// (HostileReaderInputs), not by hand: the committed files must be what the code makes. With
// Q7_WRITE_REGRESSION_INPUTS=1 the test writes them into fuzz/regression instead.
#include "support/HostileReaderInputs.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

namespace fs = boost::filesystem;

TEST(ReaderRegressionInputsTest, CommittedFilesAreTheGeneratedOnes)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const fs::path folder = fs::path(root != nullptr ? root : ".") / "fuzz" / "regression";
    const char* write = std::getenv("Q7_WRITE_REGRESSION_INPUTS");
    const bool writing = write != nullptr && std::string(write) == "1";
    for (const HostileReaderInputs::Input& input : HostileReaderInputs::regressionInputs()) {
        const fs::path file = folder / input.target / input.name;
        SCOPED_TRACE(file.string());
        if (writing) {
            fs::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(input.bytes.data(), static_cast<std::streamsize>(input.bytes.size()));
            ASSERT_TRUE(out.good());
            continue;
        }
        fs::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.is_open()) << "missing: run with Q7_WRITE_REGRESSION_INPUTS=1";
        const std::string committed((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        // Not EXPECT_EQ: a mismatch of megabytes would be printed whole.
        EXPECT_TRUE(committed == input.bytes)
            << "differs from what the code makes: run with Q7_WRITE_REGRESSION_INPUTS=1";
    }
}
