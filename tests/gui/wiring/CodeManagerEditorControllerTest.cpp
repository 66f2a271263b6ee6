// The code system joined to a real editor: coding the selection by a click, adding a coding to
// the handled one with Shift or Ctrl, in-vivo codes from the new-code button and hotkey.
#include "gui/wiring/CodeManagerEditorController.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// Stands in for the state of Shift or Ctrl. The controller takes a plain function as its modifier
// reader, so a test can choose the answer without pressing keys.
bool held()
{
    return true;
}
bool notHeld()
{
    return false;
}

/// A text editor (a coding editor) beside the code system panel on a shown frame, both joined
/// to the controller, over an active project with the text "alpha beta gamma delta".
class CodeManagerEditorControllerTest : public ::testing::Test {
protected:
    // Sets up the preferences first, then the project with its text and codes, then the windows,
    // and joins the controller last. The controller is a shared instance, so whatever is joined
    // here has to be released in the destructor.
    CodeManagerEditorControllerTest()
        : m_editorPrefs(wxString::FromUTF8((m_dir / "e.pref").string()))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        m_editorPrefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        m_editorPrefs.Add(PREFID_TIMESTAMP_FORMAT, wxString("#HH:MM:SS#"), true);
        // The editor preferences are swapped for the fixture's own, and the previous ones are kept
        // so that the destructor can put them back.
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        Project::setActiveProject(project);
        text = DocumentRegistry::createText(L"T", L"alpha beta gamma delta", {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        for (const wchar_t* name : {L"A", L"B"}) {
            CodeRegistry::create(project->getRootCode(), name, -1, false);
            // create does not hand its code to the test here, so each is fetched as the most
            // recent one right after its creation: codes[0] is A and codes[1] is B.
            codes.push_back(CodeRegistry::getRecent());
        }

        frame = new wxFrame(nullptr, wxID_ANY, "coding", wxPoint(400, 20), wxSize(1000, 600));
        editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        editor->setEditorStyle(CodeManagerEditorController::CODING_EDITOR_STYLE);
        manager = CodeManager::create(frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(editor, 1, wxEXPAND);
        sizer->Add(manager, 0, wxEXPAND);
        manager->SetMinSize(wxSize(360, -1));
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // The editor gets its text and the panel its rows before the controller learns of either.
        editor->addText(text, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        manager->initManager();
        testsupport::waitForInputHandled();

        controller()->addEditor(editor);
        controller()->setCodeManager(manager);
        // Tells the controller which editor is in use. It has to come after addEditor, since an
        // editor not yet added is not listened to.
        editor->notifyEditorActionPlain(EditorAction::ACTIVE);
        GlobalSwitch::getInstance()->enabledMode(GlobalMode::ANALYSIS);
        GlobalSwitch::getInstance()->enabledMode(GlobalMode::TRANSCRIPTION);
        // Analysis mode is the common starting point; the new-code hotkey creates nothing in
        // transcription mode.
        GlobalSwitch::getInstance()->setMode(GlobalMode::ANALYSIS);
    }
    // Detaches the shared controller from the editor and the panel while both still exist, and
    // only then destroys the frame that owns them. The preferences are put back before the
    // fixture's own object goes away with its members.
    ~CodeManagerEditorControllerTest() override
    {
        controller()->setModifierReader(nullptr);
        controller()->removeEditor(editor);
        controller()->setCodeManager(nullptr);
        frame->Destroy();
        testsupport::waitForInputHandled();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        Project::setActiveProject(nullptr);
        // The codings are cleared while the project is still registered, and the project is
        // removed after that.
        PassageRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
    }

    static CodeManagerEditorController* controller()
    {
        return CodeManagerEditorController::getInstance();
    }
    void selectText(int start, int length)
    {
        // Adds the selection, makes it the current one and announces it by hand. The notification
        // is what brings the panel into coding mode and gives the controller the name for a new
        // code.
        editor->addSelection(text, Range(start, length));
        editor->setCurrentSelection(editor->getSelections().back());
        editor->notifyEditorActionPlain(EditorAction::SELECTIONS_CREATED);
    }
    std::vector<std::pair<std::wstring, Range>> codings() const
    {
        std::vector<std::pair<std::wstring, Range>> result;
        // Reads the stored codings and not what the editor paints, in the order of the registry,
        // so a test that expects several has to sort them.
        for (const auto& coding : PassageRegistry::getCodings(text)) {
            result.emplace_back(coding->getCode()->getName(), coding->getRange());
        }
        return result;
    }
    unsigned count(const std::shared_ptr<Code>& code) const
    {
        // Takes the number from the code's row in the panel, which shows that the panel was
        // updated and not only the data.
        return manager->findRow(code->getId())->getItemCount();
    }
    /// The key-down event of the new-code hotkey's current key.
    static wxKeyEvent newCodeKey()
    {
        // The hotkey is text with its modifiers first and a decimal key code after the last plus
        // sign: "CTRL+78" would give Control and key code 78. Reading the current setting keeps
        // the tests independent of the key assigned.
        const wxString keys = HotkeyManager::getInstance()->getHotkey(KEYID_NEW_CODE);
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetControlDown(keys.Contains("CTRL+"));
        // On macOS wxWidgets keeps Command and the physical Control key apart, so both flags are
        // set; on other platforms they mean the same key.
        event.SetRawControlDown(keys.Contains("CTRL+"));
        event.SetShiftDown(keys.Contains("SHIFT+"));
        event.SetAltDown(keys.Contains("ALT+"));
        // Stays 0 if the text ends in no number, which the hotkey test checks before it uses the
        // event.
        long code = 0;
        keys.AfterLast('+').ToLong(&code);
        event.m_keyCode = static_cast<int>(code);
        return event;
    }

    // Has to be declared before m_editorPrefs, whose file path is formed from this directory
    // during initialisation.
    TempDir m_dir;
    PreferenceManager m_editorPrefs;
    PreferenceManager* m_previousPrefs = nullptr;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    std::vector<std::shared_ptr<Code>> codes;
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    CodeManager* manager = nullptr;
};

}  // namespace

TEST_F(CodeManagerEditorControllerTest, AClickOnACodeCodesTheSelectionAsOneUndoStep)
{
    EXPECT_FALSE(manager->isInMode(CodeManagerMode::CODING));
    selectText(6, 4);  // "beta"
    ASSERT_TRUE(manager->isInMode(CodeManagerMode::CODING));
    EXPECT_EQ(controller()->getInvivoName(), "beta");
    // The panel has already evaluated updates during setup, so only the difference across the
    // click is meaningful.
    const int evaluations = manager->getUpdateEvaluations();

    manager->handleClickOnEntity(codes[0], 1);
    EXPECT_EQ(codings(), (std::vector<std::pair<std::wstring, Range>>{{L"A", Range(6, 4)}}));
    EXPECT_EQ(count(codes[0]), 1u);
    EXPECT_EQ(manager->getUpdateEvaluations() - evaluations, 1) << "the count changes once";
    EXPECT_TRUE(manager->getSelection().empty()) << "in coding mode a click selects nothing";

    // A single undo must take back both the coding and the count in the row, which proves that the
    // click made one step.
    CommandRegistry::undo(project);
    EXPECT_TRUE(codings().empty());
    EXPECT_EQ(count(codes[0]), 0u);
}

TEST_F(CodeManagerEditorControllerTest, AClickOnTheMemoCodeCodesNothing)
{
    selectText(0, 5);
    // The memo code accepts no codings, and the selection stays, so the user can still pick
    // another code.
    manager->handleClickOnEntity(project->getMemoCode(), 1);
    EXPECT_TRUE(codings().empty());
    EXPECT_TRUE(editor->hasSelections());
}

TEST_F(CodeManagerEditorControllerTest, ShiftOrCtrlAddsACodingOverTheHandledOneAndUndoRemovesOnlyIt)
{
    struct Case {
        bool modifier;
        std::vector<std::pair<std::wstring, Range>> after;
    };
    // With the modifier, B is added over the same range and A stays. Without it, B takes the place
    // of A.
    const Case cases[] = {
        {true, {{L"A", Range(0, 5)}, {L"B", Range(0, 5)}}},
        {false, {{L"B", Range(0, 5)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifier);
        // Creating this coding is an undo step of its own and the click below makes a second one,
        // so each case needs two undos.
        const auto coding = PassageCommand::executeNewCoding(text, Range(0, 5), codes[0]);
        ASSERT_TRUE(coding);
        // The handler has to hold the coding before the notification goes out, because the event
        // itself does not name it.
        editor->getPassageHandler()->setPassage(coding);
        editor->notifyEditorActionPlain(EditorAction::CODING_SELECTED);
        ASSERT_TRUE(manager->isInMode(CodeManagerMode::CODING));
        controller()->setModifierReader(c.modifier ? &held : &notHeld);

        manager->handleClickOnEntity(codes[1], 1);
        auto after = codings();
        // The order in which the registry returns the two codings is not what is tested, so they
        // are sorted by code name.
        std::sort(after.begin(), after.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(after, c.after);

        // Takes back the click only. In both cases the coding with A is there again, whether it
        // had been kept or replaced.
        CommandRegistry::undo(project);
        EXPECT_EQ(codings(), (std::vector<std::pair<std::wstring, Range>>{{L"A", Range(0, 5)}}));
        if (c.modifier) {
            EXPECT_EQ(editor->getPassageHandler()->getPassage(), coding)
                << "the handles return to the old coding";
        }
        // Removes the first coding too, so the next case starts with a text without codings.
        CommandRegistry::undo(project);
        EXPECT_TRUE(codings().empty());
    }
}

TEST_F(CodeManagerEditorControllerTest, TheNewCodeButtonNamesTheCodeAfterTheSelectionAndCodesIt)
{
    // "alpha " takes 6 characters and "beta " another 5, so "gamma" starts at 11.
    selectText(11, 5);  // "gamma"
    manager->getHeadButton()->notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
    const auto created = CodeRegistry::getRecent();
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getName(), L"gamma");
    EXPECT_EQ(codings(), (std::vector<std::pair<std::wstring, Range>>{{L"gamma", Range(11, 5)}}));
    EXPECT_TRUE(manager->getCodeEditDlg()->IsShown());
    // The dialog is open on the new code itself, so the user can rename it after it has been
    // created and applied.
    EXPECT_EQ(manager->getCodeEditDlg()->getCode(), created);
    manager->getCodeEditDlg()->close(5101);
}

TEST_F(CodeManagerEditorControllerTest, WithoutANameNewCodesAreUnnamedAndNumbered)
{
    // Nothing is selected here, so there is no text to name the code after. The first code keeps
    // its name after the dialog closes, so the second gets the suffix _1.
    for (const wchar_t* expected : {L"New code", L"New code_1"}) {
        manager->getHeadButton()->notifyQ7ButtonAction(Q7ButtonAction::PRESSED);
        EXPECT_EQ(CodeRegistry::getRecent()->getName(), expected);
        manager->getCodeEditDlg()->close(5101);
    }
}

TEST_F(CodeManagerEditorControllerTest, TheHotkeyOpensTheDialogBelowTheCaretOnlyInAnalysisMode)
{
    const std::size_t before = CodeRegistry::getAllCodes(project).size();
    GlobalSwitch::getInstance()->setMode(GlobalMode::TRANSCRIPTION);
    wxKeyEvent key = newCodeKey();
    ASSERT_NE(key.GetKeyCode(), 0);
    // The event counts as handled in both modes, so the return value does not tell them apart;
    // only the number of codes does.
    EXPECT_FALSE(controller()->handleEvent(key)) << "consumed";
    EXPECT_EQ(CodeRegistry::getAllCodes(project).size(), before) << "nothing created";

    GlobalSwitch::getInstance()->setMode(GlobalMode::ANALYSIS);
    // The dialog is placed at the caret, so the caret has to be active before the key is handled.
    // The selection supplies the name.
    editor->setCaretOnBlock(editor->getFirstBlock(), 5, false, false);
    selectText(0, 5);
    ASSERT_TRUE(editor->isCaretActive());
    EXPECT_FALSE(controller()->handleEvent(key));
    EXPECT_EQ(CodeRegistry::getAllCodes(project).size(), before + 1);
    EXPECT_EQ(CodeRegistry::getRecent()->getName(), L"alpha");
    CodeEditDlg* dialog = manager->getCodeEditDlg();
    ASSERT_TRUE(dialog->IsShown());
    const wxRect caret = editor->getCaretRect();
    const wxPoint screen = editor->GetScreenPosition();
    // The caret rectangle is relative to the editor, so the editor's screen position is added. The
    // dialog starts 14 pixels below the bottom edge of the caret.
    const int expectedTop = screen.y + caret.y + caret.height + 14;
    EXPECT_NEAR(dialog->GetScreenPosition().y, expectedTop, 1);
    // Half the dialog's width is added to its left edge to get its centre. One pixel of tolerance
    // absorbs the rounding when the width is odd.
    EXPECT_NEAR(dialog->GetScreenPosition().x + dialog->GetSize().GetWidth() / 2,
                screen.x + caret.x, 1)
        << "centred on the caret";
    dialog->close(5101);
}

TEST_F(CodeManagerEditorControllerTest, ClearingTheSelectionOfAnotherEditorKeepsCodingMode)
{
    selectText(0, 5);
    ASSERT_TRUE(manager->isInMode(CodeManagerMode::CODING));
    auto* other = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    // Added to the controller but never announced as active, so the first editor remains the one
    // whose selection counts.
    controller()->addEditor(other);
    // Clearing here must not end the coding mode, because the selection to be coded is in the
    // first editor. The same notification from that editor ends the mode and empties the name for
    // a new code.
    other->notifyEditorActionPlain(EditorAction::SELECTIONS_CLEARED);
    EXPECT_TRUE(manager->isInMode(CodeManagerMode::CODING));
    editor->notifyEditorActionPlain(EditorAction::SELECTIONS_CLEARED);
    EXPECT_FALSE(manager->isInMode(CodeManagerMode::CODING));
    EXPECT_TRUE(controller()->getInvivoName().empty());
    // The destructor only removes the fixture's own editor, so this one is released here, before
    // the frame that owns it is destroyed.
    controller()->removeEditor(other);
}
