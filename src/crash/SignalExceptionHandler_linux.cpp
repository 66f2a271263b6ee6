/*
 * Writes one entry about a fatal signal to the log and then lets the signal end the process.
 * initialize does in advance what could allocate or lock: it opens the descriptor, reads the time
 * offset, program line and stack bounds, and only then installs the handlers. In a crash
 * onFatalSignal lets one thread through to writeEntry, which gathers registers and frames into
 * static buffers, renders them and writes them in one go. cleanup takes the steps back in the
 * opposite order, handlers first, because they use the other resources.
 */
#include "SignalExceptionHandler.h"

#include "CrashReportBuffer.h"
#include "ProgramImage.h"

#include "utils/LogManager.h"
#include "utils/ThreadName.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
// Also the size of gPreviousActions, whose slot i belongs to FATAL_SIGNALS[i]; the loops that
// install and restore rely on that shared index.
constexpr std::size_t SIGNAL_COUNT = sizeof(FATAL_SIGNALS) / sizeof(FATAL_SIGNALS[0]);
constexpr std::size_t ALT_STACK_SIZE = 256 * 1024;
constexpr std::size_t ENTRY_SIZE = 64 * 1024;

struct sigaction gPreviousActions[SIGNAL_COUNT];
bool gInstalled = false;
int gLogFd = -1;
// False when the descriptor is standard error, which must stay open after cleanup.
bool gOwnsLogFd = false;
// Kept from initialize, because the C library's time-zone functions may lock or allocate inside a
// handler.
long gUtcOffset = 0;
void* gAltStack = nullptr;
stack_t gPreviousAltStack{};
// Tells whether gPreviousAltStack holds a stack that has to be put back.
bool gAltStackSet = false;

// The kernel id of the thread that claimed the entry, 0 while none has. It is not reset after the
// entry, so later faults add no second one.
std::atomic<long> gHandlingThread{0};
std::atomic<bool> gEntryWritten{false};

// The large buffers are static to keep them off the alternate stack and to spare the handler an
// allocation.
char gEntry[ENTRY_SIZE];
char gDetails[256];
/// The program line of the entry, composed at `initialize`.
char gProgram[256];
/// The main thread's stack, read at `initialize`; other threads' stacks are taken to reach at
/// most `gThreadStackLimit` bytes above their stack pointer.
std::uint64_t gMainStackLow = 0;
std::uint64_t gMainStackHigh = 0;
std::uint64_t gThreadStackLimit = 8 * 1024 * 1024;
char gThreadLabel[64];
char gOsThreadName[17];
// One place more than the return addresses, for the faulting instruction at index 0.
CrashFrame gFrames[SignalExceptionHandler::MAX_RETURN_ADDRESSES + 1];
std::uint64_t gReturnAddresses[SignalExceptionHandler::MAX_RETURN_ADDRESSES];

long currentThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

void writeAll(int fd, const char* data, std::size_t size)
{
    // write may accept fewer bytes than asked, so the rest is sent in further rounds. A signal's
    // interruption is retried; after another error the rest is dropped, as the handler has nowhere
    // to report it.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

/// Fills a frame from the dynamic loader's knowledge of `address`. Names stay mangled:
/// demangling would allocate.
void symbolizeFrame(CrashFrame& frame, std::uint64_t address)
{
    frame.address = address;
    Dl_info info{};
    // An address that the loader does not know keeps null names, and the entry shows it as
    // "unknown module".
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0) {
        return;
    }
    // The texts belong to the loader and are borrowed, so nothing is copied here. The name is null
    // when no symbol fits the address.
    frame.function = info.dli_sname;
    frame.moduleBase = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    if (info.dli_fname != nullptr) {
        frame.module = baseName(info.dli_fname);
    }
}

// Refuses return addresses outside the loaded images, such as heap or stack values picked up from
// a damaged chain.
bool isInLoadedImage(std::uint64_t address)
{
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fname != nullptr;
}

/// Where the faulting thread's frame records may lie: above its stack pointer, within its stack.
void stackBoundsOf(std::uint64_t sp, std::uint64_t& low, std::uint64_t& high)
{
    // The stack grows downwards, so the records of the callers lie above the stack pointer.
    low = sp;
    if (sp >= gMainStackLow && sp < gMainStackHigh) {
        high = gMainStackHigh;
    } else {
        // Caps the sum at the largest address instead of letting it wrap to a low one, which would
        // leave an empty range. With a limit of 0x800000, sp 0x7f0000001000 gives 0x7f0000801000.
        high = sp > UINT64_MAX - gThreadStackLimit ? UINT64_MAX : sp + gThreadStackLimit;
    }
}

/// The program line and the main thread's stack, read while nothing has gone wrong yet.
void readProgramAndStack()
{
    // ofThisProcess may allocate, so the line is built here and the handler merely points to it.
    const ProgramImage image = ProgramImage::ofThisProcess();
    CrashReportBuffer program(gProgram, sizeof gProgram);
    // CrashReportResolver compares this line as a whole to recognise its own build, so the wording
    // must agree with the one there.
    program.append(image.name.empty() ? "unknown" : image.name.c_str());
    program.append(" (build ID ");
    program.append(image.buildId.empty() ? "none" : image.buildId.c_str());
    program.append(')');

    pthread_attr_t attributes;
    // pthread_self is the main thread because initialize is called there. If a query fails both
    // bounds stay 0, no stack pointer falls between them, and the general limit serves the main
    // thread too.
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
            gMainStackLow = reinterpret_cast<std::uintptr_t>(address);
            gMainStackHigh = gMainStackLow + size;
        }
        pthread_attr_destroy(&attributes);
    }
    rlimit limit{};
    // An unlimited stack or a limit below 1 MiB gives no useful bound, so the preset 8 MiB stays.
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur >= 1024 * 1024) {
        gThreadStackLimit = limit.rlim_cur;
    }
}

/// The name under which the crashed thread appears: the program's own name of the thread, else
/// the operating system's, else its id.
const char* threadLabel()
{
    const char* name = gThreadName;
    if (name != nullptr && name[0] != '\0' && std::strcmp(name, "(unnamed)") != 0) {
        return name;
    }
    // PR_GET_NAME writes at most 16 bytes including the terminator; the zeroed 17th keeps the text
    // ended in any case.
    std::memset(gOsThreadName, 0, sizeof gOsThreadName);
    if (prctl(PR_GET_NAME, gOsThreadName, 0, 0, 0) == 0 && gOsThreadName[0] != '\0') {
        return gOsThreadName;
    }
    // Built with the fixed buffer because a std::string could allocate here.
    CrashReportBuffer label(gThreadLabel, sizeof gThreadLabel);
    label.append("Thread (ID: ");
    label.appendDecimal(static_cast<std::uint64_t>(currentThreadId()));
    label.append(')');
    return gThreadLabel;
}

void writeEntry(int signal, const siginfo_t* info, const void* context)
{
    CrashEntry entry;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    entry.time = CrashTime::fromEpoch(now.tv_sec, gUtcOffset);
    entry.exceptionName = SignalExceptionHandler::exceptionName(
        SignalExceptionHandler::exceptionTypeForSignal(signal));
    if (info != nullptr) {
        entry.codeCount = 2;
        // si_code can be negative, as for a signal that a thread sent: SI_TKILL, -6, appears as
        // 0xfffffffffffffffa.
        entry.codes[0] = static_cast<std::uint64_t>(static_cast<std::int64_t>(info->si_code));
        entry.codes[1] = reinterpret_cast<std::uintptr_t>(info->si_addr);
    }
    entry.threadName = threadLabel();
    entry.program = gProgram;

    std::uint64_t pc = 0;
    std::uint64_t fp = 0;
    std::uint64_t sp = 0;
    const char* labels[3] = {"RIP", "RBP", "RSP"};
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    if (uc != nullptr) {
        pc = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
        fp = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RBP]);
        sp = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RSP]);
    }
#elif defined(__aarch64__)
    labels[0] = "PC";
    labels[1] = "FP";
    labels[2] = "SP";
    if (uc != nullptr) {
        pc = uc->uc_mcontext.pc;
        fp = uc->uc_mcontext.regs[29];
        sp = uc->uc_mcontext.sp;
    }
#else
    (void)uc;
#endif
    std::size_t frameCount = 0;
    // A zero pc, as after a call through a null function pointer, yields no frames and no register
    // line; the entry then says "no frame". The same holds on processors whose registers are not
    // read above.
    if (pc != 0) {
        // Cleared first, since symbolizeFrame leaves the names untouched when its lookup fails.
        gFrames[0] = CrashFrame();
        symbolizeFrame(gFrames[0], pc);
        frameCount = 1;
        SignalExceptionHandler::FrameWalk walk;
        walk.read = &SignalExceptionHandler::readOwnMemory;
        walk.isCode = &isInLoadedImage;
        stackBoundsOf(sp, walk.stackLow, walk.stackHigh);
        // Finds callers only where the code keeps frame pointers. At most 32 addresses come back,
        // so together with frame 0 they fit into gFrames.
        const std::size_t returns = SignalExceptionHandler::walkFramePointers(
            fp, walk, gReturnAddresses, SignalExceptionHandler::MAX_RETURN_ADDRESSES);
        for (std::size_t i = 0; i < returns; ++i) {
            gFrames[frameCount] = CrashFrame();
            symbolizeFrame(gFrames[frameCount], gReturnAddresses[i]);
            ++frameCount;
        }
        CrashReportBuffer details(gDetails, sizeof gDetails);
        details.append("Crash thread details - ");
        details.append(labels[0]);
        details.append(": 0x");
        details.appendHex(pc);
        details.append(", ");
        details.append(labels[1]);
        details.append(": 0x");
        details.appendHex(fp);
        details.append(", ");
        details.append(labels[2]);
        details.append(": 0x");
        details.appendHex(sp);
        entry.details = gDetails;
    }
    entry.frames = gFrames;
    entry.frameCount = frameCount;

    CrashReportBuffer out(gEntry, sizeof gEntry);
    renderCrashEntry(entry, out);
    // Falls back to standard error when no descriptor is open.
    writeAll(gLogFd >= 0 ? gLogFd : STDERR_FILENO, out.data(), out.size());
}

/// Lets the signal's default action end the process once this handler returns: the signal is
/// blocked while the handler runs, so the raised one is delivered right after it.
void endWithDefaultAction(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    // No further signals are blocked; the handler is the default action from here on.
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const long self = currentThreadId();
    long expected = 0;
    // A failed exchange puts the holder's id into expected, which separates three cases: the first
    // thread writes the entry, another thread waits, and a thread that faults again within its own
    // entry skips both and ends the process.
    if (gHandlingThread.compare_exchange_strong(expected, self)) {
        writeEntry(signal, info, context);
        // Set after the write has returned, since a waiting thread ends the process as soon as it
        // sees this.
        gEntryWritten = true;
    } else if (expected != self) {
        // Another thread is writing its entry: give it time to finish before the process ends.
        const timespec pause{0, 10 * 1000 * 1000};
        // Waits at most 300 times 10 ms, about 3 seconds, so that a writer that hangs cannot keep
        // the process alive.
        for (int i = 0; i < 300 && !gEntryWritten; ++i) {
            nanosleep(&pause, nullptr);
        }
    }
    endWithDefaultAction(signal);
    errno = savedErrno;
}

long localUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

void releaseResources()
{
    // The previous stack goes back before the memory is freed; otherwise the kernel would still
    // hold a pointer into it. Each step checks its own state, so this also serves a set-up that
    // failed halfway.
    if (gAltStackSet) {
        sigaltstack(&gPreviousAltStack, nullptr);
        gAltStackSet = false;
    }
    std::free(gAltStack);
    gAltStack = nullptr;
    if (gOwnsLogFd) {
        ::close(gLogFd);
    }
    gLogFd = -1;
    gOwnsLogFd = false;
}

}  // namespace

bool SignalExceptionHandler::initialize()
{
    if (gInstalled) {
        return true;
    }
    LogManager* log = LogManager::getInstance();
    const std::string logFile = log->getLogFilePath().string();
    if (!logFile.empty()) {
        // O_APPEND puts the entry at the current end, whatever the log has written since.
        // O_CLOEXEC keeps the descriptor from programs started later. Without O_CREAT a missing
        // file leads to standard error.
        gLogFd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        gOwnsLogFd = gLogFd >= 0;
    }
    if (gLogFd < 0) {
        gLogFd = STDERR_FILENO;
    }
    // These values must be complete before the first sigaction below, because a handler may read
    // them from then on.
    gUtcOffset = localUtcOffset();
    readProgramAndStack();
    // Resolve the loader's lazy symbols now rather than inside a handler.
    Dl_info warmUp{};
    dladdr(reinterpret_cast<void*>(&initialize), &warmUp);

    gAltStack = std::malloc(ALT_STACK_SIZE);
    stack_t altStack{};
    altStack.ss_sp = gAltStack;
    altStack.ss_size = ALT_STACK_SIZE;
    if (gAltStack == nullptr || sigaltstack(&altStack, &gPreviousAltStack) != 0) {
        log->log(std::string("Could not set up the alternate signal stack: ") +
                 std::strerror(errno));
        releaseResources();
        return false;
    }
    gAltStackSet = true;

    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    // SA_ONSTACK moves the handler to the alternate stack, without which a stack overflow would
    // leave it no room to run. SA_SIGINFO selects the handler form that receives the fault address
    // and the registers.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With an empty mask a different fatal signal can interrupt the handler; onFatalSignal
    // recognises that by the thread id.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        if (sigaction(FATAL_SIGNALS[i], &action, &gPreviousActions[i]) != 0) {
            // Saved before the restoring calls, which may overwrite errno.
            const int error = errno;
            // Slots from i on hold no saved action yet: a failure at index 2 restores 0 and 1.
            for (std::size_t j = 0; j < i; ++j) {
                sigaction(FATAL_SIGNALS[j], &gPreviousActions[j], nullptr);
            }
            log->log(std::string("Could not install the signal handlers: ") + std::strerror(error));
            releaseResources();
            return false;
        }
    }
    gHandlingThread = 0;
    gEntryWritten = false;
    gInstalled = true;
    log->log("Signal exception handler initialised");
    return true;
}

void SignalExceptionHandler::cleanup()
{
    if (!gInstalled) {
        return;
    }
    // Restored before the resources go, so that no new signal enters a handler whose stack is
    // freed and whose descriptor is closed.
    for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
        sigaction(FATAL_SIGNALS[i], &gPreviousActions[i], nullptr);
    }
    releaseResources();
    gInstalled = false;
    LogManager::getInstance()->log("Signal exception handler stopped");
}

bool SignalExceptionHandler::isInstalled()
{
    return gInstalled;
}

int SignalExceptionHandler::exceptionTypeForSignal(int signal)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return EXC_BAD_ACCESS;
    case SIGILL:
        return EXC_BAD_INSTRUCTION;
    case SIGFPE:
        return EXC_ARITHMETIC;
    case SIGTRAP:
        return EXC_BREAKPOINT;
    default:
        return 0;
    }
}

const char* SignalExceptionHandler::exceptionName(int type)
{
    switch (type) {
    case 1:
        return "EXC_BAD_ACCESS";
    case 2:
        return "EXC_BAD_INSTRUCTION";
    case 3:
        return "EXC_ARITHMETIC";
    case 6:
        return "EXC_BREAKPOINT";
    case 7:
        return "EXC_SYSCALL";
    case 8:
        return "EXC_MACH_SYSCALL";
    case 9:
        return "EXC_RPC_ALERT";
    case 10:
        return "EXC_CRASH";
    case 11:
        return "EXC_RESOURCE";
    case 12:
        return "EXC_GUARD";
    case 13:
        return "EXC_CORPSE_NOTIFY";
    // Also takes the 0 that exceptionTypeForSignal returns for other signals.
    default:
        return "Unbekannt";
    }
}

std::size_t SignalExceptionHandler::walkFramePointers(std::uint64_t framePointer,
                                                      const FrameWalk& walk,
                                                      std::uint64_t* addresses,
                                                      std::size_t maxAddresses)
{
    std::size_t count = 0;
    std::uint64_t current = framePointer;
    // A record takes 16 bytes, so with stackHigh 0x2000 the last accepted position is 0x1ff0,
    // while 0x1ff8 is refused. As current rises with every round, the walk ends even on a damaged
    // chain.
    while (current != 0 && count < maxAddresses) {
        // A record off the stack is no frame: a register that held other data, or text.
        if (current % 8 != 0 || current < walk.stackLow || current >= walk.stackHigh ||
            walk.stackHigh - current < 16) {
            break;
        }
        std::uint64_t callerFrame = 0;
        std::uint64_t returnAddress = 0;
        // Goes through the reader because a direct load from a bad pointer would fault inside the
        // handler.
        if (!walk.read(current, callerFrame, walk.context) ||
            !walk.read(current + 8, returnAddress, walk.context)) {
            break;
        }
        // Requiring a higher caller frame rules out cycles: a record at 0x1000 that names 0x1040
        // is followed, one that names 0x1000 or 0 ends the walk.
        if (callerFrame <= current || returnAddress == 0 ||
            (walk.isCode != nullptr && !walk.isCode(returnAddress))) {
            break;
        }
        addresses[count++] = returnAddress;
        current = callerFrame;
    }
    return count;
}

bool SignalExceptionHandler::readOwnMemory(std::uint64_t address, std::uint64_t& value, void*)
{
    iovec local{&value, sizeof value};
    iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), sizeof value};
    // The kernel does the copying, so unreadable memory gives an error or a short count instead of
    // a signal. Anything but the full 8 bytes counts as a failure.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) ==
           static_cast<ssize_t>(sizeof value);
}
