#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/// One frame of a captured stack. Every field may be unresolved: empty texts, a line of 0 or
/// less, address 0.
struct StackFrame {
    /// The demangled function name.
    std::string function;
    std::string sourceFile;
    int line = 0;
    /// The image's or source file's name, without folders.
    std::string module;
    /// The absolute instruction address.
    std::uint64_t address = 0;

    /// "<function> at <file>:<line> (<module>+0x<address>)", each part only when known;
    /// a frame with nothing known gives an empty text.
    std::string toString() const;
};

/// A captured stack with a reason text before its frames and an optional detail text after
/// them. A plain value; rendered by `toString` for log files and crash reports.
class StackTrace {
public:
    StackTrace() = default;
    /// `frames` innermost first.
    StackTrace(std::string reason, std::vector<StackFrame> frames, std::string details);

    const std::string& getReason() const { return m_reason; }
    const std::vector<StackFrame>& getFrames() const { return m_frames; }
    const std::string& getDetails() const { return m_details; }

    /// The reason (or "Stack trace: " when it is empty) and a line feed, the frame part, then
    /// the details and a line feed when there are any.
    std::string toString() const;
    /// The frame part: one line "  [NN] <frame>" per frame, two empty lines, the line
    /// "Addresses: 0x.. 0x..", an empty line; or "no frame" and an empty line without frames.
    void addFrameOutput(std::ostream& out) const;

private:
    std::string m_reason;
    std::vector<StackFrame> m_frames;
    std::string m_details;
};
