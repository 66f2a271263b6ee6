/*
 * Checks the text form of stack frames and traces, and that a real capture resolves function names
 * and source lines. Hand-made frames pin down the exact layout, including what is left out when a
 * part is unknown. The capture test looks for a known function among the frames, since the frames
 * around it depend on the environment.
 */
#include "utils/StackTrace.h"

#include "utils/StackTraceUtils.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

TEST(StackTraceTest, FrameRendersOnlyTheKnownParts)
{
    struct Case {
        const char* what;
        StackFrame frame;
        const char* want;
    };
    const Case cases[] = {
        {"everything",
         {"foo()", "/src/a.cpp", 12, "a.cpp", 0x1f},
         "foo() at /src/a.cpp:12 (a.cpp+0x1f)"},
        {"line 0 hides the line",
         {"foo()", "/src/a.cpp", 0, "a.cpp", 0xab},
         "foo() at /src/a.cpp (a.cpp+0xab)"},
        {"module without address", {"foo()", "", 0, "libx.so", 0}, "foo() (libx.so)"},
        {"no module", {"foo()", "", 0, "", 0xABCDEF}, "foo() (unknown module+0xabcdef)"},
        {"source without module", {"", "a.cpp", 3, "", 0}, "at a.cpp:3 "},
        {"nothing known", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.frame.toString(), c.want);
    }
}

TEST(StackTraceTest, TraceWithoutFramesOrReason)
{
    EXPECT_EQ(StackTrace().toString(), "Stack trace: \nno frame\n\n");
    EXPECT_EQ(StackTrace("Why\n", {}, "More").toString(), "Why\n\nno frame\n\nMore\n");
}

TEST(StackTraceTest, FramesAreNumberedWithTwoDigitsAndListedAsAddresses)
{
    // With 101 frames the last index is 100, the first that outgrows two digits. Its address is
    // 0x100 + 100 = 0x164.
    std::vector<StackFrame> frames(101);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].function = "f" + std::to_string(i);
        frames[i].address = 0x100 + i;
    }
    const std::string text = StackTrace("Reason", frames, "").toString();
    EXPECT_EQ(text.rfind("Reason\n  [00] f0 (unknown module+0x100)\n  [01] f1 ", 0), 0u) << text;
    EXPECT_NE(text.find("\n  [09] f9 "), std::string::npos);
    EXPECT_NE(text.find("\n  [10] f10 "), std::string::npos);
    EXPECT_NE(text.find("\n  [100] f100 (unknown module+0x164)\n\n\nAddresses: 0x100 0x101 "),
              std::string::npos);
    const std::size_t addresses = text.find("Addresses: ");
    ASSERT_NE(addresses, std::string::npos);
    // Skips the 11 characters of "Addresses: ", so that the stream yields nothing but addresses.
    std::istringstream line(text.substr(addresses + 11));
    std::string token;
    std::size_t count = 0;
    while (line >> token) {
        EXPECT_EQ(token, "0x" + (std::ostringstream() << std::hex << 0x100 + count).str());
        ++count;
    }
    EXPECT_EQ(count, frames.size());
    // The last 14 characters show that no space follows the final address.
    EXPECT_EQ(text.substr(text.size() - 14), " 0x163 0x164\n\n");
}

TEST(StackTraceTest, AddFrameOutputLeavesTheCallersStreamFormatAlone)
{
    std::ostringstream out;
    StackTrace("", {{"f", "", 0, "", 0x10}}, "").addFrameOutput(out);
    // If the hexadecimal format used for the addresses stayed set, this would print "ff".
    out << 255;
    EXPECT_EQ(out.str(), "  [00] f (unknown module+0x10)\n\n\nAddresses: 0x10\n\n255");
}

namespace {
// Inlining could merge this function into the test body, and the trace might then have no frame of
// its own for it.
__attribute__((noinline)) StackTrace captureHere()
{
    return StackTraceUtils::captureStackTrace("Captured");
}
}  // namespace

TEST(StackTraceTest, CaptureResolvesNamesAndSourceLinesOfTheCallingThread)
{
    const StackTrace trace = captureHere();
    EXPECT_EQ(trace.getReason(), "Captured");
    EXPECT_TRUE(trace.getDetails().empty());
    ASSERT_FALSE(trace.getFrames().empty());
    // The checks in the loop run for matching frames only. Without this flag the test would pass
    // even if no frame matched.
    bool foundCaller = false;
    for (const StackFrame& frame : trace.getFrames()) {
        if (frame.function.find("captureHere") != std::string::npos) {
            foundCaller = true;
            EXPECT_EQ(frame.module, "StackTraceTest.cpp");
            EXPECT_GT(frame.line, 0);
            EXPECT_NE(frame.address, 0u);
        }
    }
    EXPECT_TRUE(foundCaller) << trace.toString();
    const std::string text = trace.toString();
    EXPECT_TRUE(std::regex_search(
        text,
        std::regex(
            R"(captureHere\(\) at \S*StackTraceTest\.cpp:\d+ \(StackTraceTest\.cpp\+0x[0-9a-f]+\))")))
        << text;
}
