/*
 * Checks how buttons turn mouse, keyboard and direct calls into presses, and which state, colours,
 * tooltips and focus follow. Input takes one of two routes: made-up events handed to the button or
 * to GlobalEventManager, or a simulated pointer and keyboard that need a shown frame. Both routes
 * end in the shared `log`, where the PRESSED slot writes at once and the wxEVT_BUTTON handler
 * writes when the event queue is processed. Tests therefore let the queue run before they compare
 * the complete log, and clear the log between steps.
 */
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/ToolBarButtonController.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include "ControlsTestSupport.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>
#include <vector>

using controlstest::waitFor;

namespace {

/// A panel with two label buttons and a toggle image button. Every `PRESSED` and every
/// `wxEVT_BUTTON` is logged as "P<id>" or "E<id>", a press with the toggle state it saw.
class ButtonTest : public controlstest::ShownFrameTest {
protected:
    ButtonTest()
    {
        // wxTAB_TRAVERSAL lets Tab move between the children. They are created in the order first,
        // second, toggle, which is the tab order that the keyboard test relies on.
        panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        first = Q7Button::createLabelButton(panel, 501, "First", THEME_DARK_LABEL_BUTTON);
        second = Q7Button::createLabelButton(panel, 502, "Second", THEME_DARK_LABEL_BUTTON);
        toggle = Q7Button::createImageButton(panel, 503, ImageResources::CHECKBOX_DARK,
                                             BUTTON_DEFAULT_IMAGE_SIZE);
        toggle->enableToggleButton(true);
        // The second image stands for the selected state. It differs from the normal one, which
        // the opacity test depends on.
        toggle->setToggleImg(ImageResources::CHECKBOX_CHECKED_DARK);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        for (Q7Button* button : {first, second, toggle}) {
            // The minimum size keeps the point (5, 5) used by `down` inside the button and the
            // centres of neighbours well apart.
            button->SetMinSize(wxSize(80, 32));
            sizer->Add(button, 0, wxALL, 10);
            listen(button);
        }
        panel->SetSizer(sizer);
        // Button events are command events and travel up to the parent, so this one handler hears
        // every button on the panel, including those a test adds later. The check inside makes
        // sure that the id and the sender belong together.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            log.push_back("E" + std::to_string(event.GetId()));
            EXPECT_EQ(event.GetEventObject(), wxWindow::FindWindowById(event.GetId(), panel));
        });
    }

    void listen(Q7Button* button)
    {
        button->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &ButtonTest::pressed, this);
    }

    /// Handles the events still queued while the log exists.
    ~ButtonTest() override { testsupport::waitForInputHandled(); }

    SlotResult pressed(Q7ButtonActionSlotData data)
    {
        auto* button = static_cast<Q7Button*>(data.source);
        // The state is read while the slot runs, which shows whether the flip came before the
        // notification: "P503+" is a toggle that is already on, "P503-" one that is off. A plain
        // button logs just "P501".
        log.push_back("P" + std::to_string(button->GetId()) +
                      (button->isToggleButton() ? (button->isSelected() ? "+" : "-") : ""));
        return SlotResult::NEXT_SLOT;
    }

    /// A left press on `button` as the toolkit delivers it (`wxEVT_LEFT_DCLICK` for the
    /// second press of a double click).
    static void down(Q7Button* button, wxEventType type = wxEVT_LEFT_DOWN)
    {
        // The event goes straight to the button's own handlers, so the real pointer may be
        // anywhere.
        wxMouseEvent event(type);
        event.SetEventObject(button);
        event.SetPosition(wxPoint(5, 5));
        button->HandleWindowEvent(event);
    }

    /// A release of the left button at a screen point, seen by the application's filter.
    void releaseAt(const wxPoint& screen)
    {
        // The release is addressed to the frame, with the point converted to the frame's client
        // area. The button is not named in it, so whether the release counts has to come from the
        // position.
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetEventObject(frame);
        event.SetPosition(frame->ScreenToClient(screen));
        GlobalEventManager::handleEvent(event, nullptr);
    }

    static wxPoint centre(wxWindow* window)
    {
        return window->GetScreenRect().GetPosition() + window->GetSize() / 2;
    }

    /// A key press on the focused button, as the toolkit sends it first.
    static void key(Q7Button* button, int code, int modifiers)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        // On macOS wxWidgets treats Command as Control and reports the real Ctrl key as raw
        // control. Setting both flags makes the Ctrl row mean the same on each platform.
        event.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetEventObject(button);
        button->HandleWindowEvent(event);
    }

    wxPanel* panel;
    Q7Button* first;
    Q7Button* second;
    Q7Button* toggle;
    std::vector<std::string> log;
};

TEST_F(ButtonTest, PressRulesOfTheMouse)
{
    show();
    // One row per way a press can go. For "up outside" the press goes to the first button and the
    // release to the centre of the second, so the log must stay empty. For "down elsewhere" no
    // press is sent at all, only the release over the first button.
    struct Case {
        const char* name;
        bool downOnButton;
        wxEventType downType;
        bool upOnButton;
        bool acceptFromOutside;
        bool enabled;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"down and up on it", true, wxEVT_LEFT_DOWN, true, false, true, {"P501", "E501"}},
        {"second press of a double click",
         true,
         wxEVT_LEFT_DCLICK,
         true,
         false,
         true,
         {"P501", "E501"}},
        {"up outside", true, wxEVT_LEFT_DOWN, false, false, true, {}},
        {"down elsewhere", false, wxEVT_LEFT_DOWN, true, false, true, {}},
        {"down elsewhere, accepted from outside",
         false,
         wxEVT_LEFT_DOWN,
         true,
         true,
         true,
         {"P501", "E501"}},
        {"disabled", true, wxEVT_LEFT_DOWN, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        first->Enable(c.enabled);
        first->setAcceptFromOutside(c.acceptFromOutside);
        if (c.downOnButton) {
            down(first, c.downType);
        }
        releaseAt(c.upOnButton ? centre(first) : centre(second));
        testsupport::waitForInputHandled();
        // Compares the order too: the slot entry has to come before the event entry.
        EXPECT_EQ(log, c.expected);
        // The attempt is over: a later release over the button alone presses nothing.
        if (!c.acceptFromOutside) {
            // Rows with outside acceptance are left out of this check, because for them a release
            // alone is a press.
            log.clear();
            releaseAt(centre(first));
            testsupport::waitForInputHandled();
            EXPECT_TRUE(log.empty());
        }
        // All rows share one button, so its settings are put back before the next row starts.
        first->setAcceptFromOutside(false);
        first->Enable(true);
    }
}

TEST_F(ButtonTest, MotionHoverOutlivesAPressAndOutsideAcceptanceEnds)
{
    show();
    // The motion event built below carries no position of its own, so the real pointer is parked
    // over the other button first, away from the one under test.
    simulator.MouseMove(centre(second));
    ASSERT_TRUE(waitFor([this] { return wxGetMousePosition() == centre(second); }));
    auto globalMotion = [this] {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(frame);
        GlobalEventManager::handleEvent(motion, nullptr);
    };
    first->setMouseMotionHover(true);
    // A completed press ends only the press registration: the motion hover goes on.
    down(first);
    releaseAt(centre(first));
    // The hover flag is set by hand although the pointer is elsewhere, and the next global motion
    // has to clear it. If the finished press had also ended the motion listening, the flag would
    // stay set.
    first->setMouseOver(true);
    globalMotion();
    EXPECT_FALSE(first->isMouseOver());

    // Switching outside acceptance off ends the listening for releases.
    testsupport::waitForInputHandled();
    log.clear();
    // While acceptance is on, a lone release over the button presses it, as the table in the mouse
    // test shows. An empty log after on and off therefore means that the listening has really
    // ended.
    first->setAcceptFromOutside(true);
    first->setAcceptFromOutside(false);
    releaseAt(centre(first));
    testsupport::waitForInputHandled();
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, TogglePressFlipsThenNotifiesThenQueuesOneEvent)
{
    show();
    // The first text belongs to the unselected state and the second to the selected one.
    toggle->setToggleToolTips("off", "on");
    down(toggle);
    releaseAt(centre(toggle));
    // The notification ran at once with the new state; the event waits in the queue.
    EXPECT_EQ(log, (std::vector<std::string>{"P503+"}));
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(toggle->GetToolTipText(), "on");
    EXPECT_TRUE(toggle->isFocusBorderSuppressed());
    testsupport::waitForInputHandled();
    EXPECT_EQ(log, (std::vector<std::string>{"P503+", "E503"}));

    // State set from code reports nothing but still swaps the texts.
    log.clear();
    toggle->setSelected(false);
    testsupport::waitForInputHandled();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(toggle->GetToolTipText(), "off");

    // With a manual selection the press reports and the state stays.
    toggle->setManualSelect(true);
    // The toggle is off at this point. A press that flipped it would log "P503+", so the minus
    // sign shows that the slot saw the old state.
    down(toggle);
    releaseAt(centre(toggle));
    testsupport::waitForInputHandled();
    EXPECT_EQ(log, (std::vector<std::string>{"P503-", "E503"}));
    EXPECT_FALSE(toggle->isSelected());
}

TEST_F(ButtonTest, KeysPressOnlyWithoutModifiers)
{
    show();
    struct Case {
        const char* name;
        int code;
        int modifiers;
        bool presses;
    };
    const Case cases[] = {
        {"Return", WXK_RETURN, wxMOD_NONE, true},
        {"numpad Enter", WXK_NUMPAD_ENTER, wxMOD_NONE, true},
        {"Space", WXK_SPACE, wxMOD_NONE, true},
        {"Shift+Return", WXK_RETURN, wxMOD_SHIFT, false},
        {"Ctrl+Space", WXK_SPACE, wxMOD_CONTROL, false},
        {"Alt+Return", WXK_RETURN, wxMOD_ALT, false},
        {"a letter", 'A', wxMOD_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        key(first, c.code, c.modifiers);
        testsupport::waitForInputHandled();
        // A key that must not press leaves neither a slot entry nor an event entry.
        EXPECT_EQ(log, (c.presses ? std::vector<std::string>{"P501", "E501"}
                                  : std::vector<std::string>{}));
    }
}

// Sets the states directly and asks the button which colour it would use, so nothing has to be
// shown or drawn. The four background colours differ only so that the winner can be recognised.
TEST_F(ButtonTest, StateColoursRankHoverBeforeFocusBeforeSelection)
{
    Styles* styles = toggle->getStyles();
    const wxColour plain(1, 1, 1);
    const wxColour hovered(2, 2, 2);
    const wxColour focused(3, 3, 3);
    const wxColour selected(4, 4, 4);
    styles->setBackgroundColor(plain)
        .setBackgroundColorHovered(hovered)
        .setBackgroundColorFocused(focused)
        .setBackgroundColorSelected(selected);
    styles->setBorderColor(plain).setBorderColorFocused(focused);

    // The states are piled up and none is taken back: selection alone, then focus on top, then
    // hover on top of both. Each new one has to win over those still set.
    toggle->setSelected(true);
    EXPECT_EQ(toggle->determineBackgroundColor(), selected);
    toggle->setHasFocus(true);
    EXPECT_EQ(toggle->determineBackgroundColor(), focused);
    toggle->setMouseOver(true);
    EXPECT_EQ(toggle->determineBackgroundColor(), hovered);

    // A press that deselects keeps the hover look off and hides the focused border.
    toggle->onPress();
    EXPECT_FALSE(toggle->isSelected());
    // Hover and focus are both still set from above. With the hover look held back, the next rank,
    // focus, supplies the background.
    EXPECT_EQ(toggle->determineBackgroundColor(), focused);
    EXPECT_EQ(toggle->determineBorderColor(), plain);
    // A press that selects shows the hover look at once.
    toggle->onPress();
    EXPECT_EQ(toggle->determineBackgroundColor(), hovered);

    // The last press left the toggle selected, and it had the focus. Once disabled, neither state
    // colours it any more and the hover flag is cleared as well.
    toggle->Enable(false);
    EXPECT_FALSE(toggle->isMouseOver());
    EXPECT_EQ(toggle->determineBackgroundColor(), plain);  // no disabled colour set
    EXPECT_EQ(toggle->determineImageOpacity(), styles->getOpacityDisabled());
}

TEST_F(ButtonTest, SelectedImageOpacityDependsOnTheImage)
{
    Styles* styles = toggle->getStyles();
    toggle->setSelected(true);
    // The checked image shows the state by itself.
    EXPECT_TRUE(toggle->isSelectedDefinedByImage());
    EXPECT_EQ(toggle->determineImageOpacity(), styles->getOpacity());
    // Now both states use the same image, so the picture no longer tells them apart and the
    // opacity has to.
    toggle->setToggleImg(ImageResources::CHECKBOX_DARK);
    EXPECT_FALSE(toggle->isSelectedDefinedByImage());
    EXPECT_EQ(toggle->determineImageOpacity(), styles->getOpacitySelected());
}

TEST_F(ButtonTest, LabelIsMeasuredWithoutEmphasisMarks)
{
    auto* marked = Q7Button::createLabelButton(panel, "One <em>two</em>", THEME_DARK_LABEL_BUTTON);
    auto* plain = Q7Button::createLabelButton(panel, "One two", THEME_DARK_LABEL_BUTTON);
    // The marks take no room: both labels measure as "One two".
    EXPECT_EQ(marked->GetBestSize(), plain->GetBestSize());
    // The best size is wider than the bare text, so a layout that uses only the label size would
    // be too narrow.
    EXPECT_GT(plain->GetBestSize().x, plain->getLabelSize(plain->getSilentDc()).x);
    auto* colour = Q7Button::createColorButton(panel, wxID_ANY, THEME_NONE);
    // A colour button has neither label nor image, which is reported as no value and not as a size
    // of zero.
    EXPECT_FALSE(colour->getContentSize(colour->getSilentDc()).has_value());
}

TEST_F(ButtonTest, RealClicksCountOnlyReleasesOverTheButton)
{
    show();
    simulator.MouseMove(centre(first));
    ASSERT_TRUE(waitFor([this] { return wxGetMousePosition() == centre(first); }));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // Two entries make one press, one from the slot and one from the event. Waiting for the count
    // avoids comparing while the event is still queued.
    ASSERT_TRUE(waitFor([this] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"P501", "E501"}));

    // Out and back in before the release: one press.
    log.clear();
    // The button stays down during both moves. Leaving must not cancel the press for good, and
    // coming back must not add a second one.
    simulator.MouseDown();
    testsupport::waitForInputHandled();
    controlstest::movePointerAndWait(simulator, centre(second));
    controlstest::movePointerAndWait(simulator, centre(first));
    simulator.MouseUp();
    ASSERT_TRUE(waitFor([this] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"P501", "E501"}));

    // Down on it and up outside: nothing.
    log.clear();
    simulator.MouseDown();
    testsupport::waitForInputHandled();
    // A point 60 pixels below the centre of the second button, clear of the whole row.
    controlstest::movePointerAndWait(simulator, centre(second) + wxPoint(0, 60));
    simulator.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(log.empty());

    // A double click: two presses, the second reported as a double click by the toolkit.
    log.clear();
    controlstest::movePointerAndWait(simulator, centre(toggle));
    simulator.MouseDblClick();
    // Two presses with two entries each make four. The toggle goes on and off again, so there is
    // one plus, one minus and an unselected end state. The entries are counted and not compared in
    // order, since the first event may arrive before or after the second slot call.
    ASSERT_TRUE(waitFor([this] { return log.size() == 4; }));
    EXPECT_EQ(std::count(log.begin(), log.end(), "E503"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "P503+"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "P503-"), 1);
    EXPECT_FALSE(toggle->isSelected());
}

TEST_F(ButtonTest, TabbingAndKeysWithTheRealKeyboard)
{
    show();
    // Simulated keys go to whichever window has the focus, so the test ends here if the button did
    // not get it.
    ASSERT_TRUE(focus(first));
    EXPECT_TRUE(first->hasFocusState());
    simulator.Char(WXK_TAB);
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == second; }));
    EXPECT_FALSE(first->hasFocusState());
    simulator.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == first; }));

    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([this] { return log.size() == 2; }));
    simulator.Char(WXK_SPACE);
    ASSERT_TRUE(waitFor([this] { return log.size() == 4; }));
    simulator.Char(WXK_RETURN, wxMOD_SHIFT);
    simulator.Char(WXK_SPACE, wxMOD_CONTROL);
    simulator.Char(WXK_RETURN, wxMOD_ALT);
    // Nothing is supposed to happen after the three modified keys, so there is no condition to
    // wait for. The queue is emptied and the log must still hold the four earlier entries.
    testsupport::waitForInputHandled();
    EXPECT_EQ(log, (std::vector<std::string>{"P501", "E501", "P501", "E501"}));

    // A button that refuses the focus is skipped.
    second->setNoFocus(true);
    // The focus is still on the first button, so a single Tab has to pass the second and land on
    // the toggle.
    ASSERT_EQ(wxWindow::FindFocus(), first);
    simulator.Char(WXK_TAB);
    testsupport::waitForInputHandled();
    // A failure message also names the id of the window that got the focus, or 0 if none did.
    EXPECT_EQ(wxWindow::FindFocus(), toggle)
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0);
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == toggle; }));
}

TEST_F(ButtonTest, HoveredButtonLendsItsTooltipToThePanel)
{
    panel->SetToolTip("panel tip");
    first->SetToolTip("button tip");
    show();
    simulator.MouseMove(centre(first));
    ASSERT_TRUE(waitFor([this] { return first->isMouseOver(); }));
    // The panel's own text is replaced only while the button is hovered. Hiding the button below
    // must bring it back even though the pointer has not moved.
    EXPECT_EQ(panel->GetToolTipText(), "button tip");
    first->Hide();
    EXPECT_EQ(panel->GetToolTipText(), "panel tip");
}

TEST_F(ButtonTest, GroupedButtonsKeepExactlyOneSelected)
{
    std::vector<Q7GroupedButton*> group;
    for (int id = 601; id <= 603; ++id) {
        group.push_back(Q7GroupedButton::createLabelButton(panel, id, "option"));
        listen(group.back());
    }
    for (Q7GroupedButton* button : group) {
        // Each member receives the complete list, itself included, because a press on one has to
        // switch off the rest.
        button->setButtonGroup(group);
    }
    // One digit per button in group order, so "001" means that only the third is selected.
    auto selected = [&group] {
        std::string states;
        for (Q7GroupedButton* button : group) {
            states += button->isSelected() ? '1' : '0';
        }
        return states;
    };
    group[0]->setSelected(true);
    group[1]->setSelected(true);  // two selected from code: the next press mends it

    group[2]->onPress();
    EXPECT_EQ(selected(), "001");
    testsupport::waitForInputHandled();
    EXPECT_EQ(log, (std::vector<std::string>{"P603+", "E603"}));

    // The selected member, by mouse path or key, does nothing at all.
    log.clear();
    group[2]->onPress();
    key(group[2], WXK_SPACE, wxMOD_NONE);
    testsupport::waitForInputHandled();
    EXPECT_EQ(selected(), "001");
    EXPECT_TRUE(log.empty());

    // With a manual selection the others still go off; the owner selects.
    group[0]->setManualSelect(true);
    group[0]->onPress();
    // Before this press the states were "001". The third button goes off, but the pressed one does
    // not select itself, which leaves "000" until the code below selects it.
    EXPECT_EQ(selected(), "000");
    group[0]->setSelected(true);
    EXPECT_EQ(selected(), "100");

    // A group of one toggles on once and stays on.
    auto* alone = Q7GroupedButton::createLabelButton(panel, 604, "alone", THEME_LABEL_BUTTON);
    // The group contains only the button itself. The second press would switch an ordinary toggle
    // off again, but here it must have no effect.
    alone->setButtonGroup({alone});
    alone->onPress();
    alone->onPress();
    EXPECT_TRUE(alone->isSelected());
}

TEST_F(ButtonTest, ToolBarControllerResizesOnlyLivingButtons)
{
    ToolBarButtonController* controller = ToolBarButtonController::getInstance();
    auto* gone = Q7Button::createImageButton(panel, wxID_ANY, ImageResources::CLOSE_DARK,
                                             BUTTON_DEFAULT_IMAGE_SIZE);
    toggle->enableIconWidthSync();
    gone->enableIconWidthSync();
    toggle->enableIconWidthSync();  // kept once
    // The controller is a single shared instance that may already know other buttons, so only the
    // difference to this count is checked.
    const std::size_t before = controller->getButtonCount();
    // A deleted button has to leave the list by itself. Otherwise the width change below would
    // reach a pointer to a destroyed window.
    delete gone;
    EXPECT_EQ(controller->getButtonCount(), before - 1);
    // One width sets both sides of the image. Two different values are tried, so an image that
    // merely had the right size beforehand cannot pass.
    controller->setIconWidth(24);
    EXPECT_EQ(toggle->getImageSize(), wxSize(24, 24));
    controller->setIconWidth(18);
    EXPECT_EQ(toggle->getImageSize(), wxSize(18, 18));
}

}  // namespace
