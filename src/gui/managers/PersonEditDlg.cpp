/*
 * Edits the name of one person on top of the shared entity dialog. `setPerson` loads the person
 * and, on OK, `beforeOk` starts the inherited name update, for which this class supplies the
 * current name, the rename command and the way to run it.
 */
#include "gui/managers/PersonEditDlg.h"

#include "commands/Command.h"
#include "commands/PersonCommand.h"
#include "commands/StoppableWork.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/controls/Q7TextCtrl.h"
#include "settings/PreferenceManager.h"
#include "utils/LongWork.h"

#include <wx/colour.h>
#include <wx/sizer.h>

PersonEditDlg::PersonEditDlg(wxTopLevelWindow* parent) : EntityEditDlg(parent, FRAME_ID)
{
    createCommonComponents("PERSON", NAME_ID, wxNullColour);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    layoutNameRows(sizer);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
    finishLayout(0);
    // No text-enter handler: Enter with a modifier does nothing here.
    connectCommon(false);
    Hide();
}

PersonEditDlg::~PersonEditDlg() = default;

void PersonEditDlg::setPerson(const std::shared_ptr<Person>& person)
{
    // Clearing drops the held person, so it has to come before the new one is stored.
    clear();
    m_person = person;
    if (person) {
        m_name->changeValue(wxString(person->getName()));
    }
    m_name->SetFocus();
}

void PersonEditDlg::clear()
{
    m_person.reset();
    clearCommon();
}

void PersonEditDlg::beforeOk()
{
    updateName();
}

std::optional<std::wstring> PersonEditDlg::currentName() const
{
    // The dialog observes no registry: a person deleted meanwhile gets no command.
    if (!m_person || !PersonRegistry::hasPerson(m_person->getLockedParent(), m_person)) {
        return std::nullopt;
    }
    return m_person->getName();
}

std::shared_ptr<Command> PersonEditDlg::createRenameCommand(const std::wstring& name) const
{
    return PersonCommand::createRenamePersonCommand(m_person, name);
}

void PersonEditDlg::runRename(const std::shared_ptr<Command>& command) const
{
    // The lambda refers to the caller's command instead of owning it, so the work must be over
    // before this function returns.
    runStoppableWork(command->getProject(), languageString("PERSONS_CHANGE_RUNNING"),
                     [&command](LongWork&) { command->execute(); });
}
