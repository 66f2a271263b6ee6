/*
 * Rows for a group, a text and a range of a text take their label from the data object behind
 * them, and these tests follow what a row shows while that object lives and after it has gone.
 * Group and text rows refer to their object without owning it, and so do their clones. Each test
 * reads a row while its object is there; the group and text tests then drop the last owner and
 * read again.
 */
#include "gui/painted/rows/PaintedDocRange.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"

#include "data/Group.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "ProjectFixture.h"
#include "RowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PaintedGroupTextRangeTest : public RowDrawingTest, public ProjectFixture {};

}  // namespace

TEST_F(PaintedGroupTextRangeTest, GroupRowCountsMembersUntilTheGroupIsGone)
{
    auto group = std::make_shared<Group>(L"Group");
    auto code = addCode(L"Member");
    group->add(code);
    group->add(m_text);
    PaintedGroup row(group, false, THEME_LIGHT_ENTITY);
    row.setWithCount(true);
    row.updateItemCount();
    EXPECT_EQ(row.getLabel(), "Group");
    EXPECT_EQ(row.getItemCount(), 2u);
    EXPECT_EQ(row.getMemoableShPtr(), group);
    EXPECT_EQ(row.getTagSet(), 8455u);

    const std::unique_ptr<PaintedGroup> copy(row.clone());
    EXPECT_EQ(copy->getGroup().lock(), group);
    EXPECT_TRUE(copy->isWithCount());

    // The test held the last owning pointer, so neither the row nor its copy keeps the group
    // alive. After this the label is empty, and updateItemCount sets the former 2 to 0.
    group.reset();
    row.updateItemCount();
    EXPECT_EQ(row.getLabel(), "");
    EXPECT_EQ(row.getItemCount(), 0u);
    EXPECT_EQ(row.getMemoableShPtr(), nullptr);
}

TEST_F(PaintedGroupTextRangeTest, TextRowNamesTheText)
{
    SharedEntityStyles styles;
    auto text = std::make_shared<Text>(L"Second", m_project);
    PaintedText row(&styles, text, false);
    EXPECT_EQ(row.getLabel(), "Second");
    EXPECT_EQ(row.getMemoableShPtr(), text);
    EXPECT_EQ(row.getTagSet(), 33031u);
    const std::unique_ptr<PaintedText> copy(row.clone());
    EXPECT_EQ(copy->getText().lock(), text);
    text.reset();
    EXPECT_EQ(row.getLabel(), "");
    EXPECT_EQ(copy->getMemoableShPtr(), nullptr);
}

TEST_F(PaintedGroupTextRangeTest, DocRangeRowShowsTheReference)
{
    const Range range(3, 4);
    PaintedDocRange row(DocRange(m_text, range), true, THEME_PIN_ENTITY);
    EXPECT_EQ(row.getLabel(), wxString(m_text->getReferenceString(range)));
    EXPECT_EQ(row.getMemoableShPtr(), nullptr);
    EXPECT_EQ(row.getTagSet(), 2311u);

    layout(row, 400);
    EXPECT_EQ(row.getStyles()->getBackgroundColor(), WIDGET_FILTER_ITEM_BG_CLR)
        << "the own background outlives the theme";

    // A range without a text is allowed: the row still lays out, with an empty label.
    PaintedDocRange orphan(DocRange(nullptr, range), false, THEME_PIN_ENTITY);
    EXPECT_EQ(orphan.getLabel(), "");
    layout(orphan, 400);
    EXPECT_EQ(orphan.provideToolTip(ENTITY_SCOPE_MAIN, wxPoint(1, 1)).value_or("<none>"), "")
        << "an empty text, not none";
}
