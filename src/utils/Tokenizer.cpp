#include "utils/Tokenizer.h"

#include "utils/Definitions.h"

const wxString Tokenizer::DELIMITER_AS_TOKENS = wxString(WHITESPACE_CHAR_STRING) +
                                                wxString(CHAR_TAB) + wxString(TS_STRING) +
                                                wxString(PERSON_STRING);
const wxString Tokenizer::ALL_DELIMITERS = wxString(".,;:/-\\\r\n") + DELIMITER_AS_TOKENS;

Tokenizer::Tokenizer(const wxString& text)
    : m_text(text), m_pos(m_text.begin()), m_hasPiece(!m_text.empty()), m_moreTokens(m_hasPiece)
{
}

bool Tokenizer::hasMoreTokens() const
{
    return m_moreTokens;
}

bool Tokenizer::isDelimiter(wxUniChar c)
{
    return ALL_DELIMITERS.Find(c) != wxNOT_FOUND;
}

bool Tokenizer::isPlaceholder(wxUniChar c)
{
    return c == wxUniChar(TS_STRING[0]) || c == wxUniChar(PERSON_STRING[0]);
}

bool Tokenizer::isDelimiterAsToken(wxUniChar c)
{
    return c != wxUniChar(0) && DELIMITER_AS_TOKENS.Find(c) != wxNOT_FOUND;
}

Tokenizer::Piece Tokenizer::readPiece()
{
    const auto end = m_text.end();
    const auto start = m_pos;
    while (m_pos != end && !isDelimiter(*m_pos)) {
        ++m_pos;
    }
    Piece piece{wxString(start, m_pos), wxUniChar(0)};
    if (m_pos == end) {
        m_hasPiece = false;
    } else {
        piece.delimiter = *m_pos;
        ++m_pos;
        // After a final delimiter an empty piece remains.
    }
    return piece;
}

wxString Tokenizer::getNextToken()
{
    wxString result = m_pending;
    m_pending.clear();
    if (!hasPiece()) {
        m_moreTokens = false;
        return result;
    }
    while (hasPiece()) {
        const bool wasHeld = m_heldPlaceholder;
        // A placeholder that ended a word is handed out as an empty piece of its own.
        Piece piece = wasHeld ? Piece{wxString(), m_heldDelimiter} : readPiece();
        const bool ownTextEmpty = piece.text.empty();
        const wxUniChar d = piece.delimiter;
        if (wasHeld || ownTextEmpty) {
            m_heldPlaceholder = false;
        } else if (isPlaceholder(d)) {
            m_heldPlaceholder = true;
            m_heldDelimiter = d;
        }
        if (d != wxUniChar(0) && !m_heldPlaceholder) {
            piece.text += d;
        }
        if (m_firstToken) {
            result += piece.text;
            m_firstToken = false;
            continue;
        }
        if (!ownTextEmpty) {
            m_pending = piece.text;
            break;
        }
        if (isDelimiterAsToken(d) || (result.length() == 1 && isDelimiterAsToken(result[0]))) {
            m_pending = piece.text;
            break;
        }
        result += piece.text;
    }
    m_moreTokens = hasPiece() || !m_pending.empty();
    return result;
}
