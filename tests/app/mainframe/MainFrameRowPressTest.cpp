// The buttons on the side panels' rows in the main window act once per pointer gesture: the
// second, third and fourth press of a quick series on a row's button do nothing, even where the
// next row moved under the resting pointer after the first press deleted its row; presses on two
// rows act on both.
#include "app/mainframe/OpeningTestSupport.h"

#include "commands/CodeCommand.h"
#include "commands/GroupCommand.h"
#include "commands/PersonCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"

#include "app/mainframe/MainFrameClicks.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "support/DoubleClickTime.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

using namespace openingtest;

namespace {

class MainFrameRowPressTest : public OpeningTest {
protected:
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    std::shared_ptr<Group> addGroup(const std::wstring& name)
    {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        return create->getGroup();
    }
    std::shared_ptr<Code> addCode(const std::wstring& name, const std::shared_ptr<Code>& parent)
    {
        const auto create = CodeCommand::createNewCodeCommand(name, parent, -1);
        create->execute();
        return create->getCreatedCode();
    }
};

/// A row button of a side panel, on items that the case made.
struct RowButton {
    const char* name;
    Manager* (*panel)();
    ScopeId button;
    /// Makes the items; then `row(i)` is the row whose button the i-th distinct press aims at
    /// (the row now in the place of the first one for a deletion) and `actions` counts what the
    /// presses did.
    std::function<void()> setUp;
    std::function<Painted*(int)> row;
    std::function<int()> actions;
};

}  // namespace

TEST_F(MainFrameRowPressTest, EveryRowButtonActsOncePerGestureAndOncePerRow)
{
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    main->finishStartup();
    // No dialog or popup is open over the panels.
    Q7DialogBase::cancelAllDialogs();
    testsupport::waitForInputHandled();
    // The panels see the pointer through the application's event filter, as in the program.
    AppFilter filter(main);
    wxUIActionSimulator simulator;
    // The groups panel gets the room of a few rows from the text list above it.
    MainFrame::getTextManager()->initManager();
    MainFrame::getGroupManager()->initManager();
    testsupport::waitForInputHandled();
    mainframetest::dragBorder(simulator, MainFrame::getTextManager(), MainFrame::getGroupManager(),
                              -250);
    // The column lays its panels out anew in the frames after the drag.
    for (wxSize before; before != MainFrame::getGroupManager()->getCanvas()->GetSize();) {
        before = MainFrame::getGroupManager()->getCanvas()->GetSize();
        controlstest::settle(100);
    }
    // The presses of one series stay one gesture on a busy machine; a press beyond the
    // double-click distance begins another.
    const testsupport::GestureClickTime gestureClicks;

    // The items of the running series; the texts are removed after it, the rest undone.
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<std::shared_ptr<Text>> texts;
    std::vector<std::shared_ptr<Code>> parents;
    std::vector<bool> collapsedBefore;
    const auto registered = [this](const std::shared_ptr<Group>& group) {
        const auto all = GroupRegistry::getAllGroups(project);
        return std::find(all.begin(), all.end(), group) != all.end();
    };
    // The first group for the first press; for a press on another row the group below the one
    // that came into the first one's place.
    const auto groupRow = [&](int i) -> Painted* {
        std::vector<std::shared_ptr<Group>> left;
        for (const auto& group : groups) {
            if (registered(group)) {
                left.push_back(group);
            }
        }
        const std::size_t at = i == 0 ? 0 : 1;
        return at < left.size() ? MainFrame::getGroupManager()->findGroupRow(left[at]->getId())
                                : nullptr;
    };
    const auto personRow = [&](int i) -> Painted* {
        const auto left = PersonRegistry::getPersons(texts.front());
        const std::size_t at = i == 0 ? 0 : 1;
        return at < left.size()
                   ? reinterpret_cast<Painted*>(MainFrame::getTextManager()->findPersonRow(
                         (*std::next(left.begin(), static_cast<long>(at)))->getId()))
                   : nullptr;
    };
    const auto flipped = [&](const std::function<PaintedEntity*(std::size_t)>& rowOf) {
        int count = 0;
        for (std::size_t i = 0; i < collapsedBefore.size(); ++i) {
            PaintedEntity* row = rowOf(i);
            count += row != nullptr && row->isCollapsed() != collapsedBefore[i] ? 1 : 0;
        }
        return count;
    };
    const auto codeRow = [&](std::size_t i) -> PaintedEntity* {
        return MainFrame::getCodeManager()->findRow(parents.at(i)->getId());
    };
    const auto textRow = [&](std::size_t i) -> PaintedEntity* {
        return MainFrame::getTextManager()->findTextRow(texts.at(i)->getId());
    };
    const auto groupPanel = [] { return static_cast<Manager*>(MainFrame::getGroupManager()); };
    const auto textPanel = [] { return static_cast<Manager*>(MainFrame::getTextManager()); };
    const auto codePanel = [] { return static_cast<Manager*>(MainFrame::getCodeManager()); };
    const RowButton buttons[] = {
        {"a group's trash", groupPanel, DELETE_SCOPE_ID,
         [&] {
             for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon"}) {
                 groups.push_back(addGroup(name));
             }
         },
         groupRow,
         [&] {
             return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                                   [&](const auto& g) { return !registered(g); }));
         }},
        {"a speaker's trash", textPanel, DELETE_SCOPE_ID,
         [&] {
             texts.push_back(addText(L"Interview"));
             for (const wchar_t* name : {L"Anna", L"Ben", L"Cleo", L"Dora", L"Emil"}) {
                 PersonCommand::createNewPersonCommand(name, texts.front())->execute();
             }
             MainFrame::getTextManager()->expand(texts.front(), true);
         },
         personRow,
         [&] { return 5 - static_cast<int>(PersonRegistry::getPersons(texts.front()).size()); }},
        {"a code's collapse arrow", codePanel, ENTITY_SCOPE_COLLAPSE,
         [&] {
             for (const wchar_t* name : {L"Work", L"Family"}) {
                 parents.push_back(addCode(name, project->getRootCode()));
                 addCode(std::wstring(name) + L" detail", parents.back());
             }
         },
         [&](int i) -> Painted* { return codeRow(i == 0 ? 0 : 1); },
         [&] { return flipped(codeRow); }},
        {"a text's collapse arrow", textPanel, ENTITY_SCOPE_COLLAPSE,
         [&] {
             for (const wchar_t* name : {L"First talk", L"Second talk"}) {
                 texts.push_back(addText(name));
                 PersonCommand::createNewPersonCommand(L"Speaker", texts.back())->execute();
             }
         },
         [&](int i) -> Painted* { return textRow(i == 0 ? 0 : 1); },
         [&] { return flipped(textRow); }},
    };
    for (const RowButton& button : buttons) {
        SCOPED_TRACE(button.name);
        for (const testsupport::PressSeries& each : testsupport::PRESS_SERIES) {
            SCOPED_TRACE(each.name);
            groups.clear();
            texts.clear();
            parents.clear();
            button.setUp();
            Manager* panel = button.panel();
            panel->initManager();
            testsupport::waitForInputHandled();
            // A panel whose border just moved gets its new place in a later frame.
            mainframetest::waitUntilPlaced(panel->getCanvas());
            collapsedBefore.clear();
            for (int i = 0; i < 2; ++i) {
                auto* entity = dynamic_cast<PaintedEntity*>(button.row(i));
                collapsedBefore.push_back(entity != nullptr && entity->isCollapsed());
            }
            // The series' first press may land where the last series' did: a gesture of its own.
            testsupport::GestureClickTime::letItPass();
            for (int press = 0; press < each.presses; ++press) {
                const int target = each.twoRows ? press : 0;
                if (press == 0 || each.twoRows) {
                    Painted* row = button.row(target);
                    ASSERT_NE(row, nullptr);
                    const wxRect rect = managertest::rowRect(panel, row);
                    ASSERT_FALSE(rect.IsEmpty());
                    const wxPoint hover = panel->getCanvas()->virtualToScreenPos(
                        wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
                    ASSERT_TRUE(scrolltest::movePointer(simulator, hover));
                    std::optional<wxPoint> at;
                    ASSERT_TRUE(scrolltest::pumpUntil([&] {
                        return (at = managertest::buttonOnScreen(panel, row, button.button))
                            .has_value();
                    })) << "hovered at "
                        << hover.x << "," << hover.y << " canvas "
                        << panel->getCanvas()->GetScreenRect().x << ","
                        << panel->getCanvas()->GetScreenRect().y << " "
                        << panel->getCanvas()->GetScreenRect().width << "x"
                        << panel->getCanvas()->GetScreenRect().height << " shown "
                        << panel->IsShownOnScreen();
                    // The press lands where the panel's present layout shows the button: the
                    // tool bar may still take its place after the pointer came to the row.
                    Q7Canvas* canvas = panel->getCanvas();
                    ASSERT_TRUE(scrolltest::pumpUntil([&] {
                        at = managertest::buttonOnScreen(panel, row, button.button);
                        if (!at) {
                            return false;
                        }
                        if (wxGetMousePosition() != *at) {
                            scrolltest::movePointer(simulator, *at);
                        }
                        std::vector<PaintedScope> under;
                        canvas->findScopesByClickOrder(canvas->screenToVirtualPos(*at), under);
                        return wxGetMousePosition() == *at && !under.empty() &&
                               under.front().getId() == button.button;
                    })) << "the button never came under the pointer";
                    testsupport::waitForInputHandled();
                } else {
                    // The user's next press of the series comes this long after the one before.
                    controlstest::settle(each.gapMs);
                }
                simulator.MouseClick();
                testsupport::waitForInputHandled();
            }
            testsupport::waitForInputHandled();
            EXPECT_EQ(button.actions(), each.actions);
            while (CommandRegistry::canUndo()) {
                CommandRegistry::undo();
            }
            for (const auto& text : texts) {
                DocumentRegistry::remove(text);
            }
            testsupport::waitForInputHandled();
        }
    }
}
