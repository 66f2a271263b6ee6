/*
 * Composes the text of a crash entry in memory that the caller provides, without allocating. All
 * output passes through the single-character append, which alone guards the capacity and the
 * terminator; the number writers fill a small local array and feed it there digit by digit.
 * CrashTime turns seconds into a date by plain arithmetic, and renderCrashEntry puts time, reason,
 * frames and details together in a fixed order that the log reader relies on.
 */
#include "CrashReportBuffer.h"

CrashReportBuffer::CrashReportBuffer(char* storage, std::size_t capacity)
    : m_storage(storage), m_capacity(capacity)
{
    // With a capacity of 0 the storage is not touched, so data() is then not a terminated text.
    if (m_capacity > 0) {
        m_storage[0] = '\0';
    }
}

void CrashReportBuffer::append(char c)
{
    // One byte stays reserved for the terminator: with capacity 4 the fourth character finds 3 + 1
    // >= 4 and is dropped. Adding to the size instead of subtracting from the capacity keeps
    // capacity 0 from wrapping around.
    if (m_size + 1 >= m_capacity) {
        m_truncated = true;
        return;
    }
    m_storage[m_size++] = c;
    m_storage[m_size] = '\0';
}

void CrashReportBuffer::append(const char* text)
{
    if (text == nullptr) {
        return;
    }
    for (; *text != '\0'; ++text) {
        append(*text);
    }
}

void CrashReportBuffer::appendHex(std::uint64_t value)
{
    // A 64-bit value has at most 16 hexadecimal digits. They arise lowest first, 0x1a2b as b, 2,
    // a, 1, and are appended from the back.
    char digits[16];
    int count = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value & 0xF);
        digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value >>= 4;
    } while (value != 0);
    while (count > 0) {
        append(digits[--count]);
    }
}

void CrashReportBuffer::appendDecimal(std::uint64_t value, int minDigits)
{
    char digits[20];
    int count = 0;
    // Testing at the end gives zero its one digit; 20 digits hold the largest 64-bit value.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // Pads without cutting: 7 with two digits becomes "07", 123 stays "123".
    for (int i = count; i < minDigits; ++i) {
        append('0');
    }
    while (count > 0) {
        append(digits[--count]);
    }
}

void CrashReportBuffer::appendSignedDecimal(std::int64_t value)
{
    if (value < 0) {
        append('-');
        // Negating the smallest 64-bit value directly would overflow, so one is added before and
        // after: -5 becomes 4, then 5.
        appendDecimal(static_cast<std::uint64_t>(-(value + 1)) + 1);
    } else {
        appendDecimal(static_cast<std::uint64_t>(value));
    }
}

CrashTime CrashTime::fromEpoch(std::int64_t epochSeconds, long utcOffsetSeconds)
{
    const std::int64_t local = epochSeconds + utcOffsetSeconds;
    std::int64_t days = local / 86400;
    std::int64_t secondsOfDay = local % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: -1 gives day 0 and
    // second -1, which becomes day -1 and second 86399, that is 1969-12-31 23:59:59.
    if (secondsOfDay < 0) {
        secondsOfDay += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    days += 719468;
    // An era is 400 years or 146097 days, counted from 1 March so that the leap day ends the year.
    // Day 0 becomes 719468: era 4, day of era 135080, year of era 369, day of year 306, month
    // index 10, hence 1970-01-01.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CrashTime time;
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the year that began in March, so they belong to the next civil
    // year.
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(secondsOfDay / 3600);
    time.minute = static_cast<int>(secondsOfDay % 3600 / 60);
    time.second = static_cast<int>(secondsOfDay % 60);
    return time;
}

namespace {

void appendFrame(const CrashFrame& frame, CrashReportBuffer& out)
{
    const bool hasFunction = frame.function != nullptr && frame.function[0] != '\0';
    const bool hasModule = frame.module != nullptr && frame.module[0] != '\0';
    if (hasFunction) {
        out.append(frame.function);
        out.append(' ');
    }
    if (hasModule) {
        out.append('(');
        out.append(frame.module);
        if (frame.address != 0) {
            out.append("+0x");
            // Falls back to the absolute address when the base is unknown or lies above it. Base
            // 0x400000 and address 0x401a2b give 0x1a2b.
            const bool inModule = frame.moduleBase != 0 && frame.address >= frame.moduleBase;
            out.appendHex(inModule ? frame.address - frame.moduleBase : frame.address);
        }
        out.append(')');
    } else if (frame.address != 0) {
        out.append("(unknown module+0x");
        out.appendHex(frame.address);
        out.append(')');
    }
}

}  // namespace

void renderCrashEntry(const CrashEntry& entry, CrashReportBuffer& out)
{
    out.append('\n');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.year), 4);
    out.append('-');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.month), 2);
    out.append('-');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.day), 2);
    out.append(' ');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.hour), 2);
    out.append(':');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.minute), 2);
    out.append(':');
    out.appendDecimal(static_cast<std::uint64_t>(entry.time.second), 2);
    out.append(": ");

    // The reason, then the line feed that the stack trace puts after it.
    out.append("Fatal Exception: ");
    out.append(entry.exceptionName);
    out.append("\n\n");
    if (entry.codeCount >= 1) {
        out.append("Exception Code: 0x");
        out.appendHex(entry.codes[0]);
        out.append('\n');
    }
    if (entry.codeCount >= 2) {
        out.append("Exception Subcode: 0x");
        out.appendHex(entry.codes[1]);
        out.append('\n');
    }
    out.append("Thread: ");
    out.append(entry.threadName);
    out.append('\n');
    if (entry.program != nullptr && entry.program[0] != '\0') {
        out.append("Program: ");
        out.append(entry.program);
        out.append('\n');
    }
    out.append('\n');

    if (entry.frameCount == 0) {
        out.append("no frame\n\n");
    } else {
        // CrashReportResolver matches this shape with a regular expression, so the two blanks, the
        // bracketed index and the trailing "(module+0x...)" must change in both places together.
        for (std::size_t i = 0; i < entry.frameCount; ++i) {
            out.append("  [");
            out.appendDecimal(i, 2);
            out.append("] ");
            appendFrame(entry.frames[i], out);
            out.append('\n');
        }
        out.append("\n\nAddresses:");
        for (std::size_t i = 0; i < entry.frameCount; ++i) {
            out.append(" 0x");
            out.appendHex(entry.frames[i].address);
        }
        out.append("\n\n");
    }
    if (entry.details != nullptr && entry.details[0] != '\0') {
        out.append(entry.details);
        out.append('\n');
    }
    out.append('\n');
}
