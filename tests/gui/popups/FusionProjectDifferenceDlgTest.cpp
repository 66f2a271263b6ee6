/*
 * Checks the table dialog for merge differences on its own, with generated lists of any length.
 * The layout tests either call `updateSizes()` on a dialog that is never opened or read the sizes
 * while it is shown. The answer test opens a new dialog for each way of closing it and compares
 * the result of `open()`. Row heights are measured from a real label rather than written down, so
 * the expected sizes hold for any font.
 */
#include "gui/popups/FusionProjectDifferenceDlg.h"

#include "data/AIDialog.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <string>

using dialogtest::DialogTest;
using dialogtest::WhenShown;

namespace {

// Builds the difference lists. Entries are numbered from 1, so `texts(2)` gives "Text1" with "From
// paragraph 1" and "Text2" with "From paragraph 2". A count of 0 gives an empty list, for which
// the dialog has no table.
class DifferenceDlgTest : public DialogTest {
protected:
    FusionProjectDifferenceDlg::TextDifferences texts(int count,
                                                      const std::wstring& prefix = L"Text")
    {
        FusionProjectDifferenceDlg::TextDifferences list;
        for (int i = 1; i <= count; ++i) {
            list.emplace_back(std::make_shared<Text>(prefix + std::to_wstring(i), m_project),
                              "From paragraph " + std::to_string(i));
        }
        return list;
    }
    FusionProjectDifferenceDlg::DialogDifferences dialogs(int count)
    {
        FusionProjectDifferenceDlg::DialogDifferences list;
        for (int i = 1; i <= count; ++i) {
            list.emplace_back(std::make_shared<AIDialog>(L"Chat " + std::to_wstring(i)), "Chat");
        }
        return list;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

TEST_F(DifferenceDlgTest, TablesAreAsHighAsTheirRowsUpToElevenRows)
{
    struct Case {
        const char* name;
        int texts;
        int dialogs;
    };
    const Case cases[] = {
        {"only texts: no dialogue table", 3, 0},
        {"only dialogues", 0, 1},
        {"eleven texts fill the table exactly", 11, 2},
        {"twelve texts scroll", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are named locals declared before the dialog, so they outlive it.
        const auto textList = texts(c.texts);
        const auto dialogList = dialogs(c.dialogs);
        FusionProjectDifferenceDlg dialog(nullptr, textList, dialogList);
        // Nothing opens this dialog, so the sizes have to be worked out by a direct call before
        // they are read.
        dialog.updateSizes();
        EXPECT_EQ(dialog.getTextTable() != nullptr, c.texts > 0);
        EXPECT_EQ(dialog.getDialogTable() != nullptr, c.dialogs > 0);
        ASSERT_EQ(dialog.getNameLabels().size(), static_cast<std::size_t>(c.texts + c.dialogs));
        // The name labels of both tables are in one list, so the first one exists even in the case
        // with dialogues only. Its height stands for every row.
        const int h = dialog.getNameLabels().front()->GetBestSize().y;
        ASSERT_GT(h, 0);
        // Gap in pixels between two neighbouring rows; n rows have n - 1 of them.
        const int g = 2;
        const std::pair<Q7ScrollPanel*, int> tables[] = {{dialog.getTextTable(), c.texts},
                                                         {dialog.getDialogTable(), c.dialogs}};
        for (const auto& [table, n] : tables) {
            if (table == nullptr) {
                continue;
            }
            // Three rows need 3h + 4 and get it; twelve would need 12h + 22 and are held at 11h.
            // The cap itself counts no gaps.
            const int expected = std::min(11 * h, n * h + (n - 1) * g);
            // Equal minimum and maximum heights pin the table, so a sizer can neither squeeze nor
            // stretch it.
            EXPECT_EQ(table->GetMinSize().y, expected);
            EXPECT_EQ(table->GetMaxSize().y, expected);
        }
    }
}

TEST_F(DifferenceDlgTest, ShownTableScrollsPastElevenRows)
{
    const auto textList = texts(12);
    const FusionProjectDifferenceDlg::DialogDifferences none;
    FusionProjectDifferenceDlg dialog(nullptr, textList, none);
    WhenShown<FusionProjectDifferenceDlg> check([](FusionProjectDifferenceDlg* shown) {
        Q7ScrollPanel* table = shown->getTextTable();
        const int h = shown->getNameLabels().front()->GetBestSize().y;
        EXPECT_EQ(table->GetSize().y, 11 * h);
        // The content keeps its full height of 12h + 22 behind a window of 11h, which leaves h +
        // 22 to scroll.
        EXPECT_EQ(table->getContentPanel()->GetVirtualSize().y, 12 * h + 11 * 2);
        // Ends the `open()` call below, which then returns `wxID_CANCEL`.
        shown->cancel();
    });
    EXPECT_EQ(dialog.open(wxString()), wxID_CANCEL);
    EXPECT_TRUE(check.sawDialog());
}

TEST_F(DifferenceDlgTest, LongNamesAreCutAndShownWholeAsToolTip)
{
    // The helper appends the number, so the whole name is 120 letters plus "1". The tool tip must
    // contain that last character too.
    const std::wstring longName(120, L'n');
    const auto textList = texts(1, longName);
    const FusionProjectDifferenceDlg::DialogDifferences none;
    FusionProjectDifferenceDlg dialog(nullptr, textList, none);
    dialog.updateSizes();
    Q7ExtendedLabel* name = dialog.getNameLabels().front();
    // The width limit of 250 grows with the display's scale factor.
    EXPECT_EQ(name->GetMaxSize().x, static_cast<int>(250 * name->GetContentScaleFactor()));
    EXPECT_EQ(name->GetToolTipText(), wxString(longName + L"1"));
}

TEST_F(DifferenceDlgTest, AnswersOkOrCancel)
{
    struct Case {
        const char* name;
        void (*answer)(FusionProjectDifferenceDlg*);
        int expected;
    };
    // Both keys are sent to the dialog, not to a button, so Return counts as OK only through the
    // dialog's own handling.
    const Case cases[] = {
        {"Return on the focused OK button",
         [](FusionProjectDifferenceDlg* d) { dialogtest::pressKey(d, WXK_RETURN); }, wxID_OK},
        {"Escape", [](FusionProjectDifferenceDlg* d) { dialogtest::pressKey(d, WXK_ESCAPE); },
         wxID_CANCEL},
        {"the Cancel button",
         [](FusionProjectDifferenceDlg* d) { dialogtest::click(d->findButton(wxID_CANCEL)); },
         wxID_CANCEL},
    };
    const auto textList = texts(2);
    const auto dialogList = dialogs(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FusionProjectDifferenceDlg dialog(nullptr, textList, dialogList);
        WhenShown<FusionProjectDifferenceDlg> answer(c.answer);
        EXPECT_EQ(dialog.open(wxString()), c.expected);
        EXPECT_TRUE(answer.sawDialog());
        // However the dialog is answered, the preferences must not contain "NEVER" afterwards.
        EXPECT_EQ(prefsText().find("NEVER"), std::string::npos);
    }
}

}  // namespace
