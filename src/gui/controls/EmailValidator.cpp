/*
 * Checks a text field's value against a loose e-mail pattern that is compiled on first use and
 * then reused.
 */
#include "gui/controls/EmailValidator.h"

#include <boost/regex.hpp>
#include <wx/textctrl.h>

wxObject* EmailValidator::Clone() const
{
    auto* copy = new EmailValidator();
    copy->Copy(*this);
    return copy;
}

bool EmailValidator::Validate(wxWindow*)
{
    const auto* field = dynamic_cast<wxTextCtrl*>(GetWindow());
    return field != nullptr && isEmail(field->GetValue());
}

bool EmailValidator::isEmail(const wxString& text)
{
    static const boost::wregex PATTERN(LR"(^[\w\.-]+@[\w\.-]+\.[a-z]{2,}$)");
    return boost::regex_match(text.Lower().ToStdWstring(), PATTERN);
}
