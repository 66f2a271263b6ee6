// The editor's layout of a block after a change near its end: laid out again from shortly before
// the change, it must give exactly the lines, geometry and hit tests of a full layout.
#include "gui/editor/Block.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editor/StyledText.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int LAYOUT_WIDTH = 300;
constexpr double LAYOUT_ZOOM = 1.0;

std::wstring manyWords(int count, const std::wstring& word = L"word")
{
    std::wstring text;
    for (int k = 0; k < count; ++k) {
        text += (k % 7 == 3 ? L"longer" + word : word) + (k % 11 == 5 ? L", " : L" ");
    }
    return text;
}

class BlockResumedLayoutTest : public testing::Test {
protected:
    BlockResumedLayoutTest()
    {
        m_dc.SelectObject(m_bitmap);
        CommandRegistry::createCommandStack(m_project);
    }
    ~BlockResumedLayoutTest() override
    {
        m_dc.SelectObject(wxNullBitmap);
        PassageRegistry::bulkClear(m_project);
        PersonRegistry::bulkClear(m_project);
        ProjectRegistry::remove(m_project);
    }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        auto made = DocumentRegistry::createText(L"T", content, {}, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    /// One block over the whole of a one-paragraph document.
    std::unique_ptr<Block> block(const std::shared_ptr<Document>& document)
    {
        return std::make_unique<Block>(document, 0, document->getContentLength(), 3, &m_dc, &m_font,
                                       false, 0, 2, 4, 6);
    }

    /// `laid` against a block of the same range laid out in full at `width`; `probes` adds
    /// caret and click queries over the block.
    void expectSameAsFullLayout(Block& laid, int width, bool probes = true)
    {
        auto fresh = block(laid.getDocument());
        fresh->setLength(laid.getLength());
        const int walked = fresh->render(fresh->createStyledText(LAYOUT_ZOOM, width), width);
        EXPECT_EQ(laid.getLineStarts(), fresh->getLineStarts());
        EXPECT_EQ(laid.getLineEnds(), fresh->getLineEnds());
        EXPECT_EQ(laid.getSize(), fresh->getSize());
        EXPECT_EQ(laid.getLastRenderPos(), fresh->getLastRenderPos());
        EXPECT_EQ(laid.getLastLineTop(), fresh->getLastLineTop());
        EXPECT_EQ(m_walked, walked);

        const auto& ours = laid.getCurrentStyledText().getTokens();
        const auto& theirs = fresh->getCurrentStyledText().getTokens();
        ASSERT_EQ(ours.size(), theirs.size());
        int k = 0;
        for (auto a = ours.begin(), b = theirs.begin(); a != ours.end(); ++a, ++b, ++k) {
            SCOPED_TRACE(testing::Message() << "token " << k);
            EXPECT_TRUE(**a == **b) << (*a)->getText() << " / " << (*b)->getText();
            EXPECT_EQ((*a)->getWidth(), (*b)->getWidth());
            EXPECT_EQ((*a)->getHeight(), (*b)->getHeight());
            EXPECT_EQ((*a)->getKerning(), (*b)->getKerning());
        }

        if (!probes) {
            return;
        }
        for (int offset = 0; offset <= laid.getLength(); offset += 5) {
            EXPECT_EQ(laid.getCaretRectOn(offset), fresh->getCaretRectOn(offset))
                << "caret at " << offset;
        }
        for (int y = -2; y < laid.getSize().GetHeight() + 4; y += 7) {
            for (int x = -4; x < width + 8; x += 29) {
                wxRect ourRect;
                wxRect theirRect;
                const int ourPos = laid.getCaret(wxPoint(x, y), ourRect);
                const int theirPos = fresh->getCaret(wxPoint(x, y), theirRect);
                EXPECT_EQ(ourPos, theirPos) << "click at " << x << ", " << y;
                EXPECT_EQ(ourRect, theirRect) << "click at " << x << ", " << y;
            }
        }
    }

    void layOut(Block& laid, int width) { m_walked = laid.layOut(LAYOUT_ZOOM, width); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    wxBitmap m_bitmap{16, 16};
    wxMemoryDC m_dc;
    wxFont m_font{wxFontInfo(11).Family(wxFONTFAMILY_SWISS)};
    int m_walked = 0;
};

TEST_F(BlockResumedLayoutTest, LaysOutAgainAsAFullLayoutWould)
{
    struct Case {
        const char* name;
        std::wstring content;
        std::function<void(Text&, const Block&)> change;
        int width;
        bool resumed;
    };
    const std::wstring paragraph = manyWords(90);
    const int length = static_cast<int>(paragraph.size());
    const Case cases[] = {
        {"an append to a short paragraph", L"Short words here",
         [](Text& t, const Block&) { t.appendText(L" and more"); }, LAYOUT_WIDTH, true},
        {"an append that wraps", paragraph,
         [](Text& t, const Block&) {
             t.appendText(L"and more words that wrap onto new lines, several of them");
         },
         LAYOUT_WIDTH, true},
        {"an append that lengthens the last word", paragraph.substr(0, paragraph.size() - 1),
         [](Text& t, const Block&) { t.appendText(L"ing"); }, LAYOUT_WIDTH, true},
        {"an append of punctuation joining the last word",
         paragraph.substr(0, paragraph.size() - 1),
         [](Text& t, const Block&) { t.appendText(L"..."); }, LAYOUT_WIDTH, true},
        {"an append of a word wider than a line", paragraph,
         [](Text& t, const Block&) { t.appendText(std::wstring(80, L'x')); }, LAYOUT_WIDTH, true},
        {"an append to a paragraph with styled runs", paragraph,
         [length](Text& t, const Block&) {
             t.appendText(L"emphasised words at the end");
             t.addStyling(Range(length, 10), Style::EMPHASIS);
             t.addStyling(Range(length + 11, 5), Style::BOLD);
         },
         LAYOUT_WIDTH, true},
        {"a style that grows with the appended text", paragraph,
         [length](Text& t, const Block&) {
             t.appendText(L"the answer goes on");
             t.addStyling(Range(length - 20, 38), Style::EMPHASIS);
         },
         LAYOUT_WIDTH, true},
        {"a style added in the first line", paragraph,
         [](Text& t, const Block&) {
             t.appendText(L"more");
             t.addStyling(Range(5, 4), Style::BOLD);
         },
         LAYOUT_WIDTH, true},
        {"an insert in the middle", paragraph,
         [length](Text& t, const Block&) { t.insertText(length / 2, L"inserted words "); },
         LAYOUT_WIDTH, true},
        {"an insert in the second line", paragraph,
         [](Text& t, const Block&) { t.insertText(40, L"inserted "); }, LAYOUT_WIDTH, true},
        {"punctuation at the start of a line joins the word before", paragraph,
         [](Text& t, const Block& b) {
             t.insertText(std::next(b.getLineStarts().begin(), 6)->first, L"....");
         },
         LAYOUT_WIDTH, true},
        {"a removal lets the first word of a line move up", paragraph,
         [](Text& t, const Block& b) {
             const int start = std::next(b.getLineStarts().begin(), 6)->first;
             const int end = static_cast<int>(t.getContent().find(L' ', start));
             t.removeContent(Range(start + 1, end - start - 1));
         },
         LAYOUT_WIDTH, true},
        {"a removal at the end", paragraph,
         [length](Text& t, const Block&) { t.removeContent(Range(length - 12, 12)); }, LAYOUT_WIDTH,
         true},
        {"nothing changed", paragraph, [](Text&, const Block&) {}, LAYOUT_WIDTH, true},
        {"a narrower width", paragraph, [](Text& t, const Block&) { t.appendText(L"more"); },
         LAYOUT_WIDTH - 23, false},
        {"a timestamp before the change", TS_STRING + paragraph,
         [](Text& t, const Block&) { t.appendText(L"more"); }, LAYOUT_WIDTH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = text(c.content);
        if (c.content.find(TS_STRING) != std::wstring::npos) {
            document->bulkInsertTimestamps({{0, Timestamp(3723000)}});
        }
        // Styled runs before the change, one of them reaching up to it.
        document->addStyling(Range(10, 30), Style::BOLD);
        document->addStyling(Range(document->getContentLength() - 60, 60), Style::ITALIC);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        ASSERT_FALSE(laid->getLastLayoutWork().resumed);
        c.change(*document, *laid);
        laid->setLength(document->getContentLength());
        layOut(*laid, c.width);
        EXPECT_EQ(laid->getLastLayoutWork().resumed, c.resumed);
        EXPECT_FALSE(laid->isDirty());
        expectSameAsFullLayout(*laid, c.width);
    }
}

TEST_F(BlockResumedLayoutTest, AStreamedAnswerStaysAsAFullLayoutLaysItOut)
{
    auto document = text(manyWords(60));
    auto laid = block(document);
    layOut(*laid, LAYOUT_WIDTH);
    const std::wstring pieces[] = {L"token ", L"ised",         L" text",  L". ",
                                   L"-",      L"\t",           L"joined", std::wstring(50, L'y'),
                                   L" ",      L"a, b; c: d/e "};
    int resumed = 0;
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(testing::Message() << "append " << k);
        const int at = document->getContentLength();
        document->appendText(pieces[k % std::size(pieces)]);
        if (k % 9 == 4) {
            document->addStyling(Range(at, document->getContentLength() - at), Style::EMPHASIS);
        }
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        resumed += laid->getLastLayoutWork().resumed ? 1 : 0;
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH, k % 10 == 9);
    }
    EXPECT_EQ(resumed, 40);
}

TEST_F(BlockResumedLayoutTest, APaintWithAnEqualTextKeepsTheLines)
{
    wxBitmap picture(LAYOUT_WIDTH + 20, 400);
    wxMemoryDC paint(picture);
    struct Case {
        const char* name;
        bool highlight;
        bool resumed;
    };
    const Case cases[] = {
        {"the text the layout would build", false, true},
        {"a text with a highlight", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = text(manyWords(90));
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        StyledText styled = laid->createStyledText(LAYOUT_ZOOM, LAYOUT_WIDTH);
        if (c.highlight) {
            styled.addStyle(5, 40, Style::NONE,
                            clrStyle{wxColour(255, 230, 30), wxColour(), wxColour()});
        }
        laid->render(styled, LAYOUT_WIDTH, &paint, false, wxPoint(0, 0), wxPoint(-1, -1),
                     wxRect(0, 0, LAYOUT_WIDTH, 80), nullptr, nullptr, nullptr);
        document->appendText(L"and the answer goes on");
        laid->setLength(document->getContentLength());
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_EQ(laid->getLastLayoutWork().resumed, c.resumed);
        expectSameAsFullLayout(*laid, LAYOUT_WIDTH);
    }
}

TEST_F(BlockResumedLayoutTest, APaintFromTheKeptLinesDrawsAsAWalkFromTheStart)
{
    auto document = text(manyWords(120));
    document->addStyling(Range(30, 200), Style::BOLD);
    auto laid = block(document);
    layOut(*laid, LAYOUT_WIDTH);
    document->appendText(L"and the answer goes on");
    laid->setLength(document->getContentLength());
    layOut(*laid, LAYOUT_WIDTH);
    ASSERT_TRUE(laid->getLastLayoutWork().resumed);
    // Laid out by `render`, a block keeps no lines and walks every paint from its start.
    auto walked = block(document);
    walked->render(walked->createStyledText(LAYOUT_ZOOM, LAYOUT_WIDTH), LAYOUT_WIDTH);

    const int height = laid->getSize().GetHeight();
    ASSERT_EQ(height, walked->getSize().GetHeight());
    const auto paint = [&](Block& b, const wxRect& clip, int& walkedChars) {
        wxBitmap picture(LAYOUT_WIDTH, height);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            StyledText shown(b.getCurrentStyledText());
            walkedChars = b.render(shown, LAYOUT_WIDTH, &dc, false, wxPoint(0, 0), wxPoint(-1, -1),
                                   clip, nullptr, nullptr, nullptr);
        }
        return picture.ConvertToImage();
    };
    const int line = laid->getLineHeightOn(0);
    const wxRect clips[] = {
        {0, 0, LAYOUT_WIDTH, 2 * line},
        {0, line / 2, LAYOUT_WIDTH, 3 * line},
        {0, height / 2 + 3, LAYOUT_WIDTH, 4 * line},
        {0, height - 2 * line, LAYOUT_WIDTH, 2 * line},
        {0, height - 1, LAYOUT_WIDTH, 1},
        {0, -3 * line, LAYOUT_WIDTH, 4 * line},
    };
    for (const wxRect& clip : clips) {
        SCOPED_TRACE(testing::Message() << "clip from " << clip.y << " down " << clip.height);
        int ours = 0;
        int theirs = 0;
        const wxImage ourPicture = paint(*laid, clip, ours);
        const wxImage theirPicture = paint(*walked, clip, theirs);
        EXPECT_EQ(ours, theirs);
        ASSERT_TRUE(ourPicture.IsOk() && theirPicture.IsOk());
        EXPECT_EQ(std::memcmp(ourPicture.GetData(), theirPicture.GetData(),
                              static_cast<size_t>(LAYOUT_WIDTH) * height * 3),
                  0);
    }
    // Painting takes the laid-out text as it is: the lines stay kept.
    document->appendText(L" more");
    laid->setLength(document->getContentLength());
    layOut(*laid, LAYOUT_WIDTH);
    EXPECT_TRUE(laid->getLastLayoutWork().resumed);
}

TEST_F(BlockResumedLayoutTest, TheWorkOfAnAppendDoesNotGrowWithTheParagraph)
{
    for (const int count : {100, 2000, 20000}) {
        SCOPED_TRACE(testing::Message() << count << " words");
        std::wstring content;
        for (int n = 0; n < count; ++n) {
            content += L"word ";
        }
        auto document = text(content);
        auto laid = block(document);
        layOut(*laid, LAYOUT_WIDTH);
        EXPECT_EQ(laid->getLastLayoutWork().charactersBuilt, document->getContentLength());
        ASSERT_GT(laid->getLineStarts().size(), 3U);
        const int lineLength = std::next(laid->getLineStarts().begin())->first;
        for (int k = 0; k < 3; ++k) {
            document->appendText(L"word ");
            laid->setLength(document->getContentLength());
            layOut(*laid, LAYOUT_WIDTH);
            const Block::LayoutWork& work = laid->getLastLayoutWork();
            EXPECT_TRUE(work.resumed);
            // From two lines before the last one, which may have taken a new line.
            EXPECT_LE(work.linesWrapped, 4);
            EXPECT_LE(work.charactersBuilt, 3 * lineLength + 5);
        }
    }
}

}  // namespace
