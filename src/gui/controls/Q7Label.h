#pragma once

#include "gui/styles/FontName.h"

#include <wx/stattext.h>

class wxSizeEvent;

/// A native static text that either wraps its text to the width its owner gives it or keeps it
/// on one line at that width, ellipsised at the end by the toolkit. Font 31 in `LABEL_CLR`.
/// Main thread only.
class Q7Label : public wxStaticText {
public:
    /// `singleLine`: the text is never wrapped.
    Q7Label(wxWindow* parent, const wxString& text, bool singleLine);
    /// Removes the window from the font registry.
    ~Q7Label() override;

    /// Nothing for the text shown already; otherwise shows it unwrapped and sizes the label to
    /// its best size (size and minimal size).
    void setLabel(const wxString& text);
    /// Stores the text, then `setMaxWidth(maxWidth)`.
    void setLabel(const wxString& text, int maxWidth);
    /// Single-line: the text on one line, size and maximal size (`maxWidth`, text height).
    /// Wrapping: `rewrap(maxWidth)`.
    void setMaxWidth(int maxWidth);
    /// Wraps the text to `width`; the label takes the smaller of its wrapped width and `width`.
    void rewrap(int width);
    /// Shows the text unwrapped.
    void unwrap();
    /// Sets the named font and keeps it fitted to the element style.
    void setFont(const FontName& font);

    const wxString& getFullText() const { return m_fullText; }
    bool isSingleLine() const { return m_singleLine; }

private:
    void onSize(wxSizeEvent& event);
    /// The extent of the text as the label shows it now (with its wrapping line breaks).
    wxSize textSize();

    wxString m_fullText;
    bool m_singleLine;
    int m_lastWidth = -1;
    bool m_sized = false;
    bool m_inRewrap = false;
};
