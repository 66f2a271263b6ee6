/*
 * Sets up the placeholder codes, each with its own type tag but all in the null code's colour, and
 * hands out the one shared `NullCode`.
 */
#include "data/ReservedCodes.h"

#include <wx/string.h>

NullCode::NullCode()
{
    setTag(DataItemType::NULL_CODE, dataItemTagSet(DataItemType::NULL_CODE));
    // Named through the base class, because the override below ignores whatever name it is given.
    Code::setName(L"NullCode");
    setColour(CodeColour::NULL_CODE);
}

NullCode& NullCode::getInstance()
{
    // Never deleted, so the instance stays usable while other statics are destroyed at exit.
    static NullCode* instance = new NullCode;
    return *instance;
}

std::shared_ptr<Code> NullCode::getShPtr()
{
    static const std::shared_ptr<Code> pointer(&getInstance(), [](Code*) {});
    return pointer;
}

void NullCode::insertMemo(const std::shared_ptr<Memo>&, int)
{
}

void NullCode::setName(const std::wstring&)
{
}

int NullCode::hashCode() const
{
    return HashCode().add(wxString(getName())).getHashCode();
}

AllMemoCode::AllMemoCode()
{
    setTag(DataItemType::ALL_MEMO_CODE, dataItemTagSet(DataItemType::ALL_MEMO_CODE));
    setColour(CodeColour::NULL_CODE);
}

int AllMemoCode::hashCode() const
{
    return HashCode().add(wxString(getName())).getHashCode();
}

AllAIMemoCode::AllAIMemoCode()
{
    setTag(DataItemType::ALL_AI_MEMO_CODE, dataItemTagSet(DataItemType::ALL_AI_MEMO_CODE));
    setColour(CodeColour::NULL_CODE);
}

int AllAIMemoCode::hashCode() const
{
    return HashCode().add(wxString(getName())).getHashCode();
}
