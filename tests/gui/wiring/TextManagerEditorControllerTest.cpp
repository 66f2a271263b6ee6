// The text list joined to the text view's editor: a click on a person row and the person
// hotkeys give the paragraph at the caret its speaker in transcription mode, and nothing in
// analysis mode.
#include "gui/wiring/TextManagerEditorController.h"

#include "commands/CommandRegistry.h"
#include "commands/PersonCommand.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

/// A text view editor (id 372) showing a text of three persons beside the text list, both
/// joined to the controller, on a shown frame.
class TextManagerEditorControllerTest : public ::testing::Test {
protected:
    TextManagerEditorControllerTest()
        : m_editorPrefs(wxString::FromUTF8((m_dir / "e.pref").string()))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        HotkeyManager::getInstance()->resetToDefaultKeys();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        m_editorPrefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        m_editorPrefs.Add(PREFID_TIMESTAMP_FORMAT, wxString("#HH:MM:SS#"), true);
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        text =
            DocumentRegistry::createText(L"Talk", L"First line.\nSecond line.", {0, 12}, project);
        DocumentRegistry::insert(text, -1, project, false);
        for (const wchar_t* name : {L"Anna", L"Ben", L"Cem"}) {
            PersonCommand::createNewPersonCommand(name, text)->execute();
        }
        frame = new wxFrame(nullptr, wxID_ANY, "speakers", wxPoint(300, 20), wxSize(1000, 600));
        editor =
            new Editor(frame, TextManagerEditorController::TEXT_VIEW_EDITOR_ID, THEME_VIEW_EDITOR);
        manager =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(manager, 0, wxEXPAND);
        sizer->Add(editor, 1, wxEXPAND);
        manager->SetMinSize(wxSize(320, -1));
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        editor->addText(text, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        manager->initManager();
        manager->setAllTextsExpanded(true);
        testsupport::waitForInputHandled();
        TextManagerEditorController::getInstance()->setTextManager(manager);
        editor->notifyEditorActionPlain(EditorAction::ACTIVE);
        editor->setCaretPosition(14, text.get(), false);
        GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    }
    ~TextManagerEditorControllerTest() override
    {
        GlobalModeHolder::set(GlobalMode::ANALYSIS);
        TextManagerEditorController::getInstance()->setTextManager(nullptr);
        frame->Destroy();
        testsupport::waitForInputHandled();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Person> person(int n) const
    {
        return PersonRegistry::getNthPerson(text, n).value();
    }
    /// The speaker of the second paragraph (the caret's), empty without one.
    std::wstring speakerAtCaretParagraph() const
    {
        const int last = static_cast<int>(text->getContent().size()) - 2;
        const auto speaker = PersonRegistry::getPerson(text, last);
        return speaker ? (*speaker)->getName() : std::wstring();
    }
    static wxKeyEvent personKey(int n)
    {
        const wxString keys =
            HotkeyManager::getInstance()->getHotkey(wxString::Format("PERSON_%d", n));
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetControlDown(keys.Contains("CTRL+"));
        event.SetRawControlDown(keys.Contains("CTRL+"));
        event.SetShiftDown(keys.Contains("SHIFT+"));
        event.SetAltDown(keys.Contains("ALT+"));
        long code = 0;
        keys.AfterLast('+').ToLong(&code);
        event.m_keyCode = static_cast<int>(code);
        return event;
    }
    /// Whether the controller lets the key go on.
    static bool keyGoesOn(int n)
    {
        wxKeyEvent key = personKey(n);
        return TextManagerEditorController::getInstance()->handleEvent(key);
    }

    TempDir m_dir;
    PreferenceManager m_editorPrefs;
    PreferenceManager* m_previousPrefs = nullptr;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    TextManager* manager = nullptr;
};

}  // namespace

TEST_F(TextManagerEditorControllerTest, PersonNumbersFollowTheHotkeyTable)
{
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(TextManagerEditorController::getPerson(personKey(n)), n);
    }
    EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_PERSON_10),
              HotkeyManager::getInstance()->getHotkey("PERSON_10"));
    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.m_keyCode = 'a';
    EXPECT_FALSE(TextManagerEditorController::getPerson(plain).has_value());
}

TEST_F(TextManagerEditorControllerTest, AClickOnAPersonRowAssignsItAtTheCaret)
{
    ASSERT_EQ(EditorSyncController::getInstance().getActiveEditor(), editor);
    wxUIActionSimulator simulator;
    const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
        PaintedScope(manager->findPersonRow(person(2)->getId()), wxRect(), SCOPE_FULL));
    ASSERT_TRUE(scope.has_value());
    const wxRect rect = scope->getRect();
    ASSERT_TRUE(scrolltest::movePointer(
        simulator, manager->getCanvas()->virtualToScreenPos(
                       rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2))));
    simulator.MouseClick();
    ASSERT_TRUE(scrolltest::pumpUntil([&] { return speakerAtCaretParagraph() == L"Ben"; }));
    CommandRegistry::undo();
    EXPECT_EQ(speakerAtCaretParagraph(), L"") << "one undo step";
}

TEST_F(TextManagerEditorControllerTest, PersonHotkeysAssignOnlyExistingPersonsInTranscription)
{
    EXPECT_FALSE(keyGoesOn(3)) << "consumed";
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem");
    EXPECT_FALSE(keyGoesOn(7)) << "a text of three persons consumes the seventh's key";
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem") << "and changes nothing";

    GlobalModeHolder::set(GlobalMode::ANALYSIS);
    EXPECT_TRUE(keyGoesOn(1)) << "analysis mode: the key goes on";
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem");
    TextManagerEditorController::getInstance()->assignPerson(person(1));
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem") << "nor does a click assign";
}
