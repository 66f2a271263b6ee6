/*
 * Checks the text that exceptions leave in the log. Throwers and hooks are paired by
 * throwAndHandle, which runs the hook inside a catch block, where the exception is still current.
 * The hooks run on short-lived threads whose names the test controls, and entrySince then reads
 * back what was added to the log file.
 */
#include "utils/ExceptionLogging.h"

#include "LogFileFixture.h"
#include "utils/ThreadName.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <thread>

namespace {

class ExceptionLoggingTest : public LogFileFixture {
protected:
    /// The text of the one raw entry logged since `before`, without its time prefix.
    std::string entrySince(std::size_t before) const
    {
        // `before` is the log size taken just before the hook ran. If a hook wrote two entries,
        // the second would stay in the returned text and fail the exact comparison.
        const std::string entry = logText().substr(before);
        std::smatch prefix;
        const std::regex form(R"(^\n\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}: )");
        if (!std::regex_search(entry, prefix, form)) {
            ADD_FAILURE() << "no raw entry: " << entry;
            return {};
        }
        // Converted to a string of its own before `entry`, which the match points into, goes away.
        return prefix.suffix();
    }
};

// A thrower that does not throw leaves the handler uncalled, so the caller's result stays empty or
// the log unchanged.
void throwAndHandle(const std::function<void()>& thrower, const std::function<void()>& handler)
{
    try {
        thrower();
    } catch (...) {
        handler();
    }
}

}  // namespace

TEST_F(ExceptionLoggingTest, ClassifiesTheCurrentException)
{
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::string want;
    };
    // Type names depend on the compiler, so the expected texts are built from typeid instead of
    // being spelled out. An int is no std::exception and has neither type nor message in the
    // report.
    const Case cases[] = {
        {"runtime error", [] { throw std::runtime_error("bad thing"); },
         std::string("Unhandled Exception: Type=") + typeid(std::runtime_error).name() +
             " Message='bad thing'"},
        {"empty message", [] { throw std::logic_error(""); },
         std::string("Unhandled Exception: Type=") + typeid(std::logic_error).name() +
             " Message=''"},
        {"integer", [] { throw 7; }, "Unknown exception type caught"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string got;
        throwAndHandle(c.thrower, [&] { got = ExceptionLogging::classifyCurrentException(); });
        EXPECT_EQ(got, c.want);
    }
    // Outside a catch block there is no current exception, and the answer is the same as for an
    // unknown type.
    EXPECT_EQ(ExceptionLogging::classifyCurrentException(), "Unknown exception type caught");
}

TEST_F(ExceptionLoggingTest, HooksWriteOneReportWithTheThreadName)
{
    struct Case {
        const char* what;
        std::function<void()> hook;
        std::function<void()> thrower;
        std::string want;
    };
    const std::string runtimeType = typeid(std::runtime_error).name();
    const Case cases[] = {
        {"main loop", ExceptionLogging::logExceptionInMainLoop,
         [] { throw std::runtime_error("from a button"); },
         "OnExceptionInMainLoop\nThread: Hooks\nUnhandled Exception: Type=" + runtimeType +
             " Message='from a button'\n\n"},
        {"main loop, integer", ExceptionLogging::logExceptionInMainLoop, [] { throw 1; },
         "OnExceptionInMainLoop\nThread: Hooks\nUnknown exception type caught\n\n"},
        {"unhandled", ExceptionLogging::logUnhandledException,
         [] { throw std::runtime_error("outside"); },
         "OnUnhandledException - crash imminent\nThread: Hooks\nUnhandled Exception: Type=" +
             runtimeType + " Message='outside'\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = logText().size();
        // On a thread of its own so that the thread name is under the test's control.
        std::thread([&] {
            setCurrentThreadName("Hooks");
            // Thrown and handled on the same thread, since the current exception belongs to a
            // thread, and one that escaped this lambda would end the process. The join makes sure
            // the report is written before the log is read.
            throwAndHandle(c.thrower, c.hook);
        }).join();
        EXPECT_EQ(entrySince(before), c.want);
    }
}

TEST_F(ExceptionLoggingTest, UnnamedThreadAndFatalHookWithStackTrace)
{
    std::size_t before = logText().size();
    // A fresh thread that never sets a name is reported as (unnamed).
    std::thread([] {
        throwAndHandle([] { throw 1; }, ExceptionLogging::logUnhandledException);
    }).join();
    EXPECT_NE(entrySince(before).find("\nThread: (unnamed)\n"), std::string::npos);

    before = logText().size();
    std::thread([] {
        setCurrentThreadName("Crashing");
        ExceptionLogging::logFatalException();
    }).join();
    const std::string entry = entrySince(before);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The text after the first frame number varies from build to build and is left open.
    EXPECT_EQ(entry.rfind("OnFatalException - crash imminent\nThread: Crashing\nStack trace: \n\n"
                          "  [00] ",
                          0),
              0u)
        << entry;
    EXPECT_NE(entry.find("\nAddresses: 0x"), std::string::npos);
}
