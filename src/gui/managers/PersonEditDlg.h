#pragma once

#include "gui/managers/EntityEditDlg.h"

#include <memory>

class Person;

/// The edit dialog of a person (a speaker of a text): its name only, as high as its content. It
/// observes no registry: a change of the person made elsewhere reaches it only with the next
/// `setPerson`. Main thread only.
class PersonEditDlg : public EntityEditDlg {
public:
    static constexpr int FRAME_ID = 292;
    static constexpr int NAME_ID = 293;

    /// Built hidden.
    explicit PersonEditDlg(wxTopLevelWindow* parent);
    ~PersonEditDlg() override;

    /// Fills the name field and focuses it.
    void setPerson(const std::shared_ptr<Person>& person);
    const std::shared_ptr<Person>& getPerson() const { return m_person; }
    void clear() override;

protected:
    void beforeOk() override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;
    /// A name another person of the text has merges the two over all their turns: long work
    /// that a quit takes back whole.
    void runRename(const std::shared_ptr<Command>& command) const override;

private:
    std::shared_ptr<Person> m_person;
};
