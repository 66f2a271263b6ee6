#include "gui/accountprefs/HtmlUtils.h"

#include <wx/regex.h>

namespace {

wxString strip(wxString text)
{
    text.Replace("<p>", wxString());
    text.Replace("</p>", "\n\n");
    text.Replace("<br>", "\n");
    text.Replace("<br/>", "\n");
    text.Replace("<br />", "\n");
    // A negated class also matches line feeds, so a tag may span lines.
    const wxRegEx tags("<[^>]*>", wxRE_EXTENDED);
    if (tags.IsValid()) {
        tags.ReplaceAll(&text, wxString());
    }
    const wxString blanks(" \t\n\r\f\v");
    const size_t last = text.find_last_not_of(blanks);
    if (last == wxString::npos) {
        return wxString();
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(blanks));
    return text;
}

}  // namespace

wxString HtmlUtils::stripForLabel(const std::string& html)
{
    return strip(wxString::FromUTF8(html.c_str()));
}

wxString HtmlUtils::stripForLabel(const wxString& html)
{
    return strip(html);
}
