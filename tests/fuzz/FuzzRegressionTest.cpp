/*
 * Replays stored inputs through the parsers as ordinary tests, one test per entry of
 * `FuzzEntryPoints::targets()`. A test collects the files of the folder named after its target,
 * reads each into memory and passes the bytes to the target's `run` while an `InputBound` watches.
 * Process-wide preparation happens before the first test.
 */
#include "InputBound.h"
#include "fuzzsupport/FuzzEntryPoints.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

fs::path regressionFolder()
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    return fs::path(root != nullptr ? root : ".") / "fuzz" / "regression";
}

/// The inputs of a target, by name.
std::vector<fs::path> inputsOf(const std::string& target)
{
    std::vector<fs::path> inputs;
    const fs::path folder = regressionFolder() / target;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (fs::is_regular_file(entry.path())) {
                inputs.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes each run replay the inputs in the same
    // sequence.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string readAll(const fs::path& file)
{
    fs::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzRegressionTest : public testing::TestWithParam<FuzzEntryPoints::Target> {
protected:
    static void SetUpTestSuite() { FuzzEntryPoints::setUp(); }
};

}  // namespace

namespace FuzzEntryPoints {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Target`.
void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}
}  // namespace FuzzEntryPoints

TEST_P(FuzzRegressionTest, EveryInputReturns)
{
    const FuzzEntryPoints::Target target = GetParam();
    const std::vector<fs::path> inputs = inputsOf(target.name);
    // A missing folder also gives an empty list, so a target without inputs fails instead of
    // passing with nothing replayed.
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << (regressionFolder() / target.name);
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        // Named before it runs, so that a crash says which input it was.
        std::fprintf(stderr, "replaying %s\n", input.string().c_str());
        const std::string bytes = readAll(input);
        // Starts after the file is read, so reading counts neither towards the time nor the memory
        // growth.
        const InputBound bound(input.string());
        target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_LT(bound.peakGrowthBytes(), InputBound::MEMORY_LIMIT_BYTES);
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzRegressionTest, testing::ValuesIn(FuzzEntryPoints::targets()),
                         [](const testing::TestParamInfo<FuzzEntryPoints::Target>& info) {
                             // Becomes the end of the test's name, as in `EveryInputReturns/rtf`,
                             // so target names must be unique.
                             return std::string(info.param.name);
                         });
