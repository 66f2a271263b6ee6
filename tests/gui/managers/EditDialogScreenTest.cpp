// The edit dialogs opened by real clicks on the rows of their side panels: placed beside the
// panel with the name field level with the row, inside the display, and pictured for a person
// to look at (build/screenshots/edit-dialog-*.png).
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "commands/MnemonicCommand.h"
#include "commands/PersonCommand.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Mnemonics.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/managers/AIDialogEditDlg.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupEditDlg.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/MnemonicEditDlg.h"
#include "gui/managers/MnemonicManager.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"
#include "settings/Inits.h"

#include "ManagerRowsOnScreen.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "support/TempDir.h"

#include "gui/draw/WindowCapture.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imagpng.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using scrolltest::pumpUntil;

// Each test builds one manager panel in a frame, gives a fresh project some entities and brings up
// the edit dialog, mostly through the row of the entity added last. The row's middle is measured
// before the click, and expectBesideAndPicture() then compares that height with the place of the
// opened dialog and saves a screenshot. showPanel() has to come first, because it sets the frame
// that the picture and the destructor use. The active project, the default command stack and the
// mnemonic list are process-wide, so the constructor sets them and the destructor resets them.
class EditDialogScreenTest : public ::testing::Test {
protected:
    // The member initializers have run by now, so the temporary directory and the project already
    // exist when the preferences and the active project are set from them.
    EditDialogScreenTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        // The mnemonic list is a singleton that outlives the test. Entries left by another test
        // would get rows in the substitution panel, so it is emptied here and again in the
        // destructor.
        Mnemonics::getInstance().setMnemonics({});
    }
    // The window goes first, while the project and the default stack it works with still exist.
    // Destroy() on a top-level window puts the deletion off to idle time, hence the event handling
    // before the globals are reset.
    ~EditDialogScreenTest() override
    {
        // The frame is still null when a test ends before showPanel() has created it.
        if (frame != nullptr) {
            frame->Destroy();
        }
        testsupport::waitForInputHandled();
        Mnemonics::getInstance().setMnemonics({});
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    /// A shown frame at `x` holding the panel that `make` builds in it.
    template <typename M> M* showPanel(int x, const std::function<M*(wxFrame*)>& make)
    {
        // The x position decides which side has room. At 700 there is space for a dialog on the
        // left; at 40 the panel ends at 40 + 360 = 400 and the dialog fits on the right.
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(x, 60), wxSize(360, 600));
        M* manager = make(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Proportion 1 with wxEXPAND makes the panel fill the frame, so the panel's screen
        // rectangle can serve as the reference for the dialog's place.
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // Sizes the panel now instead of at the next size event, since the callers go on to read
        // row rectangles.
        frame->Layout();
        controlstest::waitUntilShown(frame);
        return manager;
    }

    // A point inside the row for the pointer, a third across and half way down. The row rectangle
    // is in the canvas's virtual coordinates, so a row at (0, 40) of size 300 x 20 gives (100,
    // 50), which is then converted to the screen.
    wxPoint rowPoint(Manager* manager, Painted* row) const
    {
        const wxRect rect = managertest::rowRect(manager, row);
        return manager->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    }
    // The height on screen that the dialog's name field has to match. Just y is used, so x is
    // passed as 0. Callers read it before the click, so that the expected value does not depend on
    // the opened dialog.
    int rowMiddle(Manager* manager, Painted* row) const
    {
        const wxRect rect = managertest::rowRect(manager, row);
        return manager->getCanvas()->virtualToScreenPos(wxPoint(0, rect.y + rect.height / 2)).y;
    }

    /// Beside the panel (left of it or right of it), the name field level with the row's
    /// middle, and fully inside the display; then pictured together with the panel.
    void expectBesideAndPicture(Manager* manager, EntityEditDlg* dialog, int rowY, bool left,
                                const wxString& name)
    {
        // A failing ASSERT leaves this helper but not the calling test, which carries on with its
        // own checks.
        ASSERT_TRUE(pumpUntil([&] { return dialog->IsShownOnScreen(); }));
        testsupport::waitForInputHandled();
        const wxRect panel = manager->GetScreenRect();
        const wxRect placed = dialog->GetScreenRect();
        // The offset is the distance from the dialog's top edge to the level of its name field.
        // With an offset of 40 and a row middle at 300 the dialog should start at 260, give or
        // take 2 pixels.
        EXPECT_NEAR(placed.y + dialog->getDefaultPositionOffset(), rowY, 2);
        if (left) {
            // The dialog overlaps the panel by 10 pixels: with the panel at 700 and a dialog 300
            // wide, x is 410 and the dialog covers 410 to 709.
            EXPECT_EQ(placed.x, panel.x - placed.width + 10);
        } else {
            // Counted from the panel's last pixel column, which is x + width - 1. A panel at 40
            // with a width of 360 ends in column 399, so the dialog starts 10 columns before it,
            // at 389.
            EXPECT_EQ(placed.x, panel.x + panel.width - 11);
        }
        const int display = wxDisplay::GetFromWindow(dialog);
        // Has to be checked before the cast below, which would turn the negative wxNOT_FOUND into
        // a huge display index.
        ASSERT_NE(display, wxNOT_FOUND);
        // The client area leaves out task bars and the like, so this is stricter than lying within
        // the display's full geometry.
        EXPECT_TRUE(wxDisplay(static_cast<unsigned>(display)).GetClientArea().Contains(placed));
        savePicture(name, {frame, dialog});
    }

    /// One picture of the union of the windows' screen rectangles, each pasted where it stands.
    static void savePicture(const wxString& name, const std::vector<wxWindow*>& windows)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        // Whoever runs the tests has to set the variable. Stopping here keeps a null pointer out
        // of the string built next.
        ASSERT_NE(root, nullptr);
        const wxString folder = wxString(root) + "/build/screenshots";
        // wxPATH_MKDIR_FULL creates missing parent folders and accepts a folder that already
        // exists, so repeated runs do not fail here.
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Image handlers are registered for the whole process and owned by wxImage, so one is
        // added just when no earlier test has done so.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
        // A pointer left over a button would put its hover state into the picture.
        WindowCapture::movePointerAway();
        // Union() with an empty rectangle yields the other one, so the first window sets the area
        // and the following ones widen it.
        wxRect all;
        for (wxWindow* window : windows) {
            all.Union(window->GetScreenRect());
        }
        wxImage picture(all.width, all.height);
        // Grey backdrop for the parts of the union that no window covers, such as above or below a
        // dialog shorter than the panel.
        picture.SetRGB(wxRect(0, 0, all.width, all.height), 40, 40, 40);
        // Pasted in list order, so the dialog, which comes second, covers the strip where it
        // overlaps the panel.
        for (wxWindow* window : windows) {
            const wxImage part = WindowCapture::captureWhenSettled(window, 3000);
            ASSERT_TRUE(part.IsOk());
            // Converts screen to picture coordinates: with the union starting at x = 410, a frame
            // at 700 is pasted at 290. The client corner is used, which lies inside the outer
            // rectangle when a window has decorations.
            const wxPoint at = window->ClientToScreen(wxPoint(0, 0)) - all.GetPosition();
            picture.Paste(part, at.x, at.y);
        }
        EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    // Declared first and therefore destroyed last, after the other members.
    TempDir m_settings;
    controlstest::CatcherFilter m_filter;
    wxUIActionSimulator simulator;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    // Not owned through this pointer: wxWidgets deletes the frame and its children after
    // Destroy().
    wxFrame* frame = nullptr;
};

TEST_F(EditDialogScreenTest, TheCodeDialogOpensLeftOfThePanelFromTheRowsMenu)
{
    auto* manager =
        showPanel<CodeManager>(700, [](wxFrame* parent) { return CodeManager::create(parent); });
    for (const wchar_t* name : {L"Attitudes", L"Barriers", L"Coping"}) {
        CodeRegistry::create(project->getRootCode(), name, -1, true);
    }
    // The most recently created code, so the dialog is opened for the last name of the list above.
    const auto code = CodeRegistry::getRecent();
    // Gives the dialog's memo editor something to show in the picture.
    DocumentCommand::createNewMemoCommand(code, L"How the pupils deal with setbacks.", {0})
        ->execute();
    testsupport::waitForInputHandled();
    Painted* row = manager->findRow(code->getId());
    ASSERT_NE(row, nullptr);
    const int rowY = rowMiddle(manager, row);
    // A code row reaches its dialog by way of the menu behind this button. The group, person,
    // substitution and AI dialog rows below have an edit button of their own.
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), MORE_SCOPE_ID));
    ASSERT_TRUE(managertest::chooseMenuEntry(simulator, manager->getMenuPopup(),
                                             CodeManager::MENU_EDIT_CODE));
    CodeEditDlg* dialog = manager->getCodeEditDlg();
    expectBesideAndPicture(manager, dialog, rowY, true, "edit-dialog-code");
    EXPECT_EQ(dialog->getCode(), code);
    dialog->cancel();
}

TEST_F(EditDialogScreenTest, TheGroupDialogOpensRightOfThePanelFromTheRowsEditButton)
{
    auto* manager = showPanel<GroupManager>(40, [](wxFrame* parent) {
        return GroupManager::create(parent, 223, wxDefaultPosition, wxDefaultSize);
    });
    std::shared_ptr<Group> group;
    for (const wchar_t* name : {L"Students", L"Teachers", L"Parents"}) {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        // The command hands out the group it created, so no registry lookup is needed. After the
        // loop this is the last group, Parents.
        group = create->getGroup();
    }
    testsupport::waitForInputHandled();
    Painted* row = managertest::rowOf(manager, group->getId());
    ASSERT_NE(row, nullptr);
    const int rowY = rowMiddle(manager, row);
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), EDIT_SCOPE_ID));
    GroupEditDlg* dialog = manager->getGroupEditDlg();
    expectBesideAndPicture(manager, dialog, rowY, false, "edit-dialog-group");
    EXPECT_EQ(dialog->getGroup(), group);
    dialog->cancel();
}

TEST_F(EditDialogScreenTest, TheTextAndPersonDialogsOpenRightOfTheTextPanel)
{
    auto* manager = showPanel<TextManager>(40, [](wxFrame* parent) {
        return TextManager::create(parent, TextManager::WINDOW_ID, wxDefaultPosition,
                                   wxDefaultSize);
    });
    // This manager is initialised in a separate step after create(), before texts are added; the
    // other panels here are used straight away.
    manager->initManager();
    std::shared_ptr<Text> text;
    for (const wchar_t* title : {L"Interview Anna", L"Interview Bert"}) {
        text = DocumentRegistry::createText(title, L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
    }
    text->setMediaFile(L"/recordings/interview-bert.mp3");
    PersonCommand::createNewPersonCommand(L"Bert", text)->execute();
    const auto person = PersonRegistry::getRecent(project);
    // The person's row stands beneath its text, so the text is expanded before either row is
    // looked up and measured.
    manager->expand(text, true);
    testsupport::waitForInputHandled();

    Painted* row = manager->findTextRow(text->getId());
    ASSERT_NE(row, nullptr);
    int rowY = rowMiddle(manager, row);
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), MORE_SCOPE_ID));
    ASSERT_TRUE(managertest::chooseMenuEntry(simulator, manager->getTextMenuPopup(),
                                             TextManager::MENU_EDIT));
    TextEditDlg* textDlg = manager->getTextEditDlg();
    expectBesideAndPicture(manager, textDlg, rowY, false, "edit-dialog-text");
    EXPECT_EQ(textDlg->getText(), text);
    // The label shows the file name without its folder.
    EXPECT_EQ(textDlg->getMediaLabel()->getLabelText(), "interview-bert.mp3");
    textDlg->cancel();

    // Row and height are taken anew for the person. The text dialog has been cancelled by now and
    // no longer lies over the panel's edge.
    row = manager->findPersonRow(person->getId());
    ASSERT_NE(row, nullptr);
    rowY = rowMiddle(manager, row);
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), EDIT_SCOPE_ID));
    PersonEditDlg* personDlg = manager->getPersonEditDlg();
    expectBesideAndPicture(manager, personDlg, rowY, false, "edit-dialog-person");
    EXPECT_EQ(personDlg->getPerson(), person);
    personDlg->cancel();
}

TEST_F(EditDialogScreenTest, TheTextSubstitutionDialogOpensLeftOfThePanel)
{
    auto* manager = showPanel<MnemonicManager>(
        700, [](wxFrame* parent) { return MnemonicManager::create(parent); });
    MnemonicCommand::createAddMnemonicCommand(Mnemonic("int", "interview"))->execute();
    MnemonicCommand::createAddMnemonicCommand(Mnemonic("q", "question"))->execute();
    // Substitutions are identified by a number rather than a shared pointer, so the id stands for
    // the entry "q" just added.
    const int id = Mnemonics::getInstance().getLastMnemonicId();
    testsupport::waitForInputHandled();
    Painted* row = managertest::rowOf(manager, id);
    ASSERT_NE(row, nullptr);
    const int rowY = rowMiddle(manager, row);
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), EDIT_SCOPE_ID));
    MnemonicEditDlg* dialog = manager->getMnemonicEditDlg();
    expectBesideAndPicture(manager, dialog, rowY, true, "edit-dialog-substitution");
    EXPECT_EQ(dialog->getMnemonicId(), id);
    dialog->cancel();
}

TEST_F(EditDialogScreenTest, ANewTextSubstitutionFromASelectionOpensWithTheAbbreviationFocused)
{
    auto* manager = showPanel<MnemonicManager>(
        700, [](wxFrame* parent) { return MnemonicManager::create(parent); });
    // The caret's point of the new-substitution hotkey: the dialog's corner stands there.
    manager->newMnemonic("selected words", wxPoint(400, 300));
    MnemonicEditDlg* dialog = manager->getMnemonicEditDlg();
    ASSERT_TRUE(pumpUntil([&] { return dialog->IsShownOnScreen(); }));
    // Opened at a given point rather than beside a row, so the position has to match exactly.
    EXPECT_EQ(dialog->GetScreenPosition(), wxPoint(400, 300));
    const wxRect field = dialog->getAbbreviationCtrl()->GetScreenRect();
    simulator.MouseMove(field.GetPosition() + field.GetSize() / 2);
    // The focus sits on the native control inside the wrapper, so the comparison is with
    // getTextCtrl().
    EXPECT_TRUE(pumpUntil(
        [&] { return wxWindow::FindFocus() == dialog->getAbbreviationCtrl()->getTextCtrl(); }));
    EXPECT_TRUE(dialog->getAbbreviationCtrl()->GetValue().empty());
    EXPECT_EQ(dialog->getReplacementCtrl()->GetValue(), "selected words");
    // The keyboard follows the pointer once the display has moved it (no window manager).
    // No state of this program shows when: the dialog is active and its field focused before,
    // and a key typed too early is lost.
    controlstest::settle(150);
    simulator.Text("sw");
    testsupport::waitForInputHandled();
    simulator.Char(WXK_RETURN);
    EXPECT_TRUE(pumpUntil([&] { return !dialog->IsShown(); }));
    // Read after the dialog has closed. getMnemonic() gives the abbreviation of the entry and
    // getText() its replacement.
    const int id = Mnemonics::getInstance().getLastMnemonicId();
    EXPECT_EQ(Mnemonics::getInstance().getMnemonic(id), "sw");
    EXPECT_EQ(Mnemonics::getInstance().getText(id), "selected words");
}

TEST_F(EditDialogScreenTest, TheAIDialogDialogOpensRightOfThePanel)
{
    auto* manager = showPanel<AIDialogManager>(40, [](wxFrame* parent) {
        return AIDialogManager::create(parent, 105, wxDefaultPosition, wxDefaultSize);
    });
    // The AI dialog here is the data item listed in the panel; editDlg below is the window that
    // edits its name.
    std::shared_ptr<AIDialog> dialog;
    for (const wchar_t* name : {L"Summary of interview 1", L"Open questions"}) {
        dialog = AIDialogRegistry::create(name, project, -1, true);
    }
    testsupport::waitForInputHandled();
    Painted* row = managertest::rowOf(manager, dialog->getId());
    ASSERT_NE(row, nullptr);
    const int rowY = rowMiddle(manager, row);
    ASSERT_TRUE(
        managertest::clickButtonOn(manager, simulator, row, rowPoint(manager, row), EDIT_SCOPE_ID));
    AIDialogEditDlg* editDlg = manager->getDialogEditDlg();
    expectBesideAndPicture(manager, editDlg, rowY, false, "edit-dialog-ai-dialog");
    EXPECT_EQ(editDlg->getDialog(), dialog);
    editDlg->cancel();
}

}  // namespace
