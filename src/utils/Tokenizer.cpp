/*
 * Reads the text as pieces that each end at one delimiter and joins them into tokens with one
 * piece of look-ahead. getNextToken begins with the piece left pending by the call before, extends
 * it by pieces without characters of their own, and stops at the first piece that must start a new
 * token, which becomes the pending one.
 */
#include "utils/Tokenizer.h"

#include "utils/Definitions.h"

const wxString Tokenizer::DELIMITER_AS_TOKENS = wxString(WHITESPACE_CHAR_STRING) +
                                                wxString(CHAR_TAB) + wxString(TS_STRING) +
                                                wxString(PERSON_STRING);
const wxString Tokenizer::ALL_DELIMITERS = wxString(".,;:/-\\\r\n") + DELIMITER_AS_TOKENS;

Tokenizer::Tokenizer(const wxString& text)
    : m_text(text.ToStdWstring()), m_hasPiece(!m_text.empty()), m_moreTokens(m_hasPiece)
{
}

bool Tokenizer::hasMoreTokens() const
{
    return m_moreTokens;
}

bool Tokenizer::isDelimiter(wchar_t c)
{
    switch (c) {
    case L'.':
    case L',':
    case L';':
    case L':':
    case L'/':
    case L'-':
    case L'\\':
    case L'\r':
    case L'\n':
        return true;
    default:
        return isDelimiterAsToken(c);
    }
}

bool Tokenizer::isPlaceholder(wchar_t c)
{
    return c == TS_STRING[0] || c == PERSON_STRING[0];
}

bool Tokenizer::isDelimiterAsToken(wchar_t c)
{
    return c == WHITESPACE_CHAR_STRING[0] || c == CHAR_TAB[0] || isPlaceholder(c);
}

Tokenizer::Piece Tokenizer::readPiece()
{
    const std::size_t end = m_text.size();
    Piece piece{m_pos, m_pos, 0};
    while (m_pos != end && !isDelimiter(m_text[m_pos])) {
        ++m_pos;
    }
    piece.ownEnd = m_pos;
    if (m_pos == end) {
        m_hasPiece = false;
    } else {
        piece.delimiter = m_text[m_pos];
        ++m_pos;
        // After a final delimiter an empty piece remains.
    }
    return piece;
}

// "ab.. cd" is read as the pieces "ab.", ".", " " and "cd". The first call joins the first two and
// stops at the blank; the second reads "cd" ahead and returns the blank alone.
wxString Tokenizer::getNextToken()
{
    std::size_t from = m_pendingFrom;
    std::size_t to = m_pendingTo;
    // Equal positions mean that nothing is pending. If the loop runs out of pieces this stays so,
    // and m_moreTokens becomes false.
    m_pendingFrom = m_pendingTo;
    if (!hasPiece()) {
        m_moreTokens = false;
        return wxString(m_text.data() + from, to - from);
    }
    while (hasPiece()) {
        const bool wasHeld = m_heldPlaceholder;
        // A placeholder that ended a word is handed out as an empty piece of its own.
        const Piece piece = wasHeld ? Piece{m_heldAt, m_heldAt, m_heldDelimiter} : readPiece();
        const bool ownTextEmpty = piece.ownEnd == piece.from;
        const wchar_t d = piece.delimiter;
        if (wasHeld || ownTextEmpty) {
            m_heldPlaceholder = false;
        } else if (isPlaceholder(d)) {
            // The word goes out without its placeholder, which the next round treats as a piece.
            // That round can come because a piece ending at a delimiter leaves m_hasPiece true.
            m_heldPlaceholder = true;
            m_heldDelimiter = d;
            m_heldAt = piece.ownEnd;
        }
        // The piece with its delimiter, unless the delimiter is held back.
        const std::size_t pieceTo = d != 0 && !m_heldPlaceholder ? piece.ownEnd + 1 : piece.ownEnd;
        if (m_firstToken) {
            if (from == to) {
                from = piece.from;
            }
            to = pieceTo;
            m_firstToken = false;
            continue;
        }
        if (!ownTextEmpty) {
            m_pendingFrom = piece.from;
            m_pendingTo = pieceTo;
            break;
        }
        // The second test keeps a lone blank or tab from collecting punctuation: " ." gives " "
        // and ".".
        if (isDelimiterAsToken(d) || (to - from == 1 && isDelimiterAsToken(m_text[from]))) {
            m_pendingFrom = piece.from;
            m_pendingTo = pieceTo;
            break;
        }
        if (from == to) {
            from = piece.from;
        }
        to = pieceTo;
    }
    m_moreTokens = hasPiece() || m_pendingFrom != m_pendingTo;
    return wxString(m_text.data() + from, to - from);
}
