#include "gui/painted/PaintedOption.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/DropDownOption.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include "MemoryCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const wxRect& scopeRect(const LayoutSupport& item, ScopeId id)
{
    return item.findScope(id)->getRect();
}

}  // namespace

TEST(PaintedOptionTest, TitleIsMeasuredWithoutMarksAndCutToTheRoom)
{
    MemoryCanvas canvas(wxSize(400, 100));
    struct Case {
        const char* name;
        const char* title;
        int width;
        bool cut;
    };
    const Case cases[] = {
        {"unlimited never cuts", "A rather long option title", -1, false},
        {"wide room", "<em>Al</em>pha", 300, false},
        {"narrow room cuts", "<em>Al</em>pha beta gamma delta", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropDownOption option(c.title);
        PaintedOption row(&option, THEME_DROPDOWN_OPTION);
        canvas.layout(row, Boundaries(0, 0, c.width, -1));

        const wxString plain = DrawingSupport::parseEmphasis(c.title).text;
        canvas.dc()->SetFont(*Fonts::getFont(row.getStyles()->getFont()));
        const int textWidth = canvas.dc()->GetTextExtent(plain).x;
        const wxRect& title = scopeRect(row, PaintedOption::SCOPE_TITLE);
        EXPECT_EQ(row.isTitleCut(), c.cut);
        if (c.cut) {
            EXPECT_LT(title.width, textWidth);
            EXPECT_LE(title.GetRight() + 1 + row.getStyles()->getScaledPaddingRight(), c.width);
            EXPECT_EQ(row.provideToolTip(SCOPE_FULL, wxPoint(1, 1)).value_or(""), plain);
        } else {
            EXPECT_GE(title.width, textWidth);
            EXPECT_FALSE(row.provideToolTip(SCOPE_FULL, wxPoint(1, 1)));
        }
        // Centred in the standard height.
        const int height = row.getStyles()->getScaledStandardHeight();
        EXPECT_EQ(row.getFullScope()->getRect().height, height);
        EXPECT_EQ(title.y, (height - title.height) / 2);
    }
}

TEST(PaintedOptionTest, EmptyTitleTakesTwiceTheGapAndNoRoom)
{
    MemoryCanvas canvas;
    DropDownOption option("");
    PaintedOption row(&option, THEME_DROPDOWN_OPTION);
    canvas.layout(row);

    canvas.dc()->SetFont(*Fonts::getFont(row.getStyles()->getFont()));
    const int th = canvas.dc()->GetTextExtent("Gg").y;
    const int v = (row.getStyles()->getScaledStandardHeight() - th) / 2;
    const wxRect& title = scopeRect(row, PaintedOption::SCOPE_TITLE);
    EXPECT_EQ(title.GetSize(), wxSize(0, 0));
    EXPECT_EQ(title.y, v);
    EXPECT_EQ(row.getFullScope()->getRect().height, 2 * v);
    EXPECT_FALSE(row.isTitleCut());
}

TEST(PaintedOptionTest, DetailsStartAtTheIndentBelowTheTitleAndWrap)
{
    MemoryCanvas canvas(wxSize(400, 200));
    Q7ImageResource image(redSquareSvg());
    DropDownOption option("Title",
                          "Details that are long enough to wrap onto more than one line here");
    PaintedOption row(&option, THEME_DROPDOWN_OPTION);
    row.setImage(&image, BaseSize<wxSize>(wxSize(16, 16)));
    canvas.layout(row, Boundaries(0, 0, 200, -1));

    const Styles& styles = *row.getStyles();
    const wxRect& title = scopeRect(row, PaintedOption::SCOPE_TITLE);
    const wxRect& details = scopeRect(row, PaintedOption::SCOPE_DETAILS);
    const wxRect& imageRect = scopeRect(row, PaintedOption::SCOPE_IMAGE);
    const int v = title.y;
    const int pl = std::max(v, styles.getScaledPaddingLeft());
    // The image comes first, the title after it; the details ignore the image.
    EXPECT_EQ(imageRect.x, pl);
    EXPECT_EQ(title.x, pl + 16 + styles.getScaledSpace());
    EXPECT_EQ(details.x, pl + styles.getScaledIndent());
    EXPECT_EQ(details.y, static_cast<int>(v + title.height + v * 0.5));
    EXPECT_GT(details.height, title.height) << "wrapped to more than one line";
    EXPECT_LE(details.GetRight(), 200);
    EXPECT_EQ(row.getFullScope()->getRect().height, details.y + v + details.height);
}

TEST(PaintedOptionTest, HoverOverARowWithImageMarksTheImage)
{
    MemoryCanvas canvas;
    Q7ImageResource image(redSquareSvg());
    DropDownOption option("Open");
    PaintedOption plain(&option, THEME_MENU_OPTION);
    PaintedOption withImage(&option, THEME_MENU_OPTION);
    withImage.setImage(&image, BaseSize<wxSize>(wxSize(12, 12)));
    canvas.layout(plain);
    canvas.layout(withImage);

    EXPECT_EQ(plain.findScope(PaintedOption::SCOPE_IMAGE), nullptr);
    plain.setHovered(SCOPE_FULL);
    withImage.setHovered(SCOPE_FULL);
    EXPECT_FALSE(plain.isHovered(PaintedOption::SCOPE_IMAGE));
    EXPECT_TRUE(withImage.isHovered(PaintedOption::SCOPE_IMAGE));
    EXPECT_TRUE(withImage.matchesType(pgfTypeBit(7)));
    EXPECT_TRUE(withImage.matchesType(pgfTypeBit(PGF_BIT_PAINTED)));
}

// The emphasis record belongs to the element; a copy shares it and keeps it alive after the
// original is gone, and drawing the copy still colours the emphasised run.
TEST(PaintedOptionTest, CopiesShareTheEmphasisRecordSafely)
{
    DropDownOption option("<em>WWWW</em>");
    auto original = std::make_unique<PaintedOption>(&option, THEME_DROPDOWN_OPTION);
    std::unique_ptr<PaintedOption> copy(original->clone());
    EXPECT_EQ(copy->getEmphasisStyles(), original->getEmphasisStyles());
    EXPECT_EQ(copy->getOption(), &option);
    original.reset();

    const wxColour blue(0, 0, 255);
    copy->getEmphasisStyles()->setForegroundColor(blue);
    MemoryCanvas canvas(wxSize(300, 60));
    const LayoutResult result = canvas.layout(*copy, Boundaries(0, 0, 300, -1));
    canvas.drawAll(result);
    const wxImage picture = canvas.image();
    EXPECT_TRUE(
        MemoryCanvas::contains(picture, scopeRect(*copy, PaintedOption::SCOPE_TITLE), blue));
}
