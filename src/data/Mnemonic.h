#pragma once

#include <wx/string.h>

/// One text substitution: an abbreviation the user types and the text the editor puts in its
/// place. A value type; every constructed substitution takes a new process-wide id (the first is
/// 1), and a copy keeps the id.
class Mnemonic {
public:
    /// Markup a substitution text may hold; the list stores it unchanged, the editor interprets
    /// it. Starts a description that the editor leaves out.
    static inline const wxString COMMENT = "<--";
    /// A paragraph break as made by the Enter key.
    static inline const wxString ENTER = "%enter%";
    /// A line break inside the paragraph.
    static inline const wxString NEWLINE = "%new%";
    /// A paragraph break without the additions of the Enter key.
    static inline const wxString PARA = "%para%";
    /// A timestamp at the editor's current media time.
    static inline const wxString TIME = "%time%";

    /// Empty abbreviation and text, a new id.
    Mnemonic();
    /// A new id.
    Mnemonic(const wxString& abbreviation, const wxString& text);

    int getId() const { return m_id; }
    const wxString& getMnemonic() const { return m_mnemonic; }
    const wxString& getText() const { return m_text; }
    void setMnemonic(const wxString& abbreviation) { m_mnemonic = abbreviation; }
    void setText(const wxString& text) { m_text = text; }

    /// Same abbreviation and same text; the ids are not compared.
    bool operator==(const Mnemonic& other) const;
    bool operator!=(const Mnemonic& other) const { return !(*this == other); }
    static bool equalsById(const Mnemonic& first, const Mnemonic& second);

private:
    int m_id;
    wxString m_mnemonic;
    wxString m_text;
};
