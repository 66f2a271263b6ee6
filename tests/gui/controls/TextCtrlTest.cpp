/*
 * Exercises a text control that wraps a native field: its own undo, the Enter it sends when an
 * edit ends, typing filters, delayed focus, tooltips and borders. The fixture holds two fields on
 * one frame and logs the ids of their text and Enter events, 301 for the first and 302 for the
 * second. Typed input goes to whichever window has the focus, so a test shows the frame, focuses
 * the native field inside the control and then types. Because input and focus changes arrive
 * later, each result is either waited for or read after waitForInputHandled.
 */
#include "gui/controls/Q7TextCtrl.h"

#include "ControlsTestSupport.h"

#include "commands/CommandRegistry.h"
#include "data/ProjectRegistry.h"
#include "gui/utils/GuiUtils.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <memory>
#include <vector>

using controlstest::waitFor;

namespace {

/// Two fields on a shown frame, with the text and Enter events each one sends.
class TextCtrlTest : public controlstest::ShownFrameTest {
protected:
    TextCtrlTest()
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        first = new Q7TextCtrl(frame, 301, wxString(), wxTE_PROCESS_ENTER);
        // This field lacks wxTE_PROCESS_ENTER, yet it too must send an Enter event when it loses
        // the focus after an edit.
        second = new Q7TextCtrl(frame, 302, wxString(), 0);
        sizer->Add(first, 0, wxEXPAND);
        sizer->Add(second, 0, wxEXPAND);
        frame->SetSizer(sizer);
        // Text events are command events and reach the frame from either field, so one handler
        // logs both and tells them apart by id. Skip lets other handlers see them too.
        frame->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            texts.push_back(event.GetId());
            event.Skip();
        });
        frame->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) {
            enters.push_back(event.GetId());
            event.Skip();
        });
    }

    /// Types `text` on the keyboard and waits until the focused field shows `expected`.
    bool type(Q7TextCtrl* field, const char* text, const wxString& expected)
    {
        // The simulator types into the focused window; `field` is only compared. The caller must
        // have focused it first.
        simulator.Text(text);
        return waitFor([&] { return field->GetValue() == expected; });
    }

    /// Presses Ctrl+`key` and lets the events arrive.
    void control(int key)
    {
        simulator.Char(key, wxMOD_CONTROL);
        testsupport::waitForInputHandled();
    }

    Q7TextCtrl* first;
    Q7TextCtrl* second;
    std::vector<int> texts;
    std::vector<int> enters;
};

TEST_F(TextCtrlTest, CtrlZUndoesTypingInTheFieldAloneAndRestoresTheInsertionPoints)
{
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    CommandRegistry::createCommandStack(project);
    // With an empty default stack in place, an undo or a typed text that went to the project and
    // not to the field would have somewhere to show up.
    CommandRegistry::setDefaultStackFor(project);
    show();
    ASSERT_TRUE(focus(first->getTextCtrl()));

    ASSERT_TRUE(type(first, "abc", "abc"));
    // One event for each typed character.
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(first->canUndo());

    texts.clear();
    const struct {
        const char* text;
        long insertion;
    } steps[] = {{"ab", 2}, {"a", 1}, {"", 0}};
    // Each Ctrl+Z takes back one character and puts the insertion point where it was: "abc"
    // becomes "ab" with the point at 2, and so on down to the empty text.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        control('Z');
        EXPECT_EQ(first->GetValue(), step.text);
        EXPECT_EQ(first->getTextCtrl()->GetInsertionPoint(), step.insertion);
    }
    EXPECT_TRUE(texts.empty());  // undo tells no listener
    EXPECT_FALSE(first->canUndo());
    control('Z');  // nothing left: consumed, nothing changes
    EXPECT_EQ(first->GetValue(), "");

    control('Y');
    EXPECT_EQ(first->GetValue(), "a");
    EXPECT_EQ(first->getTextCtrl()->GetInsertionPoint(), 1);

    // The project's command stack saw nothing of it.
    EXPECT_FALSE(CommandRegistry::canUndo());
    EXPECT_FALSE(CommandRegistry::canRedo());
    // The registry is shared by the whole process, so the default is unset and the stack removed,
    // or later tests would find them.
    CommandRegistry::unsetDefaultStack();
    CommandRegistry::removeCommandStack(project);
}

TEST_F(TextCtrlTest, UnderABusyLockExceptingItsWindowTheFieldStillUndoes)
{
    const auto previous =
        GlobalEventManager::setOutsideLimitTest([](wxWindow* limit, wxObject* object) {
            auto* window = dynamic_cast<wxWindow*>(object);
            return window != nullptr && !GuiUtils::isChildOf(limit, window);
        });
    // The fields are children of the frame, so their keys must still get through while the limit
    // is set.
    filter.setLimit(frame);
    show();
    ASSERT_TRUE(focus(first->getTextCtrl()));
    ASSERT_TRUE(type(first, "ab", "ab"));
    control('Z');
    EXPECT_EQ(first->GetValue(), "a");
    control('Y');
    EXPECT_EQ(first->GetValue(), "ab");
    filter.setLimit(nullptr);
    // The test function is global. The limit is lifted first, and then the previous function is
    // put back for the tests that follow.
    GlobalEventManager::setOutsideLimitTest(previous);
}

TEST_F(TextCtrlTest, TheMainWindowReachesTheFocusedFieldThroughItsNativeField)
{
    EXPECT_EQ(Q7TextCtrl::getOwnerOf(first->getTextCtrl()), first);
    // Only the native field leads to its owner. The control itself, other windows, a null pointer
    // and a foreign wxTextCtrl all give null.
    EXPECT_EQ(Q7TextCtrl::getOwnerOf(first), nullptr);
    EXPECT_EQ(Q7TextCtrl::getOwnerOf(frame), nullptr);
    EXPECT_EQ(Q7TextCtrl::getOwnerOf(nullptr), nullptr);
    auto* plain = new wxTextCtrl(frame, wxID_ANY);
    EXPECT_EQ(Q7TextCtrl::getOwnerOf(plain), nullptr);

    show();
    ASSERT_TRUE(focus(second->getTextCtrl()));
    ASSERT_TRUE(type(second, "xy", "xy"));
    // FindFocus returns the native field, so the lookup is needed to get from the focus to undo
    // and redo.
    Q7TextCtrl* owner = Q7TextCtrl::getOwnerOf(wxWindow::FindFocus());
    ASSERT_EQ(owner, second);
    owner->undo();
    EXPECT_EQ(second->GetValue(), "x");
    owner->redo();
    EXPECT_EQ(second->GetValue(), "xy");
}

TEST_F(TextCtrlTest, APasswordFieldRecordsNothing)
{
    auto* password = new Q7TextCtrl(frame, 303, wxString(), wxTE_PASSWORD);
    // The field is added to the sizer before show, so that it has a place and a size when it is
    // focused.
    frame->GetSizer()->Add(password, 0, wxEXPAND);
    show();
    ASSERT_TRUE(focus(password->getTextCtrl()));
    ASSERT_TRUE(type(password, "secret", "secret"));
    EXPECT_FALSE(password->canUndo());
    // The shortcut must find nothing to undo and leave the text alone.
    control('Z');
    EXPECT_EQ(password->GetValue(), "secret");
    // No tooltip carries the typed text either.
    EXPECT_FALSE(password->getTextCtrl()->GetToolTip());

    password->reset();
    EXPECT_EQ(password->GetValue(), "");
    EXPECT_FALSE(password->canUndo());
}

TEST_F(TextCtrlTest, EnterOnFocusLossOnlyAfterAnEdit)
{
    show();
    ASSERT_TRUE(focus(first->getTextCtrl()));
    ASSERT_TRUE(focus(second->getTextCtrl()));
    // No event is expected, so the test lets the focus change finish before it checks that the
    // list is still empty.
    testsupport::waitForInputHandled();
    EXPECT_TRUE(enters.empty());  // no edit, no Enter

    // A text set by code counts as an edit of a field that never had the focus.
    second->setValue("set");
    // The second field still has the focus at this point, so moving to the first is the loss that
    // makes it send its Enter.
    ASSERT_TRUE(focus(first->getTextCtrl()));
    ASSERT_TRUE(waitFor([this] { return !enters.empty(); }));
    EXPECT_EQ(enters, std::vector<int>{302});
    enters.clear();

    ASSERT_TRUE(focus(first->getTextCtrl()));
    ASSERT_TRUE(type(first, "q", "q"));
    ASSERT_TRUE(focus(second->getTextCtrl()));
    ASSERT_TRUE(waitFor([this] { return !enters.empty(); }));
    EXPECT_EQ(enters, std::vector<int>{301});

    // Enter itself ends the edit: leaving afterwards sends no second one.
    enters.clear();
    ASSERT_TRUE(focus(first->getTextCtrl()));
    // The typed r must follow the q, wherever the focus change left the insertion point or a
    // selection.
    first->getTextCtrl()->SetInsertionPointEnd();
    ASSERT_TRUE(type(first, "r", "qr"));
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([this] { return !enters.empty(); }));
    ASSERT_TRUE(focus(second->getTextCtrl()));
    testsupport::waitForInputHandled();
    // The focus loss has been handled by now, so a second Enter would already be in the list.
    EXPECT_EQ(enters, std::vector<int>{301});
    EXPECT_FALSE(first->isEdited());
}

TEST_F(TextCtrlTest, ValueSettersAndTheOwnEnabledState)
{
    // changeValue is the quiet setter, with neither an event nor an edit. setValue below does
    // both.
    first->changeValue("quiet");
    EXPECT_FALSE(first->isEdited());
    EXPECT_TRUE(texts.empty());

    first->setValue("loud");
    EXPECT_TRUE(first->isEdited());
    EXPECT_EQ(texts, std::vector<int>{301});

    // Disabling an edited field ends the edit with an Enter; the field turns read-only.
    first->Enable(false);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(first->getTextCtrl()->IsEditable());
    // The native field stays enabled and only becomes read-only. The control's own state is what
    // reports it as disabled.
    EXPECT_TRUE(first->getTextCtrl()->IsThisEnabled());
    EXPECT_FALSE(first->AcceptsFocus());
    // The Enter is not taken for granted right after Enable returns; the wait lets it arrive
    // first.
    testsupport::waitForInputHandled();
    EXPECT_EQ(enters, std::vector<int>{301});
    first->setValue("ignored by listeners");
    // The count is still the one event from "loud": setting a value while disabled reports
    // nothing.
    EXPECT_EQ(texts.size(), 1u);

    first->Enable(true);
    EXPECT_TRUE(first->getTextCtrl()->IsEditable());
    first->clear();
    EXPECT_TRUE(first->isEmpty());

    // Quiet changes to the text shown already leave the next change reported.
    texts.clear();
    first->changeValue("");
    first->wipe();
    // The two quiet calls before this one changed nothing. A control that muted the next text
    // event and waited for one that never came would swallow this one.
    first->setValue("heard");
    EXPECT_EQ(texts, std::vector<int>{301});
}

TEST_F(TextCtrlTest, FiltersDropTypedCharactersButKeepTabAndPastedText)
{
    first->setAllowWhiteSpace(false);
    first->setAllowPunct(false);
    show();
    ASSERT_TRUE(focus(first->getTextCtrl()));
    // Five characters are typed; the space and the full stop are dropped one by one, which leaves
    // "abc".
    simulator.Text("a b.c");
    testsupport::waitForInputHandled();
    EXPECT_EQ(first->GetValue(), "abc");

    simulator.Char(WXK_TAB);
    EXPECT_TRUE(waitFor([this] { return wxWindow::FindFocus() == second->getTextCtrl(); }));

    // setValue stands in for pasted text here: it does not pass through the key events, so the
    // filters do not touch it.
    first->setValue("x y.z");
    EXPECT_EQ(first->GetValue(), "x y.z");
}

TEST_F(TextCtrlTest, DelayedFocusSelectsTheWholeText)
{
    first->changeValue("select me");
    show();
    ASSERT_TRUE(focus(second->getTextCtrl()));
    // SetFocus on the control only asks for the focus, which is why the next line still finds it
    // in the second field.
    first->SetFocus();
    EXPECT_EQ(wxWindow::FindFocus(), second->getTextCtrl());  // not at once
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == first->getTextCtrl(); }));
    // The selection is read only after the pending events have run, since it need not be there the
    // moment the focus arrives.
    testsupport::waitForInputHandled();
    long from = -1;
    long to = -1;
    first->getTextCtrl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // "select me" has nine characters, so 0 to 9 covers the whole text.
    EXPECT_EQ(to, 9);

    // A disabled field does not take the focus.
    second->Enable(false);
    second->setFocus(true);
    testsupport::waitForInputHandled();
    EXPECT_EQ(wxWindow::FindFocus(), first->getTextCtrl());
}

TEST_F(TextCtrlTest, AClickElsewhereBeforeTheDelayedFocusKeepsTheFocusWhereItWent)
{
    show();
    ASSERT_TRUE(focus(first->getTextCtrl()));
    const wxRect target = second->getTextCtrl()->GetScreenRect();
    // The pointer is placed beforehand, so that nothing but the click itself has to happen between
    // SetFocus and the end of the delay.
    simulator.MouseMove(target.GetLeft() + target.GetWidth() / 2,
                        target.GetTop() + target.GetHeight() / 2);
    testsupport::waitForInputHandled();
    // As after a button of a search bar: the field asks for the focus back, and the user clicks
    // into the other field before the delay is over.
    first->SetFocus();
    simulator.MouseClick();
    // The click must have won first; only then does a later look show whether the delayed request
    // takes the focus away again.
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == second->getTextCtrl(); }));
    // Well past the delay, the focus is still where the click put it.
    waitFor([] { return false; }, 400);
    // The waitFor before this has a condition that is never true, so it runs for its full time and
    // the delayed request has had its chance.
    EXPECT_EQ(wxWindow::FindFocus(), second->getTextCtrl());
}

TEST_F(TextCtrlTest, AltWithKeypadDigitsInsertsNothing)
{
    wxTextCtrl* field = first->getTextCtrl();
    // Whether the field would see the key (the handler passed it on).
    const auto passedOn = [field](wxEventType type, int key, bool alt) {
        wxKeyEvent event(type);
        event.m_keyCode = key;
        event.SetAltDown(alt);
        event.SetEventObject(field);
        field->HandleWindowEvent(event);
        // A handler that calls Skip passes the event on; a new event starts unskipped. True
        // therefore means that the native field would get the key.
        return event.GetSkipped();
    };
    struct Step {
        wxEventType type;
        int key;
        bool alt;
        bool passedOn;
    };
    // The steps share the field's state and only work in this order. One digit before the Alt
    // release is not enough to take the release: after the 7 it is passed on, and the digit still
    // counts towards the next sequence. A digit without Alt, or a letter with it, is passed on.
    const Step steps[] = {
        {wxEVT_KEY_DOWN, WXK_NUMPAD1, true, false}, {wxEVT_KEY_DOWN, WXK_NUMPAD2, true, false},
        {wxEVT_KEY_UP, WXK_ALT, false, false},  // two digits: the release is taken
        {wxEVT_KEY_DOWN, WXK_NUMPAD7, true, false}, {wxEVT_KEY_UP, WXK_ALT, false, true},
        {wxEVT_KEY_DOWN, WXK_NUMPAD8, true, false},  // with the kept 7, two digits again
        {wxEVT_KEY_UP, WXK_ALT, false, false},      {wxEVT_KEY_DOWN, WXK_NUMPAD3, false, true},
        {wxEVT_KEY_DOWN, 'A', true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(passedOn(step.type, step.key, step.alt), step.passedOn);
    }
    EXPECT_EQ(first->GetValue(), "");
}

TEST_F(TextCtrlTest, AutomaticToolTipShowsOnlyATextWiderThanTheField)
{
    frame->SetClientSize(200, 200);
    // The field needs its real width before the first text is set, because the tooltip depends on
    // comparing the two.
    frame->Layout();
    first->changeValue("short");
    EXPECT_FALSE(first->getTextCtrl()->GetToolTip());
    // A hundred wide letters cannot fit into a field on a frame 200 pixels wide.
    const wxString wide(wxT('W'), 100);
    first->changeValue(wide);
    // This has to stop the test on failure, since the next line uses the tooltip.
    ASSERT_TRUE(first->getTextCtrl()->GetToolTip());
    EXPECT_EQ(first->getTextCtrl()->GetToolTip()->GetTip(), wide);

    first->SetToolTip("fixed");
    // The short text would normally remove an automatic tooltip. One set by the caller must stay
    // and not follow the text.
    first->changeValue("short");
    EXPECT_EQ(first->getTextCtrl()->GetToolTip()->GetTip(), "fixed");
}

TEST_F(TextCtrlTest, BordersHeightAndWipe)
{
    first->setHeightBase(BaseSize<int>(60));
    EXPECT_GE(first->GetBestSize().y, 60);

    first->setBorder(wxLEFT | wxRIGHT | wxTOP | wxBOTTOM);
    // The four direction flags are 0x10, 0x20, 0x40 and 0x80, which add up to 0xF0.
    EXPECT_EQ(first->getBorder(), 0xF0);
    first->setBorder(0);
    EXPECT_EQ(first->getBorder(), 0);
    // A colour must be available even though no border is set.
    EXPECT_TRUE(first->getBorderColour().IsOk());

    first->changeValue("to be wiped");
    first->wipe();
    EXPECT_EQ(first->GetValue(), "");
}

}  // namespace
