#pragma once

#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

/// The error handler installed on the program's XML parsers: every warning, error and fatal
/// error the parser reports becomes two entries of the wx log, a tag line and a detail line. It
/// keeps no record, never throws and never stops a parse; whether parsing goes on is the parser's
/// rule (it stops after a fatal error). Stateless: one instance may serve a parser on any thread,
/// with the wx log's rules for logging from worker threads.
class XmlErrorHandler : public xercesc::DefaultHandler {
public:
    /// Logs "[XERCES ERROR]" at warning level, then the detail line.
    void error(const xercesc::SAXParseException& exception) override;
    /// Logs "[XERCES FATAL ERROR]" at error level, then the detail line.
    void fatalError(const xercesc::SAXParseException& exception) override;
    /// Logs "[XERCES WARNING]" as an informational message, then the detail line.
    void warning(const xercesc::SAXParseException& exception) override;

    /// Logs the parser's message with its line and column at error level; the message is never
    /// taken as a format.
    void printException(const xercesc::SAXParseException& exception);
};
