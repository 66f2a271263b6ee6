/*
 * Numbers each newly constructed substitution from one atomic counter and compares substitutions
 * by content or by number.
 */
#include "data/Mnemonic.h"

#include <atomic>

namespace {

// Incremented before use, so 0 stays free to mean "none".
std::atomic<int> nextMnemonicId{0};

}  // namespace

Mnemonic::Mnemonic() : m_id(++nextMnemonicId)
{
}

Mnemonic::Mnemonic(const wxString& abbreviation, const wxString& text)
    : m_id(++nextMnemonicId), m_mnemonic(abbreviation), m_text(text)
{
}

bool Mnemonic::operator==(const Mnemonic& other) const
{
    return m_mnemonic == other.m_mnemonic && m_text == other.m_text;
}

bool Mnemonic::equalsById(const Mnemonic& first, const Mnemonic& second)
{
    return first.m_id == second.m_id;
}
