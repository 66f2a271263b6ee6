// The AI dialogs and text substitution panels joined to real editors: a dialog on the marked
// passage from the panel's head button, the button's states, and the new-substitution hotkey
// with the marked text as replacement.
#include "gui/wiring/AIDialogManagerEditorController.h"
#include "gui/wiring/MnemonicManagerEditorController.h"

#include "commands/CommandRegistry.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Mnemonics.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/AIDialogManagerMode.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/MnemonicManager.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <string>

using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

/// Two text editors beside the AI dialogs and text substitution panels on a shown frame, over
/// an active project with the text "A word here." shown in the first editor. The editors and
/// panels join the controllers as they do in the program.
class ManagerEditorJoinsTest : public ::testing::Test {
protected:
    // The preference file's path is built from m_dir, so m_dir has to stay declared before
    // m_editorPrefs: members are initialised in the order of their declaration, whatever the
    // initialiser list says.
    ManagerEditorJoinsTest() : m_editorPrefs(wxString::FromUTF8((m_dir / "e.pref").string()))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        m_editorPrefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        m_editorPrefs.Add(PREFID_TIMESTAMP_FORMAT, wxString("#HH:MM:SS#"), true);
        // The controller is a singleton and keeps a pointer to a member of this fixture. The
        // pointer it held before is saved here so that the destructor can put it back before
        // m_editorPrefs goes away.
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        // The status manager is shared by the whole process, so a maintenance state set by an
        // earlier test has to be cleared before the panels are built.
        StatusManager::getInstance()->reset();
        FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_CREATE);
        GlobalSwitch::getInstance()->enabledMode(GlobalMode::ANALYSIS);
        GlobalSwitch::getInstance()->setMode(GlobalMode::ANALYSIS);
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        // The tests address this text by start and length: "word" is Range(2, 4), with a blank at
        // offset 1 and another at offset 6.
        text = DocumentRegistry::createText(L"Interview", L"A word here.", {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        other = DocumentRegistry::createText(L"Notes", L"Other words.", {0}, project);
        DocumentRegistry::insert(other, -1, project, false);

        frame = new wxFrame(nullptr, wxID_ANY, "joins", wxPoint(40, 20), wxSize(1100, 600));
        editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        second = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        dialogs = AIDialogManager::create(frame, 105, wxDefaultPosition, wxDefaultSize);
        mnemonics = MnemonicManager::create(frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(editor, 1, wxEXPAND);
        sizer->Add(second, 1, wxEXPAND);
        sizer->Add(dialogs, 1, wxEXPAND);
        sizer->Add(mnemonics, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // The texts go in after Show and Layout, once the sizer has given the editors their size.
        editor->addText(text, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        second->addText(other, 0, 0, false, nullptr);
        second->renderAll(false, "");
        dialogs->initManager();
        mnemonics->initManager();
        // The join is a singleton, so the panel is registered by hand here and has to be taken out
        // again before the frame deletes it.
        MnemonicManagerEditorController::getInstance()->setMnemonicManager(mnemonics);
        // The AI dialog view selects one dialog at a time.
        dialogs->enableSingleSelection();
        // Active, so that the first focus of the frame is given before the editor is made active.
        controlstest::waitFor([this] { return frame->IsShownOnScreen() && frame->IsActive(); });
        testsupport::waitForInputHandled();
        // No click ever reaches the editor during setup, so its activation is announced by hand.
        // The tests then start with the first editor as the active one.
        editor->notifyEditorActionPlain(EditorAction::ACTIVE);
    }
    ~ManagerEditorJoinsTest() override
    {
        // Taken out while the panel still exists; the controller outlives the frame and would
        // otherwise keep a pointer to a deleted window.
        MnemonicManagerEditorController::getInstance()->setMnemonicManager(nullptr);
        Q7XClient::getInstance()->setLoggedIn(false);
        Q7ServerConfigurationManager::getInstance()->reset();
        // Destroying a top-level window only queues it for deletion. The wait that follows gives
        // the event loop a chance to delete it, before the preferences and the project its editors
        // work on are withdrawn.
        frame->Destroy();
        testsupport::waitForInputHandled();
        StatusManager::getInstance()->reset();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        // The project leaves the registry last, when it is no longer the active one and no default
        // undo stack is set.
        ProjectRegistry::remove(project);
    }

    // Marks a passage as a user would, in three steps whose order matters: the range is added, the
    // newest selection becomes the current one, and only then are the listeners told, so they find
    // it already in place. The arguments are an offset and a length, so 1 and 6 cover offsets 1 to
    // 6.
    void select(Editor* in, const std::shared_ptr<Text>& document, int start, int length)
    {
        in->addSelection(document, Range(start, length));
        in->setCurrentSelection(in->getSelections().back());
        in->notifyEditorActionPlain(EditorAction::SELECTIONS_CREATED);
    }
    // Names come in the registry's order, which lets a test check numbering and sequence in one
    // comparison.
    std::vector<std::wstring> dialogNames() const
    {
        std::vector<std::wstring> out;
        for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
            out.push_back(dialog->getName());
        }
        return out;
    }
    /// Clicks the AI dialogs panel's head button with the pointer.
    void pressHeadButton()
    {
        const wxRect button = dialogs->getHeadButton()->GetScreenRect();
        // A failed ASSERT leaves only this helper, not the calling test. The wait after the move
        // lets the button see the pointer before the click arrives; as it is a real click, it also
        // shows that a disabled button does nothing.
        ASSERT_TRUE(movePointer(simulator, button.GetPosition() + button.GetSize() / 2));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    controlstest::CatcherFilter m_catchers;
    TempDir m_dir;
    PreferenceManager m_editorPrefs;
    PreferenceManager* m_previousPrefs = nullptr;
    // Created with the members, so it already exists when the constructor's body makes it the
    // active project.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    std::shared_ptr<Text> other;
    // The windows below are children of this frame and are deleted with it, which is why they are
    // held as plain pointers.
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    Editor* second = nullptr;
    AIDialogManager* dialogs = nullptr;
    MnemonicManager* mnemonics = nullptr;
    wxUIActionSimulator simulator;
};

/// Records the AI dialogs panel's announcements: O open, S select.
class OpenSelectLog {
public:
    // Both connections carry a plain pointer to this object, so the destructor has to cut them. A
    // log must also end before its panel does; as a local of a test it does, since the fixture is
    // torn down afterwards.
    explicit OpenSelectLog(AIDialogManager* manager) : m_manager(manager)
    {
        manager->connectAIDialogManagerAction(AIDialogManagerAction::OPEN_AIDIALOG,
                                              &OpenSelectLog::onOpen, this);
        manager->connectAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG,
                                              &OpenSelectLog::onSelect, this);
    }
    ~OpenSelectLog()
    {
        m_manager->disconnectAIDialogManagerAction(AIDialogManagerAction::OPEN_AIDIALOG,
                                                   &OpenSelectLog::onOpen, this);
        m_manager->disconnectAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG,
                                                   &OpenSelectLog::onSelect, this);
    }
    // A copy would never have been connected itself, yet its destructor would disconnect.
    OpenSelectLog(const OpenSelectLog&) = delete;
    OpenSelectLog& operator=(const OpenSelectLog&) = delete;
    SlotResult onOpen(AIDialogManagerActionSlotData)
    {
        log += 'O';
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onSelect(AIDialogManagerActionSlotData)
    {
        log += 'S';
        return SlotResult::NEXT_SLOT;
    }
    // One letter per announcement, so the string keeps both order and repeats: "OS" means exactly
    // one open followed by one select.
    std::string log;

private:
    AIDialogManager* m_manager;
};

}  // namespace

TEST_F(ManagerEditorJoinsTest, TheHeadButtonMakesADialogOnTheTrimmedPassageNamedAfterTheText)
{
    // Login comes before the selection because the button's state is worked out when the selection
    // is announced. The other way round, the state would have to be refreshed by hand, as the test
    // of the disabled button does.
    Q7XClient::getInstance()->setLoggedIn(true);
    select(editor, text, 1, 6);  // " word "
    ASSERT_TRUE(dialogs->getHeadButton()->IsEnabled());
    // Connected only after the selection, so that nothing but the press is recorded.
    OpenSelectLog log(dialogs);

    pressHeadButton();
    ASSERT_EQ(AIDialogRegistry::getAllItems(project).size(), 1U);
    // The marked offsets 1 to 6 lose the blank at each end, which leaves offsets 2 to 5. The
    // expected name is asked from the text for that range, so the test doesn't depend on how a
    // reference is worded.
    const std::wstring name = text->getReferenceString(Range(2, 4));
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{name});
    EXPECT_EQ(editor->getActiveSelection()->getRange(), Range(2, 4)) << "the selection shrinks";
    EXPECT_EQ(log.log, "OS") << "opened first, then selected";
    const auto dialog = AIDialogRegistry::getRecent(project);
    ASSERT_EQ(dialogs->getData().selection.size(), 1U);
    // The panel holds its selected dialogs weakly, hence the lock before comparing.
    EXPECT_EQ(dialogs->getData().selection.front().lock(), dialog);
    EXPECT_TRUE(dialog->hasMemos());

    // The same passage again: its name is taken by now, so the second dialog gets "_1" appended.
    pressHeadButton();
    EXPECT_EQ(dialogNames(), (std::vector<std::wstring>{name, name + L"_1"}));
    // Two undos have to be enough for two dialogs. Were the memo a step of its own, there would be
    // four steps and the first dialog would still be there.
    CommandRegistry::undo();
    CommandRegistry::undo();
    EXPECT_TRUE(dialogNames().empty()) << "one undo per dialog, memo included";
}

TEST_F(ManagerEditorJoinsTest, TheEditorsOwnDialogActionCreatesTheDialogThroughThePanel)
{
    const std::shared_ptr<AIDialogCreator> creator = EditorAIServices::getDialogCreator();
    ASSERT_TRUE(creator) << "installed with the wiring";
    OpenSelectLog log(dialogs);
    // The creator is called directly with a name and a range that needs no trimming, without
    // login, selection or click. The outcome must match that of the head button: the dialog is
    // selected in the panel, announced as opened and then selected, and undone in one step.
    creator->newDialog(L"Interview", text, Range(2, 4));
    EXPECT_EQ(dialogNames(), std::vector<std::wstring>{L"Interview"});
    ASSERT_EQ(dialogs->getData().selection.size(), 1U);
    EXPECT_EQ(dialogs->getData().selection.front().lock(), AIDialogRegistry::getRecent(project));
    EXPECT_EQ(log.log, "OS");
    CommandRegistry::undo();
    EXPECT_TRUE(dialogNames().empty()) << "one undo step";
}

// The conditions are broken one at a time and restored before the next, so each disabled state has
// a single cause.
TEST_F(ManagerEditorJoinsTest, TheHeadButtonStaysDisabledWhileLoggedOutInMaintenanceOrOnBlanks)
{
    Q7Button* button = dialogs->getHeadButton();
    select(editor, text, 1, 6);
    EXPECT_FALSE(button->IsEnabled()) << "not logged in";
    pressHeadButton();
    EXPECT_TRUE(dialogNames().empty());

    Q7XClient::getInstance()->setLoggedIn(true);
    // Login, status, configuration and the editor's switch change outside the selection, so the
    // test asks for a refresh after each of them.
    dialogs->updateDialogFromSelectionButtonState();
    EXPECT_TRUE(button->IsEnabled());
    StatusManager::getInstance()->setAIDialogStatus(false, false);
    dialogs->updateDialogFromSelectionButtonState();
    EXPECT_FALSE(button->IsEnabled()) << "maintenance";
    StatusManager::getInstance()->reset();

    // Without this the passage marked before would remain beside the new one.
    editor->clearSelections();
    select(editor, text, 0, 11);  // "A word here", three words
    Q7ServerConfiguration narrow;
    // Three marked words against a limit of two, so the selection is over by one.
    narrow.setValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS, 2);
    Q7ServerConfigurationManager::getInstance()->setConfiguration(narrow);
    dialogs->updateDialogFromSelectionButtonState();
    EXPECT_FALSE(button->IsEnabled()) << "over the service's word limit";
    pressHeadButton();
    EXPECT_TRUE(dialogNames().empty());
    Q7ServerConfigurationManager::getInstance()->reset();
    dialogs->updateDialogFromSelectionButtonState();
    // Has to hold before going on: with the button still disabled, the next check would pass for
    // the wrong reason.
    ASSERT_TRUE(button->IsEnabled());
    editor->setAiDialogCreationEnabled(false);
    dialogs->updateDialogFromSelectionButtonState();
    EXPECT_FALSE(button->IsEnabled()) << "an editor that makes no dialogs";
    editor->setAiDialogCreationEnabled(true);

    editor->clearSelections();
    // Offset 6 is the blank between "word" and "here". No refresh is needed here, since select
    // announces the new selection.
    select(editor, text, 6, 1);  // a blank
    EXPECT_FALSE(button->IsEnabled()) << "an invisible passage";
    FeatureController::getInstance()->disableFeature(FeatureId::AI_DIALOG_CREATE);
    // A switched-off feature hides the button instead of disabling it, and does so without a
    // refresh. The feature is enabled again because the controller is shared by the whole process.
    EXPECT_FALSE(button->IsShown());
    FeatureController::getInstance()->enableFeature(FeatureId::AI_DIALOG_CREATE);
}

TEST_F(ManagerEditorJoinsTest, TheSubstitutionHotkeyTakesTheMarkedTextAndOpensBelowTheCaret)
{
    auto* join = MnemonicManagerEditorController::getInstance();
    // Offset 6 lies just behind "word", so the caret stands at the end of the passage marked next.
    // The dialog's position is later measured from it.
    editor->setCaretOnBlock(editor->getFirstBlock(), 6, false, false);
    select(editor, text, 2, 4);  // "word"
    EXPECT_EQ(join->getReplacement(), "word");
    second->clearSelections();
    // The second editor first marks "Other", then clears it; the first editor's own selection is
    // not touched.
    select(second, other, 0, 5);
    second->clearSelections();
    EXPECT_EQ(join->getReplacement(), "") << "clearing in any editor empties the replacement";
    select(editor, text, 2, 4);
    // A switch of the active selection has to leave the marked word as the replacement.
    editor->notifyEditorActionPlain(EditorAction::ACTIVE_SELECTION_SWITCHED);
    ASSERT_EQ(join->getReplacement(), "word");

    ASSERT_TRUE(editor->isCaretActive());
    ASSERT_TRUE(controlstest::focusAndWait(editor));
    // The hotkey places the dialog from what the focused editor sets up on the toolkit's next
    // frame (16 ms), which no event or state of its own announces: three frames' time.
    controlstest::settle(50);
    // The list is a singleton that may hold entries already, so the test compares with the size
    // before the key press.
    const int before = Mnemonics::getInstance().size();
    simulator.Char('K', wxMOD_CONTROL);
    MnemonicEditDlg* dialog = mnemonics->getMnemonicEditDlg();
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShown(); }));
    EXPECT_EQ(Mnemonics::getInstance().size(), before + 1);
    EXPECT_EQ(dialog->getReplacementCtrl()->GetValue(), "word");
    // The caret's rectangle is relative to the editor, so the editor's screen position is added
    // before it is compared with the dialog's.
    const wxRect caret = editor->getCaretRect();
    const wxPoint belowCaret =
        editor->GetScreenPosition() +
        wxPoint(caret.x,
                caret.y + caret.height + MnemonicManagerEditorController::CARET_DIALOG_OFFSET);
    EXPECT_NEAR(dialog->GetScreenPosition().x, belowCaret.x, 2) << "below the caret";
    EXPECT_NEAR(dialog->GetScreenPosition().y, belowCaret.y, 2);
    dialog->Hide();
}

TEST_F(ManagerEditorJoinsTest, WithoutAnActiveEditorTheHotkeyOpensTheDialogBesideThePanel)
{
    auto* join = MnemonicManagerEditorController::getInstance();
    // With both editors removed, the marking that follows must not draw the dialog to a caret,
    // although the text is really selected.
    join->removeEditor(editor);
    join->removeEditor(second);
    select(editor, text, 2, 4);
    mnemonics->SetFocus();
    ASSERT_TRUE(controlstest::waitFor([this] {
        wxWindow* focus = wxWindow::FindFocus();
        // A panel may pass the focus on to one of its children, so a focused descendant counts as
        // well. With no focus at all the condition is false and the wait goes on.
        return focus == mnemonics || mnemonics->IsDescendant(focus);
    }));
    simulator.Char('K', wxMOD_CONTROL);
    MnemonicEditDlg* dialog = mnemonics->getMnemonicEditDlg();
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShown(); }));
    const wxRect head = mnemonics->getHeadButton()->GetScreenRect();
    // The dialog's top plus its offset should meet the middle of the button. With a button at y
    // 100, 24 high, and an offset of 10, the top is expected at 102, give or take 2.
    EXPECT_NEAR(dialog->GetScreenPosition().y + dialog->getDefaultPositionOffset(),
                head.y + head.height / 2, 2)
        << "level with the panel's head button";
    dialog->Hide();
}
