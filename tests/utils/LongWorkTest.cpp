#include "utils/LongWork.h"

#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

/// Records what the main window's part would be asked, and calls `onAnswer` at each answer (a
/// quit coming while the window answers).
class RecordingHooks : public LongWork::Hooks {
public:
    void begin(LongWork& work) override { log.push_back("begin " + text(work)); }
    void answer(LongWork& work) override
    {
        ++answers;
        if (onAnswer) {
            onAnswer(work);
        }
    }
    void showProgress(LongWork& work, int percent) override
    {
        log.push_back(text(work) + " " + std::to_string(percent));
    }
    void end(LongWork& work) override
    {
        log.push_back(std::string(work.getOuter() == nullptr ? "end outermost " : "end ") +
                      text(work));
    }

    static std::string text(const LongWork& work) { return work.getText().utf8_string(); }

    std::vector<std::string> log;
    int answers = 0;
    std::function<void(LongWork&)> onAnswer;
};

struct Installed {
    RecordingHooks* hooks = new RecordingHooks();
    ScopedHook<std::unique_ptr<LongWork::Hooks>> scope{&LongWork::setHooks,
                                                       std::unique_ptr<LongWork::Hooks>(hooks)};
};

/// Steps on the main thread until `steps` ran or the work stopped; the steps that ran.
int paceSteps(LongWork& work, int steps)
{
    int done = 0;
    try {
        for (; done < steps; ++done) {
            work.setPeriod(std::chrono::milliseconds(0));
            work.pace();
        }
    } catch (const WorkStopped&) {
    }
    return done;
}

}  // namespace

// A quit is the cancel of a work that ends with it and only noted by one that is to finish: in
// steps on the main thread, on a worker, and before the work began.
TEST(LongWorkTest, AQuitStopsAWorkThatEndsWithItAndLetsAWorkThatIsToFinishGoOn)
{
    struct Case {
        const char* name;
        LongWork::OnQuit onQuit;
        bool aside;
        bool stopped;
    };
    const Case cases[] = {
        {"a search's steps", LongWork::OnQuit::STOP, false, true},
        {"an export's worker", LongWork::OnQuit::STOP, true, true},
        {"a save's steps", LongWork::OnQuit::FINISH, false, false},
        {"a save's worker", LongWork::OnQuit::FINISH, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed installed;
        // The quit comes at the third answer.
        std::atomic<bool> quitCame{false};
        installed.hooks->onAnswer = [&installed, &quitCame](LongWork&) {
            if (installed.hooks->answers == 3) {
                EXPECT_TRUE(LongWork::takeQuit());
                quitCame = true;
            }
        };
        LongWork work("work", c.onQuit);
        EXPECT_EQ(LongWork::current(), &work);
        if (c.aside) {
            bool finished = false;
            bool threw = false;
            try {
                work.runAside([&] {
                    // A long write that looks at the stop between its pieces, until the quit
                    // has come and a few more pieces after it.
                    for (int after = 0; after < 5; after += quitCame ? 1 : 0) {
                        LongWork::checkStop();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    finished = true;
                });
            } catch (const WorkStopped&) {
                threw = true;
            }
            EXPECT_EQ(threw, c.stopped);
            EXPECT_EQ(finished, !c.stopped);
        } else {
            EXPECT_EQ(paceSteps(work, 10), c.stopped ? 2 : 10);
        }
        EXPECT_TRUE(work.isQuitAsked());
        EXPECT_EQ(work.isStopped(), c.stopped);
    }
    EXPECT_EQ(LongWork::current(), nullptr);
    EXPECT_FALSE(LongWork::takeQuit()) << "no work runs: the quit is not the works'";
}

TEST(LongWorkTest, AQuitReachesEveryNestedWorkAndAWorkStartedAfterItStopsAtOnce)
{
    Installed installed;
    LongWork outer("read", LongWork::OnQuit::STOP);
    {
        LongWork inner("steps", LongWork::OnQuit::STOP);
        EXPECT_EQ(inner.getOuter(), &outer);
        EXPECT_TRUE(LongWork::takeQuit());
        EXPECT_TRUE(inner.isStopped());
        EXPECT_TRUE(outer.isStopped());
    }
    EXPECT_EQ(LongWork::current(), &outer);
    LongWork late("late", LongWork::OnQuit::STOP);
    EXPECT_TRUE(late.isStopped());
    EXPECT_THROW(late.pace(), WorkStopped);
    bool ran = false;
    EXPECT_THROW(late.runAside([&ran] { ran = true; }), WorkStopped);
    EXPECT_FALSE(ran) << "a stopped work starts no worker";
    // A save started under a quit still runs to its end.
    LongWork save("save", LongWork::OnQuit::FINISH);
    EXPECT_TRUE(save.isQuitAsked());
    EXPECT_FALSE(save.isStopped());
    EXPECT_NO_THROW(save.runAside([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

// What the main window is told: the text with the progress in whole percents that never go
// back, the start and the end of each work, and which end is the outermost's.
TEST(LongWorkTest, TheWindowHearsTheTextItsProgressAndTheOutermostEnd)
{
    Installed installed;
    {
        LongWork outer("Merging", LongWork::OnQuit::STOP);
        outer.showProgress(5, 200);
        outer.showProgress(1, 200);
        outer.showProgress(7, 200);
        outer.showProgress(300, 200);
        outer.showProgress(200, 200);
        LongWork inner("", LongWork::OnQuit::STOP);
        inner.showProgress(1, 2);
    }
    const std::vector<std::string> expected = {
        "Merging -1",  "begin Merging", "Merging 2", "Merging 3",
        "Merging 100", "begin ",        "end ",      "end outermost Merging",
    };
    EXPECT_EQ(installed.hooks->log, expected);
}

// Code that may run inside a long work (the start of every command) paces only a work that
// lets the window paint only, and never from inside the window's answer.
TEST(LongWorkTest, TheCurrentWorkIsPacedOnlyWhereTheWindowPaintsOnlyAndNotFromItsOwnAnswer)
{
    Installed installed;
    {
        LongWork search("", LongWork::OnQuit::STOP, LongWork::Answer::ALL);
        search.setPeriod(std::chrono::milliseconds(0));
        LongWork::paceCurrent();
        EXPECT_EQ(installed.hooks->answers, 0) << "an event handled in a search's turn";
    }
    LongWork merge("", LongWork::OnQuit::STOP);
    merge.setPeriod(std::chrono::milliseconds(0));
    int nested = 0;
    installed.hooks->onAnswer = [&nested](LongWork&) {
        // A command run by what the window answers (a paint) meets the work again.
        LongWork::paceCurrent();
        ++nested;
    };
    LongWork::paceCurrent();
    EXPECT_EQ(installed.hooks->answers, 1);
    EXPECT_EQ(nested, 1);
    LongWork::takeQuit();
    EXPECT_THROW(LongWork::paceCurrent(), WorkStopped);
}

// A work that keeps the input for after it (the copy a save writes) is paced as one that lets the
// window paint only, but not before a period has gone by since it began: a copy shorter than that
// never paints. A quit lets it finish.
TEST(LongWorkTest, AWorkThatKeepsTheInputIsPacedFromAPeriodAfterItsStart)
{
    Installed installed;
    LongWork copy("", LongWork::OnQuit::FINISH, LongWork::Answer::PAINT_KEEPING_INPUT);
    copy.setPeriod(std::chrono::hours(1));
    LongWork::paceCurrent();
    EXPECT_EQ(installed.hooks->answers, 0) << "just begun";
    copy.setPeriod(std::chrono::milliseconds(0));
    LongWork::paceCurrent();
    EXPECT_EQ(installed.hooks->answers, 1);
    LongWork::takeQuit();
    EXPECT_NO_THROW(LongWork::paceCurrent());
    EXPECT_EQ(installed.hooks->answers, 2);
    EXPECT_TRUE(copy.isQuitAsked());
    EXPECT_FALSE(copy.isStopped());
}

// The progress a worker reports shows while the main thread waits for it, in whole percents
// that only grow; reported from any other thread it goes nowhere.
TEST(LongWorkTest, TheProgressOfAWorkerShowsWhileTheWindowWaits)
{
    Installed installed;
    std::atomic<int> seen{0};
    installed.hooks->onAnswer = [&](LongWork&) {
        const auto& log = installed.hooks->log;
        seen = static_cast<int>(std::count(log.begin(), log.end(), "Exporting 25") +
                                std::count(log.begin(), log.end(), "Exporting 75"));
    };
    LongWork work("Exporting", LongWork::OnQuit::STOP);
    work.runAside([&] {
        const auto showAndWait = [&](int done, int total, int count) {
            LongWork::showProgressAside(done, total);
            while (seen < count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        showAndWait(1, 4, 1);
        // Less than shown already, or beyond the total: not shown.
        LongWork::showProgressAside(0, 4);
        LongWork::showProgressAside(9, 4);
        showAndWait(3, 4, 2);
    });
    EXPECT_EQ(installed.hooks->log, (std::vector<std::string>{"Exporting -1", "begin Exporting",
                                                              "Exporting 25", "Exporting 75"}));
    EXPECT_NO_THROW(LongWork::showProgressAside(1, 2));
}

namespace {

/// What a work leaves on its worker's thread that its end has to free; the end waits until the
/// window has gone on (or 10 s) and tells whether it had.
struct LeftToTheThreadsEnd {
    std::shared_future<void> windowWentOn;
    std::promise<bool> ended;
    ~LeftToTheThreadsEnd()
    {
        ended.set_value(windowWentOn.wait_for(std::chrono::seconds(10)) ==
                        std::future_status::ready);
    }
};
thread_local std::optional<LeftToTheThreadsEnd> t_left;

}  // namespace

// The end of a worker's thread frees what its work left (after a long export, a fifth of a
// second of the allocator's work): the window does not wait for it.
TEST(LongWorkTest, TheWindowGoesOnWhileTheWorkersThreadEnds)
{
    Installed installed;
    std::promise<void> wentOn;
    std::future<bool> ended;
    {
        LongWork work("Exporting", LongWork::OnQuit::STOP);
        work.runAside([&] {
            LeftToTheThreadsEnd& left = t_left.emplace();
            left.windowWentOn = wentOn.get_future().share();
            ended = left.ended.get_future();
        });
    }
    wentOn.set_value();
    EXPECT_TRUE(ended.get()) << "the window waited for the thread's end";
}

TEST(LongWorkTest, AWorkersFaultReachesTheCallerUnlessAQuitStoppedTheWork)
{
    Installed installed;
    {
        LongWork work("", LongWork::OnQuit::STOP);
        EXPECT_THROW(work.runAside([] { throw std::runtime_error("disk full"); }),
                     std::runtime_error);
    }
    {
        LongWork work("", LongWork::OnQuit::STOP);
        std::atomic<bool> quitCame{false};
        installed.hooks->onAnswer = [&quitCame](LongWork&) {
            LongWork::takeQuit();
            quitCame = true;
        };
        EXPECT_THROW(work.runAside([&quitCame] {
            while (!quitCame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // A write that the quit cut off fails without looking at the stop.
            throw std::runtime_error("cut off by the quit");
        }),
                     WorkStopped);
    }
    // On a thread that serves no work, the stop is nobody's.
    EXPECT_NO_THROW(LongWork::checkStop());
}

// Inside a take-back nothing answers and nothing stops, whatever the calling code asks: the
// stopped work's inverses all run, on the calling thread, and the quit is kept for the work.
TEST(LongWorkTest, ATakeBackNeverPacesNorStopsAndKeepsTheQuitForTheWork)
{
    Installed installed;
    LongWork merge("", LongWork::OnQuit::STOP);
    merge.setPeriod(std::chrono::milliseconds(0));
    ASSERT_TRUE(LongWork::takeQuit());
    const LongWork::Steps steps;
    {
        const LongWork::TakeBack outer;
        const LongWork::TakeBack inner;
        EXPECT_TRUE(LongWork::isTakingBack());
        const std::thread::id caller = std::this_thread::get_id();
        int ran = 0;
        for (int i = 0; i < 200; ++i) {
            EXPECT_NO_THROW(merge.pace());
            EXPECT_NO_THROW(merge.answerNow());
            EXPECT_NO_THROW(LongWork::paceCurrent());
            EXPECT_NO_THROW(LongWork::paceStep());
        }
        const auto here = [&ran, caller] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++ran;
        };
        EXPECT_NO_THROW(merge.runAside(here));
        EXPECT_NO_THROW(LongWork::runAsideCurrent(here));
        EXPECT_NO_THROW(LongWork::runAsideStep(here, LongWork::ASIDE_FROM * 2));
        EXPECT_EQ(ran, 3);
        EXPECT_EQ(installed.hooks->answers, 0) << "no window saw the project half taken back";
    }
    EXPECT_FALSE(LongWork::isTakingBack());
    EXPECT_TRUE(merge.isStopped());
    EXPECT_THROW(merge.pace(), WorkStopped);
}

// The small steps of the model and the readers pace the current work only inside a `Steps`
// scope, every 64th of them, and only large work goes aside: one exception, `WorkStopped`,
// ends them, on the main thread as on the worker.
TEST(LongWorkTest, StepsArePacedAndRunAsideOnlyInsideAStepsScope)
{
    Installed installed;
    LongWork reading("", LongWork::OnQuit::STOP);
    reading.setPeriod(std::chrono::milliseconds(0));
    const auto stepMany = [](int count) {
        for (int i = 0; i < count; ++i) {
            LongWork::paceStep();
        }
    };
    stepMany(640);
    EXPECT_EQ(installed.hooks->answers, 0) << "an edit outside a scope is never paced";
    const std::thread::id caller = std::this_thread::get_id();
    struct Case {
        const char* name;
        bool scoped;
        std::size_t size;
        bool aside;
    };
    const Case cases[] = {
        {"outside a scope", false, LongWork::ASIDE_FROM * 2, false},
        {"small, one below", true, LongWork::ASIDE_FROM - 1, false},
        {"empty", true, 0, false},
        {"large, exactly", true, LongWork::ASIDE_FROM, true},
        {"large, one above", true, LongWork::ASIDE_FROM + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LongWork::Steps> scope;
        if (c.scoped) {
            scope.emplace();
        }
        EXPECT_EQ(LongWork::isPacingSteps(), c.scoped);
        std::thread::id ranOn;
        LongWork::runAsideStep([&ranOn] { ranOn = std::this_thread::get_id(); }, c.size);
        EXPECT_EQ(ranOn != caller, c.aside);
    }
    {
        const LongWork::Steps outer;
        {
            const LongWork::Steps nested;
        }
        EXPECT_TRUE(LongWork::isPacingSteps()) << "scopes nest";
        const int before = installed.hooks->answers;
        stepMany(640);
        EXPECT_EQ(installed.hooks->answers - before, 10);
        LongWork::takeQuit();
        EXPECT_THROW(stepMany(64), WorkStopped);
        EXPECT_THROW(LongWork::runAsideStep([] {}, LongWork::ASIDE_FROM), WorkStopped);
    }
    EXPECT_FALSE(LongWork::isPacingSteps());
}

// Work that runs inside a work or outside one goes aside only inside one; a stop of the work
// raises the flags linked to it, also a stop that came before the link, and a link that has
// ended is raised no more.
TEST(LongWorkTest, RunAsideCurrentAndStopLinksFollowTheInnermostWork)
{
    Installed installed;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    LongWork::runAsideCurrent([&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller) << "outside a work the caller runs it";
    std::atomic<bool> unlinked{false};
    {
        const LongWork::StopLink none(unlinked);
    }

    LongWork reading("", LongWork::OnQuit::STOP);
    LongWork::runAsideCurrent([&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, caller);
    std::atomic<bool> parser{false};
    std::atomic<bool> ended{false};
    std::optional<LongWork::StopLink> endedLink;
    endedLink.emplace(ended);
    endedLink.reset();
    {
        const LongWork::StopLink link(parser);
        std::atomic<bool> quitCame{false};
        installed.hooks->onAnswer = [&quitCame](LongWork&) {
            LongWork::takeQuit();
            quitCame = true;
        };
        // The parse watches its own flag, not the worker's stop.
        EXPECT_THROW(LongWork::runAsideCurrent([&parser] {
                         while (!parser.load()) {
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         }
                     }),
                     WorkStopped);
        EXPECT_TRUE(parser.load());
        EXPECT_FALSE(ended.load()) << "an ended link is not raised";
        std::atomic<bool> late{false};
        const LongWork::StopLink lateLink(late);
        EXPECT_TRUE(late.load()) << "linked to a stopped work, the flag is raised at once";
    }
    {
        // A save's stop link is never raised: the save finishes.
        LongWork save("", LongWork::OnQuit::FINISH);
        std::atomic<bool> saving{false};
        const LongWork::StopLink link(saving);
        LongWork::takeQuit();
        EXPECT_FALSE(saving.load());
    }
    EXPECT_FALSE(unlinked.load());
}
