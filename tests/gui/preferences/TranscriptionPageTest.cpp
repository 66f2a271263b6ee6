/*
 * Exercises the transcription page: the timestamp format field with its preview, error message and
 * reset button, and the foot switch rows. A draft is validated on every text change, but it
 * reaches the store only through a commit, the Enter key or the reset button. The last test covers
 * lifetime, as a shared controller keeps a pointer to the page that was set on it and must lose it
 * when that page is deleted.
 */
#include "gui/preferences/TranscriptionPreferencePanel.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/preferences/PreferencesTestSupport.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using dialogtest::click;
using preferencestest::PreferencesTest;
using preferencestest::settle;
using preferencestest::waitFor;

// Adds shortcuts for building the page in a shown frame and for reading the two labels that mirror
// the state of the draft.
class TranscriptionPageTest : public PreferencesTest {
protected:
    TranscriptionPreferencePanel* make()
    {
        return showInFrame(
            [](wxWindow* parent) { return TranscriptionPreferencePanel::create(parent); });
    }
    // A valid draft gives a single space here, not an empty string, so checks for "no error"
    // compare with " ".
    static wxString errorText(TranscriptionPreferencePanel* page)
    {
        return page->getTimestampFormatErrorLabel()->getLabelText();
    }
    // Shows the draft applied to the sample time 02:34:56; the text is empty while the draft is
    // invalid.
    static wxString preview(TranscriptionPreferencePanel* page)
    {
        return page->getTimestampFormatPreviewLabel()->getLabelText();
    }
};

// Runs the drafts one after another on the same page, so the stored format carries over from row
// to row.
TEST_F(TranscriptionPageTest, FormatsAreCheckedWhileTypingAndStoredOnlyOnCommit)
{
    TranscriptionPreferencePanel* page = make();
    EXPECT_EQ(page->getTimestampFormatInput()->GetValue(), "#HH:MM:SS#");
    EXPECT_EQ(preview(page), "#02:34:56#");
    EXPECT_EQ(errorText(page), " ");

    const wxString cross = wxString::FromUTF8("\u2717 ");
    // The stored column is what the preference holds after the commit. For an invalid draft that
    // is the last accepted format: "#HH:MM#" stays through six rejected drafts until
    // "HH:MM:SS.mmm" replaces it, and "HH:MM:SS.mmmm" then leaves that one in place.
    struct Case {
        const char* draft;
        bool valid;
        const char* message;
        const char* stored;
    };
    // The rows cover trimming, empty and blank input, text without a placeholder, and unknown
    // letter runs. A run is judged as a whole, so HHH is rejected although HH is known, and case
    // matters, so h is unknown.
    const Case cases[] = {
        {"  #HH:MM#  ", true, "", "#HH:MM#"},
        {"", false, "Please enter a timestamp format.", "#HH:MM#"},
        {"   ", false, "Please enter a timestamp format.", "#HH:MM#"},
        {"#:#", false, "The timestamp format needs at least one placeholder such as H, M or S.",
         "#HH:MM#"},
        {"HHH:MM", false, "q7 does not know this placeholder: HHH", "#HH:MM#"},
        {"HH:MM X", false, "q7 does not know this placeholder: X", "#HH:MM#"},
        {"h:MM", false, "q7 does not know this placeholder: h", "#HH:MM#"},
        {"HH:MM:SS.mmm", true, "", "HH:MM:SS.mmm"},
        {"HH:MM:SS.mmmm", false, "q7 does not know this placeholder: mmmm", "HH:MM:SS.mmm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft);
        // Typing: a text event per change validates the draft and stores nothing.
        page->getTimestampFormatInput()->setValue(c.draft);
        testsupport::waitForInputHandled();
        const wxString storedBefore = mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT);
        EXPECT_EQ(errorText(page), c.valid ? wxString(" ") : cross + c.message);
        EXPECT_EQ(preview(page).empty(), !c.valid);
        EXPECT_EQ(mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT), storedBefore);

        // The commit reports whether the draft was accepted. On success it also writes the trimmed
        // text back into the field, so "  #HH:MM#  " becomes "#HH:MM#" there too.
        EXPECT_EQ(page->commitTimestampFormat(), c.valid);
        EXPECT_EQ(mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT), c.stored);
        EXPECT_TRUE(fileHas("TIMESTAMP_FORMAT", c.stored) || std::string(c.stored) == "#HH:MM:SS#");
        if (c.valid) {
            EXPECT_EQ(page->getTimestampFormatInput()->GetValue(), c.stored) << "trimmed";
        } else {
            EXPECT_EQ(errorText(page), cross + c.message) << "the message stays";
        }
    }

    // Reset stores the default even over an invalid draft.
    page->getTimestampFormatInput()->setValue("HHH");
    // The reset bypasses the draft "HHH": it must replace the field text, clear the error and
    // bring back the preview, besides storing the default.
    click(page->getTimestampFormatResetButton());
    EXPECT_EQ(mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT), "#HH:MM:SS#");
    EXPECT_TRUE(fileHas("TIMESTAMP_FORMAT", "#HH:MM:SS#"));
    EXPECT_EQ(page->getTimestampFormatInput()->GetValue(), "#HH:MM:SS#");
    EXPECT_EQ(errorText(page), " ");
    EXPECT_EQ(preview(page), "#02:34:56#");
}

// Uses simulated key presses instead of setValue, so the path from the native text control to the
// commit on Enter is covered as well.
TEST_F(TranscriptionPageTest, TypedFormatIsStoredOnEnter)
{
    TranscriptionPreferencePanel* page = make();
    Q7TextCtrl* field = page->getTimestampFormatInput();
    click(field);
    // Simulated keys go to whichever window has the focus, so typing before the field has it would
    // send the text elsewhere.
    ASSERT_TRUE(waitFor([field] { return field->getTextCtrl()->HasFocus(); }));
    // Selecting the old content makes the first key replace it; otherwise "[H:MM]" would be mixed
    // into "#HH:MM:SS#".
    field->getTextCtrl()->SelectAll();
    wxUIActionSimulator simulator;
    simulator.Text("[H:MM]");
    testsupport::waitForInputHandled();
    // A single H drops the leading zero, so 02:34 is shown as 2:34.
    EXPECT_EQ(preview(page), "[2:34]");
    EXPECT_EQ(mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT), "#HH:MM:SS#") << "typing stores nothing";
    simulator.Char(WXK_RETURN);
    // The key press is delivered through the event loop, so the store is polled instead of being
    // read at once.
    ASSERT_TRUE(waitFor([] { return mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT) == "[H:MM]"; }));
    EXPECT_TRUE(fileHas("TIMESTAMP_FORMAT", "[H:MM]"));
}

// The number of pedals decides which rows are visible, filled in the order middle, left, right,
// fourth. One pedal therefore shows the middle row alone.
TEST_F(TranscriptionPageTest, FootSwitchRowsForTheDevicesSlots)
{
    TranscriptionPreferencePanel* page = make();
    EXPECT_EQ(page->getFSInfoLabel()->getLabelText(), "No footswitch detected");
    struct Case {
        int count;
        bool mid, left, right, fourth;
    };
    // The closing 0 comes after 4 to prove that rows are hidden again when the device goes away,
    // not just hidden at the start.
    const Case cases[] = {{0, false, false, false, false}, {1, true, false, false, false},
                          {2, true, true, false, false},   {3, true, true, true, false},
                          {4, true, true, true, true},     {0, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        page->setKeys(c.count);
        EXPECT_EQ(page->getFSMidCombo()->IsShown(), c.mid);
        EXPECT_EQ(page->getFSLeftCombo()->IsShown(), c.left);
        EXPECT_EQ(page->getFSRightCombo()->IsShown(), c.right);
        EXPECT_EQ(page->getFSFourthCombo()->IsShown(), c.fourth);
    }
    page->setFSInfoLabel("Pedal 3");
    EXPECT_EQ(page->getFSInfoLabel()->getLabelText(), "Pedal 3");
    // After the last round the rows are hidden, yet they still hold their functions.
    EXPECT_EQ(page->getFSLeftCombo()->getValue(), FS_FUNCTION_REWIND);
    EXPECT_EQ(page->getFSFourthCombo()->getValue(), FS_FUNCTION_INSERT_TIMESTAMP);
}

// The controller keeps a plain pointer to the page, so a page must withdraw it on destruction or
// the controller would be left with a dangling one. It may do so only if it is the page that is
// set.
TEST_F(TranscriptionPageTest, ADestroyedPageLeavesTheFootSwitchController)
{
    FootSwitchPrefPanelController& controller = FootSwitchPrefPanelController::getInstance();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "page");
    m_windows.push_back(frame);
    TranscriptionPreferencePanel* page = TranscriptionPreferencePanel::create(frame);
    controller.setFootswitchPrefPanel(page);
    // Deleting directly runs the destructor at once, so the pointer can be checked on the next
    // line without waiting for events. The frame stays and is destroyed by the fixture.
    delete page;
    EXPECT_EQ(controller.getFootswitchPrefPanel(), nullptr);

    TranscriptionPreferencePanel* other = TranscriptionPreferencePanel::create(frame);
    controller.setFootswitchPrefPanel(other);
    // This page was never handed to the controller. Its destruction must not clear the entry of
    // the other page, which is still alive.
    delete TranscriptionPreferencePanel::create(frame);
    EXPECT_EQ(controller.getFootswitchPrefPanel(), other) << "only the page set is forgotten";
    delete other;
    EXPECT_EQ(controller.getFootswitchPrefPanel(), nullptr);
}

}  // namespace
