/*
 * Renders an already captured stack as text and resolves nothing itself. StackTrace::toString
 * writes the reason, has addFrameOutput add the frame block, and puts the details last. That block
 * formats each frame through StackFrame::toString, then lists the raw addresses again in the same
 * order.
 */
#include "StackTrace.h"

#include <iomanip>
#include <sstream>

std::string StackFrame::toString() const
{
    std::ostringstream out;
    if (!function.empty()) {
        out << function << ' ';
    }
    if (!sourceFile.empty()) {
        out << "at " << sourceFile;
        if (line > 0) {
            out << ':' << line;
        }
        out << ' ';
    }
    if (!module.empty()) {
        out << '(' << module;
        if (address != 0) {
            out << "+0x" << std::hex << address;
        }
        out << ')';
    } else if (address != 0) {
        out << "(unknown module+0x" << std::hex << address << ')';
    }
    return out.str();
}

StackTrace::StackTrace(std::string reason, std::vector<StackFrame> frames, std::string details)
    : m_reason(std::move(reason)), m_frames(std::move(frames)), m_details(std::move(details))
{
}

std::string StackTrace::toString() const
{
    std::ostringstream out;
    out << (m_reason.empty() ? std::string("Stack trace: ") : m_reason) << '\n';
    addFrameOutput(out);
    if (!m_details.empty()) {
        out << m_details << '\n';
    }
    return out.str();
}

void StackTrace::addFrameOutput(std::ostream& target) const
{
    if (m_frames.empty()) {
        target << "no frame\n\n";
        return;
    }
    // Formatted in a stream of its own so that the caller's stream flags stay untouched.
    std::ostringstream out;
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        // setw holds for the index only: 7 gives [07], 100 gives [100].
        out << "  [" << std::setw(2) << std::setfill('0') << std::dec << i << "] "
            << m_frames[i].toString() << '\n';
    }
    out << "\n\nAddresses:";
    for (const StackFrame& frame : m_frames) {
        out << " 0x" << std::hex << frame.address << std::dec;
    }
    out << "\n\n";
    target << out.str();
}
