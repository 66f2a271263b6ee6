#pragma once

#include <string>

/// Reports of exceptions that escaped the program's code, each written as one raw line of the
/// log file (`LogManager::log`) so that it reaches the file at once and stays together under
/// one time stamp. Every function here is called inside a catch block or an exception hook of
/// the GUI library, works on the current exception, and throws nothing.
class ExceptionLogging {
public:
    /// "Unhandled Exception: Type=<encoded type name> Message='<what>'" for a standard
    /// exception, "Unknown exception type caught" for anything else or when there is no
    /// current exception.
    static std::string classifyCurrentException();

    /// Logs "OnExceptionInMainLoop", the thread line and the classification: for an exception
    /// that escaped an event handler, after which the event loop goes on.
    static void logExceptionInMainLoop() noexcept;
    /// Logs "OnUnhandledException - crash imminent", the thread line and the classification:
    /// for an exception outside the event loop, after which the GUI library ends the program.
    static void logUnhandledException() noexcept;
    /// Logs "OnFatalException - crash imminent", the thread line and a stack trace of the
    /// calling thread.
    static void logFatalException() noexcept;

    /// Logs the current exception that escaped the worker thread `threadName`, with a stack
    /// trace of the calling thread.
    static void logThreadException(const std::string& threadName) noexcept;
    /// Logs the current exception that escaped a deferred call on the main thread
    /// (`SafeCallAfter`), with the calling thread's name.
    static void logDeferredCallException() noexcept;
};
