#include "utils/Tokenizer.h"

#include "utils/Definitions.h"

const wxString Tokenizer::DELIMITER_AS_TOKENS = wxString(WHITESPACE_CHAR_STRING) +
                                                wxString(CHAR_TAB) + wxString(TS_STRING) +
                                                wxString(PERSON_STRING);
const wxString Tokenizer::ALL_DELIMITERS = wxString(".,;:/-\\\r\n") + DELIMITER_AS_TOKENS;

Tokenizer::Tokenizer(const wxString& text) : m_text(text), m_pos(m_text.begin())
{
}

bool Tokenizer::hasMoreTokens() const
{
    return m_pos != m_text.end();
}

bool Tokenizer::isDelimiter(wxUniChar c)
{
    return ALL_DELIMITERS.Find(c) != wxNOT_FOUND;
}

bool Tokenizer::isPlaceholder(wxUniChar c)
{
    return c == wxUniChar(TS_STRING[0]) || c == wxUniChar(PERSON_STRING[0]);
}

wxString Tokenizer::getNextToken()
{
    const auto start = m_pos;
    const auto end = m_text.end();
    if (m_pos == end) {
        return {};
    }
    if (isDelimiter(*m_pos)) {
        // A delimiter without a word before it stands alone.
        ++m_pos;
        return wxString(start, m_pos);
    }
    while (m_pos != end && !isDelimiter(*m_pos)) {
        ++m_pos;
    }
    // The word takes the one delimiter that follows it, unless that is a placeholder, which
    // always is a token of its own.
    if (m_pos != end && !isPlaceholder(*m_pos)) {
        ++m_pos;
    }
    return wxString(start, m_pos);
}
