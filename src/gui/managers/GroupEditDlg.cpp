/*
 * Edits the name and memos of one group with the shared dialog parts. setGroup stores the group in
 * data.group and fills the controls; currentName and createRenameCommand read that same pointer
 * when the shared code commits a name. As an observer of the group registry the dialog follows
 * renames made elsewhere and cancels itself on a deletion.
 */
#include "gui/managers/GroupEditDlg.h"

#include "commands/GroupCommand.h"
#include "data/GroupRegistry.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/ScrollBar.h"
#include "gui/styles/Colours.h"

#include <wx/sizer.h>

namespace {

constexpr int GROUP_DIALOG_HEIGHT = 300;

}  // namespace

GroupEditDlg* GroupEditDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new GroupEditDlg(parent);
    // Runs after the constructor has finished, because the base constructors could not reach this
    // class's overrides.
    dialog->runCreationSteps();
    dialog->Hide();
    return dialog;
}

GroupEditDlg::GroupEditDlg(wxTopLevelWindow* parent) : EntityEditDlg(parent, FRAME_ID)
{
}

GroupEditDlg::~GroupEditDlg()
{
    // The registry and the scroll bar hold on to this object, so both must let go before it is
    // destroyed.
    disconnectComponents();
}

void GroupEditDlg::createComponents()
{
    createCommonComponents("GROUP", NAME_ID, COMMENT_SELECTOR_TAB_CLR);
    setFocusWindowAfterShow(m_name);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    layoutNameRows(sizer);
    layoutMemoRows(sizer);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
}

void GroupEditDlg::connectComponents()
{
    connectCommon(true);
    GroupRegistry::enregisterObserver(*this, true);
    ScrollBar::addIgnorable(this);
}

void GroupEditDlg::initComponents()
{
    finishLayout(GROUP_DIALOG_HEIGHT);
}

void GroupEditDlg::disconnectComponents()
{
    GroupRegistry::deregisterObserver(*this);
    ScrollBar::removeIgnorable(this);
}

void GroupEditDlg::setGroup(const std::shared_ptr<Group>& group)
{
    // Clearing comes first because showMemos only adds; a null group thus leaves an empty dialog.
    clear();
    data.group = group;
    if (!group) {
        return;
    }
    m_name->changeValue(wxString(group->getName()));
    showMemos(*group);
}

void GroupEditDlg::setData(GroupEditDlgData newData)
{
    setGroup(newData.group);
}

void GroupEditDlg::clear()
{
    data.group.reset();
    clearCommon();
}

void GroupEditDlg::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    const std::shared_ptr<Group> locked = group.lock();
    // With no group held, data.group is null and equals no live group, so the update is ignored.
    if (!locked || locked != data.group || property != Group::NAME) {
        return;
    }
    m_name->changeValue(wxString(locked->getName()));
}

void GroupEditDlg::beforeDeleteGroup(std::weak_ptr<Group>)
{
    cancel();
}

void GroupEditDlg::beforeOk()
{
    // Gone before the rename repaints the panel.
    Hide();
    updateName();
}

void GroupEditDlg::onButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_CLOSE) {
        validateAndOk();
        m_name->SetFocus();
        return;
    }
    EntityEditDlg::onButton(event);
}

std::optional<std::wstring> GroupEditDlg::currentName() const
{
    if (!data.group) {
        return std::nullopt;
    }
    return data.group->getName();
}

std::shared_ptr<Command> GroupEditDlg::createRenameCommand(const std::wstring& name) const
{
    // updateName gets here only after currentName returned a value, so the group is not null.
    return GroupCommand::createRenameGroupCommand(data.group, name);
}
