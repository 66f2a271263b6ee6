/*
 * Cleans a message text of markup, keeping its emphasis marks, and cuts it into paragraphs for the
 * labels.
 */
#include "gui/dialogs/MessageText.h"

#include "utils/Converter.h"

#include <wx/tokenzr.h>

namespace {

const wxString EM_START = "<em>";
const wxString EM_END = "</em>";
// Stand-ins that no HTML removal touches.
const wxString EM_START_HOLD = "___Q7_EM_START___";
const wxString EM_END_HOLD = "___Q7_EM_END___";

}  // namespace

wxString MessageText::sanitize(const wxString& text)
{
    wxString result = Converter::removeMailLink(text);
    result.Replace(EM_START, EM_START_HOLD);
    result.Replace(EM_END, EM_END_HOLD);
    result = Converter::removeSimpleHtml(result);
    result.Replace(EM_START_HOLD, EM_START);
    result.Replace(EM_END_HOLD, EM_END);
    return result;
}

std::vector<wxString> MessageText::paragraphs(const wxString& text)
{
    std::vector<wxString> result;
    wxStringTokenizer lines(sanitize(text), "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        result.push_back(lines.GetNextToken());
    }
    return result;
}
