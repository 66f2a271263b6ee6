/*
 * Captures the calling thread's stack with Boost.Stacktrace and copies each frame into a plain
 * StackFrame. captureStackTrace adds the reason to the frames that captureStackTraceUnix collects;
 * the helpers above them find the function and module names, each with a fallback when its first
 * source yields nothing.
 */
#include "StackTraceUtils.h"

#include <boost/core/demangle.hpp>
#include <boost/stacktrace/frame.hpp>
#include <boost/stacktrace/stacktrace.hpp>

#include <dlfcn.h>

namespace {

std::string functionName(const boost::stacktrace::frame& frame)
{
    Dl_info info{};
    // dladdr can succeed without finding a symbol and then leaves dli_sname null, so both are
    // checked before demangling.
    if (dladdr(frame.address(), &info) != 0 && info.dli_sname != nullptr) {
        return boost::core::demangle(info.dli_sname);
    }
    return frame.name();
}

/// The file name of the source file, or else the image named in the frame's description
/// ("<name> in <image>:..."); empty when neither is known.
std::string moduleName(const boost::stacktrace::frame& frame, const std::string& sourceFile)
{
    const std::size_t slash = sourceFile.rfind('/');
    // "/src/a.cpp" gives "a.cpp"; a path without a slash, or ending in one, falls through to the
    // description.
    if (slash != std::string::npos && slash + 1 < sourceFile.size()) {
        return sourceFile.substr(slash + 1);
    }
    if (frame.address() == nullptr) {
        return {};
    }
    const std::string description = boost::stacktrace::to_string(frame);
    const std::size_t in = description.find(" in ");
    if (in == std::string::npos) {
        return {};
    }
    // Skips the four characters of " in ": for "main in app:3" the match is at 4, start is 8,
    // colon is 11, and the result is "app".
    const std::size_t start = in + 4;
    const std::size_t colon = description.find(':', start);
    if (colon == std::string::npos) {
        return {};
    }
    return description.substr(start, colon - start);
}

}  // namespace

StackTrace StackTraceUtils::captureStackTrace(const std::string& reason)
{
    return StackTrace(reason, captureStackTraceUnix(), std::string());
}

std::vector<StackFrame> StackTraceUtils::captureStackTraceUnix()
{
    const boost::stacktrace::stacktrace trace;
    std::vector<StackFrame> frames;
    frames.reserve(trace.size());
    for (const boost::stacktrace::frame& frame : trace) {
        StackFrame result;
        result.address = reinterpret_cast<std::uintptr_t>(frame.address());
        // A null address skips the symbol lookup, but the frame is still kept.
        if (frame.address() != nullptr) {
            result.function = functionName(frame);
        }
        result.sourceFile = frame.source_file();
        result.line = static_cast<int>(frame.source_line());
        result.module = moduleName(frame, result.sourceFile);
        frames.push_back(std::move(result));
    }
    return frames;
}
