/*
 * Checks the mailto links that Mail builds, from the encoder by itself to whole links with
 * subject, body and a long log. The tests fill a Mail and compare what createMailToString returns.
 * The receivers are static and so outlive each Mail, which is why the last test ends by setting
 * them back to empty, the value that selects the defaults.
 */
#include "app/Mail.h"

#include <gtest/gtest.h>

TEST(MailTest, EncodeKeepsUnreservedCharactersAndEscapesTheRest)
{
    struct Case {
        const wchar_t* text;
        const char* encoded;
    };
    // Escapes are per UTF-8 byte, not per character: U+20AC is E2 82 AC and so yields three
    // escapes.
    const Case cases[] = {
        {L"abc-XYZ_0.9~/:;@", "abc-XYZ_0.9~/:;@"},
        {L"a b", "a%20b"},
        {L"+", "%2B"},
        {L"&", "%26"},
        {L"=", "%3D"},
        {L"?", "%3F"},
        {L"#", "%23"},
        {L"%", "%25"},
        {L"\u00fc", "%C3%BC"},
        {L"\u20ac", "%E2%82%AC"},
        {L"\n", "%0A"},
        {L"\x7f", "%7F"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(Mail::encode(c.text), c.encoded);
    }
}

TEST(MailTest, LinkForm)
{
    Mail mail("S");
    mail.setReceiver("help@example.org");
    mail.addLine("A");
    mail.addLine("B");
    EXPECT_EQ(mail.createMailToString(), "mailto:help@example.org?subject=S&body=A%0AB");

    Mail noSubject("");
    noSubject.setReceiver("x@y");
    EXPECT_EQ(noSubject.createMailToString(), "mailto:x@y");
    // Text added after a first createMailToString must still show up in the next link.
    noSubject.addNewLine();
    noSubject.add("t");
    EXPECT_EQ(noSubject.createMailToString(), "mailto:x@y?body=%0At");
}

TEST(MailTest, LogSectionKeepsEmptyLinesAndFramesTheLog)
{
    Mail mail("S");
    mail.setReceiver("r@x");
    mail.addLine("Hi");
    mail.addLogSection("HEAD:", {"one", "", "two"});
    const wxString hyphens = wxString(33, '-');
    EXPECT_EQ(mail.createMailToString(), "mailto:r@x?subject=S&body=Hi%0A%0A" + hyphens +
                                             "%0AHEAD:%0Aone%0A%0Atwo%0A" + hyphens);
}

TEST(MailTest, LongLogIsCutToItsTail)
{
    std::vector<wxString> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back(wxString::Format("line %05d with some text of the log", i));
    }
    Mail mail("S");
    mail.addLine("Hi");
    mail.addLogSection("HEAD:", lines);
    const wxString link = mail.createMailToString();
    EXPECT_LE(link.length(), Mail::MAX_LINK_LENGTH);
    // One log line encodes to 53 characters: 36, plus 2 for each of its 7 spaces, plus %0A. The
    // cut may thus leave room for less than four lines unused.
    EXPECT_GT(link.length(), Mail::MAX_LINK_LENGTH - 200);
    EXPECT_NE(link.Find("line%2004999"), wxNOT_FOUND);
    EXPECT_EQ(link.Find("line%2000000"), wxNOT_FOUND);
    EXPECT_NE(link.Find("HEAD:%0A%5B...%5D%0Aline"), wxNOT_FOUND);
    EXPECT_TRUE(link.EndsWith(wxString(33, '-')));
}

TEST(MailTest, ReceiversAreSettingsWithDefaults)
{
    Mail::setReceivers("", "");
    EXPECT_FALSE(Mail::supportReceiver().empty());
    EXPECT_EQ(Mail::crashReportReceiver(), Mail::supportReceiver());
    Mail::setReceivers("s@x", "c@x");
    EXPECT_EQ(Mail::supportReceiver(), "s@x");
    EXPECT_EQ(Mail::crashReportReceiver(), "c@x");
    EXPECT_TRUE(Mail("x").createMailToString().StartsWith("mailto:s@x?"));
    Mail::setReceivers("", "");
}
