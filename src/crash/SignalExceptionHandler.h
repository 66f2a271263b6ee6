#pragma once

#include <cstddef>
#include <cstdint>

/// The crash logger's platform layer: handlers of the fatal signals (bad memory access, bus
/// error, illegal instruction, arithmetic fault, breakpoint trap) that write one last entry into
/// the log file and then let the signal's default action end the process (a core dump where the
/// system keeps them), as it would without the logger.
///
/// The handlers run on an alternate signal stack (installed for the thread that calls
/// `initialize`, the main thread), so a stack overflow there is logged too; other threads get
/// the entry as long as their own stack has room. Inside a handler nothing allocates or takes a
/// lock of the program: the entry is composed in a static buffer and written with write(2) to a
/// descriptor opened at `initialize`.
///
/// Each frame is named by its image and the offset from that image's load address, and the
/// entry names the program's build ID, so that a later run of the same build can name the
/// functions and lines (`CrashReportResolver`); resolving them here, in the dying process, could
/// allocate and take locks.
///
/// Every operation is static. `initialize` and `cleanup` belong to the main thread.
class SignalExceptionHandler {
public:
    SignalExceptionHandler() = delete;

    /// Exception types named by the entry (the numbering of the crash reports).
    static constexpr int EXC_BAD_ACCESS = 1;
    static constexpr int EXC_BAD_INSTRUCTION = 2;
    static constexpr int EXC_ARITHMETIC = 3;
    static constexpr int EXC_BREAKPOINT = 6;
    /// At most this many return addresses follow the faulting instruction in an entry.
    static constexpr std::size_t MAX_RETURN_ADDRESSES = 32;

    /// Opens the current log file (`LogManager::getLogFilePath`; standard error when there is
    /// none or it cannot be opened), sets up the alternate stack and installs the handlers.
    /// Logs a raw line with the outcome. True when installed (also when it already was); false
    /// when a step failed, which is logged and undone: the program then runs without the logger.
    static bool initialize();
    /// Restores the previous handlers and signal stack and closes the descriptor; nothing when
    /// not installed.
    static void cleanup();
    static bool isInstalled();

    /// The exception type of a fatal signal: SIGSEGV and SIGBUS give EXC_BAD_ACCESS, SIGILL
    /// EXC_BAD_INSTRUCTION, SIGFPE EXC_ARITHMETIC, SIGTRAP EXC_BREAKPOINT; 0 for other signals.
    static int exceptionTypeForSignal(int signal);
    /// The name of an exception type in the crash entry: "EXC_BAD_ACCESS" (1),
    /// "EXC_BAD_INSTRUCTION" (2), "EXC_ARITHMETIC" (3), "EXC_BREAKPOINT" (6), "EXC_SYSCALL" (7),
    /// "EXC_MACH_SYSCALL" (8), "EXC_RPC_ALERT" (9), "EXC_CRASH" (10), "EXC_RESOURCE" (11),
    /// "EXC_GUARD" (12), "EXC_CORPSE_NOTIFY" (13); "Unbekannt" for every other value.
    static const char* exceptionName(int type);

    /// Reads 8 bytes at `address`; false when the memory cannot be read.
    using MemoryReader = bool (*)(std::uint64_t address, std::uint64_t& value, void* context);
    /// Whether an address lies in the code of a loaded image.
    using CodeTest = bool (*)(std::uint64_t address);
    /// Where a walk may go: frame records lie on the stack, from the stack pointer of the
    /// faulting instruction up to the stack's end, and return into code.
    struct FrameWalk {
        MemoryReader read = nullptr;
        void* context = nullptr;
        std::uint64_t stackLow = 0;
        /// One past the stack's highest address.
        std::uint64_t stackHigh = UINT64_MAX;
        /// Null takes every return address but 0.
        CodeTest isCode = nullptr;
    };
    /// Follows a frame-pointer chain from `framePointer` (each frame record holds the caller's
    /// frame pointer and, 8 bytes above, the return address) and stores up to `maxAddresses`
    /// return addresses. Stops, without storing its return address, at the first record that is
    /// not 8-byte aligned, lies outside the stack or cannot be read, whose caller frame pointer
    /// is not above it, or whose return address is 0 or no code. Returns how many were stored.
    static std::size_t walkFramePointers(std::uint64_t framePointer, const FrameWalk& walk,
                                         std::uint64_t* addresses, std::size_t maxAddresses);
    /// Reads the calling process's own memory without faulting (process_vm_readv).
    static bool readOwnMemory(std::uint64_t address, std::uint64_t& value, void* context);
};
