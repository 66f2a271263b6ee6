/*
 * Exercises the crash logger at two levels. The upper level forks children that open a log,
 * install the handler and die of a signal, while the parent waits, reads the log folder and checks
 * the entry. One such log also goes through the resolver in the parent, which can name the frames
 * because a forked child runs the same build. The lower level calls entry rendering, the bounded
 * buffer, time conversion, the frame pointer walk and the memory read directly on fixed data,
 * without any crash. The last test installs and removes the handlers in the test process itself,
 * so it must leave them as it found them.
 */
#include "crash/CrashHandler.h"
#include "crash/CrashReportBuffer.h"
#include "crash/CrashReportResolver.h"
#include "crash/ProgramImage.h"
#include "crash/SignalExceptionHandler.h"

#include "support/TempDir.h"
#include "utils/LogManager.h"
#include "utils/ThreadName.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// search in the caller.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// SIGSEGV comes from a real write through a null pointer, so the kernel delivers it with a
// faulting instruction. Other signals are sent with raise(), which SIGSEGV reaches only if the
// write did not end the process. Staying out of line gives the function a frame of its own in the
// walk.
[[gnu::noinline]] void crashWith(int signal)
{
    if (signal == SIGSEGV) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    raise(signal);
}

// Three calls of this program, the last faulting; each does something after its call, so that
// the optimiser neither inlines them nor turns the calls into jumps. The constants name the
// lines of the fault and of the two calls.
volatile int gCrashDepth = 0;

// The offset counts from this line to the store through the null pointer. A line added or removed
// in between, even a comment, must be matched here, or the test expects the wrong line number.
constexpr int FAULT_LINE = __LINE__ + 4;
[[gnu::noinline]] void faultThreeCallsDeep()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 3;
    gCrashDepth = 3;
}

// Counts to the call below, not to the assignment after it; the same care applies when lines are
// inserted.
constexpr int FAULT_CALL_LINE = __LINE__ + 3;
[[gnu::noinline]] void callTheFaultingFunction()
{
    faultThreeCallsDeep();
    gCrashDepth = 2;
}

// As above, this must stay in step with the line of the call.
constexpr int MIDDLE_CALL_LINE = __LINE__ + 3;
[[gnu::noinline]] void beginTheDeepFault()
{
    callTheFaultingFunction();
    gCrashDepth = 1;
}

/// Runs a child that opens a log file in `folder`, sets up the crash logger and runs `crash`.
/// Returns the child's wait status and its log file's content.
template <typename Crash>
std::pair<int, std::string> crashChildBy(const fs::path& folder, Crash crash)
{
    // The child gets a copy of the whole test process, so the handler and logger it sets up leave
    // the parent untouched.
    const pid_t child = fork();
    if (child == 0) {
        // Set before the crash because the entry is expected to carry this name in its "Thread:"
        // line.
        setCurrentThreadName("CrashTestThread");
        LogManager::getInstance()->init(folder.wstring(), 5);
        LogManager::getInstance()->initializeLogger(static_cast<int>(getpid()));
        CrashHandler::getInstance()->setUp();
        crash();
        // Reached only if `crash` returns. _exit skips the exit handlers copied from the parent,
        // and the normal exit status makes the callers' WIFSIGNALED check fail.
        _exit(0);
    }
    int status = 0;
    // Waiting first ensures that the child has finished writing before its log is read.
    waitpid(child, &status, 0);
    std::string log;
    // Joins whatever files the folder holds, so the log's file name need not be known. The folder
    // must therefore be fresh for each child, or older logs would mix in.
    for (const auto& entry : fs::directory_iterator(folder)) {
        log += readAll(entry.path());
    }
    return {status, log};
}

/// A child as above that dies of `signal`.
std::pair<int, std::string> crashChild(const fs::path& folder, int signal)
{
    return crashChildBy(folder, [signal] { crashWith(signal); });
}

// Splits at newlines and drops them. Blank lines are kept and a final newline adds no extra line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(CrashLoggerTest, FatalSignalOfAChildWritesTheEntryAndEndsWithTheSignal)
{
    struct Case {
        int signal;
        const char* name;
    };
    // SIGSEGV and SIGBUS share one exception name, so the name alone does not tell which signal
    // came in; the wait status does.
    const Case cases[] = {
        {SIGSEGV, "EXC_BAD_ACCESS"}, {SIGBUS, "EXC_BAD_ACCESS"},  {SIGILL, "EXC_BAD_INSTRUCTION"},
        {SIGFPE, "EXC_ARITHMETIC"},  {SIGTRAP, "EXC_BREAKPOINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the entry of one signal from satisfying the search for the
        // next.
        TempDir dir;
        const auto [status, log] = crashChild(dir.path(), c.signal);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Writing the entry must not swallow the signal: the process still has to die of the one
        // it received, so that its parent sees the true cause.
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_NE(log.find("Signal exception handler initialised"), std::string::npos) << log;
        // Spells out the entry's head in order, from the blank-led time line to the first frame.
        // Numbers and the program's name are matched by shape because they differ between runs and
        // builds.
        const std::regex entry(
            std::string("\n\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}: "
                        "Fatal Exception: ") +
            c.name +
            "\n\nException Code: 0x[0-9a-f]+\nException Subcode: 0x[0-9a-f]+\n"
            "Thread: CrashTestThread\nProgram: [^\n]+ \\(build ID [0-9a-f]+\\)\n\n"
            "  \\[00\\] ");
        // A search, not a full match, since the log also holds the initialisation message and the
        // rest of the entry.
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

TEST(CrashLoggerTest, AFaultThreeCallsDeepIsNamedByTheNextRunOfTheBuild)
{
    TempDir dir;
    const auto [status, log] = crashChildBy(dir.path(), [] { beginTheDeepFault(); });
    ASSERT_TRUE(WIFSIGNALED(status)) << status << log;
    // The dying process writes its program's build ID and, per frame, its module and the offset
    // from the module's load address, which differs from run to run.
    const ProgramImage program = ProgramImage::ofThisProcess();
    // With an empty ID the replacement at the end of this test would change nothing, and the check
    // for another build would prove nothing.
    ASSERT_FALSE(program.buildId.empty());
    EXPECT_NE(log.find("Program: " + program.name + " (build ID " + program.buildId + ")\n"),
              std::string::npos)
        << log;
    // The function name is optional, so the frame passes whether or not the dying process could
    // name it; the module and offset are required.
    const std::regex offsetFrame("\n  \\[00\\] (\\S+ )?\\(" + program.name + "\\+0x[0-9a-f]+\\)\n");
    EXPECT_TRUE(std::regex_search(log, offsetFrame)) << log;

    // This process is another run of the same build: it names the frames.
    const std::vector<std::string> lines = CrashReportResolver().resolve(linesOf(log));
    // Finds a frame by its printed number: index 2 looks for lines starting with "  [02] ". rfind
    // with position 0 tests only the line's start. A missing frame gives an empty string, which
    // fails the checks below.
    const auto frameLine = [&lines](int index) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "  [%02d] ", index);
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                return line;
            }
        }
        return std::string();
    };
    struct Expected {
        int index;
        const char* function;
        int line;
    };
    // Innermost first: frame 0 is the store that faults, the others are its callers. For a caller
    // the expected line is that of the call, not of the statement to which it would return.
    const Expected frames[] = {{0, "faultThreeCallsDeep", FAULT_LINE},
                               {1, "callTheFaultingFunction", FAULT_CALL_LINE},
                               {2, "beginTheDeepFault", MIDDLE_CALL_LINE}};
    for (const Expected& frame : frames) {
        SCOPED_TRACE(frame.function);
        const std::string line = frameLine(frame.index);
        EXPECT_NE(line.find(std::string(frame.function) + "()"), std::string::npos) << log;
        EXPECT_NE(line.find("at CrashLoggerTest.cpp:" + std::to_string(frame.line) + " ("),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("(" + program.name + "+0x"), std::string::npos) << line;
    }

    // Another build's entry keeps its offsets: they would name the wrong functions.
    std::string other = log;
    // Zeros of the same length keep the entry's format intact, so only the ID's value tells the
    // two builds apart.
    other.replace(other.find(program.buildId), program.buildId.size(),
                  std::string(program.buildId.size(), '0'));
    const std::vector<std::string> kept = CrashReportResolver().resolve(linesOf(other));
    EXPECT_EQ(kept, linesOf(other));
}

TEST(CrashLoggerTest, ExceptionNames)
{
    // Covers 0 to 14 without a gap, so the unnamed numbers 4 and 5 and the first one past the end,
    // 14, are shown to give the fallback name.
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
    // SIGABRT has no exception type of its own and gets 0, which the table above maps to the
    // fallback name.
    EXPECT_EQ(SignalExceptionHandler::exceptionTypeForSignal(SIGABRT), 0);
}

TEST(CrashLoggerTest, RenderedEntryNamesModuleOffsetsAndTheProgramsBuild)
{
    // One frame for each combination of known and unknown function and module. With a module the
    // offset is address minus load address, so 0x55d0c0401000 - 0x55d0c0000000 prints as 0x401000.
    // Without either name the full address is printed, and with only a function name no address
    // appears in the frame line.
    const CrashFrame frames[] = {
        {nullptr, "q7", 0x55d0c0401000, 0x55d0c0000000},
        {"_ZN5wxApp5OnRunEv", "libwx_baseu-3.2.so.0", 0x7f0000001234, 0x7f0000000000},
        {nullptr, nullptr, 0xdeadbeef, 0},
        {"fn", nullptr, 0, 0},
    };
    CrashEntry entry;
    // The hour is subtracted from the epoch and given back as the offset, so the local time
    // printed is 09:45:12 while UTC is 08:45:12.
    entry.time = CrashTime::fromEpoch(1706694312 - 3600, 3600);  // 2024-01-31 09:45:12 at UTC+1
    entry.exceptionName = "EXC_BAD_ACCESS";
    // The first code is printed as "Exception Code" and the second as "Exception Subcode".
    entry.codeCount = 2;
    entry.codes[0] = 1;
    entry.codes[1] = 0x10;
    entry.threadName = "MainThread";
    entry.program = "q7 (build ID 0a1b2c)";
    entry.frames = frames;
    entry.frameCount = 4;
    entry.details = "Crash thread details - RIP: 0x55d0c0401000, RBP: 0x0, RSP: 0x7ffd";
    char storage[4096];
    CrashReportBuffer out(storage, sizeof storage);
    renderCrashEntry(entry, out);
    EXPECT_EQ(std::string(out.data(), out.size()),
              "\n2024-01-31 09:45:12: Fatal Exception: EXC_BAD_ACCESS\n\n"
              "Exception Code: 0x1\nException Subcode: 0x10\nThread: MainThread\n"
              "Program: q7 (build ID 0a1b2c)\n\n"
              "  [00] (q7+0x401000)\n"
              "  [01] _ZN5wxApp5OnRunEv (libwx_baseu-3.2.so.0+0x1234)\n"
              "  [02] (unknown module+0xdeadbeef)\n"
              "  [03] fn \n\n\n"
              "Addresses: 0x55d0c0401000 0x7f0000001234 0xdeadbeef 0x0\n\n"
              "Crash thread details - RIP: 0x55d0c0401000, RBP: 0x0, RSP: 0x7ffd\n\n");
    EXPECT_FALSE(out.truncated());
}

TEST(CrashLoggerTest, BufferCutsInsteadOfOverflowing)
{
    // Eight bytes hold seven characters and the terminating null, so "0123456789" is cut after the
    // 6 and the buffer reports the loss.
    char storage[8];
    CrashReportBuffer out(storage, sizeof storage);
    out.append("0123456789");
    EXPECT_EQ(std::string(out.data()), "0123456");
    EXPECT_TRUE(out.truncated());
    char numbers[64];
    CrashReportBuffer digits(numbers, sizeof numbers);
    // The second argument is a minimum width filled with zeros: 7 becomes "07", while 100 is wider
    // and stays whole.
    digits.appendDecimal(7, 2);
    digits.append(' ');
    digits.appendDecimal(100, 2);
    digits.append(' ');
    digits.appendSignedDecimal(-42);
    digits.append(' ');
    digits.appendHex(0);
    digits.append(' ');
    // The largest value needs all 16 hex digits; no "0x" is added by the buffer itself.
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
    // Picks the dates where calendar arithmetic tends to slip: the leap day of a century year, the
    // last second of a leap day, and a time beyond the signed 32-bit range. With epoch 0 and
    // offset -3600 the local time is negative, so the day must round down to 31 December 1969 with
    // 23:00 left over, not towards zero.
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

TEST(CrashLoggerTest, FramePointerWalkStopsWhereTheChainLeavesTheStack)
{
    // A fake stack from 0x1000 to 0x4000: address -> 8-byte value. Return addresses 0xA.. are
    // code, others not.
    std::map<std::uint64_t, std::uint64_t> memory = {
        {0x1000, 0x1100},
        {0x1008, 0xA1},  // frame 1 -> 0x1100
        {0x1100, 0x1200},
        {0x1108, 0xA2},  // frame 2 -> 0x1200
        {0x1200, 0x1100},
        {0x1208, 0xA3},  // frame 3 points back down: stop
        {0x2000, 0x2100},
        {0x2008, 0xA4},  // chain into unreadable memory
        {0x3000, 0x3100},
        {0x3008, 0x0},  // return address 0
        {0x3100, 0x3200},
        {0x3108, 0xB1},  // a return address that is no code
        {0x3200, 0x3301},
        {0x3208, 0xA5},  // the caller's record is not aligned
        {0x3300, 0x9000},
        {0x3308, 0xA6},  // the caller's record lies above the stack
        {0x9000, 0x9100},
        {0x9008, 0xA7},
        // Text read as a frame pointer ("r:none; "), as a register used for other data holds.
        {0x3400, 0x203b656e6f6e3a72},
        {0x3408, 0xA8},
    };
    // A frame record is two values: the caller's frame pointer, then the return address 8 bytes
    // above it. The lambdas capture nothing, so `read` reaches the fake memory through `context`.
    SignalExceptionHandler::FrameWalk walk;
    walk.context = &memory;
    walk.read = [](std::uint64_t address, std::uint64_t& value, void* context) {
        const auto& mem = *static_cast<std::map<std::uint64_t, std::uint64_t>*>(context);
        const auto found = mem.find(address);
        if (found == mem.end()) {
            return false;
        }
        value = found->second;
        return true;
    };
    // Looks at the second hex digit only: 0xA1 counts as code, 0xB1 and 0 do not.
    walk.isCode = [](std::uint64_t address) { return (address & 0xF0) == 0xA0; };
    walk.stackLow = 0x1000;
    walk.stackHigh = 0x4000;
    struct Case {
        const char* name;
        std::uint64_t framePointer;
        std::vector<std::uint64_t> returns;
    };
    // A record whose link points back down is dropped with its return address, so 0xA3 is missing
    // from the first case. A link that leads upwards but is misaligned, unreadable or above the
    // stack still yields its own record's address, as with 0xA5, and ends the walk there. The
    // record at 0x9000 is readable, so only the upper bound keeps 0xA7 out.
    const Case cases[] = {
        {"a chain pointing back down", 0x1000, {0xA1, 0xA2}},
        {"into unreadable memory", 0x2000, {0xA4}},
        {"return address 0", 0x3000, {}},
        {"no code", 0x3100, {}},
        {"a record out of alignment", 0x3200, {0xA5}},
        {"a record above the stack", 0x3300, {0xA6}},
        {"a start below the stack", 0x800, {}},
        {"text as a frame pointer", 0x3400, {0xA8}},
        {"no frame pointer", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t addresses[32];
        const std::size_t count =
            SignalExceptionHandler::walkFramePointers(c.framePointer, walk, addresses, 32);
        EXPECT_EQ(std::vector<std::uint64_t>(addresses, addresses + count), c.returns);
    }
    // The same chain gives two addresses above; with room for one the walk must stop at the
    // array's end.
    std::uint64_t one[1];
    EXPECT_EQ(SignalExceptionHandler::walkFramePointers(0x1000, walk, one, 1), 1u);
}

TEST(CrashLoggerTest, OwnMemoryReadDoesNotFaultOnBadAddresses)
{
    std::uint64_t value = 0;
    const std::uint64_t known = 0x1122334455667788ull;
    EXPECT_TRUE(SignalExceptionHandler::readOwnMemory(reinterpret_cast<std::uintptr_t>(&known),
                                                      value, nullptr));
    EXPECT_EQ(value, known);
    // Address 8 lies in the unmapped first page. The read has to report failure instead of raising
    // a second fault while a crash is being handled.
    EXPECT_FALSE(SignalExceptionHandler::readOwnMemory(8, value, nullptr));
}

TEST(CrashLoggerTest, SetUpAndTearDownInThisProcessRestoreTheHandlers)
{
    struct sigaction before {};
    // With a null new action sigaction only reports the current one.
    sigaction(SIGSEGV, nullptr, &before);
    ASSERT_TRUE(CrashHandler::getInstance()->setUp());
    EXPECT_TRUE(SignalExceptionHandler::isInstalled());
    // A repeated setUp succeeds, and the single tearDown that follows undoes both: the calls are
    // not counted.
    EXPECT_TRUE(CrashHandler::getInstance()->setUp());
    CrashHandler::getInstance()->tearDown();
    EXPECT_FALSE(SignalExceptionHandler::isInstalled());
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // Nothing is installed at this point; a surplus tearDown must do no harm.
    CrashHandler::getInstance()->tearDown();

    CrashHandler::getInstance()->fixMainLoop();
    CrashHandler::getInstance()->fixMainLoop();
    EXPECT_TRUE(CrashHandler::getInstance()->isMainLoopFixed());
}
