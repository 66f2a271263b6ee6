/*
 * Pins down how text moves between UTF-8 bytes, wide strings, wxString and the boost and std path
 * types, and what happens to input that has no valid form. Strict conversions throw with a fixed
 * message, those from UTF-8 or paths to wxString give an empty string, and a replacing variant
 * substitutes U+FFFD. The path builders also log the message they throw, which a log target
 * installed per case collects. The remaining tests cover number formatting, regex escaping, mail
 * links, simple HTML and hyphens.
 */
#include "utils/Converter.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

/// Collects the wx log messages of one test.
class ConverterLogCapture : public wxLog {
public:
    // Becomes the active wx log target on construction. `entries` is declared before `m_previous`,
    // so it already exists when messages can start to arrive.
    ConverterLogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    // Puts the former target back before the members go; otherwise wx would keep a pointer to a
    // destroyed object.
    ~ConverterLogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, wxString>> entries;

protected:
    // Overrides the record-level hook, so level and message are stored separately and nothing is
    // passed on to the previous target.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        entries.emplace_back(level, msg);
    }

private:
    wxLog* m_previous;
};

// Runs the call and returns the text of the exception. If nothing is thrown, it records a test
// failure and returns an empty string, so the caller's comparison fails as well.
std::string expectThrowMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "no exception";
    return {};
}

// A string holding half of a surrogate pair, which is no valid code point and therefore cannot be
// encoded as UTF-8.
wxString withSurrogate()
{
    wxString text = "a";
    text += wxUniChar(0xD800);
    return text;
}

}  // namespace

TEST(ConverterTest, DecodesUtf8AndRejectsInvalidSequences)
{
    EXPECT_EQ(Converter::str2wstr(""), L"");
    EXPECT_EQ(Converter::str2wstr("\xC3\xA4"), std::wstring(1, wchar_t(0xE4)));
    // The four bytes F0 9F 98 80 must become the single element 0x1F600, so this relies on a
    // wchar_t of 32 bits.
    EXPECT_EQ(Converter::str2q7str("a\xF0\x9F\x98\x80"), (std::wstring{L'a', wchar_t(0x1F600)}));

    struct Case {
        const char* bytes;
        const char* error;
    };
    // C3 announces two bytes and E2 three, so a text ending early reports missing space. C0 80 is
    // an overlong form of NUL, FF never starts a sequence, and "(" is no continuation byte. The
    // last two are well formed but decode to the surrogate U+D800 and to 0x110000, one past the
    // highest code point.
    const Case cases[] = {
        {"\xC3", "Not enough space"},
        {"ab\xE2\x82", "Not enough space"},
        {"\xC0\x80", "Invalid UTF-8"},
        {"\xFF", "Invalid UTF-8"},
        {"\xC3(", "Invalid UTF-8"},
        {"\xED\xA0\x80", "Invalid code point"},
        {"\xF4\x90\x80\x80", "Invalid code point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(expectThrowMessage([&] { Converter::str2wstr(c.bytes); }), c.error);
    }
}

TEST(ConverterTest, EncodesUtf8AndRejectsInvalidCodePoints)
{
    EXPECT_EQ(Converter::wstr2str(L""), "");
    EXPECT_EQ(Converter::q7str2str(std::wstring{L'x', wchar_t(0xE4), wchar_t(0x1F600)}),
              "x\xC3\xA4\xF0\x9F\x98\x80");
    // One value above U+10FFFF, one surrogate, and -1, which shows that a value with all bits set
    // is rejected too.
    for (wchar_t bad : {wchar_t(0x110000), wchar_t(0xD800), wchar_t(-1)}) {
        SCOPED_TRACE(static_cast<long>(bad));
        EXPECT_EQ(expectThrowMessage([&] { Converter::wstr2str(std::wstring(1, bad)); }),
                  "Invalid code point");
        // Here the exception is checked by type alone, not by its message.
        EXPECT_THROW(Converter::q7str2wxstr(std::wstring(1, bad)), std::exception);
    }
}

TEST(ConverterTest, WxStringConversions)
{
    const std::wstring wide{L'K', wchar_t(0xF6), L'l', L'n', wchar_t(0x1F600)};
    const wxString wx = Converter::wstr2wxstr(wide);
    EXPECT_EQ(wx.ToStdWstring(), wide);
    EXPECT_EQ(Converter::wxstr2wstr(wx), wide);
    EXPECT_EQ(Converter::wxstr2str(wx), Converter::wstr2str(wide));
    EXPECT_EQ(Converter::str2wxstr(Converter::wstr2str(wide)), wx);

    EXPECT_EQ(Converter::str2wxstr("ok\xC3"), wxString());  // invalid UTF-8: empty, no exception
    EXPECT_EQ(Converter::str2wxstr(std::string("a\0b", 3)).length(), 3u);
    // An embedded NUL neither ends the text nor loses what follows it.
    EXPECT_EQ(Converter::wxstr2str(wxString(L"ab\0cd", 5)), std::string("ab\0cd", 5));
    EXPECT_EQ(Converter::wxstr2wstr(wxString(L"\0\u00E9\0", 3)), std::wstring(L"\0\u00E9\0", 3));
}

TEST(ConverterTest, PathConversions)
{
    const std::string utf8 = "/tmp/K\xC3\xB6ln/\xF0\x9F\x98\x80.txt";
    const std::wstring wide = Converter::str2wstr(utf8);
    const wxString wx = Converter::str2wxstr(utf8);

    EXPECT_EQ(Converter::wxstr2BoostPath(wx).native(), utf8);
    EXPECT_EQ(Converter::wstr2BoostPath(wide).native(), utf8);
    EXPECT_EQ(Converter::q7str2BoostPath(wide).native(), utf8);
    EXPECT_EQ(Converter::wxstr2StdPath(wx).native(), utf8);
    EXPECT_TRUE(Converter::wxstr2BoostPath(wxString()).empty());

    const boost::filesystem::path path(utf8);
    EXPECT_EQ(Converter::boostPath2str(path), utf8);
    EXPECT_EQ(Converter::boostPath2wxstr(path), wx);
    EXPECT_EQ(Converter::boostPath2q7str(path), wide);
    EXPECT_EQ(Converter::stdPath2wxstr(std::filesystem::path(utf8)), wx);

    // Linux paths are plain bytes, so a path can hold a cut-off sequence. The wide conversion
    // throws for it, while both wxString conversions return an empty string, which a caller cannot
    // tell from an empty path.
    const std::string invalid = "/tmp/\xC3";
    EXPECT_THROW(Converter::boostPath2q7str(boost::filesystem::path(invalid)), std::range_error);
    EXPECT_EQ(Converter::boostPath2wxstr(boost::filesystem::path(invalid)), wxString());
    EXPECT_EQ(Converter::stdPath2wxstr(std::filesystem::path(invalid)), wxString());
}

TEST(ConverterTest, PathBuildersReportTextsThatNameNoPath)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string message;
    };
    // The explicit length 8 in the NUL cases counts the characters on both sides of the NUL;
    // without it the literal would end at "/tmp/a". The message prefix names the source and target
    // types, and q7str shares the wstring wording.
    const Case cases[] = {
        {"wstring with surrogate", [] { Converter::wstr2BoostPath(std::wstring(1, 0xDC00)); },
         "Error creating boost::filesystem::path from wstring: Invalid code point"},
        {"q7str above U+10FFFF", [] { Converter::q7str2BoostPath(std::wstring(1, 0x110000)); },
         "Error creating boost::filesystem::path from wstring: Invalid code point"},
        {"wstring with NUL", [] { Converter::wstr2BoostPath(std::wstring(L"/tmp/a\0b", 8)); },
         "Error creating boost::filesystem::path from wstring: Embedded NUL character"},
        {"wxString with surrogate", [] { Converter::wxstr2BoostPath(withSurrogate()); },
         "Error creating boost::filesystem::path from wxString: Invalid code point"},
        {"wxString with NUL", [] { Converter::wxstr2BoostPath(wxString(L"/tmp/a\0b", 8)); },
         "Error creating boost::filesystem::path from wxString: Embedded NUL character"},
        {"std path from wxString", [] { Converter::wxstr2StdPath(withSurrogate()); },
         "Error creating std::filesystem::path from wxString: Invalid code point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case starts with no entries, so the count below belongs to this one
        // call.
        ConverterLogCapture log;
        try {
            c.build();
            ADD_FAILURE() << "no failure reported";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // The assertion ends the test when the count is wrong, so the accesses to the first entry
        // below stay within the vector.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, wxLOG_Warning);
        EXPECT_EQ(log.entries[0].second, wxString::FromUTF8(c.message));
    }
}

TEST(ConverterTest, IntToWide)
{
    EXPECT_EQ(Converter::int2wstr(0), L"0");
    EXPECT_EQ(Converter::int2wstr(1234567), L"1234567");
    EXPECT_EQ(Converter::int2q7str(-42), L"-42");
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(Converter::int2q7str(INT_MIN), L"-2147483648");
}

TEST(ConverterTest, EscapesRegularExpressionCharacters)
{
    EXPECT_EQ(Converter::escape2wstr(L""), L"");
    // Blanks are escaped along with the dot, while "-" and "/" stay as they are.
    EXPECT_EQ(Converter::escape2wstr(L"Dr. A-B/C 2"), L"Dr\\.\\ A-B/C\\ 2");
    EXPECT_EQ(Converter::escape2wstr(L"\\^$.|?*+()[{]}"),
              L"\\\\\\^\\$\\.\\|\\?\\*\\+\\(\\)\\[\\{\\]\\}");
}

TEST(ConverterTest, RemovesMailLinks)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // The whole link gives way to the address from its href and the link text is dropped. Tag and
    // attribute names match in either case, and further attributes or extra blanks do no harm.
    const Case cases[] = {
        {"Write to <a href=\"mailto:info@example.org\">us</a>.", "Write to info@example.org."},
        {"<A HREF=\"mailto:a@b.de\" target=\"_blank\">x</A> and <a  href=\"mailto:c@d.de\">y</a>",
         "a@b.de and c@d.de"},
        {"<a href=\"mailto:a@b.de\"></a>", "<a href=\"mailto:a@b.de\"></a>"},  // no link text
        {"<a href=\"https://example.org\">site</a>", "<a href=\"https://example.org\">site</a>"},
        {"no link", "no link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::removeMailLink(c.text), c.want);
    }
}

TEST(ConverterTest, RemovesSimpleHtmlDecodingEntitiesOnce)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // Tags vanish without leaving a blank, so "x <br/>y" becomes "x y". An entity needs its
    // semicolon: the final "&amp" stays.
    const Case cases[] = {
        {"<b>A &amp; B</b>", "A & B"},
        {"&lt;tag&gt; &quot;q&quot; &apos;a&#39;", "<tag> \"q\" 'a'"},
        {"&amp;lt;", "&lt;"},  // decoded once, not twice
        {"&amp;amp;", "&amp;"},
        {"a&nbsp;b &#60;", "a&nbsp;b &#60;"},  // entities outside the table stay
        {"1 < 2", "1 < 2"},                    // a lone "<" stays
        {"x <br/>y<p class=\"c\">z</p>", "x yz"},
        {"& &amp", "& &amp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::removeSimpleHtml(c.text), c.want);
    }
}

TEST(ConverterTest, NonBreakingHyphens)
{
    // U+2011 turns into "-", while U+2010, a hyphen that does allow a break, is left alone.
    wxString text = "a";
    text += wxUniChar(0x2011);
    text += "b-c";
    text += wxUniChar(0x2010);
    wxString want = "a-b-c";
    want += wxUniChar(0x2010);
    EXPECT_EQ(Converter::nonBreakingToNormalHyphen(text), want);
}

TEST(ConverterTest, TextFromOutsideIsDecodedWithReplacementCharacters)
{
    // A bad sequence yields one U+FFFD, even the three bytes ED A0 80 of an encoded surrogate, and
    // decoding resumes with the character after it.
    const struct {
        std::string text;
        std::wstring want;
    } cases[] = {
        {"plain \xC3\xA4", L"plain \u00e4"},
        {"cut \xC3", L"cut \uFFFD"},
        {"bad \xFF!", L"bad \uFFFD!"},
        {"surrogate \xED\xA0\x80.", L"surrogate \uFFFD."},
        {"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converter::str2wstrReplacing(c.text), c.want) << c.text;
        // The result must be encodable again by the strict conversion, which throws on surrogates.
        EXPECT_NO_THROW(Converter::wstr2str(Converter::str2wstrReplacing(c.text)));
    }
}
