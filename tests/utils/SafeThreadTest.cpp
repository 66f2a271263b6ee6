/*
 * Checks that SafeThread starts a named thread, passes the arguments on to the callable, and logs
 * an exception that escapes from it instead of letting it end the process. The full name is kept
 * in gThreadName, while the system gets a version cut by osThreadName. The tests read both names
 * inside the thread and join before they look at the results or the log.
 */
#include "utils/SafeThread.h"

#include "LogFileFixture.h"
#include "utils/ThreadName.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

class SafeThreadTest : public LogFileFixture {};

struct Counter {
    void add(int amount, const std::string& note)
    {
        total += amount;
        notes += note;
    }
    int total = 0;
    std::string notes;
};

std::string osNameOfCurrentThread()
{
    // The zeroed buffer yields an empty string if the name cannot be read.
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

}  // namespace

TEST_F(SafeThreadTest, ThreadCarriesItsNameAndRunsTheCallableWithItsArguments)
{
    std::string seenName;
    std::string seenOsName;
    // The unique_ptr can only be moved, so this call also proves that arguments reach the callable
    // without being copied.
    SafeThread::create(
        "Worker",
        [&](int a, std::unique_ptr<int> b) {
            seenName = gThreadName;
            seenOsName = osNameOfCurrentThread();
            EXPECT_EQ(a + *b, 5);
        },
        2, std::make_unique<int>(3))
        .join();
    EXPECT_EQ(seenName, "Worker");
    EXPECT_EQ(seenOsName, "Worker");

    // A thread started directly with std::thread sees the default name, not the one set for the
    // earlier worker.
    std::string plainName;
    std::thread([&] { plainName = gThreadName; }).join();
    EXPECT_EQ(plainName, "(unnamed)");
    EXPECT_TRUE(logText().empty());
}

TEST_F(SafeThreadTest, MemberFunctionWithObjectPointer)
{
    Counter counter;
    SafeThread::create("Counter", &Counter::add, &counter, 7, std::string("seven")).join();
    EXPECT_EQ(counter.total, 7);
    EXPECT_EQ(counter.notes, "seven");
}

TEST_F(SafeThreadTest, LongNameIsCutForTheSystemOnlyAndLoggedInFull)
{
    const std::string name = "MainFrame::saveProjectAsync";
    std::string seenName;
    std::string seenOsName;
    SafeThread::create(name, [&] {
        seenName = gThreadName;
        seenOsName = osNameOfCurrentThread();
        // Thrown after both names are stored, so one run covers the shortened system name, which
        // has 15 bytes, and the full name in the log.
        throw std::runtime_error("disk full");
    }).join();
    EXPECT_EQ(seenName, name);
    EXPECT_EQ(seenOsName, "MainFrame::save");
    EXPECT_NE(logText().find("C++ exception in thread 'MainFrame::saveProjectAsync': disk full"),
              std::string::npos)
        << logText();
}

TEST_F(SafeThreadTest, EscapingExceptionsAreLoggedWithNameAndStackTrace)
{
    struct Case {
        const char* what;
        std::function<void()> body;
        const char* headline;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("boom"); },
         "C++ exception in thread 'Worker': boom\n"},
        {"integer", [] { throw 42; }, "Unknown exception in thread 'Worker'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps growing from case to case. Remembering its size lets substr pick out just
        // the entry written by this thread.
        const std::size_t before = logText().size();
        std::thread thread = SafeThread::create("Worker", c.body);
        // An exception leaving a std::thread function would call std::terminate, so arriving here
        // already shows that it was caught inside the thread.
        ASSERT_NO_THROW(thread.join());
        const std::string entry = logText().substr(before);
        const std::regex form(R"(\n\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}: )");
        std::smatch prefix;
        ASSERT_TRUE(std::regex_search(entry, prefix, form)) << entry;
        EXPECT_EQ(prefix.position(0), 0);
        const std::string text = prefix.suffix();
        // Searching backwards from position 0 can match at the start only, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(std::string(c.headline) + "Stack trace: \n\n\n  [00] ", 0), 0u)
            << text;
        EXPECT_NE(text.find("\nAddresses: 0x"), std::string::npos) << text;
    }
}

TEST(ThreadNameTest, OsNameIsCutAtACharacterBoundary)
{
    struct Case {
        std::string name;
        std::string want;
    };
    // The limit counts bytes, not characters: in "Übersetzungsaufgabe" the first letter takes two
    // bytes, so 14 characters fill the 15 bytes.
    const Case cases[] = {
        {"Worker", "Worker"},
        {"exactly15bytes!", "exactly15bytes!"},
        {"sixteen-bytes-xx", "sixteen-bytes-x"},
        {"Übersetzungsaufgabe", "Übersetzungsau"},
        // "ü" takes bytes 14 and 15 and may not be split.
        {"abcdefghijklmnü", "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(osThreadName(c.name), c.want);
    }
}
