/*
 * Checks text tokens against the sizes a wx device context reports for the same text and font. A
 * token is measured by calcAndSetWidth, which stores its size in the token; getDimensionOfTokens
 * then works from those stored sizes, so tokens must be measured before a run of them is. The text
 * size caches behind the measuring are asked twice or with changed fonts, to show that a kept size
 * is not handed out for a different font. Other tests split, copy and compare tokens to show which
 * state the resulting tokens share and which they own.
 */
#include "gui/editor/StyledToken.h"

#include "EditorTestSupport.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/utils/TextSizeCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets the size by hand so that the run tests depend on no font. A width of -1 is what measuring
// leaves in a lone tab whose real width is still open.
StyledToken::Ptr measuredToken(int width, const wxString& text = "x")
{
    auto token = std::make_shared<StyledToken>(text);
    token->setSize(width, 10);
    return token;
}

}  // namespace

TEST(StyledTokenTest, SplitKeepsStyleAndColoursAndLeavesBothUnmeasured)
{
    StyledToken token("hello ");
    token.addStyle(Style::BOLD);
    token.setTextColour(*wxRED);
    token.addUlClr(3, *wxBLUE);
    // Size and kerning start non-zero, so the zeros expected after the split prove a reset and not
    // just an untouched default.
    token.setSize(50, 12);
    token.setKerning(2);
    // The argument is the number of characters that stay: 2 leaves "he" here and moves "llo " to
    // the new token.
    const StyledToken::Ptr rest = token.splitTokenOn(2);
    EXPECT_EQ(token.getText(), "he");
    EXPECT_EQ(rest->getText(), "llo ");
    // Both halves carry the style and colours, but the old width of 50 belonged to the whole word,
    // so each half has to be measured again before use.
    for (const StyledToken* part : {&token, rest.get()}) {
        EXPECT_EQ(part->getStyle(), Style::BOLD);
        EXPECT_EQ(part->getTextColour(), *wxRED);
        EXPECT_EQ(part->getUlClr(3), *wxBLUE);
        EXPECT_EQ(part->getWidth(), 0);
        EXPECT_EQ(part->getHeight(), 0);
        EXPECT_EQ(part->getKerning(), 0);
    }
    // The parts and a copy keep their own rows afterwards.
    const StyledToken copy = token;
    rest->addUlClr(3, *wxGREEN);
    // Row -1 asks for the first free row. Only row 3 is taken here, so red lands in row 0, and
    // neither the other half nor the copy may see it.
    token.addUlClr(-1, *wxRED);
    EXPECT_EQ(token.getUlClr(3), *wxBLUE);
    EXPECT_EQ(token.getUlClr(0), *wxRED);
    EXPECT_EQ(rest->getUlClr(3), *wxGREEN);
    // A colour that is not Ok marks a row without an underline.
    EXPECT_FALSE(rest->getUlClr(0).IsOk());
    EXPECT_FALSE(copy.getUlClr(0).IsOk());
    EXPECT_EQ(copy.getUlClr(3), *wxBLUE);
}

TEST(StyledTokenTest, UnderlineRowsTakeTheGivenOrFirstFreeRowAndDropAnEleventh)
{
    StyledToken token("word");
    // The returned value is the row really used. Red takes 0, green asks for 2, and the next free
    // row is then 1, the gap between them.
    EXPECT_EQ(token.addUlClr(-1, *wxRED), 0);
    EXPECT_EQ(token.addUlClr(2, *wxGREEN), 2);
    EXPECT_EQ(token.addUlClr(-1, *wxBLUE), 1);
    EXPECT_EQ(token.addUlClr(12, *wxBLUE), 12);
    EXPECT_EQ(token.addUlClr(10, *wxBLUE), 10);
    // Rows 0, 1 and 2 are taken already, so filling 3 to UL_ROWS - 1 leaves no free row for the
    // next request.
    for (int row = 3; row < StyledToken::UL_ROWS; ++row) {
        token.addUlClr(row, *wxBLACK);
    }
    // Kept for comparison: a refused colour must return -1 and also leave the token unchanged,
    // without overwriting an existing row.
    const StyledToken before = token;
    EXPECT_EQ(token.addUlClr(-1, *wxCYAN), -1);
    EXPECT_TRUE(token == before);
    EXPECT_EQ(token.getUlClr(2), *wxGREEN);
}

TEST(StyledTokenTest, RunsEndingInALoneTabEndAtTheNextTabStop)
{
    struct Case {
        const char* name;
        std::vector<int> widths;  // -1: a lone tab
        // The position where the run starts. It matters only when the run ends in a tab;
        // `expected` is the run's width, not its end position.
        int x;
        int expected;
    };
    // The stops lie 60 apart. A tab at 59 is 1 wide, while one standing exactly on 60 goes on to
    // 120. With text 5 wide from 50, the tab starts at 55 and adds 5, giving 10 in all.
    const Case cases[] = {
        {"tab at 59", {-1}, 59, 1},
        {"tab at 60", {-1}, 60, 60},
        {"text then tab from 50", {5, -1}, 50, 10},
        {"tab at the line start", {-1}, 0, 60},
        {"words only", {7, 8}, 13, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledToken::List run;
        for (int width : c.widths) {
            run.push_back(width < 0 ? measuredToken(-1, "\t") : measuredToken(width));
        }
        EXPECT_EQ(StyledToken::getDimensionOfTokens(run.begin(), run.end(), c.x).x, c.expected);
    }
    // A tab inside a run is just its measured width.
    StyledToken::List run{measuredToken(-1, "\t"), measuredToken(10)};
    // The run ends in a word, so no tab stop is looked up: 4 + 10 = 14.
    run.front()->setSize(4, 10);
    EXPECT_EQ(StyledToken::getDimensionOfTokens(run.begin(), run.end(), 0).x, 14);
}

TEST(StyledTokenTest, MeasuringMatchesTheContextAndTabsFollowTheirMode)
{
    MeasuringContext m;
    StyledToken word("Word ");
    word.calcAndSetWidth(&m.dc, &m.font, false);
    // The context answers for whichever font is selected in it, so the font is set again before
    // each expected size is read.
    m.dc.SetFont(m.font);
    EXPECT_EQ(wxSize(word.getWidth(), word.getHeight()), m.dc.GetTextExtent("Word "));
    // Measured again from the cache: the same size.
    StyledToken again("Word ");
    again.calcAndSetWidth(&m.dc, &m.font, false);
    EXPECT_EQ(again.getWidth(), word.getWidth());

    StyledToken tab("\t");
    tab.calcAndSetWidth(&m.dc, &m.font, false);
    // With the last argument false a lone tab stays at -1, because its width depends on where the
    // run begins; getDimensionOfTokens settles that later.
    EXPECT_EQ(tab.getWidth(), -1);
    // With true the tab needs no position and is as wide as one average character.
    tab.calcAndSetWidth(&m.dc, &m.font, true);
    m.dc.SetFont(m.font);
    EXPECT_EQ(tab.getWidth(), m.dc.GetCharWidth());

    // Only a token that is nothing but a tab gets the special width. A tab after text is measured
    // as part of that text.
    StyledToken wordTab("ab\t");
    wordTab.calcAndSetWidth(&m.dc, &m.font, false);
    m.dc.SetFont(m.font);
    EXPECT_EQ(wordTab.getWidth(), m.dc.GetTextExtent("ab\t").x);
}

TEST(StyledTokenTest, StyleBitsKeepTheirOwnCacheEntries)
{
    MeasuringContext m;
    wxFont bold(m.font);
    StyledToken::setStyleToFont(&bold, Style::BOLD | Style::STRIKETHROUGH);
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(bold.GetStrikethrough());
    EXPECT_FALSE(bold.GetUnderlined());
    const wxString text = "Strikethrough measured";
    const wxSize plain = EditorTextSizes::getTextExtent(m.dc, m.font, text);
    const wxSize styled = EditorTextSizes::getTextExtent(m.dc, bold, text);
    m.dc.SetFont(bold);
    EXPECT_EQ(styled, m.dc.GetTextExtent(text));
    // Were the style missing from the cache key, the second request would return the plain size
    // and the two widths would agree.
    EXPECT_NE(plain.x, styled.x);
    // The style replaces what the font had and is not added to it: asking for italic alone also
    // removes bold and strikethrough.
    StyledToken::setStyleToFont(&bold, Style::ITALIC);
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(bold.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(bold.GetStrikethrough());
}

// Timestamps share cache entries only where that changes nothing: some faces kern digit pairs
// ("11" in Liberation Sans), and those measure every timestamp as it is.
TEST(StyledTokenTest, NumberTextsMeasureExactlyAsTheyAre)
{
    MeasuringContext m;
    const std::vector<wxString> faces = {"Liberation Sans", "DejaVu Sans", "Noto Serif",
                                         "DejaVu Sans Mono"};
    // Several of these contain the pair "11", and the last two are not timestamps at all, so both
    // kerned digits and other number texts are covered.
    const std::vector<wxString> texts = {"#00:53:11-3#", "#01:05:11-9#", "#12:34:56-7#",
                                         "#00:00:00-0#", "17.04.1911",   "(1)"};
    for (const wxString& face : faces) {
        for (const int size : {9, 12, 17}) {
            const wxFont font(wxFontInfo(size).FaceName(face));
            for (const wxString& text : texts) {
                SCOPED_TRACE((face + " " + text).utf8_string() + " " + std::to_string(size));
                // The expected size comes from the same font object, so the comparison holds
                // whichever face the platform picks for the name.
                m.dc.SetFont(font);
                const wxSize exact = m.dc.GetTextExtent(text);
                EXPECT_EQ(EditorTextSizes::getNumberTextExtent(m.dc, font, text), exact);
                // Asked again, now from the cache.
                EXPECT_EQ(EditorTextSizes::getNumberTextExtent(m.dc, font, text), exact);
            }
        }
    }
}

TEST(StyledTokenTest, AFontChangedInPlaceOrDerivedIsNeverTakenForTheFontItWas)
{
    // The size cache recognises fonts it has keyed by their shared data; a font changed after
    // measuring must be keyed anew, and fonts derived from one base must differ from it.
    MeasuringContext m;
    const wxString text = "Wide measured words";
    wxFont font(m.font);
    const wxSize plain = EditorTextSizes::getTextExtent(m.dc, font, text);
    // The same wxFont object is altered here, so a cache that recognised it by the object alone
    // would return the old size.
    font.SetWeight(wxFONTWEIGHT_BOLD);
    const wxSize bold = EditorTextSizes::getTextExtent(m.dc, font, text);
    m.dc.SetFont(font);
    EXPECT_EQ(bold, m.dc.GetTextExtent(text));
    EXPECT_NE(plain.x, bold.x);
    font.SetPointSize(font.GetPointSize() * 2);
    const wxSize large = EditorTextSizes::getTextExtent(m.dc, font, text);
    m.dc.SetFont(font);
    EXPECT_EQ(large, m.dc.GetTextExtent(text));

    const wxFont sized = EditorTextSizes::sizedFont(m.font, m.font.GetPointSize() + 4);
    EXPECT_EQ(sized.GetPointSize(), m.font.GetPointSize() + 4);
    // IsSameAs compares the shared data, not the attributes: a copy of the base font must get the
    // very same derived font back, not an equal one built anew.
    EXPECT_TRUE(
        EditorTextSizes::sizedFont(wxFont(m.font), m.font.GetPointSize() + 4).IsSameAs(sized));
    const wxFont strong = EditorTextSizes::boldFont(m.font);
    EXPECT_EQ(strong.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(m.font.GetWeight(), wxFONTWEIGHT_NORMAL);
    // `bold` was measured before the point size was doubled, so it is still the right size for the
    // bold form of the base font.
    EXPECT_EQ(EditorTextSizes::getTextExtent(m.dc, strong, text), bold);
    // A derived font changed by its user leaves the shared one as it was.
    wxFont changed = EditorTextSizes::boldFont(m.font);
    changed.SetStyle(wxFONTSTYLE_ITALIC);
    EXPECT_EQ(EditorTextSizes::boldFont(m.font).GetStyle(), wxFONTSTYLE_NORMAL);
}

TEST(StyledTokenTest, CopiesKeepTheirOwnColoursAndSplitsLeaveTheBitmap)
{
    MeasuringContext m;
    StyledToken token("colour ");
    token.setBgColour(*wxGREEN);
    token.calcAndSetWidth(&m.dc, &m.font, false);
    token.calcCache(m.font);
    // The checks below compare bitmaps, and two missing ones would count as equal.
    ASSERT_TRUE(token.getCache());
    StyledToken copy = token;
    copy.setTextColour(*wxRED);
    copy.setBgColour(*wxBLUE);
    EXPECT_FALSE(token.getTextColour().IsOk());
    EXPECT_EQ(token.getBgColour(), *wxGREEN);
    // A copy shares the bitmap until one side replaces it. Clearing it in the copy only drops the
    // copy's hold on it.
    EXPECT_EQ(copy.getCache(), token.getCache());
    copy.setCache(nullptr);
    EXPECT_TRUE(token.getCache());

    const StyledToken::Ptr rest = token.splitTokenOn(3);
    EXPECT_EQ(rest->getBgColour(), *wxGREEN);
    // The split-off part starts without a bitmap and needs its own calcCache, while the first part
    // keeps the one it had.
    EXPECT_FALSE(rest->getCache());
    EXPECT_TRUE(token.getCache());
    // A plain token has neither colours nor a bitmap and clearing one creates nothing.
    StyledToken plain("plain");
    plain.setCache(nullptr);
    EXPECT_FALSE(plain.getCache());
    EXPECT_FALSE(plain.getBgColour().IsOk());
    EXPECT_TRUE(plain == StyledToken("plain"));
}

TEST(StyledTokenTest, KerningIsThePairsDifferenceInsideAWordOnly)
{
    MeasuringContext m;
    StyledToken wo("Wo");
    const StyledToken rd("rd");
    wo.calcAndSetWidth(&m.dc, &m.font, false);
    wo.calcAndSetKerning(&m.dc, rd, &m.font, false);
    m.dc.SetFont(m.font);
    // Kerning is what the two parts measured apart have too much. With widths of 20 and 15 apart
    // and 33 together it would be 2.
    EXPECT_EQ(wo.getKerning(), m.dc.GetTextExtent("Wo").x + m.dc.GetTextExtent("rd").x -
                                   m.dc.GetTextExtent("Word").x);

    StyledToken ended("Wo ");
    // A stale value has to be overwritten with 0, not left in place, when the token ends in a
    // space and so closes its word.
    ended.setKerning(5);
    ended.calcAndSetKerning(&m.dc, rd, &m.font, false);
    EXPECT_EQ(ended.getKerning(), 0);
    wo.calcAndSetKerning(&m.dc, StyledToken("\t"), &m.font, false);
    EXPECT_EQ(wo.getKerning(), 0);
    // The pair is the one measured at first; the last argument alone turns the kerning off.
    wo.calcAndSetKerning(&m.dc, rd, &m.font, true);
    EXPECT_EQ(wo.getKerning(), 0);
}

TEST(StyledTokenTest, SpeakerAndTimestampTokens)
{
    MeasuringContext m;
    PersonToken nobody;
    EXPECT_EQ(nobody.getDisplayString(), "?: ");
    nobody.calcAndSetWidth(&m.dc, &m.font, false);
    wxFont bold(m.font);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m.dc.SetFont(bold);
    // The speaker is measured in bold although the plain font is passed in.
    EXPECT_EQ(nobody.getWidth(), m.dc.GetTextExtent("?: ").x);
    // Without a person even the same token does not match itself, so a size or bitmap is never
    // reused on the strength of this comparison.
    EXPECT_FALSE(nobody.hasSameRenderAttr(nobody));
    // The base comparison sees the placeholder only; the speaker comparison the person.
    const PersonToken other;
    EXPECT_TRUE(static_cast<const StyledToken&>(nobody) == other);

    const TimestampToken early(Timestamp(1000));
    const TimestampToken late(Timestamp(61000));
    // Two separately built tokens match, so the time itself is compared and not the object.
    EXPECT_TRUE(early.hasSameRenderAttr(TimestampToken(Timestamp(1000))));
    EXPECT_FALSE(early.hasSameRenderAttr(late));
    EXPECT_FALSE(early == late);
    // A plain token of the placeholder never borrows a timestamp's size.
    EXPECT_FALSE(StyledToken(early.getText()).hasSameRenderAttr(early));
}
