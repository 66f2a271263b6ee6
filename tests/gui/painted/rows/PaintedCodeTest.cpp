/*
 * Checks how code rows count, label, colour and draw themselves, against a real project and by
 * reading pixels of the drawn image. The fixtures supply the project with its codes and the
 * drawing surface; a test lays a row out before it draws a scope or asks for a tool tip. Rows
 * refer to their code weakly, so a deleted code must leave a row that can still be queried and
 * drawn.
 */
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"

#include "data/AIComment.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "ProjectFixture.h"
#include "RowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PaintedCodeTest : public RowDrawingTest, public ProjectFixture {
protected:
    // Turns counting on and refreshes before reading. The number is stored in the row, so a test
    // calls this again after each change to the collapsed state.
    unsigned countOf(PaintedCode& row)
    {
        row.setWithCount(true);
        row.updateItemCount();
        return row.getItemCount();
    }
};

}  // namespace

TEST_F(PaintedCodeTest, CollapsedCodeCountsItsSubtree)
{
    auto parent = addCode(L"A");
    auto child = addCode(L"B", parent);
    auto grandChild = addCode(L"C", child);
    auto leaf = addCode(L"D");
    addCodings(parent, 2);
    addCodings(child, 3);
    addCodings(grandChild, 4);
    addCodings(leaf, 1);

    PaintedCode row(parent, false, THEME_LIGHT_ENTITY);
    // A collapsed row stands for its hidden descendants at every depth, not just for direct
    // children. Expanded, it shows only its own 2, as the children can show theirs.
    EXPECT_EQ(countOf(row), 2u + 3u + 4u) << "collapsed";
    row.setCollapsed(false);
    EXPECT_EQ(countOf(row), 2u) << "expanded";
    row.setCollapsed(true);
    EXPECT_EQ(countOf(row), 9u);

    PaintedCode leafRow(leaf, false, THEME_LIGHT_ENTITY);
    EXPECT_EQ(countOf(leafRow), 1u) << "a collapsed code without children";
}

TEST_F(PaintedCodeTest, MemoCodesCountTheirOwnKindOfCommentMemos)
{
    // A user comment with a memo and an AI impulse, an AI comment with an impulse.
    auto comment = PassageRegistry::create(m_text, Range(10, 2), std::make_shared<Memo>());
    comment->addMemo(std::make_shared<AIImpuls>());
    PassageRegistry::insert(comment, false);
    Comment::adoptMemos(comment);
    auto aiComment =
        PassageRegistry::createAIComment(m_text, Range(20, 2), std::make_shared<AIImpuls>());
    PassageRegistry::insert(aiComment, false);
    Comment::adoptMemos(aiComment);

    // There are three memos: a plain one and an impulse on the user comment, and an impulse on the
    // AI comment. Each code counts exactly one, and the impulse on the user comment appears in
    // neither number.
    PaintedCode memoRow(m_project->getMemoCode(), false, THEME_LIGHT_ENTITY);
    EXPECT_EQ(countOf(memoRow), 1u) << "the memo code ignores AI impulses";
    PaintedCode aiRow(m_project->getAIMemoCode(), false, THEME_LIGHT_ENTITY);
    EXPECT_EQ(countOf(aiRow), 1u) << "the AI memo code counts impulses of AI comments only";
}

TEST_F(PaintedCodeTest, LabelLevelAndColourFollowTheCode)
{
    auto parent = addCode(L"Parent");
    auto child = addCode(L"Child", parent);
    child->setColour(CodeColour(10, 200, 30));
    PaintedCode row(child, false, THEME_LIGHT_ENTITY);
    EXPECT_EQ(row.getLabel(), "Child");
    row.setLabelWithPath(true);
    EXPECT_EQ(row.getLabel(), wxString(child->getPath()));
    row.updateLevel();
    // The child has one parent above it, which makes its level 1.
    EXPECT_EQ(row.getLevel(), 1u);
    EXPECT_EQ(row.getMemoableShPtr(), child);
    EXPECT_TRUE(row.isWithColorBar());
    EXPECT_EQ(row.getTagValue(), pgfTypeBit(PGF_BIT_CODE));
    EXPECT_EQ(row.getTagSet(), 1287u);

    layout(row, 400);
    drawScope(row, ENTITY_SCOPE_MAIN);
    // The point (3, 10) lies in the colour bar at the row's left edge.
    EXPECT_EQ(rgb(pixel(image(), 3, 10)), rgb(wxColour(10, 200, 30)));
}

TEST_F(PaintedCodeTest, DeletedCodeLeavesAnEmptyLabelAndARedBar)
{
    auto code = addCode(L"Gone");
    PaintedCode row(code, false, THEME_LIGHT_ENTITY);
    // Both the tree's reference and the local one must go before the code expires; the assertion
    // below makes sure that no other owner is left.
    m_project->getRootCode()->eraseChild(code);
    code.reset();
    ASSERT_TRUE(row.getCode().expired());

    EXPECT_EQ(row.getLabel(), "");
    EXPECT_EQ(row.getMemoableShPtr(), nullptr);
    EXPECT_EQ(countOf(row), 0u);
    row.updateLevel();
    EXPECT_EQ(row.getLevel(), 0u);
    layout(row, 400);
    EXPECT_FALSE(row.provideToolTip(ENTITY_SCOPE_MAIN, wxPoint(1, 1)));
    drawScope(row, ENTITY_SCOPE_MAIN);
    // With no code to take a colour from, the bar falls back to red.
    EXPECT_EQ(rgb(pixel(image(), 3, 10)), rgb(*wxRED));
}

TEST_F(PaintedCodeTest, ToolTipsOfMainAreaColourBarAndCloseBox)
{
    TextTable texts{{"SET_COLOR", "Change code color"},
                    {"REMOVE_FROM_FILTER", "Remove from selection"}};
    // Two names of 200 characters make a path longer than the default limit of 360, so the tool
    // tip has to be shortened.
    auto parent = addCode(std::wstring(200, L'p'));
    auto code = addCode(std::wstring(200, L'c'), parent);
    ASSERT_GT(code->getPath().size(), 360u);
    PaintedCode row(code, true, THEME_LIGHT_ENTITY);
    row.setExposeColorBarScope(true);
    layout(row, 400);
    auto tip = [&row](ScopeId id) {
        // A missing tool tip turns into a text that matches no expectation, so it fails with a
        // readable message.
        return row.provideToolTip(id, wxPoint(1, 1)).value_or("<none>");
    };
    EXPECT_EQ(tip(ENTITY_SCOPE_MAIN), wxString(code->getSnippedPath(360)));
    EXPECT_LE(tip(ENTITY_SCOPE_MAIN).length(), 360u);
    EXPECT_EQ(tip(ENTITY_SCOPE_COLOR_BAR), "Change code color");
    EXPECT_EQ(tip(ENTITY_SCOPE_CLOSE), "Remove from selection");
    // The row's own limit replaces the 360.
    row.setToolTipMaxChars(20);
    EXPECT_EQ(tip(ENTITY_SCOPE_MAIN), wxString(code->getSnippedPath(20)));
}

TEST_F(PaintedCodeTest, WithPathNeitherCountNorTagIsDrawn)
{
    auto code = addCode(L"Code");
    addCodings(code, 7);
    PaintedCode row(code, false, THEME_LIGHT_ENTITY);
    row.setLabelWithPath(true);
    // A count of 7 and a tag are both present, so their absence from the image is due to the path
    // label alone.
    row.setTag("tag");
    countOf(row);
    layout(row, 400, -1, 400);
    drawScope(row, ENTITY_SCOPE_MAIN);
    const wxImage drawn = image();
    for (int x = 0; x < 400; ++x) {
        for (int y = 0; y < 44; ++y) {
            // Stops at the first pixel in this colour instead of reporting every one.
            ASSERT_NE(pixel(drawn, x, y), QUOTE_SRC_CLR) << x << "," << y;
        }
    }
}

TEST_F(PaintedCodeTest, AIMemoCodeShowsTheEmphasisedFixedLabel)
{
    TextTable texts{{"AI_IMPULSES_EMPHASIZED", "<em>AI</em> Impulses"}};
    // The row receives the address of the styles, so they are declared first and outlive both the
    // row and its copy.
    SharedEntityStyles styles;
    PaintedAIMemoCode row(&styles, m_project->getAIMemoCode(), false);
    row.getEmphasisStyles()->setForegroundColor(AI_WORD_CLR);
    EXPECT_EQ(row.getLabel(), "<em>AI</em> Impulses");
    const std::unique_ptr<PaintedCode> copy(row.clone());
    EXPECT_EQ(copy->getCode().lock(), m_project->getAIMemoCode());

    layout(row, 400);
    drawScope(row, ENTITY_SCOPE_MAIN);
    const wxImage drawn = image();
    const wxRect label = row.findScope(ENTITY_SCOPE_LABEL)->getRect();
    // The emphasised word ends at the label's left edge plus the measured width of "AI".
    const int aiRight = label.x + extent("AI").x;
    int emphasised = 0;
    int emphasisedAfter = 0;
    for (int x = 0; x < 400; ++x) {
        for (int y = 0; y < 44; ++y) {
            const wxColour colour = pixel(drawn, x, y);
            // Blue must exceed red clearly, which leaves out grey and black text but still accepts
            // softened edges of the blue word.
            if (colour.Blue() > colour.Red() + 80) {
                ++emphasised;
                // One pixel of tolerance covers a glyph edge that reaches past the measured width.
                emphasisedAfter += x > aiRight + 1 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(emphasised, 0) << "\"AI\" is drawn in the emphasis colour";
    EXPECT_EQ(emphasisedAfter, 0) << "the rest is not";
}
