#pragma once

#include <wx/validate.h>

/// Accepts the text of a native `wxTextCtrl` that is an e-mail address: after lower-casing, the
/// whole text matches "^[\w\.-]+@[\w\.-]+\.[a-z]{2,}$" (untrimmed, so surrounding blanks fail).
/// Any other window fails. Shows no message; the form decides what to tell.
class EmailValidator : public wxValidator {
public:
    EmailValidator() = default;

    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

    /// The check itself, on a text.
    static bool isEmail(const wxString& text);
};
