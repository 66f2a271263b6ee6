#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/TextSizeCache.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <string>
#include <vector>

namespace {

class TextSizeCacheTest : public ::testing::Test {
protected:
    TextSizeCacheTest() : bitmap(50, 50), dc(bitmap) {}

    wxBitmap bitmap;
    wxMemoryDC dc;
    wxFont small{wxFontInfo(9).Family(wxFONTFAMILY_SWISS)};
    wxFont large{wxFontInfo(20).Family(wxFONTFAMILY_SWISS)};
};

}  // namespace

TEST_F(TextSizeCacheTest, TheEntryAfterTheLimitEvictsTheLeastRecentlyUsedText)
{
    // The program's cache holds tens of thousands of entries; a small one evicts the same way.
    constexpr std::size_t limit = 64;
    TextSizeCache cache(limit);
    // Texts told apart by letters: texts that differ only in digits may share an entry.
    const auto text = [](int i) {
        return wxString::Format("text %c%c", 'a' + i / 26, 'a' + i % 26);
    };
    for (int i = 0; i < static_cast<int>(limit); ++i) {
        cache.getTextExtent(dc, small, 1.0, 1.0, text(i));
    }
    EXPECT_EQ(cache.size(), limit);
    cache.getTextExtent(dc, small, 1.0, 1.0, text(0));  // refreshed: the second is now oldest
    cache.getTextExtent(dc, small, 1.0, 1.0, "one more");
    EXPECT_EQ(cache.size(), limit);
    EXPECT_TRUE(cache.contains(TextSizeCache::makeKey(small, 1.0, 1.0, text(0))));
    EXPECT_FALSE(cache.contains(TextSizeCache::makeKey(small, 1.0, 1.0, text(1))));
}

TEST_F(TextSizeCacheTest, AMissMeasuresAndLeavesTheFontSetAHitDoesNotTouchTheContext)
{
    TextSizeCache cache;
    const wxSize measured = cache.getTextExtent(dc, large, 1.0, 1.0, "Hello");
    EXPECT_EQ(dc.GetFont().GetPointSize(), 20);
    EXPECT_EQ(measured, dc.GetTextExtent("Hello"));

    dc.SetFont(small);
    EXPECT_EQ(cache.getTextExtent(dc, large, 1.0, 1.0, "Hello"), measured);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 9);
    // A different scale is another key.
    cache.getTextExtent(dc, large, 2.0, 1.0, "Hello");
    EXPECT_EQ(cache.size(), 2U);
}

// Numbered codes and texts share one measurement where that changes nothing: some faces kern
// digit pairs ("11" in Liberation Sans) or a digit beside a letter, and those texts are
// measured as they are.
TEST_F(TextSizeCacheTest, TextsThatDifferOnlyInTheirDigitsMeasureExactlyAsTheyAre)
{
    const std::vector<wxString> faces = {"Liberation Sans", "DejaVu Sans", "Noto Serif",
                                         "DejaVu Sans Mono"};
    const std::vector<wxString> texts = {"Code 1911",    "Code 0000",   "Code 1234",
                                         "Interview 11", "Q3 (11%)",    "1",
                                         "117",          "T7 Ärger 47", "V1 AV 4W"};
    for (const wxString& face : faces) {
        for (const int size : {9, 14}) {
            const wxFont font(wxFontInfo(size).FaceName(face));
            TextSizeCache cache;
            for (const wxString& text : texts) {
                SCOPED_TRACE((face + " " + text).utf8_string() + " " + std::to_string(size));
                dc.SetFont(font);
                const wxSize exact = dc.GetTextExtent(text);
                dc.SetFont(small);
                EXPECT_EQ(cache.getTextExtent(dc, font, 1.0, 1.0, text), exact);
                // Asked again, now from the cache.
                EXPECT_EQ(cache.getTextExtent(dc, font, 1.0, 1.0, text), exact);
            }
        }
    }
    // A face that sets every digit in the same box measures a numbered text once for all texts
    // that differ from it only in their digits: a planted size of the shared form is answered.
    const wxFont mono(wxFontInfo(12).FaceName("DejaVu Sans Mono"));
    TextSizeCache cache;
    cache.getTextExtent(dc, mono, 1.0, 1.0, "Code 123");
    ASSERT_TRUE(cache.contains(TextSizeCache::makeKey(mono, 1.0, 1.0, "Code 000")));
    cache.add(TextSizeCache::makeKey(mono, 1.0, 1.0, "Code 000"), wxSize(7, 3));
    EXPECT_EQ(cache.getTextExtent(dc, mono, 1.0, 1.0, "Code 456"), wxSize(7, 3));
    // A text measured before keeps its own entry.
    dc.SetFont(mono);
    EXPECT_EQ(cache.getTextExtent(dc, mono, 1.0, 1.0, "Code 123"), dc.GetTextExtent("Code 123"));
}

TEST_F(TextSizeCacheTest, LengthKeysMeasureAgFollowedByNines)
{
    TextSizeCache cache;
    dc.SetFont(large);
    EXPECT_EQ(cache.getTextExtent(dc, large, 1.0, 1.0, 4U), dc.GetTextExtent("g999"));
    EXPECT_EQ(cache.getTextExtent(dc, large, 1.0, 1.0, 0U).GetWidth(), 0);
    // A length key never meets the text key of its sample.
    EXPECT_FALSE(cache.contains(TextSizeCache::makeKey(large, 1.0, 1.0, "g999")));
}

TEST_F(TextSizeCacheTest, LineHeightsAreTheFontsMetricsKeptApartFromItsTexts)
{
    TextSizeCache cache;
    const int measured = cache.getLineHeight(dc, large, 1.0, 1.0);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 20);
    EXPECT_EQ(measured, dc.GetFontMetrics().height);

    dc.SetFont(small);
    EXPECT_EQ(cache.getLineHeight(dc, large, 1.0, 1.0), measured);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 9);
    EXPECT_EQ(cache.getLineHeight(dc, small, 1.0, 1.0), dc.GetFontMetrics().height);
    EXPECT_LT(cache.getLineHeight(dc, small, 1.0, 1.0), measured);
    // Neither the empty text nor the empty sample shares the height's key.
    EXPECT_EQ(cache.getTextExtent(dc, large, 1.0, 1.0, "").GetWidth(), 0);
    EXPECT_EQ(cache.getTextExtent(dc, large, 1.0, 1.0, 0U).GetWidth(), 0);
    EXPECT_EQ(cache.size(), 4U);
}

TEST_F(TextSizeCacheTest, AWrappedTextIsLaidOutOncePerFontRoomAndLineCount)
{
    TextSizeCache cache;
    int wrapped = 0;
    const auto wrap = [&wrapped](int lines) {
        return [&wrapped, lines] {
            ++wrapped;
            return TextSizeCache::WrappedExtent{wxSize(40, 12 * lines), lines};
        };
    };
    const auto first = cache.getWrappedExtent(small, 1.0, 1.0, "two words", 50, 2, wrap(2));
    EXPECT_EQ(first.size, wxSize(40, 24));
    EXPECT_EQ(first.lineCount, 2);
    const auto again = cache.getWrappedExtent(small, 1.0, 1.0, "two words", 50, 2, wrap(1));
    EXPECT_EQ(again.size, first.size) << "kept, not laid out again";
    EXPECT_EQ(again.lineCount, 2);
    EXPECT_EQ(wrapped, 1);
    // Another room, line count, font, scale or text is another layout.
    cache.getWrappedExtent(small, 1.0, 1.0, "two words", 60, 2, wrap(1));
    cache.getWrappedExtent(small, 1.0, 1.0, "two words", 50, 1, wrap(1));
    cache.getWrappedExtent(large, 1.0, 1.0, "two words", 50, 2, wrap(2));
    cache.getWrappedExtent(small, 2.0, 1.0, "two words", 50, 2, wrap(2));
    cache.getWrappedExtent(small, 1.0, 1.0, "two <em>words</em>", 50, 2, wrap(2));
    EXPECT_EQ(wrapped, 6);
    // The text's own extent is measured apart from its layouts.
    dc.SetFont(small);
    const wxSize plain = dc.GetTextExtent("two words");
    EXPECT_EQ(cache.getTextExtent(dc, small, 1.0, 1.0, "two words"), plain);
}

TEST(CachedGdiListsTest, PensAndBrushesAreCreatedOnceWithTheirArguments)
{
    CachedPenList pens;
    wxPen* pen = pens.findOrCreatePen(wxColour(1, 2, 3), 4, wxPENSTYLE_DOT);
    EXPECT_EQ(pen->GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(pen->GetWidth(), 4);
    EXPECT_EQ(pen->GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(pens.findOrCreatePen(wxColour(1, 2, 3), 4, wxPENSTYLE_DOT), pen);
    EXPECT_NE(pens.findOrCreatePen(wxColour(1, 2, 3), 5, wxPENSTYLE_DOT), pen);

    CachedBrushList brushes;
    wxBrush* brush = brushes.findOrCreateBrush(wxColour(9, 8, 7), wxBRUSHSTYLE_SOLID);
    EXPECT_EQ(brush->GetColour(), wxColour(9, 8, 7));
    EXPECT_EQ(brushes.findOrCreateBrush(wxColour(9, 8, 7), wxBRUSHSTYLE_SOLID), brush);
    EXPECT_EQ(brushes.size(), 1U);
}

TEST(CachedGdiListsTest, TheProcessWideCachesHoldTwoHundredEntries)
{
    CachedBrushList* brushes = CachedBrushList::getInstance();
    EXPECT_EQ(brushes, CachedBrushList::getInstance());
    for (int i = 0; i < 250; ++i) {
        brushes->findOrCreateBrush(wxColour(static_cast<unsigned char>(i), 1, 1));
        CachedPenList::getInstance()->findOrCreatePen(
            wxColour(1, static_cast<unsigned char>(i), 1));
    }
    EXPECT_EQ(brushes->size(), 200U);
    EXPECT_EQ(CachedPenList::getInstance()->size(), 200U);
    // An evicted brush handed out before stays usable as a copy.
    const wxBrush copy = *brushes->findOrCreateBrush(wxColour(0, 0, 0));
    for (int i = 0; i < 250; ++i) {
        brushes->findOrCreateBrush(wxColour(2, static_cast<unsigned char>(i), 2));
    }
    EXPECT_TRUE(copy.IsOk());
    EXPECT_EQ(copy.GetColour(), wxColour(0, 0, 0));
}
