/*
 * Runs the message dialogs of a project merge by simulated clicks and keys, and checks both the
 * returned button id and what is left behind: a stored answer, an identifier or the listed rows.
 * The show calls return only once the dialog is closed, so each test sets up a `WhenShown`
 * beforehand, whose callback inspects the open dialog and then answers it. `sawDialog()`
 * afterwards tells whether the callback had a dialog at all; without that check, a dialog that
 * never opened could go unnoticed. The helpers at the top search the window tree by type, since
 * the dialogs are examined from outside.
 */
#include "gui/popups/FusionProjectDialogs.h"

#include "data/AIDialog.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/popups/FusionProjectDifferenceDlg.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::pressKey;
using dialogtest::WhenShown;

namespace {

// Depth-first search for the first descendant of type `W`: a child is tested before its own
// children, and those before its next sibling. `window` itself is not tested and must not be null.
// The result still belongs to its parent window; null means that nothing fits.
template <typename W> W* findChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<W*>(child)) {
            return found;
        }
        if (W* inner = findChild<W>(child)) {
            return inner;
        }
    }
    return nullptr;
}

/// Every label text below `window`, in creation order.
void collectLabels(wxWindow* window, std::vector<wxString>& texts)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<Q7ExtendedLabel*>(child)) {
            texts.push_back(label->getLabelText());
        }
        // Runs for labels as well, so a label nested in another one follows it in the list. Texts
        // are only appended: a caller that reuses the vector has to clear it first.
        collectLabels(child, texts);
    }
}

// Saves a picture of `window` as a PNG below the source directory, or below the working directory
// when the environment variable is not set. A failed `ASSERT_TRUE` leaves only this helper; the
// calling test goes on.
void screenshot(wxWindow* window, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // `SaveFile` needs the PNG handler to be registered, so this has to come before it.
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
}

// GoogleTest builds a new fixture for each test, so neither `dialogs` nor `project` carries
// anything over from one test to the next.
class FusionProjectDialogsTest : public DialogTest {
protected:
    FusionProjectDialogs dialogs;
    std::shared_ptr<Project> project = ProjectRegistry::create();
};

TEST_F(FusionProjectDialogsTest, TickedExplanationIsSkippedWithTheStoredAnswer)
{
    struct Case {
        const char* name;
        void (*close)(MessageDlg*);
        int expected;
    };
    // Cancelling with the box ticked is remembered just like OK: after Escape the next call
    // returns `wxID_CANCEL` without showing anything.
    const Case cases[] = {
        {"OK", [](MessageDlg* d) { click(d->findButton(wxID_OK)); }, wxID_OK},
        {"Escape", [](MessageDlg* d) { pressKey(d, WXK_ESCAPE); }, wxID_CANCEL},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended with the box ticked, which suppresses the dialog. Without this
        // reset the second case would never see one.
        mainPrefs->ChangePref(PREFID_FUSION_PROJECT_HINT, false);
        {
            // The inner block ends the life of `answer` before `shown` is set up, so the two
            // handlers never wait for a dialog at the same time.
            WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
                std::vector<wxString> all;
                collectLabels(dialog, all);
                // Bullets are labels of their own. Dropping them makes the indexes below count
                // real text only, so `labels[5]` is the sixth text however many bullets lie
                // between.
                std::vector<wxString> labels;
                for (const wxString& label : all) {
                    if (label != wxString(L"\u2022")) {
                        labels.push_back(label);
                    }
                }
                ASSERT_GE(labels.size(), 6u);
                EXPECT_EQ(labels[0], "Project merge");
                EXPECT_EQ(labels[1], "You can merge the current project with another one. Note:");
                EXPECT_EQ(labels[5], "Memos are added as new memos.");
                if (!pictured) {
                    pictured = true;
                    screenshot(dialog->getOuterPanel(), "fusion_explanation.png");
                }
                Q7CheckBox* neverAgain = findChild<Q7CheckBox>(dialog);
                ASSERT_NE(neverAgain, nullptr);
                // The click goes to the inner box, while the ticked state is read from the
                // surrounding control.
                click(neverAgain->getBox());
                EXPECT_TRUE(neverAgain->isChecked());
                c.close(dialog);
            });
            EXPECT_EQ(dialogs.showExplanationDialog(nullptr), c.expected);
            EXPECT_TRUE(answer.sawDialog());
        }
        // The next merge gets the answer at once; a shown dialog would be answered otherwise.
        WhenShown<MessageDlg> shown([](MessageDlg* dialog) { dialog->close(wxID_APPLY); });
        // `wxID_APPLY` is neither of the expected values, so a dialog that did appear would fail
        // this line as well as the next.
        EXPECT_EQ(dialogs.showExplanationDialog(nullptr), c.expected);
        EXPECT_FALSE(shown.sawDialog());
    }
}

// The identifier is passed in as the proposal and comes back through the same variable. It changes
// only when the dialog ends with OK; an empty text is then a valid answer and not a reason to keep
// the proposal.
TEST_F(FusionProjectDialogsTest, IdentifierIsTakenOnOkOnlyAndMayBeEmpty)
{
    struct Case {
        const char* name;
        wxString typed;
        int button;
        std::wstring expected;
        /// Return in the field instead of a click on the button.
        bool byReturn = false;
    };
    // Rows without a fifth value use the click, as `byReturn` defaults to false. In the Cancel row
    // "ignored" is typed, yet `identifier` must still be "interviews".
    const Case cases[] = {
        {"OK with an emptied field", "", wxID_OK, L""},
        {"OK with another label", "second round", wxID_OK, L"second round"},
        {"Cancel keeps the proposed one", "ignored", wxID_CANCEL, L"interviews"},
        {"Return in the field is OK", "by key", wxID_OK, L"by key", true},
        {"Return in an emptied field is OK", "", wxID_OK, L"", true},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring identifier = L"interviews";
        WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
            auto* field = findChild<Q7TextCtrl>(dialog);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetValue(), "interviews");
            // The field is a composite: the focus has to be on its inner text control for the user
            // to type at once.
            EXPECT_EQ(wxWindow::FindFocus(), field->getTextCtrl());
            if (!pictured) {
                pictured = true;
                // Taken before the field is changed, so the picture shows the proposed identifier.
                screenshot(dialog->getOuterPanel(), "fusion_identifier.png");
            }
            field->setValue(c.typed);
            if (c.byReturn) {
                dialogtest::pressKey(field, WXK_RETURN);
            } else {
                click(dialog->findButton(c.button));
            }
        });
        EXPECT_EQ(dialogs.showIdentificatorDialog(nullptr, identifier), c.button);
        EXPECT_TRUE(answer.sawDialog());
        EXPECT_EQ(identifier, c.expected);
    }
}

TEST_F(FusionProjectDialogsTest, DifferencesOfTextsAndDialoguesAreListedWithTheirDescriptions)
{
    FusionDialogs::TextDifferences texts;
    texts.emplace_back(std::make_shared<Text>(L"Interview 1", project), "From paragraph 2");
    texts.emplace_back(std::make_shared<Text>(L"Interview 4", project), "From paragraph 1");
    FusionDialogs::DialogDifferences chats;
    chats.emplace_back(std::make_shared<AIDialog>(L"Themes"),
                       "Chat: From paragraph 3Initial text: From paragraph 1");
    chats.emplace_back(std::make_shared<AIDialog>(L"Summary"), "");
    WhenShown<FusionProjectDifferenceDlg> answer([](FusionProjectDifferenceDlg* dialog) {
        ASSERT_NE(dialog->getTextTable(), nullptr);
        ASSERT_NE(dialog->getDialogTable(), nullptr);
        std::vector<wxString> rows;
        collectLabels(dialog->getTextTable(), rows);
        // Each difference gives two labels, name then description, so two texts make four entries
        // in list order.
        EXPECT_EQ(rows, (std::vector<wxString>{"Interview 1", "From paragraph 2", "Interview 4",
                                               "From paragraph 1"}));
        rows.clear();
        collectLabels(dialog->getDialogTable(), rows);
        // An empty description still has its label, hence the "" after "Summary"; leaving it out
        // would shift the pairs of any rows that follow.
        EXPECT_EQ(rows, (std::vector<wxString>{
                            "Themes", "Chat: From paragraph 3Initial text: From paragraph 1",
                            "Summary", ""}));
        screenshot(dialog->getOuterPanel(), "fusion_differences.png");
        click(dialog->findButton(wxID_OK));
    });
    EXPECT_EQ(dialogs.showDifferences(nullptr, texts, chats), wxID_OK);
    EXPECT_TRUE(answer.sawDialog());
}

}  // namespace
