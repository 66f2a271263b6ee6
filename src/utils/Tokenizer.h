#pragma once

#include <wx/string.h>

/// Cuts a text into consecutive tokens whose concatenation is the text, for word wrapping. As a
/// rule a token is a word together with the one delimiter that follows it, so a line may break
/// after a space; a further delimiter and each placeholder character (timestamp, speaker) is a
/// token of its own.
class Tokenizer {
public:
    /// Full stop, comma, semicolon, colon, slash, hyphen, backslash, carriage return, line feed
    /// and the characters of `DELIMITER_AS_TOKENS`.
    static const wxString ALL_DELIMITERS;
    /// The blank, the tab and the timestamp and speaker placeholder characters.
    static const wxString DELIMITER_AS_TOKENS;

    explicit Tokenizer(const wxString& text);

    bool hasMoreTokens() const;
    /// The next token; the empty text once all are taken.
    wxString getNextToken();

private:
    static bool isDelimiter(wxUniChar c);
    static bool isPlaceholder(wxUniChar c);

    wxString m_text;
    wxString::const_iterator m_pos;
};
