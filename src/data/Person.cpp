/*
 * Builds speakers and renames them, and derives their debugging text and hash from the name.
 */
#include "data/Person.h"

#include "data/Document.h"
#include "utils/HashCode.h"

#include <wx/string.h>

Person::Person(std::wstring name, const std::shared_ptr<Document>& parent,
               const std::shared_ptr<Project>& project)
    : m_parent(parent)
{
    // Sets the name directly, since `setName` would also call `updateModified`.
    setMemoableName(name);
    TypedObject<DataItemType>::setTag(DataItemType::PERSON, dataItemTagSet(DataItemType::PERSON));
    setProject(project);
}

void Person::setName(const std::wstring& name)
{
    setMemoableName(name);
    updateModified();
}

std::wstring Person::toString() const
{
    return L"\"" + getName() + L"\": ";
}

int Person::hashCode() const
{
    // Equal names give equal hashes, also across documents.
    return HashCode().add(wxString(getName())).getHashCode();
}
