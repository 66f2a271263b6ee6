#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

#include <memory>

class Person;
class Q7TextCtrl;

/// The least edit dialog of a person: its name. Closing with OK (the close button, Return, a
/// click outside) renames the person as one undo step when the name changed and is not empty;
/// cancelling (Escape) changes nothing. A person that is gone by then is left alone. Reused for
/// every person; main thread only.
class PersonEditDlg : public Q7ManagerDialog {
public:
    explicit PersonEditDlg(wxTopLevelWindow* parent);
    ~PersonEditDlg() override;

    void setPerson(const std::shared_ptr<Person>& person);
    std::shared_ptr<Person> getPerson() const { return m_person.lock(); }
    /// The middle of the name field below the dialog's top edge.
    int getDefaultPositionOffset() const override;
    void clear() override;
    Q7TextCtrl* getNameCtrl() const { return m_name; }

protected:
    void beforeOk() override;

private:
    std::weak_ptr<Person> m_person;
    Q7TextCtrl* m_name = nullptr;
};
