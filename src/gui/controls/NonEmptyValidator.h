#pragma once

#include <wx/validate.h>

/// Accepts the text of a native `wxTextCtrl` that has at least one character (blanks count).
/// Any other window fails. Shows no message.
class NonEmptyValidator : public wxValidator {
public:
    NonEmptyValidator() = default;

    wxObject* Clone() const override;
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }
};
