/*
 * Reports each parser event as a tag entry, whose level follows the severity, and then a detail
 * entry from `printException`, which takes the same form for all three.
 */
#include "utils/xml/XmlErrorHandler.h"

#include "utils/Converter.h"
#include "utils/xml/XmlUtils.h"

#include <wx/log.h>

void XmlErrorHandler::error(const xercesc::SAXParseException& exception)
{
    wxLogWarning("[XERCES ERROR]");
    printException(exception);
}

void XmlErrorHandler::fatalError(const xercesc::SAXParseException& exception)
{
    wxLogError("[XERCES FATAL ERROR]");
    printException(exception);
}

void XmlErrorHandler::warning(const xercesc::SAXParseException& exception)
{
    wxLogMessage("[XERCES WARNING]");
    printException(exception);
}

void XmlErrorHandler::printException(const xercesc::SAXParseException& exception)
{
    std::string message;
    // An exception leaving this handler would pass through the parser and end the parse; with the
    // placeholder the line and column are still logged.
    try {
        message = XmlUtils::xmlCh2Str(exception.getMessage());
    } catch (...) {
        message = "(message not readable)";
    }
    const wxString detail = wxString::Format(
        "XML error: %s (line %d, column %d)", Converter::str2wxstr(message),
        static_cast<int>(exception.getLineNumber()), static_cast<int>(exception.getColumnNumber()));
    wxLogError("%s", detail);
}
