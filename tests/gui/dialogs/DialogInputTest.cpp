// Dialogs driven by the real pointer and keyboard of the virtual display.
#include "DialogTestSupport.h"
#include "DialogsTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7Frame.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/theming/Theme.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <functional>

using namespace dialogstest;

namespace {

/// A parent window whose closing, moving and minimising concern the dialogs inside it.
class ProviderFrame : public wxFrame, public Q7DialogEventProvider {
public:
    // The handler neither skips the event nor closes anything, so wxFrame's default close
    // handling, which would destroy the frame, does not run and the fixture's `parent` pointer
    // stays valid.
    ProviderFrame() : wxFrame(nullptr, wxID_ANY, "parent", wxPoint(60, 60), wxSize(600, 420))
    {
        // The test destroys it; a close request only reaches the dialogs inside.
        Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
    }
};

/// A popup with one focusable button, counting its close notifications.
class TestPopup : public Q7PopupWindow {
public:
    explicit TestPopup(wxTopLevelWindow* parent) : Q7PopupWindow(this, parent, wxID_ANY)
    {
        button = new wxButton(getContentPanel(), wxID_ANY, "in");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(button, 0, wxALL, 10);
        getContentPanel()->SetSizer(sizer);
        // A fixed size keeps the geometry of the tests simple: placed at (200, 100) from the
        // parent's corner, the popup covers 200 to 359 across and 100 to 199 down.
        SetSize(wxSize(160, 100));
        // The count tells one close from a doubled one, which a look at `IsShown()` alone could
        // not.
        signal(Q7DialogAction::CLOSE).connect([this](Q7DialogActionSlotData) {
            ++closes;
            return SlotResult::NEXT_SLOT;
        });
    }

    wxButton* button;
    int closes = 0;
};

// Works in screen coordinates, as the simulated pointer does: a 160 x 100 window gives its
// top-left corner plus (80, 50). The result is a snapshot, so take it once the window has its
// final place.
wxPoint centre(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetTopLeft() + wxPoint(rect.width / 2, rect.height / 2);
}

// Every test gets its own parent frame with a trigger button on it, already shown. Tests create
// their dialogs on the heap and end them with `Destroy()`.
class DialogInputTest : public ::testing::Test {
protected:
    DialogInputTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        parent = new ProviderFrame();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* panel = new wxPanel(parent);
        trigger = Q7Button::createLabelButton(panel, wxID_ANY, "trigger", THEME_DARK_LABEL_BUTTON);
        sizer->Add(trigger, 0, wxALL, 20);
        panel->SetSizer(sizer);
        controlstest::showAndActivate(parent);
    }
    ~DialogInputTest() override
    {
        // wxWidgets deletes a destroyed top-level window later, in idle time. The wait that
        // follows gives it that time while the fixture's members, `filter` among them, still
        // exist.
        parent->Destroy();
        testsupport::waitForInputHandled();
    }

    void moveTo(const wxPoint& point)
    {
        simulator.MouseMove(point);
        // The display moves the pointer on its own time, so the position is polled before the
        // resulting events are waited for; a press sent too early could land at the old place.
        waitFor([point] { return wxGetMousePosition() == point; });
        testsupport::waitForInputHandled();
    }

    /// A press and a release with idle time in between, as a person clicks.
    void clickAt(const wxPoint& point)
    {
        moveTo(point);
        simulator.MouseDown();
        testsupport::waitForInputHandled();
        simulator.MouseUp();
        testsupport::waitForInputHandled();
    }

    /// Opens `popup` and gives its button the keyboard focus.
    void openFocused(TestPopup* popup)
    {
        popup->open();
        // `ASSERT_TRUE` needs a function that returns void, and a failure here ends only this
        // helper, not the test that called it.
        ASSERT_TRUE(waitFor([popup] { return popup->IsShownOnScreen(); }));
        popup->Raise();
        ASSERT_TRUE(controlstest::focusAndWait(popup->button));
        testsupport::waitForInputHandled();
    }

    // As a member it exists before the constructor body creates the parent frame and until after
    // the destructor body has destroyed it.
    controlstest::CatcherFilter filter;
    ProviderFrame* parent;
    Q7Button* trigger;
    wxUIActionSimulator simulator;
};

// Each row of the table ends an open popup in another way and must give the same result: hidden,
// the default action reported, one close notification.
TEST_F(DialogInputTest, PopupClosesWithItsAutoCloseAction)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The actions read the parent's rectangle when they run, which matters because one row moves
    // the parent from (60, 60) to (80, 70) and nothing moves it back. For a 600 x 420 parent, the
    // outside point is (559, 379) from its corner, well clear of the popup.
    const Case cases[] = {
        {"Escape", [this] { simulator.Char(WXK_ESCAPE); }},
        {"outside click",
         [this] { clickAt(parent->GetScreenRect().GetBottomRight() - wxPoint(40, 40)); }},
        {"quick outside click, over before the next idle check",
         [this] {
             moveTo(parent->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
             simulator.MouseDown();
             simulator.MouseUp();
         }},
        {"parent moves", [this] { parent->Move(80, 70); }},
        {"Ctrl+M minimises the parent", [this] { simulator.Char('m', wxMOD_CONTROL); }},
        {"parent closes", [this] { parent->Close(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = new TestPopup(parent);
        // The default close action reaches every auto-close, Escape and the trigger.
        popup->setDefaultCloseAction(wxID_OK);
        popup->move(parent->GetScreenPosition() + wxPoint(200, 100), false);
        openFocused(popup);
        c.act();
        EXPECT_TRUE(waitFor([popup] { return !popup->IsShown(); }, 2000));
        EXPECT_EQ(wxID_OK, popup->getLastAction());
        EXPECT_EQ(1, popup->closes);
        popup->Destroy();
        // Undoes the minimising row, so that the next popup again has a visible parent; for the
        // other rows it changes nothing.
        parent->Iconize(false);
        parent->Show();
        testsupport::waitForInputHandled();
    }
}

TEST_F(DialogInputTest, EscapeActionCanDifferFromTheDefault)
{
    auto* popup = new TestPopup(parent);
    popup->setDefaultCloseAction(wxID_OK);
    popup->setEscapeCloseAction(wxID_CANCEL);
    popup->move(parent->GetScreenPosition() + wxPoint(200, 100), false);
    openFocused(popup);
    simulator.Char(WXK_ESCAPE);
    EXPECT_TRUE(waitFor([popup] { return !popup->IsShown(); }, 2000));
    EXPECT_EQ(wxID_CANCEL, popup->getLastAction());
    // Escape reports its own action for this close but leaves the configured default as it was.
    EXPECT_EQ(wxID_OK, popup->getCloseAction());
    popup->Destroy();
}

TEST_F(DialogInputTest, ClicksInsideOrStartedInsideKeepThePopupOpen)
{
    auto* popup = new TestPopup(parent);
    popup->move(parent->GetScreenPosition() + wxPoint(200, 100), false);
    openFocused(popup);
    clickAt(centre(popup->button));
    EXPECT_TRUE(popup->IsShown());

    // A press inside that ends outside.
    moveTo(popup->GetScreenRect().GetTopLeft() + wxPoint(5, 5));
    // The pointer is 5 pixels in from the popup's corner, less than the 10-pixel border around the
    // button, so the press lands beside the button.
    simulator.MouseDown();
    // The press has to be handled while the pointer is still inside; only then does the move and
    // release outside test where the click began.
    testsupport::waitForInputHandled();
    moveTo(parent->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
    simulator.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(0, popup->closes);
    popup->Destroy();
}

TEST_F(DialogInputTest, SecondTriggerPressClosesThePopupOnce)
{
    auto* popup = new TestPopup(parent);
    popup->setDefaultCloseAction(wxID_OK);
    // The test never calls `open()`: from here on, clicks on the trigger alone open and close the
    // popup.
    popup->setTrigger(trigger, true, wxALIGN_BOTTOM, wxDOWN);
    clickAt(centre(trigger));
    ASSERT_TRUE(waitFor([popup] { return popup->IsShown(); }, 2000));
    // Aligned to the trigger: left edges together, top on the trigger's last row.
    const wxRect triggerRect = trigger->GetScreenRect();
    // For a trigger covering rows 100 to 129 (y 100, height 30), the popup's top is expected at
    // 129, an overlap of one row.
    EXPECT_EQ(wxPoint(triggerRect.x, triggerRect.y + triggerRect.height - 1), popup->GetPosition());

    clickAt(centre(trigger));
    EXPECT_TRUE(waitFor([popup] { return !popup->IsShown(); }, 2000));
    // The trigger lies outside the popup, so one press could count both as an outside click and as
    // a trigger press. Waiting lets a second notification arrive before the count is checked.
    testsupport::waitForInputHandled();
    EXPECT_EQ(1, popup->closes);
    EXPECT_EQ(wxID_OK, popup->getLastAction());
    popup->Destroy();
}

TEST_F(DialogInputTest, MoveableDialogIsDraggedByItsCaption)
{
    auto* dialog = new RecordingDialog(parent, parent->GetScreenPosition() + wxPoint(100, 100));
    Q7ExtendedLabel* caption = dialog->createCaptionLabel("Caption");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(caption, 0, wxEXPAND | wxALL, 8);
    sizer->AddStretchSpacer();
    dialog->getContentPanel()->SetSizer(sizer);
    dialog->SetSize(wxSize(240, 140));
    dialog->setMoveable(true);
    dialog->setPosition(parent->GetScreenPosition() + wxPoint(100, 100), false);
    dialog->open();
    ASSERT_TRUE(waitFor([dialog] { return dialog->IsShownOnScreen(); }));
    // The caption's rectangle is used below as the place to grab, so the layout must be settled
    // first.
    dialog->Layout();
    dialog->getContentPanel()->Layout();
    testsupport::waitForInputHandled();
    const wxPoint start = dialog->GetScreenPosition();

    // Taken once, before the drag: the caption travels with the dialog, so computing its centre
    // again at each step would add the movement already made.
    const wxPoint grab = centre(caption);
    moveTo(grab);
    simulator.MouseDown();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(dialog->isDragging());
    // The pointer moves in four handled steps of (15, 10), and the last one is at `grab` + (60,
    // 40). The dialog must have moved by that same amount.
    for (int step = 1; step <= 4; ++step) {
        moveTo(grab + wxPoint(15 * step, 10 * step));
    }
    simulator.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(dialog->isDragging());
    EXPECT_EQ(start + wxPoint(60, 40), dialog->GetScreenPosition());
    dialog->Destroy();
}

class TestFrame : public Q7Frame {
public:
    explicit TestFrame(wxTopLevelWindow* parent) : Q7Frame(this, parent, wxID_ANY, "frame")
    {
        // The button is there to hold the keyboard focus, so that the shortcut goes to this frame
        // and not to its parent.
        button = new wxButton(getContentPanel(), wxID_ANY, "in");
        SetSize(wxSize(200, 120));
    }
    wxButton* button;
};

TEST_F(DialogInputTest, FrameClosesOnCtrlWThroughItsCloseEvent)
{
    auto* frame = new TestFrame(parent);
    frame->setDefaultCloseAction(wxID_CLOSE);
    frame->open(parent->GetScreenPosition() + wxPoint(150, 150));
    ASSERT_TRUE(waitFor([frame] { return frame->IsShownOnScreen(); }));
    frame->Raise();
    ASSERT_TRUE(controlstest::focusAndWait(frame->button));
    simulator.Char('w', wxMOD_CONTROL);
    EXPECT_TRUE(waitFor([frame] { return !frame->IsShown(); }, 2000));
    EXPECT_EQ(wxID_CLOSE, frame->getLastAction());
    // Closing only hid the frame, so the object is still there to be asked for its last action and
    // is destroyed here.
    frame->Destroy();
}

}  // namespace

namespace {

TEST_F(DialogInputTest, DelayedClickCloseWaitsAndAnOpenInBetweenCancelsIt)
{
    auto* popup = new TestPopup(parent);
    // With these flags an outside click does not close the popup at once: it is still shown right
    // after the click and hides a little later.
    popup->setAutoCloseOnClick(true, true);
    popup->move(parent->GetScreenPosition() + wxPoint(200, 100), false);
    openFocused(popup);
    const wxPoint outside = parent->GetScreenRect().GetBottomRight() - wxPoint(40, 40);

    clickAt(outside);
    // Opening again while the delay runs keeps the popup.
    EXPECT_TRUE(popup->IsShown());
    popup->open();
    settle(450);  // longer than the close delay: a timer left running would have closed it
    EXPECT_TRUE(popup->IsShown());

    // A second click without a reopening shows that the delayed close still works after one was
    // cancelled.
    clickAt(outside);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(waitFor([popup] { return !popup->IsShown(); }, 2000));
    // No default close action was set, and such a popup reports `wxID_CANCEL`.
    EXPECT_EQ(wxID_CANCEL, popup->getLastAction());
    popup->Destroy();
}

TEST_F(DialogInputTest, PointerLeavingOrAHiddenParentClosesTheDialog)
{
    struct Case {
        const char* name;
        // Kept apart from `act` because it runs on the open popup with the pointer already inside;
        // closing on pointer movement is thus switched on only when there is nothing yet to react
        // to.
        std::function<void(TestPopup*)> configure;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"pointer leaves beyond the margin", [](TestPopup* p) { p->setAutoCloseOnMove(true); },
         [this] { moveTo(parent->GetScreenRect().GetBottomRight() - wxPoint(20, 20)); }},
        {"parent hidden", [](TestPopup*) {}, [this] { parent->Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = new TestPopup(parent);
        // With closing on clicks off, a close can be put down to the row's own action.
        popup->setAutoCloseOnClick(false, false);
        popup->move(parent->GetScreenPosition() + wxPoint(200, 100), false);
        openFocused(popup);
        moveTo(centre(popup));
        c.configure(popup);
        testsupport::waitForInputHandled();
        // Guards the result below: neither opening nor configuring the popup may have closed it
        // already.
        EXPECT_TRUE(popup->IsShown());
        c.act();
        EXPECT_TRUE(waitFor([popup] { return !popup->IsShown(); }, 2000));
        EXPECT_EQ(wxID_CANCEL, popup->getLastAction());
        popup->Destroy();
        parent->Show();
        testsupport::waitForInputHandled();
    }
}

/// Counts the presses of one key that reach the program, repeats included: the toolkit hands
/// each first to the top-level window as a char hook event.
class KeyPresses : public wxEventFilter {
public:
    // wxWidgets keeps a pointer to the filter and shows it every event of the program, so the
    // object must stay where it is and remove itself when it ends.
    explicit KeyPresses(int keyCode) : m_keyCode(keyCode) { wxEvtHandler::AddFilter(this); }
    ~KeyPresses() override { wxEvtHandler::RemoveFilter(this); }
    // A copy would not be registered, yet its destructor would try to remove it.
    KeyPresses(const KeyPresses&) = delete;
    KeyPresses& operator=(const KeyPresses&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        // The event type is tested first because the cast to `wxKeyEvent` is valid only for key
        // events.
        if (event.GetEventType() == wxEVT_CHAR_HOOK &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == m_keyCode) {
            ++count;
        }
        // Lets the event go on as usual; the filter counts and never consumes.
        return Event_Skip;
    }

    int count = 0;

private:
    int m_keyCode;
};

// A key held down since before a question showed is aimed at what was there: its repeats,
// which the display sends while the question is open, answer nothing, and neither does its
// release; the next press of it does.
TEST_F(DialogInputTest, TheRepeatsOfAKeyHeldSinceBeforeAQuestionAnswerNothing)
{
    for (const int key : {int(WXK_RETURN), int(WXK_SPACE)}) {
        SCOPED_TRACE(key);
        // The key goes down while the trigger has the focus, before any question exists.
        ASSERT_TRUE(controlstest::focusAndWait(trigger));
        simulator.KeyDown(key);
        testsupport::waitForInputHandled();
        // Created after the first press was handled, so up to the new press at the end it counts
        // repeats alone.
        KeyPresses presses(key);
        bool openAfterTheRepeats = false;
        bool openAfterTheRelease = false;
        int repeats = 0;
        // Must exist before `askIfYes`, which blocks until the question is answered: the timer
        // inside runs this action from the modal loop. The results go to locals that outlive the
        // call.
        dialogtest::WhenShown<MessageDlg> hold([&](MessageDlg* dialog) {
            // The display repeats a held key after its delay; time itself is the condition.
            settle(1200);
            // Read before the new press further down, which would be counted too.
            repeats = presses.count;
            openAfterTheRepeats = dialog->isOpen();
            simulator.KeyUp(key);
            testsupport::waitForInputHandled();
            openAfterTheRelease = dialog->isOpen();
            // A new press answers: the focus is on Yes.
            simulator.Char(key);
            testsupport::waitForInputHandled();
        });
        const bool yes = MessageDlg::askIfYes(parent, "Go on?");
        EXPECT_TRUE(hold.sawDialog());
        // Without repeats the test would pass and prove nothing, so at least three must have
        // arrived.
        EXPECT_GT(repeats, 2) << "the display repeated the held key";
        EXPECT_TRUE(openAfterTheRepeats) << "a repeat answered the question";
        EXPECT_TRUE(openAfterTheRelease) << "the release answered the question";
        // The answer alone is not enough, since a repeat that pressed Yes would also give true;
        // the two flags above rule that out.
        EXPECT_TRUE(yes) << "the new press answered";
    }
}

}  // namespace
