/*
 * Rewrites the frame lines of logged crash entries with readable names and passes other lines
 * through. resolve goes through the lines in order and remembers whether the current entry comes
 * from this very build; resolveFrame then either looks the offset up in the running program or
 * demangles the logged name. The lookup itself goes through Boost.Stacktrace at the present load
 * address.
 */
#include "CrashReportResolver.h"

#include <boost/core/demangle.hpp>
#include <boost/stacktrace/frame.hpp>

#include <regex>
#include <utility>

namespace {

// Groups: index, function, module, offset. The function group is lazy, so it stays empty for a
// frame without a name and leaves out the blank before the bracket.
const std::regex FRAME_LINE(R"(^  \[(\d+)\] (.*?) ?\(([^()]+)\+0x([0-9a-f]+)\)$)");

std::string withoutFolders(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CrashReportResolver::CrashReportResolver() : m_image(ProgramImage::ofThisProcess())
{
}

CrashReportResolver::CrashReportResolver(ProgramImage image) : m_image(std::move(image))
{
}

std::vector<std::string> CrashReportResolver::resolve(const std::vector<std::string>& lines) const
{
    // Must match the program line that SignalExceptionHandler composes, character for character.
    const std::string ownProgram =
        "Program: " + m_image.name + " (build ID " + m_image.buildId + ")";
    std::vector<std::string> resolved;
    resolved.reserve(lines.size());
    bool ownEntry = false;
    for (const std::string& line : lines) {
        // A new entry counts as foreign until its own program line, which precedes its frames,
        // proves otherwise.
        if (line.find("Fatal Exception: ") != std::string::npos) {
            ownEntry = false;
        } else if (line.rfind("Program: ", 0) == 0) {
            ownEntry = !m_image.buildId.empty() && !m_image.name.empty() && line == ownProgram;
        }
        resolved.push_back(resolveFrame(line, ownEntry));
    }
    return resolved;
}

std::string CrashReportResolver::resolveFrame(const std::string& line, bool ownEntry) const
{
    std::smatch match;
    if (line.rfind("  [", 0) != 0 || !std::regex_match(line, match, FRAME_LINE)) {
        return line;
    }
    const std::string index = match[1].str();
    const std::string module = match[3].str();
    const std::string offset = match[4].str();
    std::string name = match[2].str();
    if (ownEntry && module == m_image.name) {
        // Frame 0 is the faulting instruction itself; the frames after it are return addresses.
        const std::string described =
            describe(std::stoull(offset, nullptr, 16), std::stoi(index) > 0);
        if (!described.empty()) {
            name = described;
        }
    } else if (name.rfind("_Z", 0) == 0) {
        // Names without the "_Z" prefix, such as those of C functions, are not mangled and stay.
        name = boost::core::demangle(name.c_str());
    }
    return "  [" + index + "] " + (name.empty() ? "" : name + " ") + "(" + module + "+0x" + offset +
           ")";
}

std::string CrashReportResolver::describe(std::uint64_t offset, bool returnAddress) const
{
    if (m_image.loadAddress == 0 || offset == 0) {
        return {};
    }
    // A return address may already belong to the next source line or function, so offset 0x1a2b is
    // looked up as 0x1a2a.
    const std::uint64_t address = m_image.loadAddress + offset - (returnAddress ? 1 : 0);
    const boost::stacktrace::frame frame(
        reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(address));
    std::string text = frame.name();
    const std::string file = frame.source_file();
    if (!file.empty()) {
        text += (text.empty() ? "at " : " at ") + withoutFolders(file);
        if (frame.source_line() > 0) {
            text += ":" + std::to_string(frame.source_line());
        }
    }
    return text;
}
