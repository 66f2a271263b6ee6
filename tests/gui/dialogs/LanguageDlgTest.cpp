/*
 * Runs the language dialog through its own open() and checks what the caller gets back. Each test
 * arms a WhenShown callback before open(), because the callback has to act while open() is still
 * running. The return code and getSelection() are then read after the dialog has closed: a click
 * on a language gives wxID_OK and its code, a cancel from outside gives wxID_CANCEL and no code.
 */
#include "gui/dialogs/LanguageDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

#include <algorithm>
#include <vector>

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::pressKey;
using dialogtest::WhenShown;

namespace {

class LanguageDlgTest : public DialogTest {};

/// The language buttons from top to bottom.
std::vector<Q7Button*> buttonsOf(LanguageDlg* dialog)
{
    std::vector<Q7Button*> buttons;
    for (wxWindow* child : dialog->getContentPanel()->GetChildren()) {
        if (auto* button = dynamic_cast<Q7Button*>(child)) {
            buttons.push_back(button);
        }
    }
    // Children come in creation order, so the sort by y is what makes an index mean a row on the
    // screen.
    std::sort(buttons.begin(), buttons.end(),
              [](Q7Button* a, Q7Button* b) { return a->GetPosition().y < b->GetPosition().y; });
    return buttons;
}

}  // namespace

TEST_F(LanguageDlgTest, ButtonsInOrderEscapeIgnoredAChoiceCloses)
{
    LanguageDlg dialog;
    WhenShown<LanguageDlg> choose([](LanguageDlg* shown) {
        const std::vector<Q7Button*> buttons = buttonsOf(shown);
        std::vector<wxString> labels;
        for (Q7Button* button : buttons) {
            labels.push_back(button->getLabelText());
        }
        const std::vector<wxString> expected = {"Deutsch",
                                                "English",
                                                wxString::FromUTF8("Français"),
                                                wxString::FromUTF8("Español"),
                                                wxString::FromUTF8("Português"),
                                                wxString::FromUTF8("Türkçe")};
        EXPECT_EQ(labels, expected);
        // Guards the fixed indexes used below.
        ASSERT_EQ(buttons.size(), 6u);
        EXPECT_EQ(wxWindow::FindFocus(), buttons[0]);

        pressKey(shown, WXK_ESCAPE);
        // Lets the key press take effect first, so that the check shows Escape was ignored and not
        // merely still pending.
        testsupport::waitForInputHandled();
        EXPECT_TRUE(shown->IsShown());
        // Index 3 is the fourth row, Español, hence "es" below.
        click(buttons[3]);
    });
    EXPECT_EQ(dialog.open(), wxID_OK);
    EXPECT_TRUE(choose.sawDialog());
    EXPECT_EQ(dialog.getSelection(), "es");
}

TEST_F(LanguageDlgTest, ClosedWithoutAChoiceReportsNothingChosen)
{
    LanguageDlg dialog;
    WhenShown<LanguageDlg> cancelAll([](LanguageDlg*) { Q7DialogBase::cancelAllDialogs(); });
    EXPECT_EQ(dialog.open(), wxID_CANCEL);
    EXPECT_TRUE(cancelAll.sawDialog());
    EXPECT_EQ(dialog.getSelection(), wxString());
}
