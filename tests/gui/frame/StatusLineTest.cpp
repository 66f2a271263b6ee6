// The status line on a shown frame: time-outs, the progress bar and cutting long texts; the
// status controller and progress messages that write to it.
#include "gui/frame/MainCommandGuard.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/frame/StatusProgress.h"

#include "gui/LogCapture.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/styles/Colours.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"
#include "utils/OpToken.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;

namespace {

// Shows a real frame with one status line, because timers and painting need a running window, and
// registers the line with the process-wide status controller. Tests set texts on the line directly
// or through the controller.
class StatusLineTest : public ::testing::Test {
protected:
    StatusLineTest()
    {
        controlstest::logToStderr();
        frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(40, 40), wxSize(420, 60));
        frame->SetBackgroundColour(wxColour(45, 45, 45));
        status = new StatusCtrl(frame, wxID_ANY, -1);
        status->SetBackgroundColour(wxColour(45, 45, 45));
        status->SetForegroundColour(STATUS_NORMAL_CLR);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(status, 1, wxEXPAND);
        frame->SetSizer(sizer);
        controlstest::showAndActivate(frame);
        StatusController::getInstance()->addStatusCtrl(status);
    }
    ~StatusLineTest() override
    {
        // The line is taken out before it is destroyed, so the controller cannot send to it any
        // more. One test has already removed it by then, so removing an unregistered line has to
        // be harmless.
        StatusController::getInstance()->removeStatusCtrl(status);
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Saves the status line as build/screenshots/main-status-<name>.png.
    void saveScreenshot(const char* name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        // In a helper, an ASSERT leaves just the helper; the calling test runs on, marked as
        // failed.
        ASSERT_NE(root, nullptr);
        const wxString folder = wxString(root) + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Saving as PNG needs its image handler to be registered first.
        wxInitAllImageHandlers();
        // Keeps the pointer away from the line while the picture is taken.
        WindowCapture::movePointerAway();
        const wxImage picture = WindowCapture::captureWhenSettled(status, 3000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/main-status-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    wxFrame* frame;
    StatusCtrl* status;
};

TEST_F(StatusLineTest, ATimedTextClearsItselfAndALaterTextRestartsTheTimeOut)
{
    // The arguments are the text, its time-out in milliseconds, the bar's value, where -1 means no
    // bar, and the colour, where wxNullColour sets none.
    status->setStatusText("first", 300, -1, wxNullColour);
    settle(100);  // the second text comes while the first one's time-out runs
    status->setStatusText("second", 3000, -1, wxNullColour);
    // The first text's time-out has long passed: its clearing must not take the second text.
    settle(600);  // twice the first time-out
    // About 700 ms have passed: the first text would have gone at 300, while the second is due at
    // about 3100. A time-out left over from the first text would already have emptied the line.
    EXPECT_EQ(status->getText(), "second");
    EXPECT_TRUE(status->isTimerRunning());

    status->setStatusText("short", 50, 40, STATUS_ALERT_CLR);
    EXPECT_TRUE(waitFor([this] { return status->getText().empty(); }));
    // The time-out resets the bar, the colour and the timer together with the text, so nothing of
    // the alert carries over to what comes next.
    EXPECT_EQ(status->getValue(), -1);
    EXPECT_FALSE(status->getColour().IsOk());
    EXPECT_FALSE(status->isTimerRunning());
}

TEST_F(StatusLineTest, ATextWithoutTimeOutStopsAPendingClearingAndStays)
{
    // Zero and a negative time-out both mean that the text stays until it is replaced or cleared.
    for (const int timeout : {0, -1}) {
        SCOPED_TRACE(timeout);
        status->setStatusText("timed", 80, -1, wxNullColour);
        status->setStatusText("kept", timeout, -1, wxNullColour);
        // The timer of the text before, still running here, has to be stopped by the new text; at
        // 80 ms it would otherwise clear it.
        EXPECT_FALSE(status->isTimerRunning());
        settle(300);  // well past the first text's time-out, which must not clear the second
        EXPECT_EQ(status->getText(), "kept");
    }
    status->clear();
    EXPECT_TRUE(status->getText().empty());
    EXPECT_EQ(status->getValue(), -1);
}

TEST_F(StatusLineTest, TextsAreDrawnFlushRightAndCutWithAnEllipsisWhenTooLong)
{
    const wxString longText =
        "Loading the project: every text, every code and every memo of the interviews";
    status->setStatusText("Saved", 0, -1, wxNullColour);
    // getLastPainted describes the latest finished paint, so each text has to be painted before
    // its geometry is read.
    ASSERT_TRUE(WindowCapture::waitUntilPainted(status, 3000));
    const StatusCtrl::Painted shortText = status->getLastPainted();
    EXPECT_EQ(shortText.text, "Saved");
    EXPECT_TRUE(shortText.bar.IsEmpty());
    saveScreenshot("short");

    status->setStatusText(longText, 0, -1, wxNullColour);
    ASSERT_TRUE(WindowCapture::waitUntilPainted(status, 3000));
    const StatusCtrl::Painted cut = status->getLastPainted();
    EXPECT_TRUE(cut.text.EndsWith(OMISSION_POINTS)) << cut.text;
    // The text is shortened for drawing; getText is not what is measured here.
    EXPECT_LT(cut.text.length(), longText.length());
    EXPECT_GE(cut.textX, 10) << "the left margin stays free";
    saveScreenshot("long");

    // With a bar the text gives way and the bar keeps its minimum width.
    status->setStatusText(longText, 0, 50, STATUS_ALERT_CLR);
    ASSERT_TRUE(WindowCapture::waitUntilPainted(status, 3000));
    const StatusCtrl::Painted withBar = status->getLastPainted();
    // 30 pixels is the least the bar shrinks to when a long text competes for the space.
    EXPECT_EQ(withBar.bar.width, 30);
    // GetRight is the last pixel inside the bar, hence the extra 1. In a client area 420 wide the
    // bar covers 385 to 414, which leaves 5 pixels free on the right.
    EXPECT_EQ(withBar.bar.GetRight(), status->GetClientSize().x - 5 - 1);
    EXPECT_TRUE(withBar.text.EndsWith(OMISSION_POINTS));
    // In that same area the text would have to end at 380, 5 pixels before the bar at 385.
    EXPECT_EQ(withBar.textX + withBar.textWidth + 5, withBar.bar.x) << "the gap before the bar";
    saveScreenshot("long-bar");

    // A short text leaves the bar its maximum width.
    status->setStatusText("Saving", 0, 75, wxNullColour);
    ASSERT_TRUE(WindowCapture::waitUntilPainted(status, 3000));
    // This is the width of the whole bar, not of its filled part: it is 100 at a value of 75 just
    // as it would be at another value with this text.
    EXPECT_EQ(status->getLastPainted().bar.width, 100);
    saveScreenshot("progress");
}

TEST_F(StatusLineTest, ControllerSendsStatusAndErrorTextsToEveryLine)
{
    auto* second = new StatusCtrl(frame, wxID_ANY, 200);
    StatusController* controller = StatusController::getInstance();
    controller->addStatusCtrl(second);
    // Adding the same line again must do no harm, also later, when the line is destroyed and the
    // next text is sent.
    controller->addStatusCtrl(second);
    controller->setErrorText("failed");
    for (StatusCtrl* line : {status, second}) {
        EXPECT_EQ(line->getText(), "failed");
        EXPECT_EQ(line->getColour(), STATUS_ALERT_CLR);
        EXPECT_EQ(line->getValue(), -1);
        EXPECT_TRUE(line->isTimerRunning());
    }
    // A destroyed line drops out by itself.
    second->Destroy();
    testsupport::waitForInputHandled();
    controller->setStatusText("saved");
    EXPECT_EQ(status->getText(), "saved");
    // A plain status text sets no colour of its own, so the red of the error before it does not
    // stay on.
    EXPECT_FALSE(status->getColour().IsOk());
}

TEST_F(StatusLineTest, ProgressShowsAGrowingBarAndEndsFullForHalfASecond)
{
    {
        // Lives in its own block because the end of the progress is part of the test: its
        // destructor starts the time-out that the checks after the block look for.
        StatusProgress progress("Loading", true);
        EXPECT_EQ(status->getText(), "Loading");
        EXPECT_EQ(status->getValue(), 0);
        EXPECT_FALSE(status->isTimerRunning()) << "a progress text stays while it runs";

        struct Case {
            int done;
            int total;
            bool grew;
            int shown;
        };
        // Each row starts from the value the row before left. 1 of 3 is 33.3 and shows 33; 5 of 4
        // is out of range and is rejected, not cut to 100; 3 of 4 moves on to 75; 2 of 4 would be
        // 50 and is refused as a step back. A total of 0 is answered with false and leaves the bar
        // alone.
        const Case cases[] = {
            {0, 0, false, 0}, {1, 3, true, 33},  {1, 3, false, 33},  {5, 4, false, 33},
            {3, 4, true, 75}, {2, 4, false, 75}, {-1, 4, false, 75}, {4, 4, true, 100},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.done << " of " << c.total);
            EXPECT_EQ(progress.update(c.done, c.total), c.grew);
            EXPECT_EQ(status->getValue(), c.shown);
        }
        // The form with one argument takes a percentage; values outside 0 to 100 are refused there
        // too.
        EXPECT_FALSE(progress.update(101));
        EXPECT_FALSE(progress.update(-1));
    }
    // The full bar and its text outlast the progress object, until the timer clears them.
    EXPECT_EQ(status->getValue(), 100);
    EXPECT_EQ(status->getText(), "Loading");
    EXPECT_TRUE(status->isTimerRunning());
    EXPECT_TRUE(waitFor([this] { return status->getText().empty(); }, 3000));
}

// A long work's bar moves at every percent while the work changes the windows around: only a
// new text is painted at once, a moved bar with the next paint (which the work lets come).
TEST_F(StatusLineTest, ALongWorksNewTextIsPaintedAtOnceAndItsMovingBarWithTheNextPaint)
{
    std::vector<int> painted;
    // Notes the value at the moment of each paint. Skip passes the event on, since without it the
    // line's own paint handler would not run and nothing would be drawn.
    const auto recordPaint = [&](wxPaintEvent& event) {
        painted.push_back(status->getValue());
        event.Skip();
    };
    status->Bind(wxEVT_PAINT, recordPaint);
    status->setStatusText("Saved", 5000, -1, STATUS_ALERT_CLR);
    // Lets paints that are already pending happen now; otherwise they would be counted for the
    // first step.
    testsupport::waitForInputHandled();

    struct Step {
        const char* text;
        int value;
        bool paintedAtOnce;
    };
    // Undoing 50 is a big jump of the bar alone and can wait, while Closing 50 keeps the value but
    // brings a new text and is painted at once.
    const Step steps[] = {
        {"Undoing", 0, true},   {"Undoing", 1, false}, {"Undoing", 2, false},
        {"Undoing", 50, false}, {"Closing", 50, true}, {"Closing", 51, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.text << " " << step.value);
        painted.clear();
        StatusController::getInstance()->showProgress(step.text, step.value);
        EXPECT_EQ(status->getText(), step.text);
        EXPECT_EQ(status->getValue(), step.value);
        EXPECT_FALSE(status->isTimerRunning()) << "a work's text stays while it runs";
        // No events are handled between the call and this line, so an entry in the list means a
        // paint inside showProgress itself. Exactly one paint with the new value counts as painted
        // at once.
        EXPECT_EQ(painted == std::vector<int>{step.value}, step.paintedAtOnce);
        EXPECT_TRUE(waitFor([&] { return !painted.empty() && painted.back() == step.value; }))
            << "drawn with the next paint";
    }
    // The handler refers to local variables while the line lives until the fixture is taken down,
    // so it has to be detached here. wxWidgets finds a bound functor by its address, which is why
    // the lambda is kept in a variable.
    status->Unbind(wxEVT_PAINT, recordPaint);
}

TEST(StatusProgressTest, PercentagesRoundDownAndAHiddenProgressOnlyCounts)
{
    StatusProgress hidden("", true);
    // 99.9 counts as 99, so 100 is not reached before the work is really complete.
    EXPECT_TRUE(hidden.update(99.9));
    EXPECT_EQ(hidden.getPercent(), 99);
    EXPECT_FALSE(hidden.update(60));
    EXPECT_EQ(hidden.getPercent(), 99);
    StatusProgress quiet("text", false);
    EXPECT_TRUE(quiet.update(1, 3));
    // Progress that is not shown follows the same rules: 1 of 3 counts as 33.
    EXPECT_EQ(quiet.getPercent(), 33);
}

TEST_F(StatusLineTest, AFailingCommandIsLoggedAndShownAsAnErrorAndItsLeaseEnds)
{
    LogCapture log;
    OpToken token;
    EXPECT_TRUE(
        runMainCommand("save", [&] { token.startOrDeferWithLease([](OpToken::Lease) {}); }));
    // The exception leaves through the token's call and is caught by the guard, which returns
    // false. For that the callback must run inside the call, so the lease of the successful
    // command before has to be over.
    EXPECT_FALSE(runMainCommand("save", [&] {
        token.startOrDeferWithLease([](OpToken::Lease) { throw std::runtime_error("disk full"); });
    }));
    EXPECT_FALSE(token.isBusy()) << "the lease ended in the unwinding";
    EXPECT_EQ(status->getColour(), STATUS_ALERT_CLR);
    EXPECT_TRUE(status->isTimerRunning());
    // A thrown value that is not a std::exception has no message, so the log gets a fixed wording
    // instead.
    EXPECT_FALSE(runMainCommand("new project", [] { throw 7; }));
    // The successful command logs no error; the two failures appear in the order they happened,
    // each beginning with the name of its command.
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"save failed with exception: disk full",
                                        "new project failed with unknown exception"}));
}

}  // namespace

TEST_F(StatusLineTest, AnErrorIsRedUntilItsTimerFiresAndABarNeverMovesBack)
{
    StatusController::getInstance()->setErrorText("not saved");
    // Gives the red as numbers, so a change of the shared colour constant is noticed here.
    EXPECT_EQ(status->getColour(), wxColour(255, 50, 50));
    EXPECT_TRUE(status->isTimerRunning());
    // The line's own timer would fire in 3 s; an event of its id stands for it.
    wxTimer stand(status, StatusCtrl::TIMER_ID);
    wxTimerEvent fired(stand);
    // The event is handled within this call, so the text is gone without waiting.
    status->GetEventHandler()->ProcessEvent(fired);
    EXPECT_TRUE(status->getText().empty());

    StatusProgress progress("Rendering", true);
    EXPECT_TRUE(progress.update(60));
    // A step back is refused in the return value and on the bar, which stays at 60.
    EXPECT_FALSE(progress.update(50));
    EXPECT_EQ(status->getValue(), 60);
}

TEST_F(StatusLineTest, MessagesWithoutARegisteredLineAreDropped)
{
    StatusController::getInstance()->removeStatusCtrl(status);
    StatusController::getInstance()->setErrorText("nobody reads this");
    {
        StatusProgress progress("nor this", true);
        // The counting does not depend on a line: 3 of 4 still reports growth although nobody
        // shows it.
        EXPECT_TRUE(progress.update(3, 4));
    }
    // The line still exists but is no longer registered, so neither the error nor the progress may
    // have reached it.
    EXPECT_TRUE(status->getText().empty());
    EXPECT_FALSE(status->isTimerRunning());
}

TEST_F(StatusLineTest, AnAddedErrorWaitsForTheTimeOfTheErrorShownAndCoversNothingElse)
{
    StatusController* controller = StatusController::getInstance();
    struct Case {
        const char* name;
        wxColour shownColour;
        int shownTimeout;
        bool waits;
    };
    // An added error waits in just one case, behind an error with a running time-out. An ordinary
    // status text is covered at once. So is an error with time-out 0, since waiting for an end
    // that does not come would hold the new message back for good.
    const Case cases[] = {
        {"after an error", STATUS_ALERT_CLR, 300, true},
        {"after a status text", wxNullColour, 300, false},
        {"after an error that stays", STATUS_ALERT_CLR, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status->setStatusText("could not be loaded", c.shownTimeout, -1, c.shownColour);
        controller->addErrorText("keys were not taken");
        EXPECT_EQ(status->getText(), c.waits ? "could not be loaded" : "keys were not taken");
        if (c.waits) {
            // Makes sure the first error was really drawn while the second one waits, and not
            // merely stored.
            ASSERT_TRUE(WindowCapture::waitUntilPainted(status, 3000));
            EXPECT_EQ(status->getLastPainted().text, "could not be loaded");
            EXPECT_TRUE(waitFor([this] { return status->getText() == "keys were not taken"; }));
        }
        // Whether it waited or not, the added error ends up in the alert colour with a time-out of
        // its own.
        EXPECT_EQ(status->getColour(), STATUS_ALERT_CLR);
        EXPECT_TRUE(status->isTimerRunning()) << "the added error goes in its time";
    }
    status->setStatusText("", 0, -1, wxNullColour);
    controller->addErrorText("keys were not taken");
    EXPECT_EQ(status->getText(), "keys were not taken") << "on an empty line at once";
}
