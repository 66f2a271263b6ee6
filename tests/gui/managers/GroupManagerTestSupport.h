/*
 * Builds a real window with a text panel and a groups panel over one project, so that tests can
 * drive groups with the mouse and compare plain values afterwards. A test fills the project
 * through the add helpers, looks up a row by business id, turns it into a screen point and clicks
 * there, then reads names or ids back. A separate listener can keep the order in which the panel
 * announced its actions. Preferences, active project and undo stack are set before the panels
 * exist; the stack and project are released only after the frame is destroyed.
 */
#pragma once

// The groups panel beside the text list panel on a shown frame, with the project's undo stack,
// and ways to find rows and tool-bar buttons on the screen.
#include "commands/CommandRegistry.h"
#include "commands/GroupCommand.h"
#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/RowTypes.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <optional>
#include <string>
#include <vector>

namespace grouptest {

/// Records the panel's announcements as letters: S select, O open, N new group.
class GroupActionLog {
public:
    // The manager is borrowed and must outlive this log, because the destructor calls it again. A
    // log local to a test body meets this: it goes before the fixture destroys the frame.
    explicit GroupActionLog(GroupManager* manager) : m_manager(manager)
    {
        m_manager->connectGroupManagerAction(GroupManagerAction::SELECT_GROUP,
                                             &GroupActionLog::onSelect, this);
        m_manager->connectGroupManagerAction(GroupManagerAction::OPEN_GROUP,
                                             &GroupActionLog::onOpen, this);
        m_manager->connectGroupManagerAction(GroupManagerAction::NEW_GROUP, &GroupActionLog::onNew,
                                             this);
    }
    ~GroupActionLog()
    {
        // Each disconnect repeats the action, method and object of its connect, so no slot keeps
        // pointing at a destroyed log.
        m_manager->disconnectGroupManagerAction(GroupManagerAction::SELECT_GROUP,
                                                &GroupActionLog::onSelect, this);
        m_manager->disconnectGroupManagerAction(GroupManagerAction::OPEN_GROUP,
                                                &GroupActionLog::onOpen, this);
        m_manager->disconnectGroupManagerAction(GroupManagerAction::NEW_GROUP,
                                                &GroupActionLog::onNew, this);
    }
    // A copy would have no connections of its own, yet its destructor would still try to
    // disconnect.
    GroupActionLog(const GroupActionLog&) = delete;
    GroupActionLog& operator=(const GroupActionLog&) = delete;

    SlotResult onSelect(GroupManagerActionSlotData) { return add('S'); }
    SlotResult onOpen(GroupManagerActionSlotData) { return add('O'); }
    SlotResult onNew(GroupManagerActionSlotData) { return add('N'); }

    // Letters in order of arrival, so a select followed by an open reads "SO". A test can clear it
    // between steps.
    std::string log;

private:
    SlotResult add(char letter)
    {
        log += letter;
        return SlotResult::NEXT_SLOT;
    }
    GroupManager* m_manager;
};

class GroupManagerFixture : public ::testing::Test {
protected:
    GroupManagerFixture()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        // The project already exists here, since member initialisers run before the constructor
        // body.
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "groups", wxPoint(40, 40), wxSize(640, 560));
        // Both panels are children of the frame, which deletes them; `texts` and `manager` are
        // plain pointers that must not be deleted or used after teardown.
        texts =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        manager = GroupManager::create(frame, 223, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(texts, 1, wxEXPAND);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        texts->initManager();
        manager->initManager();
        controlstest::waitUntilShown(frame);
    }
    ~GroupManagerFixture() override
    {
        frame->Destroy();
        // Destroying a top-level wxWidgets window is deferred until events are processed, so this
        // wait comes before the stack and project that the panels work on are taken away.
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, L"Some words.", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    std::shared_ptr<AIDialog> addDialog(const std::wstring& name)
    {
        return AIDialogRegistry::create(name, project, -1, true);
    }
    // Works through commands, one for the group and one for each member, so a group with two
    // members takes three. The members are inserted in the order given.
    std::shared_ptr<Group> addGroup(const std::wstring& name,
                                    const std::vector<std::shared_ptr<Groupable>>& members = {})
    {
        const auto create = GroupCommand::createNewGroupCommand(name, project, -1);
        create->execute();
        // The group is fetched only after its command has run.
        const auto group = create->getGroup();
        for (const auto& member : members) {
            GroupCommand::createInsertToGroupCommand(group, member)->execute();
        }
        return group;
    }
    std::vector<std::wstring> groupNames() const
    {
        std::vector<std::wstring> out;
        for (const auto& group : GroupRegistry::getAllGroups(project)) {
            out.push_back(group->getName());
        }
        return out;
    }
    static std::vector<std::wstring> memberNames(const std::shared_ptr<Group>& group)
    {
        std::vector<std::wstring> out;
        for (const auto& member : group->getMember()) {
            // Members are held weakly. One that has expired, or is not a Memoable, is left out, so
            // the result can be shorter than the member list.
            if (const auto item = std::dynamic_pointer_cast<Memoable>(member.lock())) {
                out.push_back(item->getName());
            }
        }
        return out;
    }
    std::vector<int> selectedIds() const
    {
        std::vector<int> out;
        for (const auto& group : manager->getSelections()) {
            // An expired selection is reported as -1 instead of being skipped, so the result has
            // as many entries as the selection.
            out.push_back(group.lock() ? group.lock()->getId() : -1);
        }
        return out;
    }

    // `n` counts only rows with this business id, from 0: 1 asks for the second such row.
    Painted* rowOf(int businessId, int n = 0) const
    {
        return managertest::rowOf(manager, businessId, n);
    }
    wxRect rowRect(Painted* row) const { return managertest::rowRect(manager, row); }
    /// A screen point in the row, a third in from its left, in its upper or lower quarter.
    wxPoint onScreen(Painted* row, bool lower = false) const
    {
        const wxRect rect = rowRect(row);
        // A row at y 100 with height 40 gives 120, its middle, by default and 130 with `lower`.
        const int y = lower ? rect.y + rect.height * 3 / 4 : rect.y + rect.height / 2;
        return manager->getCanvas()->virtualToScreenPos(wxPoint(rect.x + rect.width / 3, y));
    }
    std::optional<wxPoint> buttonOnScreen(Painted* row, ScopeId id) const
    {
        return managertest::buttonOnScreen(manager, row, id);
    }
    /// Hovers the row until its tool bar shows the button, then clicks the button.
    bool clickButtonOn(Painted* row, ScopeId id)
    {
        // The hover point is the default one, on the row's middle line. False means that the
        // pointer could not be moved or the button did not appear in time.
        return managertest::clickButtonOn(manager, simulator, row, onScreen(row), id);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    controlstest::CatcherFilter m_catchers;
    TempDir m_settings;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    TextManager* texts = nullptr;
    GroupManager* manager = nullptr;
    wxUIActionSimulator simulator;
};

}  // namespace grouptest
