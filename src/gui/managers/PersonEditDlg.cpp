#include "gui/managers/PersonEditDlg.h"

#include "commands/PersonCommand.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/managers/NameEditDlgLayout.h"

namespace {

constexpr int kPersonEditOkAction = 5100;

}  // namespace

PersonEditDlg::PersonEditDlg(wxTopLevelWindow* parent) : Q7ManagerDialog(this, parent, wxID_ANY)
{
    m_name = buildNameEditDlgLayout(this, kPersonEditOkAction);
}

PersonEditDlg::~PersonEditDlg() = default;

void PersonEditDlg::setPerson(const std::shared_ptr<Person>& person)
{
    m_person = person;
    m_name->changeValue(person ? wxString(person->getName()) : wxString());
}

int PersonEditDlg::getDefaultPositionOffset() const
{
    return nameEditDlgFieldOffset(this, m_name);
}

void PersonEditDlg::clear()
{
    m_person.reset();
    m_name->changeValue(wxString());
}

void PersonEditDlg::beforeOk()
{
    const auto person = m_person.lock();
    if (!person || !PersonRegistry::hasPerson(person->getLockedParent(), person)) {
        return;
    }
    const std::wstring name = m_name->GetValue().ToStdWstring();
    if (!name.empty() && name != person->getName()) {
        PersonCommand::executeRenamePerson(person, name);
    }
}
