/*
 * Turns the exception being handled into one text and hands it to the log in a single call.
 * Reports from the main loop, unhandled exceptions and deferred calls go through logReport, which
 * adds the thread name and the classification. Fatal and worker thread reports go through
 * logWithStackTrace instead, which adds a trace.
 */
#include "ExceptionLogging.h"

#include "LogManager.h"
#include "StackTraceUtils.h"
#include "ThreadName.h"

#include <exception>
#include <sstream>
#include <typeinfo>

namespace {

/// Logs `text` with a stack trace of the calling thread; when capturing the trace fails, the
/// text is logged without it rather than lost.
void logWithStackTrace(const std::string& text) noexcept
{
    std::string entry;
    try {
        entry = StackTraceUtils::captureStackTrace(text).toString();
    } catch (...) {
        entry = text;
    }
    LogManager::getInstance()->log(std::move(entry));
}

void logReport(const char* headline) noexcept
{
    // An exception leaving a noexcept function would end the program through std::terminate, so
    // failures while building or writing the report stop here.
    try {
        std::ostringstream report;
        report << headline << '\n';
        report << "Thread: " << gThreadName << '\n';
        report << ExceptionLogging::classifyCurrentException() << '\n';
        LogManager::getInstance()->log(report.str());
    } catch (...) {
        // Out of memory while reporting: nothing more can be written.
    }
}

}  // namespace

std::string ExceptionLogging::classifyCurrentException()
{
    // Checked before use because rethrowing a null exception_ptr is undefined.
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return "Unknown exception type caught";
    }
    try {
        // Throwing it again lets the catch clauses below sort it by type.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        // Through the reference, typeid gives the type actually thrown, such as
        // std::runtime_error, not std::exception.
        return std::string("Unhandled Exception: Type=") + typeid(e).name() + " Message='" +
               e.what() + "'";
    } catch (...) {
        return "Unknown exception type caught";
    }
}

void ExceptionLogging::logExceptionInMainLoop() noexcept
{
    logReport("OnExceptionInMainLoop");
}

void ExceptionLogging::logUnhandledException() noexcept
{
    logReport("OnUnhandledException - crash imminent");
}

void ExceptionLogging::logFatalException() noexcept
{
    try {
        std::ostringstream text;
        text << "OnFatalException - crash imminent\n";
        text << "Thread: " << gThreadName << '\n';
        text << "Stack trace: \n";
        logWithStackTrace(text.str());
    } catch (...) {
    }
}

void ExceptionLogging::logThreadException(const std::string& threadName) noexcept
{
    try {
        std::string text;
        const std::exception_ptr current = std::current_exception();
        try {
            // Without a current exception nothing is thrown, and control goes on to the unknown
            // text.
            if (current) {
                std::rethrow_exception(current);
            }
            text = "Unknown exception in thread '" + threadName + "'\n";
        } catch (const std::exception& e) {
            text = "C++ exception in thread '" + threadName + "': " + e.what() + "\n";
        } catch (...) {
            text = "Unknown exception in thread '" + threadName + "'\n";
        }
        text += "Stack trace: \n\n";
        // Placed after the inner try so that all three texts get a trace.
        logWithStackTrace(text);
    } catch (...) {
        try {
            // Reached when building the text fails; this shorter entry still names the thread.
            LogManager::getInstance()->log("Exception in thread " + threadName);
        } catch (...) {
            // Out of memory while reporting: nothing more can be written.
        }
    }
}

void ExceptionLogging::logDeferredCallException() noexcept
{
    logReport("Exception in a deferred call on the main thread");
}
