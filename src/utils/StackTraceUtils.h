#pragma once

#include "StackTrace.h"

#include <string>
#include <vector>

/// Captures the calling thread's stack. Resolves names and source lines at capture time, which
/// is slow: meant for rare events such as a fatal or escaped exception, not routine logging.
class StackTraceUtils {
public:
    /// A trace of the calling thread with `reason` before the frames and no details.
    static StackTrace captureStackTrace(const std::string& reason);
    /// The calling thread's frames, innermost (this function) first, without a depth limit.
    static std::vector<StackFrame> captureStackTraceUnix();
};
