/*
 * Builds one preference page after another in a shown frame and checks how its controls and the
 * main preference store keep each other up to date. A test typically sets the store first, creates
 * the page, finds a control by its preference key, then clicks it or changes the store from
 * outside. The results are read from the control, from the store and in several tests from
 * "prefs.pref" as well. Dialogs are answered by a watcher that has to be in place before the
 * click. Launchers, mail sender and status control are process-wide hooks, so tests that replace
 * them put the previous state back at the end.
 */
#include "gui/preferences/ProgramPreferencePanels.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Label.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/prefctrls/CheckBoxPrefCtrl.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/prefctrls/PathPrefCtrl.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogtest::click;
using dialogtest::WhenShown;
using preferencestest::findControl;
using preferencestest::PreferencesTest;
using preferencestest::settle;
using preferencestest::waitFor;

// Gives the value that goes into the store, not the title shown to the user: the character limit
// has the value "100" while its option reads "100 characters".
wxString selectedValue(DropDownPrefCtrl* control)
{
    return control->getValue();
}

using ProgramPagesTest = PreferencesTest;

// Building the page is enough to correct a stored zoom; no control is touched. The snapped number
// is written back to the store, so 124 becomes 120, and values beyond the ends are pulled in: 200
// becomes 180 and 10 becomes 80. The value 100 already fits and stays.
TEST_F(ProgramPagesTest, ZoomSnapsWhenThePageIsBuilt)
{
    struct Case {
        const char* stored;
        long shown;
        const char* label;
    };
    const Case cases[] = {
        {"124", 120, "120%"}, {"200", 180, "180%"}, {"10", 80, "80%"}, {"100", 100, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value must be stored before the page exists, because the snapping under test happens
        // during creation.
        mainPrefs->ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, wxString(c.stored));
        auto* page =
            showInFrame([](wxWindow* parent) { return ViewPreferencePanel::create(parent); });
        // Frames from earlier rounds stay open until the fixture is destroyed, so the search
        // starts at the page just built and cannot pick up an older slider with the same key.
        auto* zoom = findControl<SliderPrefCtrl>(page, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(mainPrefs->GetPrefLong(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT), c.shown);
        EXPECT_EQ(zoom->getValueLabel()->getLabelText(), c.label);
    }
}

// Ticking the box raises a question first. Answering No has to leave the box unticked, the stored
// value at "0" and the file without the enabled mode.
TEST_F(ProgramPagesTest, FixedWidthAsksAndANoStoresNothing)
{
    auto* page = showInFrame([](wxWindow* parent) { return ViewPreferencePanel::create(parent); });
    auto* fixed = findControl<CheckBoxPrefCtrl>(page, PREFID_TEXT_IN_FIXED_WIDTH);
    ASSERT_NE(fixed, nullptr);
    // Declared outside the block because the handler fills it while the dialog is open and the
    // checks read it afterwards. If no dialog appears it stays empty and the StartsWith check
    // fails.
    wxString asked;
    {
        // The watcher is created before the click so that it is ready when the dialog opens. It
        // copies the text before closing, as the label belongs to the dialog.
        WhenShown<MessageDlg> answer([&asked](MessageDlg* question) {
            asked = question->getLabels().front()->getLabelText();
            question->close(wxID_NO);
        });
        click(fixed->getCheckBox());
        waitFor([&answer] { return answer.sawDialog(); }, 3000);
        testsupport::waitForInputHandled();
    }
    EXPECT_TRUE(asked.StartsWith("Fixed page width shows overlaps precisely."));
    EXPECT_FALSE(fixed->getCheckBox()->isChecked());
    EXPECT_EQ(mainPrefs->GetPref(PREFID_TEXT_IN_FIXED_WIDTH), "0");
    EXPECT_FALSE(fileHas("FIXED_WIDTH_MODE", "1"));
}

// The label offers to disable AI while the key says enabled, so the box shows the opposite of the
// store: AI_ENABLED=1 is unticked, and a click ticks it and stores "0".
TEST_F(ProgramPagesTest, TheAIBoxIsInvertedAndFollowsAReset)
{
    auto* page = showInFrame([](wxWindow* parent) { return AIPreferencePanel::create(parent); });
    auto* box = findControl<CheckBoxPrefCtrl>(page, PREFID_AI_ENABLED);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLabel()->getLabelText(), PreferencePanel::text("PREF_AI_DISABLE"));
    EXPECT_FALSE(box->getCheckBox()->isChecked()) << "AI_ENABLED is 1 by default";
    click(box->getCheckBox());
    EXPECT_TRUE(box->getCheckBox()->isChecked());
    EXPECT_EQ(mainPrefs->GetPref(PREFID_AI_ENABLED), "0");
    EXPECT_TRUE(fileHas("AI_ENABLED", "0"));
    // Resets the store without going through the page. The box can only become unticked again if
    // it listens to changes of its key.
    mainPrefs->ResetAll();
    EXPECT_FALSE(box->getCheckBox()->isChecked());
}

// The two limit lists are usable exactly while splitting is on. The test switches the option from
// both sides, by a click and by a direct store change, and expects the lists, their label colour
// and the box to follow.
TEST_F(ProgramPagesTest, SrtLimitsFollowTheSplitOption)
{
    // Splitting is turned off before the page is built, so the first checks cover the state set up
    // at creation rather than a reaction to a later change.
    mainPrefs->ChangePref(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, false);
    mainPrefs->ChangePref(PREFID_SRT_EXPORT_MAX_CUE_CHARS, wxString("100"));
    auto* page =
        showInFrame([](wxWindow* parent) { return ImportExportPreferencePanel::create(parent); });
    auto* characters = findControl<DropDownPrefCtrl>(page, PREFID_SRT_EXPORT_MAX_CUE_CHARS);
    auto* seconds = findControl<DropDownPrefCtrl>(page, PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS);
    auto* split = findControl<CheckBoxPrefCtrl>(page, PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS);
    ASSERT_NE(characters, nullptr);
    ASSERT_NE(seconds, nullptr);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(characters->getComboBox()->getSelectedOption()->getTitle(), "100 characters");
    // This key was not changed above, so 6 is its declared default.
    EXPECT_EQ(selectedValue(seconds), "6");
    // Reads both lists anew on each call, so the same lambda serves after every change. The pair
    // holds characters first, then seconds.
    const auto enabled = [&] {
        return std::make_pair(characters->getComboBox()->IsEnabled(),
                              seconds->getComboBox()->IsEnabled());
    };
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    EXPECT_EQ(characters->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR_DISABLED);

    click(split->getCheckBox());
    EXPECT_EQ(mainPrefs->GetPref(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS), "1");
    EXPECT_EQ(enabled(), std::make_pair(true, true));
    EXPECT_EQ(characters->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR);

    // The SRT export dialog writes the same key.
    mainPrefs->ChangePref(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, false);
    EXPECT_EQ(enabled(), std::make_pair(false, false));
    EXPECT_FALSE(split->getCheckBox()->isChecked());
    mainPrefs->ChangePref(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, true);
    EXPECT_EQ(enabled(), std::make_pair(true, true));
    EXPECT_EQ(selectedValue(characters), "100") << "disabling keeps the chosen limit";

    // The tooltip of the check box row sits on the parent of the control, whereas the drop-down
    // carries its own.
    EXPECT_EQ(split->GetParent()->GetToolTipText(),
              PreferencePanel::text("SRT_EXPORT_SPLIT_LONG_PARAGRAPHS_TOOLTIP"));
    EXPECT_EQ(characters->GetToolTipText(),
              PreferencePanel::text("SRT_EXPORT_MAX_CUE_CHARS_TOOLTIP"));
}

// Replaces the URL launcher with a recorder, so the click on the folder button yields a string to
// compare instead of opening a file manager.
TEST_F(ProgramPagesTest, AutosaveFolderOpensAsAnEncodedFileUrl)
{
    // The setter returns the launcher it replaces. Installing an empty one first is a way to get
    // hold of the current launcher for the restore at the end.
    const auto previous = PreferencePanel::setUrlLauncher({});
    std::vector<wxString> opened;
    PreferencePanel::setUrlLauncher([&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    auto* page =
        showInFrame([](wxWindow* parent) { return AutosavePreferencePanel::create(parent); });
    auto* interval = findControl<DropDownPrefCtrl>(page, PREFID_AUTOSAVE_TIME);
    auto* path = findControl<PathPrefCtrl>(page, PREFID_AUTOSAVE_DIR);
    ASSERT_NE(interval, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(selectedValue(interval), "5");
    // By default the backups go to "autosave" below the directory handed to Inits::setMainPrefs.
    EXPECT_EQ(path->getPathLabel()->getFullText(), dirPath() + "autosave");

    // The path is changed after the page was built, so the button has to use the current value. It
    // contains characters with a meaning in URLs: a space becomes %20, "#" becomes %23, "%"
    // becomes %25 and "Ü" becomes its two UTF-8 bytes %C3%9C. The slashes between folders stay as
    // they are.
    mainPrefs->ChangePref(PREFID_AUTOSAVE_DIR, wxString::FromUTF8("/tmp/my backups #1 100% Ü"));
    click(wxWindow::FindWindowById(AutosavePreferencePanel::SHOW_FOLDER_ID, page));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file:///tmp/my%20backups%20%231%20100%25%20%C3%9C/");

    // One slash is appended whatever the path ends with, so a path that already ends in a slash
    // comes out with two.
    const struct {
        const char* path;
        const char* url;
    } cases[] = {{"/home/a/autosave", "file:///home/a/autosave/"},
                 {"/home/a/autosave/", "file:///home/a/autosave//"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AutosavePreferencePanel::folderUrl(c.path), c.url);
    }
    // The recorder refers to the local vector, so it must be gone before the vector is.
    PreferencePanel::setUrlLauncher(previous);
}

// Covers both reset buttons. Resetting hints removes their keys altogether, while resetting
// preferences writes defaults back, restores hotkeys and tells the user what was left alone.
TEST_F(ProgramPagesTest, InfoPageResetsHintsAndPreferences)
{
    auto* page = showInFrame([](wxWindow* parent) { return InfoPreferencePanel::create(parent); });
    // The status control is a child of the frame, not of the page, and is registered with the
    // shared controller so that the messages of the page arrive somewhere the test can read.
    auto* status = new StatusCtrl(page->GetParent(), wxID_ANY, -1);
    StatusController::getInstance()->addStatusCtrl(status);
    // A hint silenced with its answer.
    mainPrefs->ChangePref(PREFID_COPY_HINT, true);
    mainPrefs->ChangePref(PREFID_COPY_HINT + PREFSUFFIX_HINT_ACTION, wxString("5100"));
    // The second round runs with the hint keys already gone: the reset must cope with that and
    // still report success.
    for (int run = 0; run < 2; ++run) {
        click(wxWindow::FindWindowById(InfoPreferencePanel::RESET_HINTS_ID, page));
        EXPECT_FALSE(mainPrefs->keyExists(PREFID_COPY_HINT));
        EXPECT_FALSE(mainPrefs->keyExists(PREFID_COPY_HINT + PREFSUFFIX_HINT_ACTION));
        // Searching for the bare name covers the hint key and the key with the action suffix in
        // one go.
        EXPECT_EQ(prefsText().find("COPY_HINT"), std::string::npos);
        EXPECT_EQ(status->getText(), "Hints reset");
        // Clears the message, otherwise the second round would find the text left by the first.
        status->setStatusText(wxString(), 0, -1, wxNullColour);
    }

    mainPrefs->ChangePref(PREFID_AUTOSAVE_TIME, wxString("60"));
    mainPrefs->ChangePref(PREFID_TEXT_AS_MONO, true);
    // A hotkey that differs from the default shows whether the reset reaches the hotkey table as
    // well as the preferences.
    HotkeyManager::getInstance()->setHotkey(KEYID_SAVE, "Ctrl+Shift+F9");
    std::vector<wxString> lines;
    {
        WhenShown<MessageDlg> answer([&lines](MessageDlg* message) {
            // The texts are collected before ok() closes the dialog they belong to.
            for (Q7ExtendedLabel* label : message->getLabels()) {
                lines.push_back(label->getLabelText());
            }
            message->ok();
        });
        click(wxWindow::FindWindowById(InfoPreferencePanel::RESET_PREFERENCES_ID, page));
        waitFor([&answer] { return answer.sawDialog(); }, 3000);
        testsupport::waitForInputHandled();
    }
    EXPECT_EQ(mainPrefs->GetPref(PREFID_AUTOSAVE_TIME), "5");
    EXPECT_TRUE(fileHas("AUTOSAVE_TIME", "5"));
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LANGUAGE), "en") << "LANGUAGE is not reset";
    EXPECT_NE(HotkeyManager::getInstance()->getHotkey(KEYID_SAVE), "Ctrl+Shift+F9");
    // The message has one label for the introduction and one for each kept setting, in this order.
    const std::vector<wxString> expected = {
        "The settings have been reset with the following exceptions:",
        "Show texts in typewriter font", "Show comments in typewriter font",
        "Fixed width and font for exact speaker overlaps", "Folder for backup copies"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(status->getText(), "Preferences reset");
    // The controller is a singleton and outlives the frame, so the control has to be taken off its
    // list before the fixture destroys the window.
    StatusController::getInstance()->removeStatusCtrl(status);
}

// Both actions leave the application, so both are replaced by recorders that return true as if the
// launch had worked. One click on each button must give exactly one call.
TEST_F(ProgramPagesTest, InfoPageOpensTheManualAndTheSupportMail)
{
    std::vector<wxString> opened;
    const auto previousUrl = PreferencePanel::setUrlLauncher([&opened](const wxString& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<wxString> mails;
    const auto previousMail = InfoPreferencePanel::setMailSender([&mails](const wxString& log) {
        mails.push_back(log);
        return true;
    });
    auto* page = showInFrame([](wxWindow* parent) { return InfoPreferencePanel::create(parent); });
    // The version label is located by its position: the last child of the window in the first row.
    // Changing the layout of that row breaks this lookup. The explicit std::size_t picks the
    // overload of GetItem that takes an index; a plain 0 could also convert to a null window or
    // sizer pointer.
    auto* version = dynamic_cast<Q7ExtendedLabel*>(
        page->getRowSizer()->GetItem(std::size_t{0})->GetWindow()->GetChildren().back());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getLabelText(), VERSION);
    click(wxWindow::FindWindowById(InfoPreferencePanel::MANUAL_ID, page));
    click(wxWindow::FindWindowById(InfoPreferencePanel::SUPPORT_MAIL_ID, page));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], PreferencePanel::text("MANUAL_LINK"));
    EXPECT_TRUE(opened[0].Contains("q7.example")) << "the reserved default address";
    ASSERT_EQ(mails.size(), 1u);
    PreferencePanel::setUrlLauncher(previousUrl);
    InfoPreferencePanel::setMailSender(previousMail);
}

// Checks the initial choice on two pages. The copy type option builds its title from the current
// hotkey labels, so the expected text is composed from the hotkey manager instead of being written
// out.
TEST_F(ProgramPagesTest, LanguageAndCopyTypeOffer)
{
    auto* language =
        showInFrame([](wxWindow* parent) { return LanguagePreferencePanel::create(parent); });
    auto* languages = findControl<DropDownPrefCtrl>(language, PREFID_LANGUAGE);
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(selectedValue(languages), "en");
    auto* hotkeys =
        showInFrame([](wxWindow* parent) { return HotkeyPreferencePanel::create(parent); });
    auto* copyType = findControl<DropDownPrefCtrl>(hotkeys, PREFID_COPY_TYPE);
    ASSERT_NE(copyType, nullptr);
    EXPECT_EQ(selectedValue(copyType), "1");
    HotkeyManager* keys = HotkeyManager::getInstance();
    EXPECT_EQ(copyType->getComboBox()->getSelectedOption()->getTitle(),
              wxString::Format("%s (without %s)", keys->getLabel(KEYID_COPY_WITH_REFERENCE),
                               keys->getLabel(KEYID_COPY)));
}

}  // namespace
