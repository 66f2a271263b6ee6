/*
 * Rows showing an abbreviation and its replacement in two columns are checked against a single
 * entry that the fixture puts into the global Mnemonics store. A row is built from the entry's id,
 * keeps its own copies of both texts and gets its column rectangles and text sizes from a layout.
 * The tests then compare the columns with the space and paddings set in the fixture, and read tool
 * tips, clones and drawn pixels.
 */
#include "gui/painted/rows/PaintedMnemonic.h"

#include "data/Mnemonic.h"
#include "data/Mnemonics.h"
#include "gui/styles/Styles.h"

#include "RowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PaintedMnemonicTest : public RowDrawingTest {
protected:
    // The store is a singleton, so it is emptied before and after each test to keep entries of one
    // test out of the next. The styles object is a member whose address goes to several rows,
    // hence the shared flag, and it has to outlive them.
    PaintedMnemonicTest()
    {
        Mnemonics::getInstance().clear();
        Mnemonic entry("mfg", "mit freundlichen Gr\u00fc\u00dfen and a long tail of words");
        m_id = entry.getId();
        Mnemonics::getInstance().addNewMnemonic(entry);
        m_styles.setScaledSpace(BaseSize<int>(8))
            .setScaledPaddingLeft(BaseSize<int>(10))
            .setScaledPaddingRight(BaseSize<int>(10));
        m_styles.setForegroundColor(*wxBLACK);
        m_styles.setShared(true);
    }
    ~PaintedMnemonicTest() override { Mnemonics::getInstance().clear(); }

    Styles m_styles;
    int m_id = 0;
};

}  // namespace

TEST_F(PaintedMnemonicTest, ColumnsShareTheLimitedWidth)
{
    PaintedMnemonic row(&m_styles, m_id);
    EXPECT_EQ(row.getMnemonicId(), m_id);
    EXPECT_EQ(row.getMnemonic(), "mfg");
    EXPECT_EQ(row.getTagSet(), 0x400007u);
    const LayoutResult result = layout(row, 400);
    const wxRect left = row.findExposedScope(MNEMONIC_SCOPE_ABBREVIATION)->getRect();
    const wxRect right = row.findExposedScope(MNEMONIC_SCOPE_REPLACEMENT)->getRect();
    // Space and paddings come off first: 400 - 8 - 20 = 372. The abbreviation gets a quarter, 93,
    // and the replacement the rest, 279. The right column starts at 10 + 93 + 8 - 1 = 110.
    EXPECT_EQ(left.x, 10);
    EXPECT_EQ(left.width, 93);
    EXPECT_EQ(right.x, 110);
    EXPECT_EQ(right.width, 279);
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), wxSize(400, 44));
    EXPECT_EQ(row.getFullScope()->getDragHandleType(), ENTITY_DRAG_HANDLE);
    EXPECT_EQ(row.findExposedScope(MNEMONIC_SCOPE_REPLACEMENT)->getDragHandleType(),
              ENTITY_DRAG_HANDLE);
}

TEST_F(PaintedMnemonicTest, UnlimitedWidthGivesEachColumnItsTextWidth)
{
    PaintedMnemonic row(&m_styles, m_id);
    const LayoutResult result = layout(row);
    const wxRect left = row.findExposedScope(MNEMONIC_SCOPE_ABBREVIATION)->getRect();
    const wxRect right = row.findExposedScope(MNEMONIC_SCOPE_REPLACEMENT)->getRect();
    EXPECT_GT(left.width, 0);
    EXPECT_EQ(left.width, row.getMnemonicSize().x);
    EXPECT_EQ(right.width, row.getReplacementSize().x);
    EXPECT_EQ(right.x, 8 + left.width + 10 - 1);
    // GetRight is the last pixel inside the column, so 1 is added before the right padding of 10.
    EXPECT_EQ(result.getOuterBoundaries().width, right.GetRight() + 1 + 10);

    // A room narrower than space and paddings gives empty columns, never negative ones.
    layout(row, 20);
    // 20 - 8 - 20 is -8, which has to become 0 before it is shared out.
    EXPECT_EQ(row.findExposedScope(MNEMONIC_SCOPE_ABBREVIATION)->getRect().width, 0);
    EXPECT_EQ(row.findExposedScope(MNEMONIC_SCOPE_REPLACEMENT)->getRect().width, 0);
}

TEST_F(PaintedMnemonicTest, ToolTipsShowTheWholeTexts)
{
    PaintedMnemonic row(&m_styles, m_id);
    layout(row, 200);
    // The column may cut its text at this width, so the measured size is at most that of the full
    // text. The tool tip below still gives the full text.
    EXPECT_LT(row.getReplacementSize().x, extent(row.getReplacement()).x + 1);
    auto tip = [&row](ScopeId id) {
        return row.provideToolTip(id, wxPoint(1, 1)).value_or("<none>");
    };
    EXPECT_EQ(tip(MNEMONIC_SCOPE_ABBREVIATION), "mfg");
    EXPECT_EQ(tip(MNEMONIC_SCOPE_REPLACEMENT), row.getReplacement());
    EXPECT_EQ(tip(SCOPE_FULL), "");
}

TEST_F(PaintedMnemonicTest, TextsAreCopiesUntilReset)
{
    PaintedMnemonic row(&m_styles, m_id);
    // A change in the store doesn't reach a row that already exists: it shows "mfg" until
    // resetValues reads the entry again by its id.
    Mnemonics::getInstance().changeMnemonic(m_id, "sgdh", "sehr geehrte Damen und Herren");
    EXPECT_EQ(row.getMnemonic(), "mfg");
    row.resetValues();
    EXPECT_EQ(row.getMnemonic(), "sgdh");
    EXPECT_EQ(row.getReplacement(), "sehr geehrte Damen und Herren");

    layout(row, 400);
    const std::unique_ptr<PaintedMnemonic> copy(row.clone());
    // The copy takes the texts but not the id, and its sizes stay 0 until it has a layout of its
    // own, which gives the same 279 as for the source.
    EXPECT_EQ(copy->getMnemonicId(), -1);
    EXPECT_EQ(copy->getMnemonic(), "sgdh");
    EXPECT_EQ(copy->getMnemonicSize(), wxSize(0, 0));
    layout(*copy, 400);
    EXPECT_EQ(copy->findExposedScope(MNEMONIC_SCOPE_REPLACEMENT)->getRect().width, 279);

    PaintedMnemonic unknown(&m_styles, m_id + 1000);
    EXPECT_EQ(unknown.getMnemonic(), "");
    EXPECT_EQ(unknown.getReplacement(), "");
}

TEST_F(PaintedMnemonicTest, ColumnTextIsDrawnInItsScope)
{
    PaintedMnemonic row(&m_styles, m_id);
    layout(row, 400);
    drawScope(row, MNEMONIC_SCOPE_ABBREVIATION);
    const wxImage drawn = image();
    const wxRect left = row.findExposedScope(MNEMONIC_SCOPE_ABBREVIATION)->getRect();
    int dark = 0;
    // The whole row is scanned, not just the column, so dark text that spills out of the
    // abbreviation's scope is caught. The count makes sure that some text was drawn at all.
    for (int x = 0; x < 400; ++x) {
        for (int y = 0; y < 44; ++y) {
            if (pixel(drawn, x, y).Red() < 128) {
                ++dark;
                EXPECT_TRUE(left.Contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(dark, 0);
}
