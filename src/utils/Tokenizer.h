#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

/// Cuts a text into consecutive tokens whose concatenation is the text, for word wrapping. A
/// word keeps the one delimiter that ends it and collects the punctuation and line-break
/// delimiters that follow directly ("ab.." and "ab ." are single tokens), so a line may break
/// after it. Every further blank or tab is a token of its own, as is each placeholder character
/// (timestamp, speaker), also directly after a word; punctuation after a lone blank or tab starts
/// a new token. The paragraph separator and the no-break space belong to the word they stand in.
/// Used once, front to back.
class Tokenizer {
public:
    /// Full stop, comma, semicolon, colon, slash, hyphen, backslash, carriage return, line feed
    /// and the characters of `DELIMITER_AS_TOKENS`.
    static const wxString ALL_DELIMITERS;
    /// The blank, the tab and the timestamp and speaker placeholder characters.
    static const wxString DELIMITER_AS_TOKENS;

    explicit Tokenizer(const wxString& text);
    virtual ~Tokenizer() = default;

    bool hasMoreTokens() const;
    /// The next token; the empty text once all are taken.
    wxString getNextToken();

private:
    /// The characters up to the next delimiter and that delimiter (NUL at the end of the text),
    /// as positions in the text: the piece's own characters are [from, ownEnd).
    struct Piece {
        std::size_t from;
        std::size_t ownEnd;
        wchar_t delimiter;
    };

    static bool isDelimiter(wchar_t c);
    static bool isPlaceholder(wchar_t c);
    static bool isDelimiterAsToken(wchar_t c);

    /// Whether a piece is left; an empty piece follows a final delimiter.
    bool hasPiece() const { return m_hasPiece; }
    Piece readPiece();

    /// Tokens are consecutive stretches of the text, so the walk keeps positions only and
    /// copies each token once, when it is handed out.
    std::wstring m_text;
    std::size_t m_pos = 0;
    bool m_hasPiece;
    bool m_moreTokens;
    bool m_firstToken = true;
    bool m_heldPlaceholder = false;
    wchar_t m_heldDelimiter = 0;
    /// The position of the held placeholder.
    std::size_t m_heldAt = 0;
    /// The piece read ahead, [m_pendingFrom, m_pendingTo); empty when they are equal.
    std::size_t m_pendingFrom = 0;
    std::size_t m_pendingTo = 0;
};
