#pragma once

#include "gui/managers/NameEditDlg.h"

#include <memory>

class Group;

/// The least edit dialog of a group: its name (see `NameEditDlg`). A group that is gone by the
/// time the dialog closes is left alone.
class GroupEditDlg : public NameEditDlg {
public:
    static GroupEditDlg* create(wxTopLevelWindow* parent);
    ~GroupEditDlg() override;

    void setGroup(const std::shared_ptr<Group>& group);
    std::shared_ptr<Group> getGroup() const { return m_group.lock(); }
    void clear() override;

protected:
    explicit GroupEditDlg(wxTopLevelWindow* parent);
    std::optional<std::wstring> currentName() const override;
    void rename(const std::wstring& name) override;

private:
    std::weak_ptr<Group> m_group;
};
