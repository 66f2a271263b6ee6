/*
 * Checks that a slot number selects the weight, style and lines of a context's font, that
 * character sizes are cached by slot, and that the static cache shares a context only while
 * somebody holds it. Font changes on the device context reveal whether a size was measured or
 * taken from the cache.
 */
#include "gui/pgf/utils/EditorFontContext.h"

#include "gui/fonts/Fonts.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

TEST(EditorFontContextTest, SlotsSetWeightStyleUnderlineAndStrikeThrough)
{
    const EditorFontContext context(*Fonts::getFont(FONT_7), 20);
    struct Case {
        unsigned char slot;
        int weight;
        wxFontStyle style;
        bool underlined;
        bool struck;
    };
    // The slots behave as sums of 1 for bold, 2 for italic, 4 for underline and 8 for strike
    // through, so 15 sets all four and 17, which is 16 + 1, gives plain bold.
    const Case cases[] = {{0, 400, wxFONTSTYLE_NORMAL, false, false},  // base weight 300 ignored
                          {1, 700, wxFONTSTYLE_NORMAL, false, false},
                          {17, 700, wxFONTSTYLE_NORMAL, false, false},  // 17 counts as 1
                          {2, 400, wxFONTSTYLE_ITALIC, false, false},
                          {4, 400, wxFONTSTYLE_NORMAL, true, false},
                          {15, 700, wxFONTSTYLE_ITALIC, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        const wxFont& font = context.getFont(c.slot);
        EXPECT_EQ(font.GetNumericWeight(), c.weight);
        EXPECT_EQ(font.GetStyle(), c.style);
        EXPECT_EQ(font.GetUnderlined(), c.underlined);
        EXPECT_EQ(font.GetStrikethrough(), c.struck);
        EXPECT_EQ(font.GetPointSize(), 20);
        EXPECT_EQ(font.GetFaceName(), Fonts::getFont(FONT_7)->GetFaceName());
    }
}

TEST(EditorFontContextTest, CharacterExtentsAreMeasuredOncePerSlot)
{
    EditorFontContext context(*Fonts::getFont(FONT_8), 14);
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    const wxSize bold = context.getCharExtent(&dc, 1, L'W');
    EXPECT_EQ(dc.GetFont().GetNumericWeight(), 700);
    EXPECT_EQ(bold, dc.GetTextExtent("W"));

    // A miss leaves the slot's font selected in the DC and a hit does not touch it. The size of 30
    // therefore survives the next call.
    dc.SetFont(wxFontInfo(30));
    EXPECT_EQ(context.getCharExtent(&dc, 17, L'W'), bold);  // a hit
    EXPECT_EQ(dc.GetFont().GetPointSize(), 30);
    context.getCharExtent(&dc, 0, L'W');  // another slot is a miss
    EXPECT_EQ(dc.GetFont().GetNumericWeight(), 400);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 14);
}

TEST(EditorFontContextCacheTest, ContextsAreSharedWhileHeldAndRenewedAfterwards)
{
    EditorFontContextCache::clear();
    const wxFont& font = *Fonts::getFont(FONT_8);
    auto first = EditorFontContextCache::get(FONT_8, font, 14);
    EXPECT_EQ(EditorFontContextCache::get(FONT_8, font, 14), first);
    EXPECT_NE(EditorFontContextCache::get(FONT_NONE, font, 14), first);
    EXPECT_EQ(EditorFontContextCache::size(), 2U);

    // The weak pointer proves that the cache does not own the context. The renewed one takes over
    // the expired entry, so the count stays at 2.
    const std::weak_ptr<EditorFontContext> released = first;
    first.reset();
    EXPECT_TRUE(released.expired());
    auto renewed = EditorFontContextCache::get(FONT_8, font, 14);
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(EditorFontContextCache::size(), 2U);

    // A double is a factor: 1.5 gives 21, which is 1.5 times 14. Results below 1 are raised to a
    // point size of 1.
    EXPECT_EQ(EditorFontContextCache::get(FONT_8, 0.0)->getPointSize(), 1);
    EXPECT_EQ(EditorFontContextCache::get(FONT_8, 1.5)->getPointSize(), 21);
    EXPECT_EQ(EditorFontContextCache::get(font, 0)->getPointSize(), 1);
    EditorFontContextCache::clear();
    EXPECT_EQ(EditorFontContextCache::size(), 0U);
    EXPECT_EQ(renewed->getPointSize(), 14);  // still alive with its holder
}
