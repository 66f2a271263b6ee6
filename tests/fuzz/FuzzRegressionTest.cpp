#include "fuzzsupport/FuzzEntryPoints.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// Inputs (relative to fuzz/regression) that still break their parser on this branch, with the
/// fault; they are replayed once the fault is mended.
const std::map<std::string, std::string> KNOWN_TO_FAIL = {
    {"rtf/nested-unclosed-comments.rtf",
     "the RTF grammar takes exponential time over unclosed nested ignored groups"},
    {"jobjson/time-1e300.json", "a time out of range converts with undefined behaviour"},
    {"jobjson/two-huge-times.json", "huge times overflow the pause calculation"},
    {"jobjson/epoch-gap.json", "a gap of epoch seconds asks for one pause dot per second"},
    {"project/meta-info-range-start-near-2-31.q7project",
     "a meta information range near the 32-bit limit overflows the passage index"},
    {"preferences/key-starting-with-bom.pref", "the key loses its U+FEFF when written and read"},
    {"preferences/utf32-beyond-unicode.pref",
     "a code point above U+10FFFF is read but dropped when written"},
    {"preferences/utf32-value-beyond-unicode-found-by-fuzzing.pref",
     "a code point above U+10FFFF is read but dropped when written"},
};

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
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string knownKey(const std::string& target, const fs::path& input)
{
    return target + "/" + input.filename().string();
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
void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}
}  // namespace FuzzEntryPoints

TEST_P(FuzzRegressionTest, EveryInputReturns)
{
    const FuzzEntryPoints::Target target = GetParam();
    const std::vector<fs::path> inputs = inputsOf(target.name);
    ASSERT_FALSE(inputs.empty()) << "no inputs in " << (regressionFolder() / target.name);
    for (const fs::path& input : inputs) {
        if (KNOWN_TO_FAIL.count(knownKey(target.name, input)) != 0) {
            continue;
        }
        SCOPED_TRACE(input.string());
        // Named before it runs, so that a crash says which input it was.
        std::fprintf(stderr, "replaying %s\n", input.string().c_str());
        const std::string bytes = readAll(input);
        target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST_P(FuzzRegressionTest, InputsKnownToFailUntilMended)
{
    const FuzzEntryPoints::Target target = GetParam();
    std::string skipped;
    for (const fs::path& input : inputsOf(target.name)) {
        const auto known = KNOWN_TO_FAIL.find(knownKey(target.name, input));
        if (known != KNOWN_TO_FAIL.end()) {
            skipped += "\n" + known->first + ": " + known->second;
        }
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "not replayed:" << skipped;
    }
}

TEST(FuzzRegression, EveryInputKnownToFailExists)
{
    for (const auto& [name, reason] : KNOWN_TO_FAIL) {
        EXPECT_TRUE(fs::is_regular_file(regressionFolder() / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzRegressionTest, testing::ValuesIn(FuzzEntryPoints::targets()),
                         [](const testing::TestParamInfo<FuzzEntryPoints::Target>& info) {
                             return std::string(info.param.name);
                         });
