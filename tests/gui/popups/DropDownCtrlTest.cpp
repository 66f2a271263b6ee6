/*
 * Tests a drop-down field that keeps two selections apart: the pending one, which moves with keys
 * and typing and already shows in the field, and the committed one, which changes only when the
 * choice is confirmed. Return on a new entry commits it and sends one text event; cancelling, or
 * Return on the committed entry, sends one abort and restores the title. Most tests hand keys
 * straight to the control, one uses real mouse and keyboard input, and the last two build their
 * own controls to check wrapping and tool tips. The fixture's list is Alpha, Beta, Bell, with
 * Alpha committed.
 */
#include "gui/popups/DropDownCtrl.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownPopup.h"

#include "DropDownTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <vector>

using dropdowntest::DropDownFixture;
using dropdowntest::key;

TEST_F(DropDownFixture, TypeAheadSoftSelectsAndReturnCommitsOnce)
{
    type('b', 10000);
    // Exactly 500 ms after the b, which still continues the search. Bell starts with "be" too, but
    // the first match in the list wins.
    type('e', 10500);
    EXPECT_TRUE(m_control->isPopupShown());
    EXPECT_EQ(m_control->getPendingOption(), m_options[1].get()) << "b then e soft-selects Beta";
    EXPECT_EQ(m_control->GetValue(), "Beta");
    EXPECT_EQ(m_control->getSelectedOption(), m_options[0].get()) << "nothing committed yet";
    // The field already reads Beta, but listeners must not hear of it before the commit.
    EXPECT_EQ(m_events.texts, 0);

    press(key(WXK_RETURN));
    flush();
    EXPECT_EQ(m_control->getSelectedOption(), m_options[1].get());
    // One event for the whole choice, not one for each key that led to it.
    EXPECT_EQ(m_events.texts, 1);
    EXPECT_EQ(m_events.lastText, "Beta");
    EXPECT_EQ(m_events.aborts, 0);
    EXPECT_FALSE(m_control->isPopupShown());
}

TEST_F(DropDownFixture, AKeyAfterMoreThanHalfASecondStartsANewSearch)
{
    type('b', 10000);
    // 501 ms after the b: one millisecond more than the pause allowed, so the typed text starts
    // again.
    type('e', 10501);
    EXPECT_EQ(m_control->getTypedText(), "e");
    // No title starts with "e": the soft selection stays on Beta, where b put it.
    EXPECT_EQ(m_control->getPendingOption(), m_options[1].get());
    type('A', 11200);
    EXPECT_EQ(m_control->getPendingOption(), m_options[0].get()) << "case is ignored";
}

TEST_F(DropDownFixture, ReturnOnTheCommittedEntryCancelsWithoutText)
{
    press(key(WXK_DOWN));  // opens with Alpha selected quietly, then moves to Beta
    press(key(WXK_UP));    // back on Alpha, the committed entry
    // Must hold before Return is pressed; on any other entry Return would commit and the checks
    // below would mean nothing.
    ASSERT_EQ(m_control->getPendingOption(), m_options[0].get());
    press(key(WXK_RETURN));
    flush();
    EXPECT_EQ(m_events.texts, 0);
    // Choosing what is already chosen counts as a cancel: the parent gets an abort, so it still
    // learns that the list has closed.
    EXPECT_EQ(m_events.aborts, 1);
    EXPECT_EQ(m_control->GetValue(), "Alpha");
    EXPECT_FALSE(m_control->isPopupShown());
}

TEST_F(DropDownFixture, CancellingRestoresTheCommittedTitle)
{
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"Escape", [this] { press(key(WXK_ESCAPE)); }},
        {"Tab", [this] { press(key(WXK_TAB)); }},
        {"hiding the control", [this] { m_control->Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_control->Show();
        // Fresh counters, so each way of cancelling has to send its own single abort.
        m_events = dropdowntest::ParentEvents();
        press(key(WXK_DOWN));
        // Two steps from Alpha, over Beta to Bell, so the field differs from the committed title
        // before the cancel.
        press(key(WXK_DOWN));
        EXPECT_EQ(m_control->GetValue(), "Bell");
        c.cancel();
        flush();
        EXPECT_EQ(m_control->GetValue(), "Alpha");
        // Nothing may stay pending, or a later Return could commit an entry the user had given up.
        EXPECT_EQ(m_control->getPendingOption(), nullptr);
        EXPECT_EQ(m_events.aborts, 1);
        EXPECT_EQ(m_events.texts, 0);
        EXPECT_FALSE(m_control->isPopupShown());
    }
    // With the list closed, Escape goes on to others.
    EXPECT_FALSE(m_control->handleKey(key(WXK_ESCAPE)));
}

TEST_F(DropDownFixture, NoSelectionEmptiesTheFieldAndNeverNotifies)
{
    for (bool notify : {false, true}) {
        SCOPED_TRACE(notify ? "notify" : "quiet");
        // Selects Bell quietly first, so there is something to empty and no event from this step.
        m_control->setSelection(m_options[2].get(), false);
        m_control->setSelection(nullptr, notify);
        flush();
        EXPECT_EQ(m_control->GetValue(), "");
        EXPECT_EQ(m_control->getSelectedOption(), nullptr);
        // Holds for notify as well: an empty selection sends no text event even when asked to.
        EXPECT_EQ(m_events.texts, 0);
    }
}

TEST_F(DropDownFixture, PopupNavigationWrapsAndTellsOptionsApartById)
{
    DropDownPopup* popup = m_control->getPopup();
    int softSelects = 0;
    // The connect call takes a member function and its object, so the counter is a small struct
    // and not a lambda.
    struct Counter {
        int* count;
        SlotResult onAction(DropDownPopupActionSlotData)
        {
            ++*count;
            return SlotResult::NEXT_SLOT;
        }
    } counter{&softSelects};
    // Declared after the counter and so released first; the slot never outlives the object it
    // calls.
    boost::signals2::scoped_connection connection = popup->connectDropDownPopupAction(
        DropDownPopupAction::SOFT_SELECT, &Counter::onAction, &counter);

    m_control->showPopup();
    EXPECT_EQ(softSelects, 0) << "opening emits nothing";
    EXPECT_EQ(popup->getSelectedOption(), m_options[0].get());
    // False moves up and true moves down.
    popup->selectNext(false);
    EXPECT_EQ(popup->getSelectedOption(), m_options[2].get()) << "up on the first wraps";
    popup->selectNext(true);
    EXPECT_EQ(popup->getSelectedOption(), m_options[0].get()) << "down on the last wraps";
    // One for each of the two moves.
    EXPECT_EQ(softSelects, 2);

    // Has the same title as the list's Beta, so comparing titles would confuse the two.
    DropDownOption twin("Beta");
    std::vector<DropDownOption*> options{m_options[1].get(), &twin};
    popup->setData(DropDownPopupData{options});
    // New data drops the old selection, even though Beta would still be in the list.
    EXPECT_EQ(popup->getSelectedOption(), nullptr);
    popup->setSelectedOption(&twin, false, false, true);
    EXPECT_EQ(popup->getSelectedOption(), &twin);
    EXPECT_TRUE(popup->findRow(&twin)->isSelected());
    // Only one of the two equal titles may be marked, or the user would see two selected rows.
    EXPECT_FALSE(popup->findRow(m_options[1].get())->isSelected());
    popup->setSelectedOption(&twin, false, false, true);
    // Two from the moves and one from the first selection of the twin; the repeated one adds none.
    EXPECT_EQ(softSelects, 3) << "the selected row is not selected again";

    // With an empty list, moving on must do nothing. It also takes out the pointer to the twin,
    // which lives only in this test.
    popup->setData(DropDownPopupData{});
    popup->selectNext(true);
    EXPECT_EQ(popup->getSelectedOption(), nullptr);
    EXPECT_EQ(softSelects, 3);
    m_control->cancelSelection();
}

// Real input: the arrow button opens the list, keys move the soft selection, Return commits.
TEST_F(DropDownFixture, MouseOpensKeysNavigateAndReturnCommitsOnce)
{
    Q7Button* button = m_control->getButton();
    const wxPoint centre =
        button->GetScreenPosition() + wxPoint(button->GetSize().x / 2, button->GetSize().y / 2);
    simulator.MouseMove(centre);
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // The keys below need an open list, so the test ends here if the click did not open it.
    ASSERT_TRUE(controlstest::waitFor([this] { return m_control->isPopupShown(); }));
    testsupport::waitForInputHandled();

    simulator.Char(WXK_DOWN);
    // Each key is waited for before the next is sent, since simulated input arrives later and two
    // keys could otherwise run together.
    ASSERT_TRUE(controlstest::waitFor([this] { return m_control->GetValue() == "Beta"; }));
    simulator.Char(WXK_DOWN);
    ASSERT_TRUE(controlstest::waitFor([this] { return m_control->GetValue() == "Bell"; }));
    m_now = 20000;
    simulator.Char('a');
    ASSERT_TRUE(controlstest::waitFor([this] { return m_control->GetValue() == "Alpha"; }));
    // 1000 ms after the a, more than the half second allowed: the b starts a new search instead of
    // making "ab". The time is set before the key is sent, as it is needed when the key arrives.
    m_now = 21000;
    simulator.Char('b');
    ASSERT_TRUE(controlstest::waitFor([this] { return m_control->GetValue() == "Beta"; }));
    // Four changes of the field so far, and none of them has been announced.
    EXPECT_EQ(m_events.texts, 0);

    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(controlstest::waitFor([this] { return !m_control->isPopupShown(); }));
    testsupport::waitForInputHandled();
    EXPECT_EQ(m_events.texts, 1);
    EXPECT_EQ(m_control->getSelectedOption(), m_options[1].get());
    EXPECT_EQ(m_events.aborts, 0);
}

TEST(DropDownTitleLines, AWrappingTitleTakesTheLinesItsWidthNeedsAndNoEmptyOne)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wrapping title");
    std::vector<std::unique_ptr<DropDownOption>> options;
    options.push_back(std::make_unique<DropDownOption>("Every code counts on its own"));
    auto* control =
        new DropDownCtrl(frame, wxID_ANY, {options[0].get()}, options[0].get(), BaseSize<int>(30));
    // Set before the components are created, in the order that both tests with their own control
    // keep: create, connect, then initialize.
    control->setWrapsTitle(true);
    control->createComponents();
    control->connectComponents();
    control->initComponents();
    const wxString title = control->GetValue();
    ASSERT_EQ(title, "Every code counts on its own");
    struct Case {
        const char* name;
        int width;
        int lines;
    };
    // Widths are measured from the title and not written as pixels, so the cases hold with any
    // font.
    const int oneLine = control->getWidthToFitLabel(title);
    const Case cases[] = {
        {"exactly as wide as the title on one line", oneLine, 1},
        {"wider", oneLine + 40, 1},
        {"a little too narrow for the last word", oneLine - 10, 2},
        {"as wide as two lines need", control->getWidthToFitLabelInLines(title, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->fitTitleToWidth(c.width);
        // A title that just fits must not get an empty second line, and the width worked out for
        // two lines must really be enough for two.
        EXPECT_EQ(control->getTextCtrl()->getLineCount(), c.lines);
    }
    frame->Destroy();
}

// The field shows a title cut to its width with the whole title as its tool tip, and a choice
// made after it replaces the tip at once, so no tip names the choice before; a field that wraps
// its title shows it whole and needs none.
TEST(DropDownTitleToolTip, FollowsTheChosenTitle)
{
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "title tool tip", wxDefaultPosition, wxSize(400, 200));
    std::vector<std::unique_ptr<DropDownOption>> options;
    options.push_back(std::make_unique<DropDownOption>("Short"));
    options.push_back(std::make_unique<DropDownOption>("A title much longer than its field"));
    const DropDownOption* shortTitle = options[0].get();
    // A new control for each mode, because wrapping is chosen before the components exist.
    for (const bool wraps : {false, true}) {
        SCOPED_TRACE(wraps ? "wrapping" : "one line");
        auto* control = new DropDownCtrl(frame, wxID_ANY, {options[0].get(), options[1].get()},
                                         options[0].get(), BaseSize<int>(30));
        control->setWrapsTitle(wraps);
        control->createComponents();
        control->connectComponents();
        control->initComponents();
        // 120 pixels leave room for "Short" but not for the long title, which a field of one line
        // has to cut.
        control->SetSize(wxSize(120, 60));
        control->Layout();
        wxTextCtrl* field = control->getTextCtrl()->getTextCtrl();
        for (const auto& option : options) {
            SCOPED_TRACE(option->getTitle().utf8_string());
            control->commitSelection(option.get());
            // Only a long title on one line is cut; in the other three cases the tip must be
            // empty.
            const bool cut = !wraps && option.get() != shortTitle;
            // Read straight after the commit, with no events handled in between, so a tip replaced
            // later would fail.
            EXPECT_EQ(field->GetToolTipText(), cut ? option->getTitle() : wxString());
        }
        // The options belong to the list above and outlive the control, which only holds pointers
        // to them.
        control->clear();
        control->Destroy();
    }
    frame->Destroy();
}
