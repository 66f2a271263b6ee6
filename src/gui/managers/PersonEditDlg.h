#pragma once

#include "gui/managers/NameEditDlg.h"

#include <memory>

class Person;

/// The least edit dialog of a person: its name (see `NameEditDlg`). A person that is gone by the
/// time the dialog closes is left alone.
class PersonEditDlg : public NameEditDlg {
public:
    explicit PersonEditDlg(wxTopLevelWindow* parent);
    ~PersonEditDlg() override;

    void setPerson(const std::shared_ptr<Person>& person);
    std::shared_ptr<Person> getPerson() const { return m_person.lock(); }
    void clear() override;

protected:
    std::optional<std::wstring> currentName() const override;
    void rename(const std::wstring& name) override;

private:
    std::weak_ptr<Person> m_person;
};
