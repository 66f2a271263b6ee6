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
#include "gui/painted/DropDownOption.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/popups/PersonsDropDownCtrl.h"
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

#include <functional>

namespace {

/// A text view editor (id 372) showing a text of three persons beside the text list, both
/// joined to the controller, on a shown frame.
class TextManagerEditorControllerTest : public ::testing::Test {
protected:
    // The preference file lies in m_dir, which works in the initializer because m_dir is declared
    // before m_editorPrefs and so exists first.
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
        // The preference controller is shared by the whole process and keeps a pointer to this
        // fixture's member, so the earlier preferences are remembered for the destructor to put
        // back.
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        // The numbers are the paragraph starts: "First line." has 11 characters and the paragraph
        // sign is the twelfth, so the second paragraph begins at 12.
        text =
            DocumentRegistry::createText(L"Talk", L"First line.\u2029Second line.", {0, 12}, project);
        DocumentRegistry::insert(text, -1, project, false);
        // The order of creation gives the persons their numbers: Anna is 1, Ben 2 and Cem 3, as
        // person() and the hotkeys count them.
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
        // The person rows lie below their text in the list, so the text is expanded before a test
        // looks for one of them.
        manager->setAllTextsExpanded(true);
        testsupport::waitForInputHandled();
        TextManagerEditorController::getInstance()->setTextManager(manager);
        // The assignment goes to the active editor, so this one is announced as active before the
        // caret is set. Position 14 is two characters into the second paragraph, which starts at
        // 12.
        editor->notifyEditorActionPlain(EditorAction::ACTIVE);
        editor->setCaretPosition(14, text.get(), false);
        GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    }
    ~TextManagerEditorControllerTest() override
    {
        // The mode and the controller outlive the fixture. The controller lets go of the text list
        // before the frame, its parent window, is destroyed and takes the list with it.
        GlobalModeHolder::set(GlobalMode::ANALYSIS);
        TextManagerEditorController::getInstance()->setTextManager(nullptr);
        frame->Destroy();
        testsupport::waitForInputHandled();
        // Has to come before the members are destroyed, or the shared controller would keep a
        // pointer to the dead m_editorPrefs.
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Counts from 1, and a number without a person makes value() throw, so it serves only for
    // persons the fixture has created.
    std::shared_ptr<Person> person(int n) const
    {
        return PersonRegistry::getNthPerson(text, n).value();
    }
    /// The speaker of the second paragraph (the caret's), empty without one.
    std::wstring speakerAtCaretParagraph() const
    {
        // The last character but one is inside the second paragraph with or without a speaker
        // mark: the text of 24 characters gives position 22, and one more character for a mark
        // gives 23. Counting from the end spares the test from knowing where the mark was put.
        const int last = static_cast<int>(text->getContent().size()) - 2;
        const auto speaker = PersonRegistry::getPerson(text, last);
        return speaker ? (*speaker)->getName() : std::wstring();
    }
    // Builds the key event from the hotkey table instead of fixed keys. The names before the last
    // '+' become modifier flags and the part behind it is read as a decimal key code, so
    // "CTRL+SHIFT+49" would give Control, Shift and code 49. Without a number there the code stays
    // 0.
    static wxKeyEvent personKey(int n)
    {
        const wxString keys =
            HotkeyManager::getInstance()->getHotkey(wxString::Format("PERSON_%d", n));
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetControlDown(keys.Contains("CTRL+"));
        // Only macOS keeps the raw Control key apart; elsewhere this call sets the same flag as
        // the one above, so both have to get the same value.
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
    // Set here, so the project already exists when the constructor's body makes it the active one.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    TextManager* manager = nullptr;
};

}  // namespace

// Takes each number to its key and back: getPerson() has to return the n whose hotkey personKey(n)
// was built from. A plain letter without modifiers belongs to no person.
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
    // The controller works on the active editor, so a failure here would make the click below
    // meaningless.
    ASSERT_EQ(EditorSyncController::getInstance().getActiveEditor(), editor);
    wxUIActionSimulator simulator;
    // The row is looked up with an empty rectangle; the scope found supplies the real one.
    const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
        PaintedScope(manager->findPersonRow(person(2)->getId()), wxRect(), SCOPE_FULL));
    ASSERT_TRUE(scope.has_value());
    // The rectangle is in the canvas's virtual coordinates, which scrolling shifts against the
    // window, so the point is converted to screen coordinates before the pointer moves there.
    const wxRect rect = scope->getRect();
    ASSERT_TRUE(scrolltest::movePointer(
        simulator, manager->getCanvas()->virtualToScreenPos(
                       rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2))));
    simulator.MouseClick();
    // The click is handled by the event loop some time later, so the test handles events until the
    // speaker appears or the time is up.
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

    // Person 1 exists, so only the mode can be what keeps her key from being consumed and Cem from
    // being replaced.
    GlobalModeHolder::set(GlobalMode::ANALYSIS);
    EXPECT_TRUE(keyGoesOn(1)) << "analysis mode: the key goes on";
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem");
    // Calls the assignment directly, without the pointer, to show that the mode is respected there
    // too and not just in the key handling.
    TextManagerEditorController::getInstance()->assignPerson(person(1));
    EXPECT_EQ(speakerAtCaretParagraph(), L"Cem") << "nor does a click assign";
}

namespace {

/// The content with '|' for the paragraph sign, '@' for a speaker mark and '#' for a
/// timestamp.
std::string readable(std::wstring content)
{
    // The content was passed by value, so the characters are replaced in a copy. A speaker mark,
    // "Hi" and a paragraph sign come out as "@Hi|", which can be read in a failure message.
    for (wchar_t& c : content) {
        c = c == PAR_CHAR ? L'|' : c == PERSON_CHAR ? L'@' : c == TS_CHAR ? L'#' : c;
    }
    return wxString(content).utf8_string();
}

/// Hands every event to the global catchers first, as the application's filter does: the
/// person keys reach the controller so.
class CatchersFirst : public wxEventFilter {
public:
    // wxWidgets keeps the filter by its address from here until the destructor. A copy would never
    // be registered but would still be removed on destruction, hence no copying.
    CatchersFirst() { wxEvtHandler::AddFilter(this); }
    ~CatchersFirst() override { wxEvtHandler::RemoveFilter(this); }
    CatchersFirst(const CatchersFirst&) = delete;
    CatchersFirst& operator=(const CatchersFirst&) = delete;
    int FilterEvent(wxEvent& event) override
    {
        // handleEvent() returns true when the event may go on. Event_Skip then leaves it to the
        // normal handling, while Event_Processed ends it here, so a consumed person key never
        // reaches the editor as typed input.
        return GlobalEventManager::handleEvent(event, nullptr) ? Event_Skip : Event_Processed;
    }
};

}  // namespace

// Enter starts a turn for the next speaker, and picking the speaker above joins that turn to the
// one before. The words typed afterwards show where the caret was left. Both ways of picking run
// on the same text, the second on the result of the first.
TEST_F(TextManagerEditorControllerTest,
       TheSpeakerAbovePickedAfterEnterKeepsTheCaretWhereTheTurnEnds)
{
    CatchersFirst catchers;
    mainPrefs->ChangePref(PREFID_PERSON_ON_ENTER, true);
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER_TYPE, PREFOPT_TIMESTAMP_ON_PARA_END);
    // A timestamp on Enter needs a time to write, so provider and time are set before the first
    // Enter.
    editor->setLastPlayerMediaProvider(text);
    editor->setMediaTime(9000);
    wxUIActionSimulator simulator;
    // Sends the key as real input, unlike keyGoesOn(), which hands an event straight to the
    // controller. The modifiers are taken over from the event that personKey() builds.
    const auto pressPersonKey = [&](int n) {
        const wxKeyEvent key = personKey(n);
        int modifiers = wxMOD_NONE;
        modifiers |= key.ControlDown() ? wxMOD_CONTROL : 0;
        modifiers |= key.ShiftDown() ? wxMOD_SHIFT : 0;
        modifiers |= key.AltDown() ? wxMOD_ALT : 0;
        simulator.Char(key.GetKeyCode(), modifiers);
        testsupport::waitForInputHandled();
    };
    const auto pressKey = [&](int code) {
        simulator.Char(code);
        testsupport::waitForInputHandled();
    };
    // The speaker of the last turn (the caret's).
    const auto lastSpeaker = [&] {
        const auto speaker = PersonRegistry::getPerson(text, text->getContentLength() - 1);
        return speaker ? (*speaker)->getName() : std::wstring();
    };
    const auto typed = [&](const char* words) {
        simulator.Text(words);
        const std::wstring wide = wxString(words).ToStdWstring();
        return scrolltest::pumpUntil([&] {
            const std::wstring content = text->getContent();
            // The size is checked first because the subtraction would wrap around for a content
            // shorter than the words. Since the words have to be at the very end, typing at a
            // wrong caret position fails as well: in "ab XYZ" the four characters of " XYZ" are
            // compared from position 2.
            return content.size() >= wide.size() &&
                   content.compare(content.size() - wide.size(), wide.size(), wide) == 0;
        });
    };
    ASSERT_TRUE(controlstest::focusAndWait(editor));
    // Anna speaks the second paragraph; the user goes on with her turn.
    editor->setCaretPosition(12, text.get(), true);
    pressPersonKey(1);
    ASSERT_EQ(lastSpeaker(), L"Anna");
    // The caret was set to the paragraph's start for the assignment; End moves it behind the words
    // so that the typing continues the turn.
    pressKey(WXK_END);
    ASSERT_TRUE(typed(" About the patients.")) << readable(text->getContent());

    // The words differ between the cases: with the same ones, the text would already end in them
    // after the join, and typed() would succeed without waiting for the new input.
    struct Case {
        const char* name;
        std::function<void()> pickAnna;
        const char* next;
    };
    const Case cases[] = {
        {"by her key", [&] { pressPersonKey(1); }, " XYZ"},
        {"by Home and the drop-down over the mark",
         [&] {
             // Home brings the caret to the line's start, where the speaker mark is, and that
             // makes the drop-down appear. Tab then opens its list.
             pressKey(WXK_HOME);
             PersonsDropDownCtrl* speakers = editor->getPersonsDropDown();
             editor->Refresh();
             ASSERT_TRUE(scrolltest::pumpUntil([&] { return speakers->IsShown(); }));
             pressKey(WXK_TAB);
             ASSERT_TRUE(scrolltest::pumpUntil([&] { return speakers->isPopupShown(); }));
             // Goes up until Anna is the pending option, pressing at most four times so that a
             // list without her can't loop forever. The assertions below tell how it ended, the
             // first one guarding the pointer the second one uses.
             for (int tries = 0; tries < 4 && (speakers->getPendingOption() == nullptr ||
                                               speakers->getPendingOption()->getTitle() != "Anna");
                  ++tries) {
                 pressKey(WXK_UP);
             }
             ASSERT_NE(speakers->getPendingOption(), nullptr);
             ASSERT_EQ(speakers->getPendingOption()->getTitle(), "Anna");
             pressKey(WXK_RETURN);
             ASSERT_TRUE(scrolltest::pumpUntil([&] { return !speakers->isPopupShown(); }));
         },
         " UVW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before Enter, so that it holds just the words that must still be in front at the
        // end.
        const std::wstring before = text->getContent();
        // Enter hands the word to Ben, but Anna goes on talking.
        pressKey(WXK_RETURN);
        ASSERT_EQ(lastSpeaker(), L"Ben");
        ASSERT_EQ(text->getParaStarts().size(), 3u);
        c.pickAnna();
        ASSERT_EQ(text->getParaStarts().size(), 2u) << "the turn joins the one above";
        ASSERT_TRUE(typed(c.next)) << readable(text->getContent());
        const std::wstring after = text->getContent();
        // The whole earlier content has to be a prefix of the new one, so a word or timestamp
        // inserted before its end makes the comparison differ from 0.
        EXPECT_EQ(after.compare(0, before.size(), before), 0)
            << "the words before stay in front: " << readable(after);
        EXPECT_EQ(lastSpeaker(), L"Anna");
    }
}
