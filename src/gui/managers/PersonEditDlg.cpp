#include "gui/managers/PersonEditDlg.h"

#include "commands/PersonCommand.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"

PersonEditDlg::PersonEditDlg(wxTopLevelWindow* parent) : NameEditDlg(parent)
{
}

PersonEditDlg::~PersonEditDlg() = default;

void PersonEditDlg::setPerson(const std::shared_ptr<Person>& person)
{
    m_person = person;
    showName(person ? person->getName() : std::wstring());
}

void PersonEditDlg::clear()
{
    setPerson(nullptr);
}

std::optional<std::wstring> PersonEditDlg::currentName() const
{
    const auto person = m_person.lock();
    if (!person || !PersonRegistry::hasPerson(person->getLockedParent(), person)) {
        return std::nullopt;
    }
    return person->getName();
}

void PersonEditDlg::rename(const std::wstring& name)
{
    PersonCommand::executeRenamePerson(m_person.lock(), name);
}
