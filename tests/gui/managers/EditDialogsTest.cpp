// The edit dialogs of codes, groups, texts, persons, text substitutions and AI dialogs on a
// shown main window, driven by the real keyboard and pointer of the virtual display.
#include "commands/AIDialogCommand.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "commands/MnemonicCommand.h"
#include "commands/PersonCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/GroupRegistryObserver.h"
#include "data/Memo.h"
#include "data/Mnemonics.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/ColourDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/managers/AIDialogEditDlg.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/styles/Styles.h"
#include "settings/Inits.h"

#include "ManagerScreenshots.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// GTK's settings object, declared here so that no GTK header meets the shared precompiled one.
extern "C" {
// Checks the edit dialogs by filling one with an item of the project, opening it, sending keys and
// clicks through the simulator, and then comparing the item, the undo history and the dialog's own
// state. Behaviour shared by the five dialogs with a name field runs over the table from
// subjects(), whose flags record where they differ. The fixture clears the undo history after its
// setup, and passes of a loop cancel the dialog or undo their change so that the next one starts
// clean. Keys reach the window under the pointer, so a dialog is opened and pointed at before
// anything is typed.
struct _GtkSettings;
// Hands out the one settings object of the default screen, which GTK keeps; the caller does not
// release it.
_GtkSettings* gtk_settings_get_default();
// Takes pairs of property name and value up to a null name. Being variadic it checks no types, so
// each value has to be passed in the C type of its property. The C linkage lets the declaration
// bind to GLib's function.
void g_object_set(void* object, const char* firstProperty, ...);
}

namespace {

using controlstest::waitFor;

// Fixture with one project, one main window and an instance of each dialog. Codes, texts and
// groups come in pairs, so that a test can change or delete another item of the same kind than the
// one on show.
class EditDialogsTest : public ::testing::Test {
protected:
    EditDialogsTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        project = ProjectRegistry::create();
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(40, 40), wxSize(900, 700));
        frame->Show();
        controlstest::waitUntilShown(frame);

        CodeRegistry::create(project->getRootCode(), L"Alpha", -1, false);
        // Has to follow its create() directly: after the next create() the most recent code would
        // be Beta.
        code = CodeRegistry::getRecent();
        CodeRegistry::create(project->getRootCode(), L"Beta", -1, false);
        otherCode = CodeRegistry::getRecent();
        text = DocumentRegistry::createText(L"Interview", L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        otherText = DocumentRegistry::createText(L"Second", L"More words.", {0}, project);
        DocumentRegistry::insert(otherText, -1, project, false);
        group = newGroup(L"Team");
        otherGroup = newGroup(L"Others");
        PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
        person = PersonRegistry::getRecent(project);
        aiDialog = AIDialogRegistry::create(L"Chat", project, -1, true);
        // The fixture's own steps are not what the tests count.
        CommandRegistry::cleanUp(project);

        // The dialogs are children of the frame, which deletes them with itself, so the fixture
        // just keeps plain pointers.
        codeDlg = new CodeEditDlg(wxColour(0, 0, 255), frame);
        groupDlg = GroupEditDlg::create(frame);
        textDlg = new TextEditDlg(frame);
        personDlg = new PersonEditDlg(frame);
        aiDlg = AIDialogEditDlg::create(frame);
        mnemonicDlg = MnemonicEditDlg::create(frame);
    }
    // The windows go before the project, because several dialogs react to changes in its
    // registries. Destroy() defers the deletion, so events are handled in between.
    ~EditDialogsTest() override
    {
        // The runner is set for the whole process. Without the reset, the one installed by the
        // media file test would outlive the objects of its test.
        Files::setDialogRunner(nullptr);
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Goes through the command because that hands the created group back. The steps this leaves on
    // the undo history are cleared at the end of the setup.
    std::shared_ptr<Group> newGroup(const std::wstring& name)
    {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        return create->getGroup();
    }

    /// The top-level commands on the undo history.
    std::size_t undoSteps() const
    {
        std::size_t steps = 0;
        for (const auto& [depth, command] :
             CommandRegistry::findCommandStack(project)->getUndoCommands()) {
            // The history lists nested commands with a depth above 0. A compound command with two
            // parts therefore counts as 1 step, not 3, which is what one undo takes back.
            steps += depth == 0 ? 1 : 0;
        }
        return steps;
    }

    /// Opens the dialog as the managers do and waits until its name field has the focus.
    void open(EntityEditDlg* dialog)
    {
        // The place is set before opening, so the dialog is already there when the pointer is sent
        // to its name field.
        dialog->setPosition(wxPoint(300, 120), true);
        dialog->open();
        // A failing ASSERT leaves open() but not the test that called it.
        ASSERT_TRUE(waitFor([&] { return dialog->IsShownOnScreen(); }));
        testsupport::waitForInputHandled();
        // The keyboard goes to the top-level window under the pointer (no window manager).
        pointAt(dialog->getNameCtrl());
        ASSERT_TRUE(waitFor([&] { return hasFocus(dialog->getNameCtrl()); }, 2000));
    }
    // Moves the pointer to the centre of the window, in screen coordinates: a field at (300, 120)
    // of size 200 x 20 gives (400, 130).
    void pointAt(wxWindow* window)
    {
        const wxRect area = window->GetScreenRect();
        simulator.MouseMove(area.GetPosition() + area.GetSize() / 2);
        // Without a window manager the display hands the keyboard to the window under the
        // pointer a moment after the move, and no state of this program shows when: the dialog
        // is active and its field focused before, and a key typed too early is lost.
        controlstest::settle(60);
    }
    // The focus is held by the native control inside the Q7TextCtrl, so comparing with the wrapper
    // itself would not match.
    static bool hasFocus(Q7TextCtrl* field)
    {
        return wxWindow::FindFocus() == field->getTextCtrl();
    }
    /// Replaces the field's text by typing.
    void retype(Q7TextCtrl* field, const wxString& value)
    {
        // The selection is made directly, but the keys that follow go to whatever has the focus.
        // The field therefore has to be focused before retype() is called.
        field->getTextCtrl()->SelectAll();
        simulator.Char(WXK_DELETE);
        // For an empty value the Delete key has already done the work.
        if (!value.empty()) {
            simulator.Text(value.utf8_str());
        }
        testsupport::waitForInputHandled();
    }
    // Sends one key and returns after the input has been handled, so callers can check the outcome
    // without a wait of their own.
    void press(int key, int modifiers = wxMOD_NONE)
    {
        simulator.Char(key, modifiers);
        testsupport::waitForInputHandled();
    }
    /// The texts of the messages shown while `action` runs; each is answered with OK.
    std::vector<wxString> messagesWhile(const std::function<void()>& action)
    {
        std::vector<wxString> texts;
        // Has to exist before the action starts, since it answers the message while the action is
        // still running. It goes out of scope when this function returns, so later messages are
        // not answered by it.
        dialogtest::WhenShown<MessageDlg> reply([&](MessageDlg* message) {
            // A message without labels is still recorded, as an empty text, so the number of
            // entries equals the number of messages.
            texts.push_back(message->getLabels().empty()
                                ? wxString()
                                : message->getLabels().front()->getLabelText());
            message->close(5100);
        });
        action();
        return texts;
    }

    /// A dialog filled with an item, and a deletion made elsewhere meanwhile.
    struct DeletionCase {
        const char* name;
        EntityEditDlg* dialog;
        // Puts the item into the dialog; run before the dialog is opened.
        std::function<void()> fill;
        // Deletes either another item of the same kind or the shown one itself, depending on the
        // test's table.
        std::function<void()> deleteItem;
    };

    // One row of the table behind the shared tests: a dialog, how to fill it and how to read the
    // name that its item has now.
    struct Subject {
        const char* name;
        EntityEditDlg* dialog;
        std::function<void()> fill;
        // Reads the item itself, not the field, so it tells whether a change was really carried
        // out.
        std::function<std::wstring()> current;
        /// The dialog shows renames made elsewhere (undo included).
        bool followsRenames;
        /// A text-enter event of the name field commits the name.
        bool commitsOnTextEnter;
    };
    // The lambdas refer to the fixture's members and read them when called, so a table is valid
    // for as long as the fixture is. Code, group and text dialogs have both flags set, the person
    // dialog neither, and the AI dialog dialog commits on text enter but does not follow renames.
    std::vector<Subject> subjects()
    {
        return {
            {"code", codeDlg, [&] { codeDlg->setCode(code); }, [&] { return code->getName(); },
             true, true},
            {"group", groupDlg, [&] { groupDlg->setGroup(group); },
             [&] { return group->getName(); }, true, true},
            {"text", textDlg, [&] { textDlg->setText(text); }, [&] { return text->getName(); },
             true, true},
            {"person", personDlg, [&] { personDlg->setPerson(person); },
             [&] { return person->getName(); }, false, false},
            {"AI dialog", aiDlg, [&] { aiDlg->setDialog(aiDialog); },
             [&] { return aiDialog->getName(); }, false, true},
        };
    }

    TempDir m_settings;
    controlstest::CatcherFilter m_filter;
    wxUIActionSimulator simulator;
    std::shared_ptr<Project> project;
    wxFrame* frame = nullptr;
    std::shared_ptr<Code> code, otherCode;
    std::shared_ptr<Text> text, otherText;
    std::shared_ptr<Group> group, otherGroup;
    std::shared_ptr<Person> person;
    std::shared_ptr<AIDialog> aiDialog;
    // Owned by the frame and gone once it is destroyed.
    CodeEditDlg* codeDlg = nullptr;
    GroupEditDlg* groupDlg = nullptr;
    TextEditDlg* textDlg = nullptr;
    PersonEditDlg* personDlg = nullptr;
    AIDialogEditDlg* aiDlg = nullptr;
    MnemonicEditDlg* mnemonicDlg = nullptr;
};

TEST_F(EditDialogsTest, EnterWithAnEmptyNameShowsTheMessageAndKeepsTheDialogOpenAndFocused)
{
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        // Name and history are noted before the dialog is touched, as the reference for the checks
        // that nothing has changed.
        const std::wstring before = subject.current();
        const std::size_t steps = undoSteps();
        subject.fill();
        open(subject.dialog);
        retype(subject.dialog->getNameCtrl(), wxString());
        const auto messages = messagesWhile([&] { press(WXK_RETURN); });
        // ASSERT, because front() on an empty list below would be undefined.
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages.front(), "Please enter a name.");
        EXPECT_TRUE(subject.dialog->IsShown());
        // The focus returns to the field after the message has closed, so it is polled rather than
        // read once.
        EXPECT_TRUE(waitFor([&] { return hasFocus(subject.dialog->getNameCtrl()); }, 2000));
        EXPECT_EQ(subject.current(), before);
        EXPECT_EQ(undoSteps(), steps);
        // Closes the dialog before the next pass opens another one at the same place.
        subject.dialog->cancel();
    }
}

TEST_F(EditDialogsTest, TypingANameAndEnterRenamesAsTypedInOneUndoStep)
{
    // Blanks count as a name and are kept; nothing is trimmed.
    for (const wxString& typed : {wxString("Renamed"), wxString("   ")}) {
        for (const Subject& subject : subjects()) {
            SCOPED_TRACE(std::string(subject.name) + " '" + typed.ToStdString() + "'");
            const std::wstring before = subject.current();
            const std::size_t steps = undoSteps();
            subject.fill();
            open(subject.dialog);
            retype(subject.dialog->getNameCtrl(), typed);
            press(WXK_RETURN);
            EXPECT_FALSE(subject.dialog->IsShown());
            // 5100 is the last action after OK or Enter; the Escape test below gets 5101 for a
            // cancel.
            EXPECT_EQ(subject.dialog->getLastAction(), 5100);
            EXPECT_EQ(subject.current(), typed.ToStdWstring());
            // One step more for the whole rename, so the single undo below is enough to restore
            // the old name.
            EXPECT_EQ(undoSteps(), steps + 1);
            // Also prepares the second round, which types blanks and expects to start from the
            // original name again.
            CommandRegistry::undo(project);
            EXPECT_EQ(subject.current(), before);
        }
    }
}

TEST_F(EditDialogsTest, OkWithTheNameUnchangedExecutesNoCommand)
{
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        const std::size_t steps = undoSteps();
        subject.fill();
        open(subject.dialog);
        // The close button is the dialog's OK: the group test further down commits a rename with
        // it.
        dialogtest::click(subject.dialog->getCloseButton());
        EXPECT_TRUE(waitFor([&] { return !subject.dialog->IsShown(); }, 2000));
        // Filling, opening and confirming must leave no entry that a user would have to undo.
        EXPECT_EQ(undoSteps(), steps);
    }
}

TEST_F(EditDialogsTest, EscapeAfterTypingKeepsTheNameAndEmptiesTheDialog)
{
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        const std::wstring before = subject.current();
        subject.fill();
        open(subject.dialog);
        retype(subject.dialog->getNameCtrl(), "Typed");
        press(WXK_ESCAPE);
        EXPECT_FALSE(subject.dialog->IsShown());
        EXPECT_EQ(subject.dialog->getLastAction(), 5101);
        EXPECT_EQ(subject.current(), before);
        // Cancelling empties the field as well, so the typed text does not show up when the dialog
        // is next opened.
        EXPECT_TRUE(subject.dialog->getNameCtrl()->GetValue().empty());
    }
    // Checked after the loop, since each dialog has its own getter for the item it holds.
    // Cancelling has to release that item.
    EXPECT_EQ(codeDlg->getCode(), nullptr);
    EXPECT_EQ(codeDlg->getSelectedClr(), *wxWHITE) << "a cleared colour bar is white";
    EXPECT_EQ(groupDlg->getGroup(), nullptr);
    EXPECT_EQ(textDlg->getText(), nullptr);
    EXPECT_EQ(personDlg->getPerson(), nullptr);
    EXPECT_EQ(aiDlg->getDialog(), nullptr);
}

TEST_F(EditDialogsTest, TextEnterCommitsTheNameAndKeepsTheDialogOpen)
{
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        const std::wstring before = subject.current();
        subject.fill();
        open(subject.dialog);
        retype(subject.dialog->getNameCtrl(), "Committed");
        // What the field sends for an Enter that the dialog passed on (one with a modifier).
        wxCommandEvent enter(wxEVT_TEXT_ENTER, subject.dialog->getNameCtrl()->GetId());
        enter.SetEventObject(subject.dialog->getNameCtrl()->getTextCtrl());
        // Runs the handlers before it returns, unlike a posted event, so the result can be checked
        // on the next line.
        subject.dialog->getNameCtrl()->getTextCtrl()->ProcessWindowEvent(enter);
        EXPECT_TRUE(subject.dialog->IsShown());
        // The person dialog ignores this event and its item keeps the old name.
        EXPECT_EQ(subject.current(), subject.commitsOnTextEnter ? L"Committed" : before);

        // Undo while the dialog shows the item.
        CommandRegistry::undo(project);
        // For the person no command was made, so there is nothing of this pass to take back and
        // the name was never different.
        EXPECT_EQ(subject.current(), before);
        const wxString shown = subject.dialog->getNameCtrl()->GetValue();
        // Dialogs that follow renames show the restored name. The other two keep the typed text
        // although the item no longer has it, or never had it.
        if (subject.followsRenames) {
            EXPECT_EQ(shown, before);
        } else {
            EXPECT_EQ(shown, "Committed") << "this dialog observes no registry";
        }
        subject.dialog->cancel();
    }
}

TEST_F(EditDialogsTest, EnterInTheMemoEditorNeverClosesTheDialog)
{
    DocumentCommand::createNewMemoCommand(code, L"A note", {0})->execute();
    codeDlg->setCode(code);
    open(codeDlg);
    // open() leaves the focus in the name field, where Enter would confirm the dialog, so it is
    // moved to the memo editor first.
    ASSERT_TRUE(controlstest::focusAndWait(codeDlg->getMemoEditor()));
    press(WXK_RETURN);
    EXPECT_TRUE(codeDlg->IsShown());
    codeDlg->cancel();
}

TEST_F(EditDialogsTest, DeletingAnItemOfTheKindClosesItsDialogAsCancel)
{
    const std::vector<DeletionCase> cases{
        {"code", codeDlg, [&] { codeDlg->setCode(code); },
         [&] { CodeCommand::createDeleteCodeCommand(otherCode)->execute(); }},
        {"group", groupDlg, [&] { groupDlg->setGroup(group); },
         [&] { GroupCommand::createDeleteGroupCommand(otherGroup)->execute(); }},
        {"text", textDlg, [&] { textDlg->setText(text); },
         [&] { DocumentCommand::createDeleteDocumentCommand(otherText)->execute(); }},
        {"text, for a memo", textDlg, [&] { textDlg->setText(text); },
         [&] {
             // Makes a memo on the other code just to delete it. The dialog shows an ordinary
             // text, yet the deletion of any document is expected to close it.
             DocumentCommand::createNewMemoCommand(otherCode, 0)->execute();
             DocumentCommand::createDeleteDocumentCommand(otherCode->getMemos().front())->execute();
         }},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        open(c.dialog);
        // Typed but not confirmed, to show that the text is dropped rather than committed when the
        // dialog closes.
        retype(c.dialog->getNameCtrl(), "Typed");
        c.deleteItem();
        // No wait is needed: the dialog is expected to have closed by the time execute() returns.
        EXPECT_FALSE(c.dialog->IsShown());
        EXPECT_EQ(c.dialog->getLastAction(), 5101);
        EXPECT_TRUE(c.dialog->getNameCtrl()->GetValue().empty());
        // Restores the deleted item. In the memo case the new memo stays on the other code, which
        // matters to nothing later since that case is the last.
        CommandRegistry::undo(project);
    }
}

// A closed text dialog lets go of the text it still shows when a document is deleted; one that
// shows nothing is left as it is (an undo of a merge deletes tens of thousands of memos).
TEST_F(EditDialogsTest, DeletingADocumentEmptiesAClosedTextDialogOnce)
{
    const int neverClosed = textDlg->getLastAction();
    // If the initial value were already 5101, the checks below could not tell whether a cancel had
    // taken place.
    ASSERT_NE(neverClosed, 5101);
    DocumentCommand::createDeleteDocumentCommand(otherText)->execute();
    EXPECT_EQ(textDlg->getLastAction(), neverClosed) << "nothing to cancel";
    CommandRegistry::undo(project);

    // Fills the dialog without opening it, which gives the state in question: closed but still
    // holding a text.
    textDlg->setText(text);
    ASSERT_FALSE(textDlg->IsShown());
    // Deletes the other text, not the one held. That alone is expected to empty the dialog.
    DocumentCommand::createDeleteDocumentCommand(otherText)->execute();
    EXPECT_EQ(textDlg->getText(), nullptr);
    EXPECT_TRUE(textDlg->getNameCtrl()->GetValue().empty());
    EXPECT_EQ(textDlg->getLastAction(), 5101);
    CommandRegistry::undo(project);
}

TEST_F(EditDialogsTest, ClearingTheProjectClosesEveryDialogAsCancel)
{
    for (const Subject& subject : subjects()) {
        subject.fill();
        // All of them stand open together at one point. Nothing is typed here, so it does not
        // matter which one gets the keyboard.
        subject.dialog->open(wxPoint(100, 100));
    }
    mnemonicDlg->open(wxPoint(100, 100));
    ProjectRegistry::clearRegistries(project);
    // The table is built again, but fill and current are not called any more, as the project's
    // registries have been cleared.
    for (const Subject& subject : subjects()) {
        SCOPED_TRACE(subject.name);
        EXPECT_FALSE(subject.dialog->IsShown());
        EXPECT_EQ(subject.dialog->getLastAction(), 5101);
    }
    EXPECT_FALSE(mnemonicDlg->IsShown());
    // -1 stands for no entry. This dialog closes too, although substitutions live in a singleton
    // list and not in the project.
    EXPECT_EQ(mnemonicDlg->getMnemonicId(), -1);
}

TEST_F(EditDialogsTest, AClickOnTheColourBarOpensTheColourChoice)
{
    const CodeColour before = code->getColour();
    codeDlg->setCode(code);
    open(codeDlg);
    // The code stores its own colour type, so the value is carried over by its three components
    // for comparison with the bar.
    const wxColour current(before.red(), before.green(), before.blue());
    EXPECT_EQ(codeDlg->getSelectedClr(), current);

    // The same colour again: no command.
    const std::size_t steps = undoSteps();
    {
        // Confined to a block, so that this handler is gone before the second click and cannot
        // answer that dialog as well.
        dialogtest::WhenShown<ColourDlg> pick([&](ColourDlg* picker) {
            picker->setSelectedClr(current);
            picker->ok();
        });
        dialogtest::click(codeDlg->getColourButton());
        // Without this check the unchanged history below would also pass if no colour dialog had
        // appeared.
        EXPECT_TRUE(pick.sawDialog());
    }
    EXPECT_EQ(undoSteps(), steps);

    // Another colour: one command at once, kept after Escape.
    wxColour chosen;
    {
        dialogtest::WhenShown<ColourDlg> pick([&](ColourDlg* picker) {
            for (Q7Button* swatch : picker->getSwatches()) {
                const wxColour colour = swatch->getStyles()->getBackgroundColor();
                // Takes the first swatch whose red, green and blue differ from the present colour,
                // since choosing the same one would make no command.
                if (colour.GetRGB() != current.GetRGB()) {
                    chosen = colour;
                    dialogtest::click(swatch);
                    // Leaves after the click, which is enough to choose the colour; no further
                    // swatch may be clicked.
                    return;
                }
            }
        });
        dialogtest::click(codeDlg->getColourButton());
        EXPECT_TRUE(pick.sawDialog());
    }
    // The colour stays invalid if no swatch differed or the dialog was never filled, and the
    // comparisons below would then mean nothing.
    ASSERT_TRUE(chosen.IsOk());
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(code->getColour(), CodeColour(chosen.Red(), chosen.Green(), chosen.Blue()));
    EXPECT_EQ(codeDlg->getSelectedClr(), chosen);
    // The pointer still stands where the colour was picked. The keyboard follows it, so it is
    // brought back before Escape is sent.
    pointAt(codeDlg->getNameCtrl());
    press(WXK_ESCAPE);
    EXPECT_FALSE(codeDlg->IsShown());
    // The colour was committed by a command of its own, so cancelling the dialog does not take it
    // back.
    EXPECT_EQ(code->getColour(), CodeColour(chosen.Red(), chosen.Green(), chosen.Blue()));

    // Undoing the colour while the dialog shows the code repaints the bar.
    codeDlg->setCode(code);
    // The colour change is the latest step, so one undo restores the old colour while the dialog
    // holds the code again.
    CommandRegistry::undo(project);
    EXPECT_EQ(codeDlg->getSelectedClr(), current);
}

TEST_F(EditDialogsTest, TheTimeOffsetFieldAcceptsTheEditedFormsAndRefusesOthers)
{
    // For a refused input the milliseconds are not read; the test then expects a message instead
    // of a new offset.
    struct Case {
        const char* input;
        bool valid;
        long milliseconds;
    };
    // "+1:2:3" is 3600 + 120 + 3 seconds, so 3723000. The second form shows that blanks around it
    // and a comma are accepted and that the 5 means tenths: -(10000 + 500). 100 hours are 360000
    // seconds, so more than two hour digits are allowed.
    const Case cases[] = {
        {"+1:2:3", true, 3723000},
        {"  -00:00:10,5  ", true, -10500},
        {"+100:00:00.000", true, 360000000},
        {"00:60:00.000", false, 0},
        {"00:00:60", false, 0},
        {"00:00:00.", false, 0},
        {"00:00:00.1234", false, 0},
        {"00:00", false, 0},
        {"", false, 0},
    };
    Q7TextCtrl* field = textDlg->getTimeOffsetCtrl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Filled anew in each pass, because the field has to start from the stored offset and not
        // from the last input.
        textDlg->setText(text);
        open(textDlg);
        pointAt(field);
        // open() puts the focus into the name field, and retype() sends its keys to whatever has
        // the focus.
        ASSERT_TRUE(controlstest::focusAndWait(field->getTextCtrl()));
        retype(field, wxString::FromUTF8(c.input));
        // Read before Enter, so the label has to follow the typing itself.
        const wxString error = textDlg->getTimeOffsetErrorLabel()->getLabelText();
        if (c.valid) {
            // A single blank, not an empty text, stands for no error.
            EXPECT_EQ(error, " ");
            press(WXK_RETURN);
            EXPECT_FALSE(textDlg->IsShown());
            EXPECT_EQ(text->getTimeOffset(), c.milliseconds);
            CommandRegistry::undo(project);
            // The stored offset is back at 0, so an accepted input in the next pass has to make a
            // real change.
            EXPECT_EQ(text->getTimeOffset(), 0);
        } else {
            EXPECT_EQ(error, wxString::FromUTF8("\u2717 Use format +00:00:00.000"));
            const std::size_t steps = undoSteps();
            // Enter shows the same hint as a message, this time without the cross in front of it.
            const auto messages = messagesWhile([&] { press(WXK_RETURN); });
            ASSERT_EQ(messages.size(), 1U);
            EXPECT_EQ(messages.front(), "Use format +00:00:00.000");
            EXPECT_TRUE(textDlg->IsShown());
            // The focus has to go to the field at fault, not to the name field.
            EXPECT_TRUE(waitFor([&] { return hasFocus(field); }, 2000));
            EXPECT_EQ(undoSteps(), steps);
            textDlg->cancel();
        }
    }
}

TEST_F(EditDialogsTest, TheTimeOffsetIsShownInItsTextForm)
{
    // Zero gets a plus sign, -1500 is one and a half seconds before zero, and 360000000 ms are 100
    // hours, written with three digits rather than cut or turned into days.
    const std::pair<long, const char*> cases[] = {
        {0, "+00:00:00.000"}, {-1500, "-00:00:01.500"}, {360000000, "+100:00:00.000"}};
    for (const auto& [offset, shown] : cases) {
        SCOPED_TRACE(shown);
        DocumentCommand::createSetTimeOffsetCommand(text, offset)->execute();
        // Loads the offset that the command has just stored; the dialog need not be open for this.
        textDlg->setText(text);
        EXPECT_EQ(textDlg->getTimeOffsetCtrl()->GetValue(), shown);
    }
    // A change of another text resets the field to the own text's offset.
    textDlg->getTimeOffsetCtrl()->changeValue("+00:00:09.000");
    DocumentCommand::createSetTimeOffsetCommand(otherText, 5)->execute();
    // The last offset set in the loop, 100 hours, replaces the 9 seconds that were put into the
    // field but never confirmed.
    EXPECT_EQ(textDlg->getTimeOffsetCtrl()->GetValue(), "+100:00:00.000");
}

TEST_F(EditDialogsTest, TheMediaFileIsChosenOrDeletedAtOnce)
{
    // Stands in for the file dialog, which a test could not operate, and answers OK with a fixed
    // path. The file does not have to exist, as the test uses nothing but its name.
    Files::setDialogRunner([](wxFileDialog&) {
        Files::DialogOutcome outcome;
        outcome.endCode = wxID_OK;
        outcome.paths.Add("/a/b/interview.mp3");
        outcome.directory = "/a/b";
        return outcome;
    });
    textDlg->setText(text);
    open(textDlg);
    EXPECT_FALSE(textDlg->getDeleteMediaButton()->IsShown());
    dialogtest::click(textDlg->getChooseMediaButton());
    EXPECT_EQ(textDlg->getMediaLabel()->getLabelText(), "interview.mp3");
    // The label has just the file name, so the full path is available in the tooltip.
    EXPECT_EQ(textDlg->getMediaLabel()->GetToolTipText(), "/a/b/interview.mp3");
    EXPECT_EQ(text->getMediaFile(), L"/a/b/interview.mp3");
    EXPECT_TRUE(textDlg->getDeleteMediaButton()->IsShown());

    const std::size_t steps = undoSteps();
    dialogtest::click(textDlg->getDeleteMediaButton());
    // Deleting is a command of its own, carried out at the click and not when the dialog is
    // confirmed.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(text->getMediaFile().empty());
    EXPECT_FALSE(textDlg->getDeleteMediaButton()->IsShown());
    EXPECT_TRUE(textDlg->getMediaLabel()->getLabelText().empty());
    EXPECT_TRUE(textDlg->getMediaLabel()->GetToolTipText().empty());
    // The click left the pointer on a button that is now hidden, so it is moved back into the
    // dialog before the key is sent.
    pointAt(textDlg->getNameCtrl());
    press(WXK_ESCAPE);
    EXPECT_TRUE(text->getMediaFile().empty()) << "Cancel undoes nothing";
}

TEST_F(EditDialogsTest, ANewTextSubstitutionOpensWithAnEmptyFocusedAbbreviation)
{
    Mnemonics& list = Mnemonics::getInstance();
    // The entry exists with an empty abbreviation before the dialog opens; the dialog edits it and
    // does not create it.
    MnemonicCommand::createAddMnemonicCommand(Mnemonic(wxString(), "selected words"))->execute();
    const int id = list.getLastMnemonicId();
    mnemonicDlg->setMnemonicId(id);
    mnemonicDlg->setPosition(wxPoint(300, 120), true);
    mnemonicDlg->open();
    ASSERT_TRUE(waitFor([&] { return mnemonicDlg->IsShownOnScreen(); }));
    // The fixture's open() is not used here, since it points at the name field and waits for that
    // one to be focused. The pointer is sent to the abbreviation instead.
    pointAt(mnemonicDlg->getAbbreviationCtrl());
    EXPECT_TRUE(waitFor([&] { return hasFocus(mnemonicDlg->getAbbreviationCtrl()); }, 2000));
    EXPECT_TRUE(mnemonicDlg->getAbbreviationCtrl()->GetValue().empty());
    EXPECT_EQ(mnemonicDlg->getReplacementCtrl()->GetValue(), "selected words");

    // OK with the abbreviation still empty keeps the entry as it is: no command.
    const std::size_t steps = undoSteps();
    press(WXK_RETURN);
    EXPECT_FALSE(mnemonicDlg->IsShown());
    EXPECT_EQ(undoSteps(), steps);
    // Looks the id up first, to tell an entry that was kept with an empty abbreviation from one
    // that was removed.
    ASSERT_TRUE(list.findMnemonic(id).has_value());
    EXPECT_TRUE(list.getMnemonic(id).empty());

    // Only the replacement changed, Enter there: one command carrying both texts.
    mnemonicDlg->setMnemonicId(id);
    mnemonicDlg->open();
    ASSERT_TRUE(waitFor([&] { return mnemonicDlg->IsShownOnScreen(); }));
    // Reopened under the pointer: the display hands it the keyboard only after the move.
    pointAt(mnemonicDlg->getReplacementCtrl());
    // The dialog starts in the abbreviation, so a click takes the focus to the replacement.
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return hasFocus(mnemonicDlg->getReplacementCtrl()); }, 2000));
    retype(mnemonicDlg->getReplacementCtrl(), "other words");
    press(WXK_RETURN);
    EXPECT_FALSE(mnemonicDlg->IsShown());
    EXPECT_EQ(list.getText(id), "other words");
    // Changing the replacement alone must not touch the empty abbreviation.
    EXPECT_TRUE(list.getMnemonic(id).empty());

    // Escape after typing changes nothing and empties both fields.
    mnemonicDlg->setMnemonicId(id);
    mnemonicDlg->open();
    ASSERT_TRUE(waitFor([&] { return mnemonicDlg->IsShownOnScreen(); }));
    pointAt(mnemonicDlg->getAbbreviationCtrl());
    retype(mnemonicDlg->getAbbreviationCtrl(), "sw");
    press(WXK_ESCAPE);
    EXPECT_TRUE(list.getMnemonic(id).empty());
    EXPECT_TRUE(mnemonicDlg->getAbbreviationCtrl()->GetValue().empty());
    EXPECT_TRUE(mnemonicDlg->getReplacementCtrl()->GetValue().empty());
    // The list is shared by the whole process and this fixture does not clear it, so the test
    // removes its own entry.
    MnemonicCommand::createRemoveMnemonicCommand(id)->execute();
}

/// Records the jump notifications with the AI dialog's name at that moment.
class JumpLog {
public:
    // Connects a member function to the dialog's signal, so the object has to stay at its address
    // while it is connected.
    explicit JumpLog(AIDialogEditDlg* dialog) : m_dialog(dialog)
    {
        m_connection = dialog->connectAIDialogEditDlgAction(
            AIDialogEditDlgAction::JUMP_TO_AI_DIALOG, &JumpLog::onJump, this);
    }
    // The log is a local of the test and goes before the dialog. Without disconnecting, the signal
    // would keep a pointer to a destroyed object.
    ~JumpLog() { m_connection.disconnect(); }
    // A copy would share the connection, and its destructor would cut the original off from the
    // signal.
    JumpLog(const JumpLog&) = delete;
    JumpLog& operator=(const JumpLog&) = delete;

    // Returns NEXT_SLOT so that the other slots of the signal are still called.
    SlotResult onJump(AIDialogEditDlgActionSlotData)
    {
        // The name is read during the notification. That makes the order visible: a jump sent
        // before the rename would record the old name, and one sent after the dialog was emptied a
        // "?".
        names.push_back(m_dialog->getDialog() ? m_dialog->getDialog()->getName() : L"?");
        return SlotResult::NEXT_SLOT;
    }

    std::vector<std::wstring> names;

private:
    AIDialogEditDlg* m_dialog;
    boost::signals2::connection m_connection;
};

TEST_F(EditDialogsTest, AnAIDialogOpenedWithTheJumpFlagNotifiesOncePerOkAfterTheRename)
{
    JumpLog log(aiDlg);
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump);
        log.names.clear();
        aiDlg->setDialog(aiDialog);
        aiDlg->setJumpToDialog(jump);
        open(aiDlg);
        retype(aiDlg->getNameCtrl(), jump ? "Jumped" : "Stayed");
        press(WXK_RETURN);
        EXPECT_FALSE(aiDlg->IsShown());
        if (jump) {
            // Comparing the whole list checks two things at once: exactly one notification was
            // sent, and the new name was already in place.
            EXPECT_EQ(log.names, std::vector<std::wstring>{L"Jumped"});
        } else {
            EXPECT_TRUE(log.names.empty());
        }
    }
}

TEST_F(EditDialogsTest, EnterWithAModifierDoesNothingInThePersonDialog)
{
    personDlg->setPerson(person);
    open(personDlg);
    retype(personDlg->getNameCtrl(), "Bert");
    // A plain Enter would confirm. With Shift the dialog neither closes nor renames, so the typed
    // name stays in the field alone.
    press(WXK_RETURN, wxMOD_SHIFT);
    EXPECT_TRUE(personDlg->IsShown());
    EXPECT_EQ(person->getName(), L"Anna");
    personDlg->cancel();
}

/// Asks GTK for its dark (or light) variant, as a desktop switching its theme does.
void preferDarkTheme(bool dark)
{
    // The property is a gboolean, which is an int in C, so 1 or 0 is passed rather than a bool.
    // The null pointer ends the list.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? 1 : 0,
                 nullptr);
    // The toolkit reloads its colours and tells the windows when the theme name is set.
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita", nullptr);
}

TEST_F(EditDialogsTest, TheMediaRowFollowsTheSwitchBetweenLightAndDark)
{
    text->setMediaFile(L"/recordings/interview-anna.mp3");
    DocumentCommand::createNewMemoCommand(text, L"Recorded at the school, second visit.", {0})
        ->execute();
    textDlg->setText(text);
    textDlg->SetPosition(wxPoint(300, 120));
    textDlg->open();
    ASSERT_TRUE(waitFor([&] { return textDlg->IsShownOnScreen(); }));
    // The test needs a light start, as it compares the colours before and after the switch.
    ASSERT_FALSE(wxSystemSettings::GetAppearance().IsDark());
    EXPECT_EQ(textDlg->getMediaRow()->GetBackgroundColour(), wxColour(255, 255, 255));

    preferDarkTheme(true);
    // Polls, because the windows learn of the new theme while events are being handled, some time
    // after the setting was made.
    const auto mediaRowIs = [&](const wxColour& colour) {
        return waitFor([&] { return textDlg->getMediaRow()->GetBackgroundColour() == colour; },
                       3000);
    };
    EXPECT_TRUE(mediaRowIs(wxColour(113, 113, 113))) << "follows without reopening";
    EXPECT_TRUE(wxSystemSettings::GetAppearance().IsDark());
    EXPECT_EQ(textDlg->getChooseMediaButton()->GetBackgroundColour(), wxColour(113, 113, 113));
    // The button's opacity belongs to the theme as well: 70 in dark and 50 in light, as checked
    // after switching back.
    EXPECT_EQ(textDlg->getChooseMediaButton()->getStyles()->getOpacity(), 70);
    managerscreens::saveManagerScreenshot(textDlg, "edit-dialog-text-dark");

    // The setting holds for the whole process, so the light variant has to be restored for later
    // tests. The checks since the switch are EXPECTs, which do not end the test early.
    preferDarkTheme(false);
    EXPECT_TRUE(mediaRowIs(wxColour(255, 255, 255)));
    EXPECT_EQ(textDlg->getChooseMediaButton()->getStyles()->getOpacity(), 50);
    textDlg->cancel();
}

TEST_F(EditDialogsTest, OkAfterTheItemWasDeletedElsewhereChangesNothing)
{
    // The person and AI dialog dialogs observe no registry and stay open over a deletion.
    const std::vector<DeletionCase> cases{
        {"person", personDlg, [&] { personDlg->setPerson(person); },
         [&] { PersonCommand::executeDeletePerson(person, text); }},
        {"AI dialog", aiDlg, [&] { aiDlg->setDialog(aiDialog); },
         [&] { AIDialogCommand::createDeleteAIDialogCommand(aiDialog)->execute(); }},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        open(c.dialog);
        // Gives OK a changed name to commit. With the name unchanged no command would be made
        // anyway and the test would show nothing.
        retype(c.dialog->getNameCtrl(), "Late");
        c.deleteItem();
        EXPECT_TRUE(c.dialog->IsShown());
        // Counted after the deletion, so that its own step is not mistaken for a rename.
        const std::size_t steps = undoSteps();
        press(WXK_RETURN);
        EXPECT_FALSE(c.dialog->IsShown());
        // The deletion is not undone, because the second case works on a different item and does
        // not depend on the first.
        EXPECT_EQ(undoSteps(), steps);
    }
}

/// Notes whether the group dialog was shown when a group's name changed.
class GroupRenameProbe : public GroupRegistryObserver {
public:
    explicit GroupRenameProbe(GroupEditDlg* dialog) : m_dialog(dialog)
    {
        GroupRegistry::enregisterObserver(*this, true);
    }
    // The probe is a local object, so it has to leave the registry before it is destroyed.
    ~GroupRenameProbe() override { GroupRegistry::deregisterObserver(*this); }
    GroupRenameProbe(const GroupRenameProbe&) = delete;
    GroupRenameProbe& operator=(const GroupRenameProbe&) = delete;

    // Called by the registry at the moment of the change, which is when the dialog's visibility is
    // of interest. Changes to other properties of the group are ignored.
    void afterUpdateGroup(std::weak_ptr<Group>, Group::Property property) override
    {
        if (property == Group::NAME) {
            shownAtRename.push_back(m_dialog->IsShown());
        }
    }

    // One entry for each name change, so its length also tells how many there were.
    std::vector<bool> shownAtRename;

private:
    GroupEditDlg* m_dialog;
};

TEST_F(EditDialogsTest, TheGroupDialogIsGoneBeforeTheRenameRepaintsThePanel)
{
    GroupRenameProbe probe(groupDlg);
    groupDlg->setGroup(group);
    open(groupDlg);
    retype(groupDlg->getNameCtrl(), "Pupils");
    dialogtest::click(groupDlg->getCloseButton());
    EXPECT_EQ(group->getName(), L"Pupils");
    // A single false: there was one rename, and the dialog was already hidden when it happened.
    EXPECT_EQ(probe.shownAtRename, std::vector<bool>{false});
    // Adding a member changes nothing in the hidden dialog that still holds the group.
    GroupCommand::createInsertToGroupCommand(group, text)->execute();
    // OK hides the dialog but leaves its group and name in place, unlike a cancel, which empties
    // it.
    EXPECT_EQ(groupDlg->getGroup(), group);
    EXPECT_EQ(groupDlg->getNameCtrl()->GetValue(), "Pupils");
}

TEST_F(EditDialogsTest, RenamingAnotherTextPutsTheOwnNameBackIntoTheField)
{
    textDlg->setText(text);
    open(textDlg);
    retype(textDlg->getNameCtrl(), "Typing");
    DocumentCommand::createSetTitleCommand(otherText, L"Elsewhere")->execute();
    // The rename of another text makes the dialog read its own text's name again, so the
    // unconfirmed "Typing" is lost. The time offset field behaves the same way.
    EXPECT_EQ(textDlg->getNameCtrl()->GetValue(), "Interview");
    EXPECT_TRUE(textDlg->IsShown());
    textDlg->cancel();
}

TEST_F(EditDialogsTest, ColouringASubtreeRepaintsTheBarOfAChildShown)
{
    CodeRegistry::create(code, L"Child", -1, true);
    const auto child = CodeRegistry::getRecent();
    // The dialog is filled but not opened; following the registry does not depend on being
    // visible.
    codeDlg->setCode(child);
    // With true the new colour also goes to the codes beneath, so the bar changes although the
    // command names the parent.
    CodeCommand::createChangeCodeColorCommand(code, CodeColour(10, 200, 30), true)->execute();
    EXPECT_EQ(codeDlg->getSelectedClr(), wxColour(10, 200, 30));
    // With false just the parent is coloured, so the child's bar must stay at (10, 200, 30).
    CodeCommand::createChangeCodeColorCommand(code, CodeColour(1, 2, 3), false)->execute();
    EXPECT_EQ(codeDlg->getSelectedClr(), wxColour(10, 200, 30)) << "the child kept its colour";
}

TEST_F(EditDialogsTest, LeavingTheTimeOffsetFieldValidatesItWithoutCommitting)
{
    textDlg->setText(text);
    open(textDlg);
    Q7TextCtrl* field = textDlg->getTimeOffsetCtrl();
    dialogtest::click(field);
    ASSERT_TRUE(waitFor([&] { return hasFocus(field); }, 2000));
    retype(field, "+00:00:05");
    // ChangeValue() sends no text event, so the check made while typing does not see "00:00". An
    // error that appears afterwards can therefore come from the loss of focus alone.
    field->getTextCtrl()->ChangeValue("00:00");
    dialogtest::click(textDlg->getNameCtrl());
    EXPECT_TRUE(waitFor([&] { return hasFocus(textDlg->getNameCtrl()); }, 2000));
    EXPECT_EQ(textDlg->getTimeOffsetErrorLabel()->getLabelText(),
              wxString::FromUTF8("\u2717 Use format +00:00:00.000"));
    // Neither the valid offset typed first nor the bad one was stored, since leaving the field
    // does not commit.
    EXPECT_EQ(text->getTimeOffset(), 0);
    EXPECT_TRUE(textDlg->IsShown());
    textDlg->cancel();
}

TEST_F(EditDialogsTest, TheNameFieldLosingTheFocusCommitsNothingLater)
{
    // The AI dialog dialog keeps the typed name after an undo: a late commit would reapply it.
    aiDlg->setDialog(aiDialog);
    open(aiDlg);
    retype(aiDlg->getNameCtrl(), "Renamed");
    press(WXK_RETURN);
    ASSERT_EQ(aiDialog->getName(), L"Renamed");
    // The item is Chat again while the hidden field still says Renamed, so a commit on losing the
    // focus would show up as a difference.
    CommandRegistry::undo(project);
    // The focus leaves the hidden field for the next dialog.
    codeDlg->setCode(code);
    open(codeDlg);
    testsupport::waitForInputHandled();
    EXPECT_EQ(aiDialog->getName(), L"Chat");
    // The second trace of a late commit would be a new step. The fixture cleared the history and
    // the rename was undone, so nothing may be left to undo.
    EXPECT_FALSE(CommandRegistry::canUndo(project));
    codeDlg->cancel();
}

}  // namespace
