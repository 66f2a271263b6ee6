#pragma once

#include <cstddef>
#include <cstdint>

/// A text builder over a fixed array that never allocates, locks or throws, so that the crash
/// logger can compose its entry inside a signal handler. Text that does not fit is cut off;
/// the contents stay terminated by a null byte.
class CrashReportBuffer {
public:
    CrashReportBuffer(char* storage, std::size_t capacity);

    void append(const char* text);
    void append(char c);
    /// Lower-case hexadecimal without leading zeros ("0" for zero).
    void appendHex(std::uint64_t value);
    /// Decimal, at least `minDigits` digits (zero-filled).
    void appendDecimal(std::uint64_t value, int minDigits = 1);
    void appendSignedDecimal(std::int64_t value);

    const char* data() const { return m_storage; }
    std::size_t size() const { return m_size; }
    bool truncated() const { return m_truncated; }

private:
    char* m_storage;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_truncated = false;
};

/// One frame of a crashed thread's stack as the crash logger resolves it: texts are borrowed
/// (null when unknown), never owned.
struct CrashFrame {
    const char* function = nullptr;
    const char* module = nullptr;
    std::uint64_t address = 0;
    /// The load address of the module (`dli_fbase`); 0 when unknown.
    std::uint64_t moduleBase = 0;
};

/// The local time of a crash entry, broken down without the C library's time-zone functions.
struct CrashTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// `epochSeconds` moved by `utcOffsetSeconds` and broken down (proleptic Gregorian).
    static CrashTime fromEpoch(std::int64_t epochSeconds, long utcOffsetSeconds);
};

/// What the crash logger writes about one fatal signal.
struct CrashEntry {
    CrashTime time;
    const char* exceptionName = "";
    /// How many of `codes` are valid (0 to 2): the signal's code and the fault address.
    unsigned codeCount = 0;
    std::uint64_t codes[2] = {0, 0};
    const char* threadName = "";
    /// The program's file name and build ID as the line "Program: " names them; empty leaves
    /// the line out.
    const char* program = "";
    const CrashFrame* frames = nullptr;
    std::size_t frameCount = 0;
    /// The register line after the frames; empty when the registers are unknown.
    const char* details = "";
};

/// Renders `entry` as one raw log line: a line feed, "%Y-%m-%d %H:%M:%S", ": ", then the stack
/// trace text (reason "Fatal Exception: <name>", an empty line, the code lines, the thread line
/// and the program line; the frames; the details), then a line feed. The text has the form of
/// `StackTrace::toString`, except that a frame of a known module gives the offset from the
/// module's load address ("(q7+0x1a2b)"), which stays the same in every run of the build, while
/// the line "Addresses:" keeps the absolute addresses.
void renderCrashEntry(const CrashEntry& entry, CrashReportBuffer& out);
