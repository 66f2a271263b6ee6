// The automatic functions panel on a shown window, driven by the real pointer: the switches
// follow and toggle their preferences; the correction-mode row waits to be enabled.
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "ManagerScreenshots.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textfile.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace {

using scrolltest::movePointer;
using scrolltest::pumpUntil;

// Each test gets its own settings directory, a shown frame filled by the panel, and a pointer
// simulator. Clicks go through the screen, so the window has to be visible before a test body
// runs.
class AutomaticFunctionsManagerTest : public ::testing::Test {
protected:
    AutomaticFunctionsManagerTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        // The preferences and the language are set before the panel is created, because its
        // switches show values held in mainPrefs. The path ends in a slash to name the temporary
        // directory itself.
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        frame = new wxFrame(nullptr, wxID_ANY, "functions", wxPoint(40, 40), wxSize(380, 420));
        manager = AutomaticFunctionsManager::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        controlstest::waitUntilShown(frame);
    }
    ~AutomaticFunctionsManagerTest() override
    {
        // wxWidgets defers the deletion of a destroyed frame, so the wait follows while m_settings
        // still exists; members are released only after this body.
        frame->Destroy();
        testsupport::waitForInputHandled();
    }

    // Reads the switches in row order, so index 2 is the correction mode; true means the left, On
    // side is selected.
    std::vector<bool> switches() const
    {
        std::vector<bool> out;
        for (int row = 0; row < AutomaticFunctionsManager::ROW_COUNT; ++row) {
            out.push_back(manager->getSwitch(row)->isSelected());
        }
        return out;
    }
    /// Clicks a few pixels inside the scope of the element and lets the canvas report it.
    void clickOn(Painted* element, ScopeId id)
    {
        // The scope built here is only a search key made of element and id, hence its empty
        // rectangle; the scope found brings the real one.
        const auto scope =
            manager->getCanvas()->getPaintedPanel().findScope(PaintedScope(element, wxRect(), id));
        // A failed ASSERT in this helper leaves only the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(scope.has_value()) << "scope " << id;
        const wxRect rect = scope->getRect();
        // Aims at the middle of the scope: one at (10, 30) sized 40 by 20 is clicked at (30, 40),
        // converted from canvas to screen coordinates.
        ASSERT_TRUE(movePointer(
            simulator, manager->getCanvas()->virtualToScreenPos(
                           rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2))));
        simulator.MouseClick();
        // Tests that expect a click to change nothing read the preference right after this call,
        // so the click must have been handled by then.
        testsupport::waitForInputHandled();
    }

    TempDir m_settings;
    wxFrame* frame = nullptr;
    // Belongs to the frame as its child window and goes with it, so the fixture does not delete
    // it.
    AutomaticFunctionsManager* manager = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(AutomaticFunctionsManagerTest, FreshSettingsAndEveryClickToggles)
{
    EXPECT_EQ(switches(), (std::vector<bool>{true, true, false, false, true}));
    struct Case {
        const char* name;
        int row;
        bool onLabel;
        ScopeId scope;
    };
    // The cases share one panel and build on each other: row 0 starts on and goes off, on, off,
    // while row 3 goes from off to on. Either side of a switch toggles it, even the side already
    // selected. Row 2 is left out because it ignores clicks until enabled.
    const std::vector<Case> cases{
        {"the On side of a switch that is on", 0, false, PaintedSwitch::SCOPE_LEFT},
        {"the Off side of the same switch", 0, false, PaintedSwitch::SCOPE_RIGHT},
        {"the label of the first row", 0, true, SCOPE_FULL},
        {"pause and autoplay", 3, false, PaintedSwitch::SCOPE_RIGHT},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const wxString key =
            AutomaticFunctionsManager::prefKeyOfRow(manager->getSwitch(test.row)->getBusinessId());
        // Read before the click, so the expectation is simply the opposite value, whatever earlier
        // cases left behind.
        const bool before = mainPrefs->GetPrefBool(key);
        clickOn(test.onLabel ? static_cast<Painted*>(manager->getLabel(test.row))
                             : static_cast<Painted*>(manager->getSwitch(test.row)),
                test.scope);
        EXPECT_TRUE(pumpUntil([&] { return mainPrefs->GetPrefBool(key) != before; }));
        EXPECT_EQ(manager->getSwitch(test.row)->isSelected(), !before);
    }
}

TEST_F(AutomaticFunctionsManagerTest, AChangeElsewhereMovesTheSwitch)
{
    // No events are pumped between the change and the checks, so the switch has to follow within
    // ChangePref itself. RIGHT stands for off, LEFT for on.
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER, false);
    EXPECT_FALSE(manager->getSwitch(1)->isSelected());
    EXPECT_EQ(manager->getSwitch(1)->getSelection(), PaintedSwitch::RIGHT);
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    EXPECT_EQ(manager->getSwitch(1)->getSelection(), PaintedSwitch::LEFT);
}

TEST_F(AutomaticFunctionsManagerTest, CorrectionModeIgnoresClicksUntilEnabled)
{
    PaintedSwitch* correction = manager->getSwitch(2);
    clickOn(correction, PaintedSwitch::SCOPE_LEFT);
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE));
    clickOn(manager->getLabel(2), SCOPE_FULL);
    EXPECT_FALSE(mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE)) << "the label never takes clicks";

    // The preference is still false here, so one click on the enabled row must turn it true.
    manager->enableCorrectionMode(true);
    clickOn(correction, PaintedSwitch::SCOPE_LEFT);
    EXPECT_TRUE(pumpUntil([] { return mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE); }));

    // Disabling blocks further clicks but does not reset the preference, which stays true from the
    // step before.
    manager->enableCorrectionMode(false);
    clickOn(correction, PaintedSwitch::SCOPE_RIGHT);
    EXPECT_TRUE(mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE)) << "keeps its value";
}

TEST_F(AutomaticFunctionsManagerTest, PersonDetectionIsStoredUnderItsPrefixedKey)
{
    // Row 4 starts on in fresh settings, so a single click turns it off.
    clickOn(manager->getSwitch(4), PaintedSwitch::SCOPE_RIGHT);
    ASSERT_TRUE(
        pumpUntil([] { return !mainPrefs->GetPrefBool(PREFID_PERSON_DETECTION_ON_COLON); }));
    bool found = false;
    wxArrayString files;
    wxDir::GetAllFiles(wxString::FromUTF8(m_settings.path().string()), &files);
    // Searches every file below the settings directory, so the test does not depend on a file
    // name. It looks for the key alone, not for the value stored with it.
    for (const wxString& path : files) {
        wxTextFile text(path);
        if (text.Open()) {
            for (wxString line = text.GetFirstLine(); !text.Eof(); line = text.GetNextLine()) {
                found = found || line.Contains("PREFID_PERSON_DETECTION_ON_COLON");
            }
            found = found || text.GetLastLine().Contains("PREFID_PERSON_DETECTION_ON_COLON");
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(AutomaticFunctionsManagerTest, TheHeadButtonOpensTheExplanations)
{
    AutomaticFunctionsInfos* infos = manager->getInfoPopup();
    ASSERT_NE(infos, nullptr);
    managerscreens::saveManagerScreenshot(manager, "functions-switches");
    // As the head button announces a press.
    manager->getHeadButton()->notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
    // The popup may open only after the notification has returned, so the test pumps events until
    // it reports itself open.
    ASSERT_TRUE(pumpUntil([&] { return infos->isOpen(); }));
    testsupport::waitForInputHandled();
    managerscreens::saveManagerScreenshot(manager, "functions-panel", false);
    managerscreens::saveManagerScreenshot(infos, "functions-info", false);
    const std::vector<wxString> keys{"PERSON_ON_ENTER", "TIMESTAMP_ON_ENTER", "CORRECTION_MODE",
                                     "AUTOPLAYPAUSE_MODE", "PERSON_DETECTION_ON_COLON"};
    std::vector<wxString> texts;
    // Only labels placed directly in the root sizer count; for other items the cast gives null and
    // they are skipped.
    for (const PaintedSizerItem& item : infos->getRootSizer()->getSizerItems()) {
        if (auto* label = dynamic_cast<PaintedLabel*>(item.getReference().getPainted())) {
            texts.push_back(label->getText());
        }
    }
    std::vector<wxString> expected;
    // Each key yields a title and then its explanation, so the five keys make ten texts, starting
    // with PERSON_ON_ENTER and PERSON_ON_ENTER_INFO.
    for (const wxString& key : keys) {
        expected.push_back(languagePrefs->GetPref(key));
        expected.push_back(languagePrefs->GetPref(key + "_INFO"));
    }
    EXPECT_EQ(texts, expected) << "titles and texts in row order";
    infos->close();
}
