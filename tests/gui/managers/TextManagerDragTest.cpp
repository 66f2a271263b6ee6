// Drags on the text list panel with the real pointer: texts are reordered, a person dropped on
// the merge button of another person of its text merges with it, and persons of other texts
// offer no merge button and never take a person across.
#include "commands/CommandRegistry.h"
#include "commands/PersonCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DropTarget.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dnd/DragSteps.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using dragsteps::runDrag;
using dragsteps::StepTimer;

/// The panel on a shown frame, with the project's undo stack.
class TextManagerDragTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the project already exists here. Preferences
    // and language are set first, then the project becomes the active one and gets the default
    // undo stack, and only then is the panel created. initManager() follows Show() and Layout(),
    // and the final wait matters because the tests turn row positions into screen points for a
    // real pointer.
    TextManagerDragTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        Project::setActiveProject(m_project);
        CommandRegistry::setDefaultStackFor(m_project);
        m_frame = new wxFrame(nullptr, wxID_ANY, "drags", wxPoint(40, 40), wxSize(360, 640));
        m_manager =
            TextManager::create(m_frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Proportion 1 with wxEXPAND lets the panel fill the frame, so the size of the rows
        // follows from the frame's 360 by 640.
        sizer->Add(m_manager, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        m_manager->initManager();
        controlstest::waitUntilShown(m_frame);
    }
    // Destroy() does not delete a wxFrame at once but leaves that to the event loop. The wait
    // therefore comes directly after it, before the undo stack and the project that the panel
    // works with are taken away.
    ~TextManagerDragTest() override
    {
        m_frame->Destroy();
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(m_project);
    }

    // Goes straight to the registry instead of through a command. The tests rely on index -1
    // appending: A, B and C added in this order are also listed in this order.
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, L"Some words.", {0}, m_project);
        DocumentRegistry::insert(text, -1, m_project, true);
        return text;
    }
    // The command does not hand back the person it makes, so the person is fetched as the most
    // recent one of the project. This has to happen right after execute(), before another person
    // is created.
    std::shared_ptr<Person> addPerson(const std::shared_ptr<Text>& text, const std::wstring& name)
    {
        PersonCommand::createNewPersonCommand(name, text)->execute();
        return PersonRegistry::getRecent(m_project);
    }
    // Reads the order from the registry, that is from the data. rowTitlesTopDown() is the
    // counterpart that reads it from the painted rows.
    std::vector<std::wstring> titles() const
    {
        std::vector<std::wstring> out;
        for (const auto& text : DocumentRegistry::getAllTexts(m_project)) {
            out.push_back(text->getName());
        }
        return out;
    }
    static std::vector<std::wstring> names(const std::shared_ptr<Text>& text)
    {
        std::vector<std::wstring> out;
        for (const auto& person : PersonRegistry::getPersons(text)) {
            out.push_back(person->getName());
        }
        return out;
    }

    /// The virtual rectangle of the row of the business id (a text's or a person's).
    wxRect rowRect(int businessId) const
    {
        // The id is tried as a text first and as a person only if no text row has it.
        Painted* row = m_manager->findTextRow(businessId);
        if (row == nullptr) {
            row = m_manager->findPersonRow(businessId);
        }
        // The row's own SCOPE_FULL scope is looked up with an empty rectangle; the real rectangle
        // comes from the scope that is found. Without a match the result is an empty rectangle at
        // the origin, not a failure.
        const auto scope = m_manager->getCanvas()->getPaintedPanel().findScope(
            PaintedScope(row, wxRect(), SCOPE_FULL));
        return scope ? scope->getRect() : wxRect();
    }
    /// A screen point of the row a third in from its left, in its upper or lower quarter.
    wxPoint onScreen(int businessId, bool lower) const
    {
        const wxRect rect = rowRect(businessId);
        // The quarter points keep clear of the row's middle, where above and below meet. A row at
        // y 100 with height 24 gives 106 for the upper point and 118 for the lower one.
        const int y = lower ? rect.y + rect.height * 3 / 4 : rect.y + rect.height / 4;
        return m_manager->getCanvas()->virtualToScreenPos(wxPoint(rect.x + rect.width / 3, y));
    }
    /// The screen centre of the merge button while it is shown on the row of `personId`: the
    /// row's middle line is searched for the button's scope.
    std::optional<wxPoint> fusionButtonOnScreen(int personId) const
    {
        // A disabled tool bar counts as no button, so the row is searched only while merging is on
        // offer.
        if (!m_manager->getFusionToolBar()->isEnabled()) {
            return std::nullopt;
        }
        return managertest::buttonOnScreen(m_manager, m_manager->findPersonRow(personId),
                                           FUSION_SCOPE_ID);
    }
    /// The titles of the text rows from the top of the panel down.
    std::vector<std::wstring> rowTitlesTopDown() const
    {
        std::vector<std::pair<int, std::wstring>> rows;
        for (const auto& text : DocumentRegistry::getAllTexts(m_project)) {
            rows.emplace_back(rowRect(text->getId()).y, text->getName());
        }
        // Pairs sort by their first member, so the top edge decides and the title only breaks a
        // tie. The registry order in which the rows were collected has no influence on the result.
        std::sort(rows.begin(), rows.end());
        std::vector<std::wstring> out;
        for (const auto& row : rows) {
            out.push_back(row.second);
        }
        return out;
    }
    /// Whether the panel's target has answered a drag motion at the screen point.
    bool dragIsOver(const wxPoint& screen) const
    {
        // The pointer must be at exactly this point, so a caller that moves it on has to ask with
        // the new position. The other two conditions make sure that the motion belongs to a drag
        // in progress which the panel's target has noticed.
        return wxGetMousePosition() == screen && m_manager->getDropTarget()->isEntered() &&
               DnDController::getInstance()->isInternalDragging();
    }
    /// A drag that presses at `grab`, moves down a little and then to `over`, runs `atOver`
    /// steps and releases; whether every step ran.
    bool dragTo(const wxPoint& grab, const wxPoint& over,
                const std::vector<std::function<bool()>>& atOver)
    {
        StepTimer steps;
        // The short move of 20 pixels comes before the jump to the target, so the drag gets a
        // motion near the grab point first.
        steps.add([&] {
            m_simulator.MouseMove(grab + wxPoint(0, 20));
            return true;
        });
        steps.add([&] {
            m_simulator.MouseMove(over);
            return true;
        });
        for (const auto& step : atOver) {
            steps.add(step);
        }
        // The release is added last, so the caller's steps look at the panel while the button is
        // still held.
        steps.add([&] {
            m_simulator.MouseUp();
            return true;
        });
        // The steps capture local variables by reference, which works because they are run within
        // this call. Both the return value and the failed flag are needed to tell that the whole
        // drag went through.
        const bool ran = runDrag(m_simulator, m_manager->getCanvas(), grab, steps);
        testsupport::waitForInputHandled();
        return ran && !steps.failed;
    }

    // Declared first, so the settings folder is made before the other members and removed after
    // them.
    TempDir m_settings;
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    wxFrame* m_frame = nullptr;
    TextManager* m_manager = nullptr;
    wxUIActionSimulator m_simulator;
};

}  // namespace

// The cases build on each other, so their order matters. A, B, C becomes B, C, A when A goes below
// C, then A, B, C again when A goes above B, and finally A, C, B when C goes above B.
TEST_F(TextManagerDragTest, DraggedTextsLandAboveOrBelowTheRowUnderThePointer)
{
    auto a = addText(L"A");
    auto b = addText(L"B");
    auto c = addText(L"C");
    testsupport::waitForInputHandled();
    struct Case {
        const char* name;
        std::shared_ptr<Text>* dragged;
        std::shared_ptr<Text>* over;
        bool lowerHalf;
        std::vector<std::wstring> order;
    };
    const std::vector<Case> cases{
        {"the first below the last", &a, &c, true, {L"B", L"C", L"A"}},
        {"the last above the first", &a, &b, false, {L"A", L"B", L"C"}},
        {"the last above the middle", &c, &b, false, {L"A", L"C", L"B"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Worked out anew for each case, because the move before it has shifted the rows.
        const wxPoint over = onScreen((*test.over)->getId(), test.lowerHalf);
        ASSERT_TRUE(dragTo(onScreen((*test.dragged)->getId(), false), over, {[&] {
                               return dragIsOver(over) &&
                                      m_manager->getDropTarget()->isDropPossible();
                           }}));
        EXPECT_EQ(titles(), test.order);
        EXPECT_EQ(rowTitlesTopDown(), test.order) << "the rows follow";
    }
    // Takes back only the last move, from A, C, B to A, B, C. Had the drags shared one step, the
    // earlier moves would be undone with it.
    CommandRegistry::undo();
    EXPECT_EQ(titles(), (std::vector<std::wstring>{L"A", L"B", L"C"})) << "one undo per move";
}

TEST_F(TextManagerDragTest, APersonDroppedOnAnotherPersonsMergeButtonMergesAsOneUndoStep)
{
    auto interview = addText(L"Interview");
    auto anna = addPerson(interview, L"Anna");
    auto ben = addPerson(interview, L"Ben");
    // Person rows need a place on the screen before the pointer can grab them, so the texts are
    // expanded and the events handled before a point is computed.
    m_manager->setAllTextsExpanded(true);
    testsupport::waitForInputHandled();

    const wxPoint over = onScreen(anna->getId(), true);
    // Shared by the drag's steps: the first one fills it over Anna's row, and the later ones
    // dereference it to move to the button and to check the position there.
    std::optional<wxPoint> button;
    ASSERT_TRUE(dragTo(onScreen(ben->getId(), false), over,
                       {[&] {
                            button = fusionButtonOnScreen(anna->getId());
                            return dragIsOver(over) && button.has_value() &&
                                   m_manager->getFusionToolBar()->getBusinessId() == anna->getId();
                        },
                        [&] {
                            m_simulator.MouseMove(*button);
                            return true;
                        },
                        [&] {
                            // The drop position must name the button's area and not just the row,
                            // since a drop on the row itself is a move and not a merge.
                            const DropPosition& at = m_manager->getDropTarget()->getDropPosition();
                            return dragIsOver(*button) && at.isValid() &&
                                   at.getDropArea().getId() == FUSION_SCOPE_ID;
                        }}));
    EXPECT_EQ(names(interview), std::vector<std::wstring>{L"Anna/Ben"})
        << "the target's name first; the dragged person is folded into the target";
    EXPECT_FALSE(m_manager->getFusionToolBar()->isEnabled());
    ASSERT_NE(m_manager->getPersonEditDlg(), nullptr);
    EXPECT_TRUE(m_manager->getPersonEditDlg()->IsShown());
    // Persons are counted from 1, so the dialog has to be open for the merged person, now the
    // first of the text.
    EXPECT_EQ(m_manager->getPersonEditDlg()->getPerson(),
              PersonRegistry::getNthPerson(interview, 1).value());
    m_manager->getPersonEditDlg()->close();

    CommandRegistry::undo();
    EXPECT_EQ(names(interview), (std::vector<std::wstring>{L"Anna", L"Ben"}));
}

TEST_F(TextManagerDragTest, APersonOfAnotherTextOffersNoMergeButtonAndTakesNoPersonAcross)
{
    auto first = addText(L"First");
    auto second = addText(L"Second");
    auto anna = addPerson(first, L"Anna");
    addPerson(first, L"Ben");
    auto cem = addPerson(second, L"Cem");
    addPerson(second, L"Dana");
    m_manager->setAllTextsExpanded(true);
    testsupport::waitForInputHandled();

    const wxPoint over = onScreen(cem->getId(), true);
    // Starts as true, so the expectation below can only hold once the last step has stored the
    // real state of the tool bar.
    bool buttonShown = true;
    ASSERT_TRUE(dragTo(onScreen(anna->getId(), false), over,
                       {[&] { return dragIsOver(over); },
                        [&] {
                            // A second motion over the row, so the check follows a later answer of
                            // the target.
                            m_simulator.MouseMove(over + wxPoint(4, 0));
                            return true;
                        },
                        [&] {
                            // The pointer has moved by 4 pixels, so the drag is checked at the
                            // shifted point; the old one would no longer match.
                            if (!dragIsOver(over + wxPoint(4, 0))) {
                                return false;
                            }
                            buttonShown = m_manager->getFusionToolBar()->isEnabled();
                            return true;
                        }}));
    EXPECT_FALSE(buttonShown);
    // The drop may only reorder the persons of Anna's own text.
    EXPECT_EQ(anna->getLockedParent(), first);
    // Only the number is compared, because the drop may have changed the order of Anna and Ben.
    // The second text must keep both its names and their order.
    EXPECT_EQ(names(first).size(), 2u);
    EXPECT_EQ(names(second), (std::vector<std::wstring>{L"Cem", L"Dana"}));
}
