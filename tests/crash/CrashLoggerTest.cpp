#include "crash/CrashHandler.h"
#include "crash/CrashReportBuffer.h"
#include "crash/SignalExceptionHandler.h"

#include "support/TempDir.h"
#include "utils/LogManager.h"
#include "utils/StackTrace.h"
#include "utils/ThreadName.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

std::string readAll(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

[[gnu::noinline]] void crashWith(int signal)
{
    if (signal == SIGSEGV) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    raise(signal);
}

/// Runs a child that opens a log file in `folder`, sets up the crash logger and dies of
/// `signal`. Returns the child's wait status and its log file's content.
std::pair<int, std::string> crashChild(const fs::path& folder, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        setCurrentThreadName("CrashTestThread");
        LogManager::getInstance()->init(folder.wstring(), 5);
        LogManager::getInstance()->initializeLogger(static_cast<int>(getpid()));
        CrashHandler::getInstance()->setUp();
        crashWith(signal);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string log;
    for (const auto& entry : fs::directory_iterator(folder)) {
        log += readAll(entry.path());
    }
    return {status, log};
}

}  // namespace

TEST(CrashLoggerTest, FatalSignalOfAChildWritesTheEntryAndEndsWithTheSignal)
{
    struct Case {
        int signal;
        const char* name;
    };
    const Case cases[] = {
        {SIGSEGV, "EXC_BAD_ACCESS"}, {SIGBUS, "EXC_BAD_ACCESS"},  {SIGILL, "EXC_BAD_INSTRUCTION"},
        {SIGFPE, "EXC_ARITHMETIC"},  {SIGTRAP, "EXC_BREAKPOINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto [status, log] = crashChild(dir.path(), c.signal);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_NE(log.find("Signal exception handler initialised"), std::string::npos)
            << log;
        const std::regex entry(std::string("\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: "
                                           "Fatal Exception: ") +
                               c.name +
                               "\n\nException Code: 0x[0-9a-f]+\nException Subcode: 0x[0-9a-f]+\n"
                               "Thread: CrashTestThread\n\n  \\[00\\] ");
        EXPECT_TRUE(std::regex_search(log, entry)) << log;
        EXPECT_NE(log.find("Addresses: 0x"), std::string::npos);
        EXPECT_NE(log.find("Crash thread details - RIP: 0x"), std::string::npos);
    }
}

TEST(CrashLoggerTest, SegmentationFaultEntryWalksIntoTheCaller)
{
    TempDir dir;
    const auto [status, log] = crashChild(dir.path(), SIGSEGV);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The faulting instruction and at least its caller appear as frames.
    EXPECT_NE(log.find("  [01] ("), std::string::npos) << log;
}

TEST(CrashLoggerTest, ExceptionNames)
{
    const std::map<int, const char*> names = {
        {0, "Unbekannt"},      {1, "EXC_BAD_ACCESS"},     {2, "EXC_BAD_INSTRUCTION"},
        {3, "EXC_ARITHMETIC"}, {4, "Unbekannt"},          {5, "Unbekannt"},
        {6, "EXC_BREAKPOINT"}, {7, "EXC_SYSCALL"},        {8, "EXC_MACH_SYSCALL"},
        {9, "EXC_RPC_ALERT"},  {10, "EXC_CRASH"},         {11, "EXC_RESOURCE"},
        {12, "EXC_GUARD"},     {13, "EXC_CORPSE_NOTIFY"}, {14, "Unbekannt"},
    };
    for (const auto& [type, name] : names) {
        SCOPED_TRACE(type);
        EXPECT_STREQ(SignalExceptionHandler::exceptionName(type), name);
    }
    EXPECT_EQ(SignalExceptionHandler::exceptionTypeForSignal(SIGABRT), 0);
}

TEST(CrashLoggerTest, RenderedEntryMatchesTheStackTraceText)
{
    const CrashFrame frames[] = {
        {"_Z4mainv", "q7", 0x401000},
        {nullptr, "libc.so.6", 0x7f0000001234},
        {nullptr, nullptr, 0xdeadbeef},
        {"fn", nullptr, 0},
    };
    CrashEntry entry;
    entry.time = CrashTime::fromEpoch(1706694312 - 3600, 3600);  // 2024-01-31 09:45:12 at UTC+1
    entry.exceptionName = "EXC_BAD_ACCESS";
    entry.codeCount = 2;
    entry.codes[0] = 1;
    entry.codes[1] = 0x10;
    entry.threadName = "MainThread";
    entry.frames = frames;
    entry.frameCount = 4;
    entry.details = "Crash thread details - RIP: 0x401000, RBP: 0x0, RSP: 0x7ffd";
    char storage[4096];
    CrashReportBuffer out(storage, sizeof storage);
    renderCrashEntry(entry, out);

    std::vector<StackFrame> expectedFrames;
    for (const CrashFrame& frame : frames) {
        StackFrame f;
        f.function = frame.function ? frame.function : "";
        f.module = frame.module ? frame.module : "";
        f.address = frame.address;
        expectedFrames.push_back(f);
    }
    const StackTrace trace("Fatal Exception: EXC_BAD_ACCESS\n\nException Code: 0x1\n"
                           "Exception Subcode: 0x10\nThread: MainThread\n",
                           expectedFrames, entry.details);
    EXPECT_EQ(std::string(out.data(), out.size()),
              "\n2024-01-31 09:45:12: " + trace.toString() + "\n");
    EXPECT_FALSE(out.truncated());
}

TEST(CrashLoggerTest, BufferCutsInsteadOfOverflowing)
{
    char storage[8];
    CrashReportBuffer out(storage, sizeof storage);
    out.append("0123456789");
    EXPECT_EQ(std::string(out.data()), "0123456");
    EXPECT_TRUE(out.truncated());
    char numbers[64];
    CrashReportBuffer digits(numbers, sizeof numbers);
    digits.appendDecimal(7, 2);
    digits.append(' ');
    digits.appendDecimal(100, 2);
    digits.append(' ');
    digits.appendSignedDecimal(-42);
    digits.append(' ');
    digits.appendHex(0);
    digits.append(' ');
    digits.appendHex(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(std::string(digits.data()), "07 100 -42 0 ffffffffffffffff");
}

TEST(CrashLoggerTest, CivilTimeConversion)
{
    struct Case {
        std::int64_t epoch;
        long offset;
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {0, 0, 1970, 1, 1, 0, 0, 0},
        {951782400, 0, 2000, 2, 29, 0, 0, 0},
        {1709164800 + 86399, 0, 2024, 2, 29, 23, 59, 59},
        {0, -3600, 1969, 12, 31, 23, 0, 0},
        {4102444800, 0, 2100, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epoch);
        const CrashTime t = CrashTime::fromEpoch(c.epoch, c.offset);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
    }
}

TEST(CrashLoggerTest, FramePointerWalkStopsAtCorruptChains)
{
    // A fake stack: address -> 8-byte value.
    std::map<std::uint64_t, std::uint64_t> memory = {
        {0x1000, 0x1100}, {0x1008, 0xA1},  // frame 1 -> 0x1100
        {0x1100, 0x1200}, {0x1108, 0xA2},  // frame 2 -> 0x1200
        {0x1200, 0x1100}, {0x1208, 0xA3},  // frame 3 points back down: stop
        {0x2000, 0x2100}, {0x2008, 0xB1},  // chain into unreadable memory
        {0x3000, 0x3100}, {0x3008, 0x0},   // return address 0
    };
    const SignalExceptionHandler::MemoryReader reader = [](std::uint64_t address,
                                                           std::uint64_t& value, void* context) {
        const auto& mem = *static_cast<std::map<std::uint64_t, std::uint64_t>*>(context);
        const auto found = mem.find(address);
        if (found == mem.end()) {
            return false;
        }
        value = found->second;
        return true;
    };
    std::uint64_t addresses[32];
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0x1000, reader, &memory, addresses, 32),
              2u);
    EXPECT_EQ(addresses[0], 0xA1u);
    EXPECT_EQ(addresses[1], 0xA2u);
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0x2000, reader, &memory, addresses, 32),
              1u);
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0x3000, reader, &memory, addresses, 32),
              0u);
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0x1000, reader, &memory, addresses, 1), 1u);
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0, reader, &memory, addresses, 32), 0u);
}

TEST(CrashLoggerTest, OwnMemoryReadDoesNotFaultOnBadAddresses)
{
    std::uint64_t value = 0;
    const std::uint64_t known = 0x1122334455667788ull;
    EXPECT_TRUE(SignalExceptionHandler::readOwnMemory(reinterpret_cast<std::uintptr_t>(&known),
                                                      value, nullptr));
    EXPECT_EQ(value, known);
    EXPECT_FALSE(SignalExceptionHandler::readOwnMemory(8, value, nullptr));
}

TEST(CrashLoggerTest, SetUpAndTearDownInThisProcessRestoreTheHandlers)
{
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    ASSERT_TRUE(CrashHandler::getInstance()->setUp());
    EXPECT_TRUE(SignalExceptionHandler::isInstalled());
    EXPECT_TRUE(CrashHandler::getInstance()->setUp());
    CrashHandler::getInstance()->tearDown();
    EXPECT_FALSE(SignalExceptionHandler::isInstalled());
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    CrashHandler::getInstance()->tearDown();

    CrashHandler::getInstance()->fixMainLoop();
    CrashHandler::getInstance()->fixMainLoop();
    EXPECT_TRUE(CrashHandler::getInstance()->isMainLoopFixed());
}
