#include "clipboard/ClipboardRtfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ClipboardRtfWriterTest, EscapesCharacters)
{
    struct Case {
        std::wstring text;
        std::string rtf;
    };
    const Case cases[] = {
        {L"a\\{b}", "a\\\\\\{b\\}"},
        {L"\t", "\\tab "},
        {L"\r\n", "\\line\n"},
        {std::wstring(1, 0x2029), "\\par\n"},
        {std::wstring{1, 8, 11, 12, 14, 31}, ""},
        {std::wstring(1, 127), std::string(1, '\x7f')},
        {std::wstring(1, 233), "\\u233?"},
        {std::wstring(1, 8364), "\\u8364?"},
        {std::wstring(1, 32767), "\\u32767?"},
        {std::wstring(1, 32768), "\\u-32768?"},
        {std::wstring(1, 65533), "\\u-3?"},
        {std::wstring(1, static_cast<wchar_t>(65536)), "\\u-10240?\\u-9216?"},
        {std::wstring(1, static_cast<wchar_t>(128512)), "\\u-10179?\\u-8704?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(ClipboardRtfWriter::escape(c.text), c.rtf);
    }
}

TEST(ClipboardRtfWriterTest, BodyTogglesAtStylingBoundaries)
{
    StyleList bold;
    bold.addStyle(Range(0, 6), Style::BOLD);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"abcdef", bold), "\\b abcdef\\b0 ");

    // Adjoining pieces of one style are closed and reopened at 2, not merged.
    StyleList two;
    two.insertStyling(Range(0, 2), Style::BOLD);
    two.insertStyling(Range(2, 2), Style::BOLD);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"abcd", two), "\\b ab\\b0 \\b cd\\b0 ");

    StyleList mixed;
    mixed.addStyle(Range(2, 2), Style::BOLD);
    mixed.addStyle(Range(2, 1), Style::ITALIC);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"abcd", mixed), "ab\\b \\i c\\i0 d\\b0 ");

    // Where one style ends and another starts, the end is written first.
    StyleList handOver;
    handOver.addStyle(Range(0, 2), Style::ITALIC);
    handOver.addStyle(Range(2, 2), Style::BOLD);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"abcd", handOver), "\\i ab\\i0 \\b cd\\b0 ");

    // Range takes a start and a length: 2 to 12 is cut at the text's end, 20 lies beyond it, and
    // the empty range leaves no marks.
    StyleList clipped;
    clipped.addStyle(Range(2, 10), Style::UNDERLINE);
    clipped.addStyle(Range(20, 3), Style::STRIKETHROUGH);
    clipped.addStyle(Range(1, 0), Style::EMPHASIS);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"abcd", clipped), "ab\\ul cd\\ulnone ");

    StyleList emphasis;
    emphasis.addStyle(Range(0, 1), Style::EMPHASIS);
    emphasis.addStyle(Range(1, 1), Style::STRIKETHROUGH);
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"a{", emphasis),
              "\\cf1 a\\cf0 \\strike \\{\\strike0 ");
    EXPECT_EQ(ClipboardRtfWriter::buildBody(L"", bold), "");
}

TEST(ClipboardRtfWriterTest, DocumentFrame)
{
    EXPECT_EQ(ClipboardRtfWriter::wrapDocument(""),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
              "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}}\n"
              "{\\colortbl ;\\red0\\green128\\blue192;}\n"
              "\\f0\\fs24 \n}");
}

TEST(ClipboardRtfWriterTest, DocumentOfPartsIsTheFrameAroundThemJoined)
{
    // No parts at all, a lone empty part and an empty one between others must leave no trace in
    // the result.
    const std::vector<std::vector<std::string>> cases = {
        {}, {""}, {"\\b one\\b0 ", "", "\\tab ", "two\\par\n"}};
    for (const auto& parts : cases) {
        std::string joined;
        for (const std::string& part : parts) {
            joined += part;
        }
        EXPECT_EQ(ClipboardRtfWriter::wrapDocument(parts), ClipboardRtfWriter::wrapDocument(joined))
            << parts.size() << " parts";
    }
}
