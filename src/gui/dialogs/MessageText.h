#pragma once

#include <wx/string.h>

#include <vector>

/// How the message dialog turns a text into its labels. No windows involved.
class MessageText {
public:
    MessageText() = delete;

    /// The text as a label shows it: mail links and every simple HTML tag removed and entities
    /// decoded, except the "<em>" and "</em>" emphasis marks, which survive.
    static wxString sanitize(const wxString& text);
    /// The sanitized text split at line breaks into paragraphs; empty lines are dropped, so
    /// consecutive line breaks make no empty paragraph.
    static std::vector<wxString> paragraphs(const wxString& text);
};
