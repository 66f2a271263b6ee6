/*
 * Checks how parser complaints reach the wx log and how UTF-16 text from Xerces becomes UTF-8. The
 * fixture's LogCapture is the active log target during a test, so what the handler logs ends up in
 * its entries as level and text. A report is expected as two entries, a tag line and then a detail
 * line with message and position. The reports are first made by hand and then by a validating
 * parser.
 */
#include "utils/xml/XmlErrorHandler.h"

#include "utils/xml/XmlUtils.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Collects the wx log entries of one test.
class LogCapture : public wxLog {
public:
    // SetActiveTarget returns the target it replaces. The destructor puts that one back, or wx
    // would keep a pointer to a destroyed object.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, std::string>> entries;

protected:
    // Taking the record here keeps its level, and since the base class is not called, nothing is
    // printed.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        entries.emplace_back(level, msg.utf8_string());
    }

private:
    wxLog* m_previous;
};

// Returns an owning string. As a temporary it lives to the end of the full expression, long enough
// for its c_str() to be used in a call.
std::u16string utf16(const char16_t* text)
{
    return text;
}

xercesc::SAXParseException parseException(const std::u16string& message, int line, int column)
{
    return xercesc::SAXParseException(message.c_str(), nullptr, nullptr, line, column);
}

class XmlErrorHandlerTest : public testing::Test {
protected:
    // Xerces must be initialised before its first object is made and terminated after the last one
    // is gone, so both happen once around all tests.
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }

    /// Parses `xml` with DTD validation through the handler.
    void parse(const std::string& xml)
    {
        xercesc::XercesDOMParser parser;
        // Without validation the undeclared elements would pass unreported, since they are
        // well-formed.
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
        parser.setErrorHandler(&m_handler);
        // The source reads the string in place, so `xml` must last until parse returns.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                          "test");
        parser.parse(source);
    }

    XmlErrorHandler m_handler;
    LogCapture m_log;
};

using Entries = std::vector<std::pair<wxLogLevel, std::string>>;

}  // namespace

TEST_F(XmlErrorHandlerTest, EachReportLogsItsTagAndTheDetailLine)
{
    struct Case {
        const char* name;
        void (XmlErrorHandler::*report)(const xercesc::SAXParseException&);
        wxLogLevel tagLevel;
        const char* tag;
    };
    // Severity shows only in the tag line; the detail line is expected at error level even for a
    // warning.
    const Case cases[] = {
        {"warning", &XmlErrorHandler::warning, wxLOG_Message, "[XERCES WARNING]"},
        {"error", &XmlErrorHandler::error, wxLOG_Warning, "[XERCES ERROR]"},
        {"fatal", &XmlErrorHandler::fatalError, wxLOG_Error, "[XERCES FATAL ERROR]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one capture, so entries of the previous report have to go first.
        m_log.entries.clear();
        (m_handler.*c.report)(parseException(u"Element 'x' is not declared", 12, 7));
        const Entries want = {
            {c.tagLevel, c.tag},
            {wxLOG_Error, "XML error: Element 'x' is not declared (line 12, column 7)"}};
        EXPECT_EQ(m_log.entries, want);
    }
}

TEST_F(XmlErrorHandlerTest, MessageIsNeverTakenAsAFormat)
{
    // Used as a format string, this message would make the log read arguments that do not exist.
    // The two letters at the end also check the conversion, to two and three bytes of UTF-8.
    m_handler.error(parseException(u"bad %d and %s and %% \u00e4\u20ac", 3, 4));
    ASSERT_EQ(m_log.entries.size(), 2u);
    EXPECT_EQ(m_log.entries[1].second,
              "XML error: bad %d and %s and %% \xC3\xA4\xE2\x82\xAC (line 3, column 4)");
}

TEST_F(XmlErrorHandlerTest, ParserReportsEveryErrorInOrderAndStopsAtAFatalOne)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE r [\n"
                            "<!ELEMENT r (a)*>\n"
                            "<!ELEMENT a EMPTY>\n"
                            "]>\n"
                            "<r>\n"
                            "<b/>\n"
                            "<a/>\n"
                            "<c/>\n"
                            "</x>\n"
                            "<late/>\n";
    EXPECT_NO_THROW(parse(xml));

    std::vector<std::string> tags;
    std::vector<std::string> details;
    // Entries come in pairs, so even indexes hold tags and odd ones details.
    for (size_t i = 0; i < m_log.entries.size(); ++i) {
        (i % 2 == 0 ? tags : details).push_back(m_log.entries[i].second);
    }
    // Undeclared elements are validity errors, after which parsing goes on; the mismatched
    // end tag is fatal, so nothing behind it is reported.
    const std::vector<std::string> wantTags = {"[XERCES ERROR]", "[XERCES ERROR]",
                                               "[XERCES FATAL ERROR]"};
    EXPECT_EQ(tags, wantTags);
    const char* wantPlaces[] = {"'b' (line 7, column 3)", "'c' (line 9, column 3)",
                                "'r' (line 10, column 3)"};
    ASSERT_EQ(details.size(), std::size(wantPlaces));
    // Only the prefix and the place are compared, which leaves the wording in between to the
    // library.
    for (size_t i = 0; i < details.size(); ++i) {
        EXPECT_EQ(details[i].rfind("XML error: ", 0), 0u) << details[i];
        EXPECT_NE(details[i].find(wantPlaces[i]), std::string::npos) << details[i];
    }
}

TEST_F(XmlErrorHandlerTest, XmlCh2StrTranscodesToUtf8)
{
    EXPECT_EQ(XmlUtils::xmlCh2Str(utf16(u"").c_str()), "");
    EXPECT_EQ(XmlUtils::xmlCh2Str(nullptr), "");
    EXPECT_EQ(XmlUtils::xmlCh2Str(utf16(u"K\u00f6ln \U0001F600").c_str()),
              "K\xC3\xB6ln \xF0\x9F\x98\x80");

    // The same bytes as the library's own "utf-8" transcoder, at each length's edges; a lone
    // surrogate gets the library's answer.
    const std::u16string cases[] = {
        u"\u007F\u0080",          u"\u07FF\u0800",          u"\uD7FF\uE000\uFFFD\uFFFF",
        u"\U00010000\U0010FFFF",  u"a\u20ACb\U0001F600c",   {u'x', char16_t(0xDC00), u'y'},
        {char16_t(0xD800), u'z'}, {u'e', char16_t(0xD83D)},
    };
    // The library's outcome, be it bytes or an exception, is recorded first and then demanded of
    // xmlCh2Str, so the test does not fix what a lone surrogate yields.
    for (const std::u16string& text : cases) {
        std::string library;
        bool libraryThrew = false;
        try {
            const xercesc::TranscodeToStr utf8(text.c_str(), "utf-8");
            // Copied because the transcoder owns the buffer and is destroyed at the end of the try
            // block.
            library = reinterpret_cast<const char*>(utf8.str());
        } catch (const xercesc::XMLException&) {
            libraryThrew = true;
        }
        if (libraryThrew) {
            EXPECT_THROW(XmlUtils::xmlCh2Str(text.c_str()), xercesc::XMLException);
        } else {
            EXPECT_EQ(XmlUtils::xmlCh2Str(text.c_str()), library) << text.size();
        }
    }
}
