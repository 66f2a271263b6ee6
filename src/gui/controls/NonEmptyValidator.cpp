/*
 * Accepts a text field with a non-empty value; a missing window or one of another kind is
 * rejected.
 */
#include "gui/controls/NonEmptyValidator.h"

#include <wx/textctrl.h>

wxObject* NonEmptyValidator::Clone() const
{
    auto* copy = new NonEmptyValidator();
    copy->Copy(*this);
    return copy;
}

bool NonEmptyValidator::Validate(wxWindow*)
{
    const auto* field = dynamic_cast<wxTextCtrl*>(GetWindow());
    return field != nullptr && !field->GetValue().empty();
}
