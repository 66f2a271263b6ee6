/*
 * Offers the persons of a document in a drop-down, followed by an entry that creates a new one.
 * `rebuildOptions` makes the list anew when the document is replaced or the registry reports a
 * change in it, and finds the former selection again by title. A chosen option reaches
 * `commitSelection`, which either creates a person or leaves the option to the base class. The
 * options belong to this control while the popup's rows only point to them, so the rows must go
 * before the options do.
 */
#include "gui/popups/PersonsDropDownCtrl.h"

#include "commands/PersonCommand.h"
#include "controllers/wiring/UserDocumentActions.h"
#include "data/Document.h"
#include "data/LanguageText.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownPopup.h"

PersonsDropDownCtrl::PersonsDropDownCtrl(wxWindow* parent, int id, const BaseSize<int>& height)
    : DropDownCtrl(parent, id, {}, nullptr, height),
      m_newPersonOption(
          std::make_unique<DropDownOption>(wxString("+ ") + wxString(languageText("PERSON_NEW"))))
{
}

PersonsDropDownCtrl::~PersonsDropDownCtrl()
{
    m_personConnections.clear();
    // The popup's rows point to the options that go with this object.
    if (getPopup() != nullptr) {
        getPopup()->setData(DropDownPopupData{});
    }
}

PersonsDropDownCtrl* PersonsDropDownCtrl::create(wxWindow* parent, int id,
                                                 const BaseSize<int>& height)
{
    auto* control = new PersonsDropDownCtrl(parent, id, height);
    control->createComponents();
    control->connectComponents();
    control->initComponents();
    // The creation steps come first, because the popup is used here without a null check.
    control->getPopup()->setOptionHeightBase(height);
    control->rebuildOptions();
    control->connectPersonActions();
    return control;
}

void PersonsDropDownCtrl::connectPersonActions()
{
    for (PersonAction action : {PersonAction::CREATED, PersonAction::DELETED, PersonAction::MOVED,
                                PersonAction::MODIFIED}) {
        m_personConnections.emplace_back(
            PersonRegistry::actions.connect(action, &PersonsDropDownCtrl::onPersonChanged, this));
    }
}

void PersonsDropDownCtrl::setDocument(const std::shared_ptr<Document>& document)
{
    // The same document again keeps the present options and selection.
    if (document == m_document) {
        return;
    }
    m_document = document;
    rebuildOptions();
}

void PersonsDropDownCtrl::clearPersonOptions()
{
    m_personOptions.clear();
}

void PersonsDropDownCtrl::rebuildOptions()
{
    // The title is copied because the selected option itself is destroyed further down.
    const wxString selectedTitle =
        getSelectedOption() != nullptr ? getSelectedOption()->getTitle() : wxString();
    // The popup lets go of the old rows before their options go.
    setOptions({});
    clearPersonOptions();

    std::vector<DropDownOption*> options;
    // Without a document, or with one that does not allow editing persons, the list stays empty
    // and the entry for a new person is left out too.
    if (m_document && m_document->allowsUserPersonEditing()) {
        for (const auto& person : PersonRegistry::getPersons(m_document)) {
            // Each option is allocated separately, so the raw pointers in `options` stay valid
            // while the vector grows.
            m_personOptions.push_back(std::make_unique<DropDownOption>(person->getName()));
            options.push_back(m_personOptions.back().get());
        }
        options.push_back(m_newPersonOption.get());
    }
    setOptions(options);

    DropDownOption* match = nullptr;
    if (!selectedTitle.empty()) {
        for (const auto& option : m_personOptions) {
            if (option->getTitle() == selectedTitle) {
                match = option.get();
                break;
            }
        }
    }
    // No match means no selection, as after the selected person was deleted or renamed. The call
    // is quiet because a rebuild is not a choice by the user.
    setSelection(match, false);
}

SlotResult PersonsDropDownCtrl::onPersonChanged(PersonActionData data)
{
    const std::shared_ptr<Document> document = data.document.lock();
    // A notification for another document, or for one that no longer exists, is ignored.
    if (m_document && document && document == m_document) {
        rebuildOptions();
    }
    return SlotResult::NEXT_SLOT;
}

void PersonsDropDownCtrl::commitSelection(DropDownOption* option)
{
    if (!UserDocumentActions::canAssignPerson(m_document)) {
        return;
    }
    // Compared by address, so a person whose name equals the entry's title is still treated as a
    // person.
    if (option == m_newPersonOption.get()) {
        createNewPerson();
    } else {
        DropDownCtrl::commitSelection(option);
    }
}

void PersonsDropDownCtrl::setSelection(DropDownOption* option, bool notify)
{
    DropDownCtrl::setSelection(option, notify);
}

void PersonsDropDownCtrl::createNewPerson()
{
    if (!UserDocumentActions::canAssignPerson(m_document)) {
        return;
    }
    const std::wstring name =
        PersonRegistry::getNewPersonName(m_document, languageText("PERSON_NEW_NUMBERED"));
    // The search below finds the new person only among rebuilt options; `onPersonChanged` rebuilds
    // them when the registry reports `CREATED`.
    PersonCommand::createNewPersonCommand(name, m_document)->execute();

    const auto recent = PersonRegistry::getRecent(m_document->getProject());
    if (!recent) {
        return;
    }
    for (const auto& option : m_personOptions) {
        if (option->getTitle() == wxString(recent->getName())) {
            // Unlike in `rebuildOptions`, this selection notifies, since the user asked for the
            // new person.
            setSelection(option.get(), true);
            return;
        }
    }
}

int PersonsDropDownCtrl::getWidthToFitNewPersonOptionLabel() const
{
    // Measures the title of the fixed entry, so the width does not depend on the names in the
    // document.
    return getWidthToFitLabel(m_newPersonOption->getTitle());
}
