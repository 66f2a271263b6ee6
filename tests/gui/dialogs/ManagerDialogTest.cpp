/*
 * Checks how an edit dialog bound to the active project closes: when the project's registries are
 * cleared, and when the user presses Escape in a modal dialog. The EditDialog counts its clear()
 * calls, which shows whether a close also emptied the fields. The fixture makes the project active
 * before it creates the dialog and takes both down in the opposite order.
 */
#include "DialogsTestSupport.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/Q7ManagerDialog.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/uiaction.h>

using namespace dialogstest;

namespace {

/// An edit dialog with one field, counting how often it was emptied.
class EditDialog : public Q7ManagerDialog {
public:
    explicit EditDialog(wxTopLevelWindow* parent) : Q7ManagerDialog(this, parent, wxID_ANY)
    {
        field = new wxButton(getContentPanel(), wxID_ANY, "field");
        SetSize(wxSize(220, 140));
    }
    int getDefaultPositionOffset() const override { return 12; }
    void clear() override { ++clears; }

    wxButton* field;
    int clears = 0;
};

class ManagerDialogTest : public ::testing::Test {
protected:
    ManagerDialogTest()
        : parent(new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(40, 40), wxSize(500, 400))),
          project(ProjectRegistry::create())
    {
        controlstest::logToStderr();
        Project::setActiveProject(project);
        parent->Show();
        dialog = new EditDialog(parent);
    }
    ~ManagerDialogTest() override
    {
        // The dialog goes before its parent, and the project stops being the active one before the
        // registry drops it.
        dialog->Destroy();
        parent->Destroy();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
        testsupport::waitForInputHandled();
    }

    wxFrame* parent;
    std::shared_ptr<Project> project;
    EditDialog* dialog;
};

TEST_F(ManagerDialogTest, ClosesBeforeTheProjectsRegistriesAreCleared)
{
    struct Case {
        int defaultAction;
        int clears;
    };
    // Only a cancelling close empties the fields.
    const Case cases[] = {{wxID_CANCEL, 1}, {wxID_CLOSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultAction);
        // One dialog serves both cases, so the count starts again for each.
        dialog->clears = 0;
        dialog->setDefaultCloseAction(c.defaultAction);
        dialog->open(wxPoint(100, 100));
        ASSERT_TRUE(dialog->IsShown());
        // The dialog must be hidden by the time this call returns, as the checks follow without a
        // wait.
        ProjectRegistry::clearRegistries(project);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(c.defaultAction, dialog->getLastAction());
        EXPECT_EQ(c.clears, dialog->clears);
    }
}

TEST_F(ManagerDialogTest, EscapeCancelsAndClearsAModalEditDialog)
{
    dialog->setModal(true);
    wxUIActionSimulator simulator;
    // A modal open() does not return until the dialog closes, so the key press has to come from a
    // timer started beforehand.
    Later press(80, [&] {
        waitFor([this] { return dialog->IsShownOnScreen(); });
        dialog->Raise();
        // Simulated keys go to whichever window has the focus, so the field must have it before
        // Escape is sent.
        EXPECT_TRUE(controlstest::focusAndWait(dialog->field));
        simulator.Char(WXK_ESCAPE);
    });
    // Keeps a failed key press from hanging the test: after six seconds the dialog closes with
    // wxID_ABORT, which the comparison below reports as a failure.
    Later safety(6000, [this] { dialog->close(wxID_ABORT); });
    EXPECT_EQ(wxID_CANCEL, dialog->open(wxPoint(100, 100)));
    EXPECT_EQ(1, dialog->clears);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(ManagerDialogTest, CloseButtonIsALabelButtonWithTheCloseId)
{
    Q7Button* button = dialog->createCloseButton();
    EXPECT_EQ(wxID_CLOSE, button->GetId());
    EXPECT_EQ(dialog->getContentPanel(), button->GetParent());
    EXPECT_FALSE(button->getLabelText().empty());
    EXPECT_TRUE(dialog->isMoveable());
}

}  // namespace
