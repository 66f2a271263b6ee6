// The upload dialog on screen against the local test service: files chosen without a person,
// the language model preselected by the interface language, choices kept across a restart by
// their values, and a logout while it is open.
#include "gui/jobs/Q7XUploadDlg.h"

#include "data/LanguageText.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/Editor.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/popups/DropDownCtrl.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "JobsTestSupport.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/EventWaits.h"

#include "support/DoubleClickTime.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

using dialogtest::WhenShown;
using jobstest::clickOn;
using jobstest::clickWindow;

class Q7XUploadDlgTest : public jobstest::ServiceTest {
protected:
    // The dialog is made without a parent, so no other window deletes it and the fixture has to.
    // The pointer is null when a test ended before makeDialog() or gave the dialog up itself. The
    // wait comes after Destroy() because wxWidgets deletes top-level windows later, from the event
    // loop.
    ~Q7XUploadDlgTest() override
    {
        if (dialog != nullptr) {
            dialog->Destroy();
        }
        testsupport::waitForInputHandled();
    }
    // Not done in the constructor, because tests first log in or change preferences that the new
    // dialog is to pick up. A second call overwrites the pointer, so destroy the earlier dialog
    // before it.
    void makeDialog() { dialog = Q7XUploadDlg::create(nullptr); }
    /// The locales of the model options, in list order.
    std::vector<wxString> locales(DropDownCtrl* control) const
    {
        std::vector<wxString> out;
        for (const DropDownOption* option : control->getOptions()) {
            // The cast is unchecked: it holds only for a list whose options all carry a wxString,
            // as the model list does. Don't pass the timestamp or pause control here.
            out.push_back(static_cast<const TypedDropDownOption<wxString>*>(option)->getValue());
        }
        return out;
    }

    // Owned by the fixture. A test that destroys the dialog must set this to null, or the
    // destructor destroys it a second time.
    Q7XUploadDlg* dialog = nullptr;
};

TEST_F(Q7XUploadDlgTest, ShowsFilesModelsAndTypedWordList)
{
    // Set before the dialog exists. English must lead to "en-US" although "de-DE" stands first in
    // the list, so a dialog that simply took the first model would fail.
    mainPrefs->ChangePref(PREFID_LANGUAGE, "en");
    login();
    makeDialog();
    EXPECT_EQ(dialog->getTimestampDropDown()->GetValue(),
              wxString(languageText("Q7X_TIMESTAMP_POSITION_END_OF_PARAGRAPH")));
    EXPECT_EQ(dialog->getPauseDropDown()->GetValue(), wxString(languageText("Q7X_PAUSE_TYPE_FIX")));
    choose({media("anna.wav"), media("ben.mp3"), media("Anna.wav")});
    std::vector<wxString> models;
    wxString language;
    bool temporary = false;
    // The callback has to be in place before chooseFilesAndOpen(), which returns only when the
    // dialog has ended. What exists only while it is open, such as the temporary word list
    // project, is copied out here and checked afterwards.
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
        models = locales(shown->getModelDropDown());
        language = shown->getLanguage();
        temporary = shown->getWordListProject() &&
                    shown->getWordListProject()->getProjectType() == ProjectType::TEMP;
        // The click gives the editor the keyboard focus; simulated keys go to whichever window has
        // it. The wait after the typing lets the text arrive before Upload is clicked.
        clickWindow(simulator, shown->getWordListEditor());
        simulator.Text("Kant, Hegel");
        testsupport::waitForInputHandled();
        managerscreens::saveManagerScreenshot(shown, "upload-dialog", false);
        clickWindow(simulator, shown->getUploadButton());
    });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), Q7XUploadDlg::UPLOAD_ACTION);
    EXPECT_EQ(models, (std::vector<wxString>{"de-DE", "en-US"}))
        << "the primary model first; the client leaves out the disabled one";
    EXPECT_EQ(language, "en-US");
    EXPECT_TRUE(temporary);
    EXPECT_EQ(dialog->getFiles().size(), 3U) << "letter case makes another file";
    EXPECT_EQ(dialog->getWordList(), "Kant, Hegel");
    EXPECT_EQ(dialog->getWordListProject(), nullptr) << "the temporary project is gone";
}

TEST_F(Q7XUploadDlgTest, RemovingTheLastFileDisablesUpload)
{
    login();
    makeDialog();
    choose({media("anna.wav")});
    // Both start at values the checks below reject, so a callback that never ran cannot pass.
    int filesLeft = -1;
    bool enabled = true;
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
        Painted* row =
            shown->getFileCanvas()->getSizer()->getSizerItems().front().getReference().getPainted();
        ASSERT_TRUE(clickOn(simulator, shown->getFileCanvas(),
                            shown->getFileCanvas()->getPaintedPanel(), row, ENTITY_SCOPE_CLOSE));
        filesLeft = static_cast<int>(shown->getFiles().size());
        enabled = shown->getUploadButton()->IsEnabled();
        shown->cancel();
    });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), 5101);
    EXPECT_EQ(filesLeft, 0);
    EXPECT_FALSE(enabled);
}

// The rows close up under the resting pointer after a removal: the rest of a double or triple
// click on a file's remove button lands on the next file's, and must not remove it.
TEST_F(Q7XUploadDlgTest, ARemoveButtonRemovesOneFilePerGestureAndOnePerRow)
{
    // The presses of one series stay one gesture on a busy machine; a press beyond the
    // double-click distance begins another.
    const testsupport::GestureClickTime gestureClicks;
    login();
    makeDialog();
    // One dialog serves all series. Each round queues five files again and expects to start from
    // exactly five, so nothing left from the cancelled round before may remain.
    for (const testsupport::PressSeries& c : testsupport::PRESS_SERIES) {
        SCOPED_TRACE(c.name);
        choose({media("1.wav"), media("2.wav"), media("3.wav"), media("4.wav"), media("5.wav")});
        std::size_t before = 0;
        std::size_t after = 0;
        std::vector<wxString> left;
        WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
            Q7Canvas* canvas = shown->getFileCanvas();
            // Looks the row up anew at each call, since a removal shifts the indexes. After 1.wav
            // is gone, index 0 is 2.wav and index 1 is 3.wav.
            const auto rowAt = [&](std::size_t index) {
                return canvas->getSizer()->getSizerItems().at(index).getReference().getPainted();
            };
            before = shown->getFiles().size();
            for (int press = 0; press < c.presses; ++press) {
                // The first press aims at the top row, and in a two-row series each later press
                // aims at index 1. In the other series the pointer rests, so a later press hits
                // whatever row has moved up beneath it.
                if (press == 0 || c.twoRows) {
                    // The second row's button lies a row below the first press.
                    const wxRect rect =
                        jobstest::screenRectOf(canvas, canvas->getPaintedPanel(),
                                               rowAt(press == 0 ? 0 : 1), ENTITY_SCOPE_CLOSE);
                    ASSERT_FALSE(rect.IsEmpty());
                    ASSERT_TRUE(scrolltest::movePointer(simulator,
                                                        rect.GetPosition() + rect.GetSize() / 2));
                    testsupport::waitForInputHandled();
                } else {
                    // The user's next press of the series comes this long after the one before.
                    controlstest::settle(c.gapMs);
                }
                simulator.MouseClick();
                testsupport::waitForInputHandled();
            }
            after = shown->getFiles().size();
            for (const wxString& file : shown->getFiles()) {
                left.push_back(wxFileName(file).GetFullName());
            }
            shown->cancel();
        });
        EXPECT_EQ(dialog->chooseFilesAndOpen(), 5101);
        EXPECT_EQ(before, 5U);
        EXPECT_EQ(before - after, static_cast<std::size_t>(c.actions));
        EXPECT_EQ(left.front(), "2.wav") << "the first file went first";
        // From 1 to 5, the first press takes 1.wav and the second takes index 1 of the rest,
        // 3.wav. That leaves 2, 4 and 5, so 4.wav is now second.
        if (c.twoRows) {
            EXPECT_EQ(left.at(1), "4.wav") << "the second press took the row below";
        }
        // The next series' first press lands where this one's did: a gesture of its own.
        testsupport::GestureClickTime::letItPass();
    }
}

TEST_F(Q7XUploadDlgTest, FiveRowsShowAndTheLinkAddsFiles)
{
    // The link's two clicks follow each other at once: two clicks, not a double click.
    const testsupport::SeparateClicks separateClicks;
    login();
    makeDialog();
    choose({media("1.wav"), media("2.wav"), media("3.wav"), media("4.wav"), media("5.wav")});
    // Queued for the first click on the link. 1.wav is in the list already, so five files and
    // these two make six, not seven.
    choose({media("6.wav"), media("1.wav")});
    int heightOfFive = 0;
    int heightOfSix = 0;
    std::size_t afterCancel = 0;
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
        heightOfFive = shown->getFileCanvas()->GetMinSize().GetHeight();
        clickWindow(simulator, shown->getAddFilesLink());
        heightOfSix = shown->getFileCanvas()->GetMinSize().GetHeight();
        // No choice is queued any more, so this file dialog counts as cancelled. With the one at
        // opening and the one from the first click it makes the three dialogs counted below.
        clickWindow(simulator, shown->getAddFilesLink());
        afterCancel = shown->getFiles().size();
        shown->cancel();
    });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), 5101);
    EXPECT_EQ(afterCancel, 6U) << "a cancelled choice through the link changes nothing";
    EXPECT_GT(heightOfFive, 0);
    EXPECT_EQ(heightOfSix, heightOfFive) << "at most five rows show; more scroll";
    EXPECT_EQ(fileChoices.dialogs(), 3);
}

TEST_F(Q7XUploadDlgTest, LogoutWhileOpenCancelsAndEmptiesTheModels)
{
    login();
    makeDialog();
    choose({media("anna.wav")});
    // The callback does not close the dialog: the logout alone has to end it, or
    // chooseFilesAndOpen() would not return.
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg*) { client->logout(); });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), 5101);
    EXPECT_TRUE(dialog->getModelDropDown()->getOptions().empty());
    EXPECT_EQ(dialog->getLanguage(), "");
    EXPECT_TRUE(dialog->getFiles().empty());
}

TEST_F(Q7XUploadDlgTest, ChoicesSurviveARestartByTheirValues)
{
    login();
    makeDialog();
    choose({media("anna.wav")});
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
        // The options picked here must differ from the defaults, END_OF_PARAGRAPH and FIX, or the
        // check after the restart would pass with nothing stored.
        EXPECT_TRUE(jobstest::chooseOption(simulator, shown->getTimestampDropDown(), 3));
        EXPECT_TRUE(jobstest::chooseOption(simulator, shown->getPauseDropDown(), 2));
        clickWindow(simulator, shown->getUploadButton());
    });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), Q7XUploadDlg::UPLOAD_ACTION);
    EXPECT_EQ(dialog->getTimestampPosition(), Q7XJobOptions::NOWHERE);
    EXPECT_EQ(dialog->getPauseType(), Q7XJobOptions::NUMBER_PER_SECOND);
    dialog->Destroy();
    // Cleared at once, because the ASSERT below can leave the test before a new dialog is made.
    dialog = nullptr;

    // A restart: the preference file is read again and other options exist before the dialog's.
    delete mainPrefs;
    mainPrefs = new PreferenceManager(prefsFile());
    ASSERT_TRUE(mainPrefs->Load());
    // One more option made beforehand shifts anything numbered by order of creation. A choice
    // stored by such a number would come back as another option; one stored by its value does not.
    DropDownOption unrelated("made before the dialog");
    makeDialog();
    EXPECT_EQ(dialog->getTimestampPosition(), Q7XJobOptions::NOWHERE);
    EXPECT_EQ(dialog->getPauseType(), Q7XJobOptions::NUMBER_PER_SECOND);
    EXPECT_EQ(dialog->getTimestampDropDown()->GetValue(),
              wxString(languageText("Q7X_TIMESTAMP_POSITION_NOWHERE")));
}

TEST_F(Q7XUploadDlgTest, StoredValueOutsideTheOptionsKeepsTheDefaults)
{
    // One number above the options and one below them, written before the dialog is made because
    // it takes its choices from the preferences then. No login is needed for these two lists.
    mainPrefs->ChangePref(PREFID_JOBOPT_TS_POS, 57);
    mainPrefs->ChangePref(PREFID_JOBOPT_PAUSE_TYPE, -1);
    makeDialog();
    EXPECT_EQ(dialog->getTimestampPosition(), Q7XJobOptions::END_OF_PARAGRAPH);
    EXPECT_EQ(dialog->getPauseType(), Q7XJobOptions::FIX);
}

}  // namespace
