#pragma once

#include "data/Group.h"
#include "data/GroupRegistryObserver.h"
#include "gui/component/DataTransceiver.h"
#include "gui/managers/EntityEditDlg.h"

#include <memory>

/// The data record of the group dialog: the group being edited, null when cleared.
struct GroupEditDlgData {
    std::shared_ptr<Group> group;
};

/// The state record of the group dialog; it carries nothing yet.
struct GroupEditDlgState {};

/// The edit dialog of a group: its name and its memos. The record's group is the dialog's
/// entity. OK hides the dialog before the rename runs, so the panel repaints the new name with
/// the dialog gone; the close button then puts the focus back into the name field. Closes as
/// Cancel before any group of the active project is deleted. Main thread only.
class GroupEditDlg : public EntityEditDlg,
                     public GroupRegistryObserver,
                     public DataTransceiver<GroupEditDlgData, GroupEditDlgState> {
public:
    static constexpr int FRAME_ID = 215;
    static constexpr int NAME_ID = 216;

    /// Built, connected and hidden.
    static GroupEditDlg* create(wxTopLevelWindow* parent);
    ~GroupEditDlg() override;

    void setGroup(const std::shared_ptr<Group>& group);
    std::shared_ptr<Group> getGroup() const { return data.group; }
    void setData(GroupEditDlgData newData) override;
    void clear() override;

    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;

protected:
    explicit GroupEditDlg(wxTopLevelWindow* parent);
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void disconnectComponents();
    void beforeOk() override;
    void onButton(wxCommandEvent& event) override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;
};
