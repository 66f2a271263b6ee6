#pragma once

#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>

class Q7ExtendedLabel;
class Q7TextCtrl;

/// A form row: a bordered `Q7TextCtrl`, optionally a caption on its left, and below the field a
/// one-line error text in the validation colour. The owner validates and sets or clears the
/// error; the error line always keeps its height, so showing an error moves nothing. Main
/// thread only.
class Q7LabeledTextCtrl : public wxPanel, public PPISupport {
public:
    enum Layout {
        /// Caption on the left, field and error line in a column on the right.
        LABEL_LEFT = 0,
        /// Field and error line over the whole width; no caption.
        WIDE = 1,
    };

    /// `style` goes to the field together with `wxNO_BORDER` and `wxTE_PROCESS_ENTER`.
    Q7LabeledTextCtrl(wxWindow* parent, const wxString& label, Layout layout, long style = 0);

    Q7TextCtrl* getInput() const { return m_input; }
    Q7ExtendedLabel* getErrorLabel() const { return m_errorLabel; }
    /// The caption; null for `WIDE`.
    Q7ExtendedLabel* getCaption() const { return m_caption; }
    wxString getValue() const;
    /// Sets the text without a text event.
    void setValue(const wxString& value);
    /// Shows "✗ " and the text; an empty text empties the line (which keeps its height).
    void setErrorText(const wxString& text);
    void clearErrorText() { setErrorText(wxString()); }

private:
    Q7TextCtrl* m_input = nullptr;
    Q7ExtendedLabel* m_errorLabel = nullptr;
    Q7ExtendedLabel* m_caption = nullptr;
};
