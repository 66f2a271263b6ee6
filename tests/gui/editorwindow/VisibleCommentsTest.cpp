// The comment markers of the editor's margin: sharing a line, moving to the higher place, hit
// tests on the full square.
#include "gui/editorwindow/VisibleComments.h"
#include "MemoTestSupport.h"

namespace editorwintest {
namespace {

// Two blocks over the same text and two comments on it. Tests pass positions by hand, so a
// marker's place depends on the point given to addComment and not on any layout.
class VisibleCommentsTest : public MemoEditorTest {
protected:
    void SetUp() override
    {
        m_text = textOf(L"one two three four five six");
        m_editor = makeEditor();
        m_blockA = m_editor->createBlock(m_text, 0, 10);
        m_blockB = m_editor->createBlock(m_text, 10, 10);
        m_first = PassageCommand::executeNewComment(m_text, Range(0, 3));
        m_second = PassageCommand::executeNewAIComment(m_text, Range(4, 3));
        // With its corner at (900, 80) a square of side 24 takes in (922, 100), which is 22 right
        // and 20 down, while x 899 is already outside.
        m_markers.setSize(24);
    }
    void TearDown() override
    {
        // The fixture frees the blocks it got from createBlock, so a test must not delete them as
        // well.
        delete m_blockA;
        delete m_blockB;
    }

    std::shared_ptr<Text> m_text;
    Editor* m_editor = nullptr;
    Block* m_blockA = nullptr;
    Block* m_blockB = nullptr;
    std::shared_ptr<Comment> m_first;
    std::shared_ptr<Comment> m_second;
    VisibleComments m_markers;
};

TEST_F(VisibleCommentsTest, CommentsOfOneLineShareAMarkerWhoseFlagNeedsAllShown)
{
    m_markers.addComment(wxPoint(900, 80), m_blockA, m_first, true);
    // Same point, but not shown: one false is enough to turn the shared flag from true to false.
    m_markers.addComment(wxPoint(900, 80), m_blockA, m_second, false);
    ASSERT_EQ(m_markers.getMarkers().size(), 1u);
    const CommentMarker& marker = m_markers.getMarkers()[0];
    ASSERT_EQ(marker.getComments().size(), 2u);
    EXPECT_EQ(marker.getComments()[0], m_first) << "in the order added";
    EXPECT_FALSE(marker.isMemosShown());

    m_markers.addComment(wxPoint(900, 80), m_blockA, m_first, true);
    EXPECT_EQ(m_markers.getMarkers()[0].getComments().size(), 2u) << "no second entry";
    m_markers.addComment(wxPoint(900, 80), m_blockB, m_first, true);
    EXPECT_EQ(m_markers.getMarkers().size(), 1u) << "another block at the same y: held already";
}

// A smaller y is higher on the page. Added at 120 and then at 80, the comment changes marker and
// two markers remain; added at 80 and then at 120, the second call creates nothing.
TEST_F(VisibleCommentsTest, ACommentMovesOnlyToAHigherPlace)
{
    struct Case {
        const char* name;
        int firstY;
        int secondY;
        std::size_t markers;
        int holderY;
    };
    const Case cases[] = {
        {"first low, then high: moves up", 120, 80, 2, 80},
        {"first high, then low: stays", 80, 120, 1, 80},
        {"twice at one place: stays", 80, 80, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so markers left by the previous case would spoil the
        // count.
        m_markers.clear();
        m_markers.addComment(wxPoint(900, c.firstY), m_blockA, m_first, true);
        m_markers.addComment(wxPoint(900, c.secondY), m_blockB, m_first, false);
        ASSERT_EQ(m_markers.getMarkers().size(), c.markers);
        for (const CommentMarker& marker : m_markers.getMarkers()) {
            // Comparing two booleans checks both directions: the marker at holderY must hold the
            // comment, and another one must not.
            EXPECT_EQ(marker.contains(m_first), marker.getRect().y == c.holderY);
        }
    }
    // The marker that lost its only comment stays, empty, with its flag.
    m_markers.clear();
    m_markers.addComment(wxPoint(900, 120), m_blockA, m_first, true);
    m_markers.addComment(wxPoint(900, 80), m_blockB, m_first, false);
    // Index 0 is still the marker made first, at y 120. Its flag stays true because the false of
    // the second call belongs to the new marker at 80.
    EXPECT_TRUE(m_markers.getMarkers()[0].isEmpty());
    EXPECT_TRUE(m_markers.getMarkers()[0].isMemosShown());
}

TEST_F(VisibleCommentsTest, HitTestsUseTheWholeSquareAndMissesGiveTheEmptyMarker)
{
    m_markers.addComment(wxPoint(900, 80), m_blockA, m_first, true);
    EXPECT_FALSE(m_markers.getCommentMarkerOn(wxPoint(900, 80)).isEmpty());
    EXPECT_FALSE(m_markers.getCommentMarkerOn(wxPoint(922, 100)).isEmpty())
        << "right of the drawn icon, inside the square";
    const CommentMarker miss = m_markers.getCommentMarkerOn(wxPoint(899, 80));
    EXPECT_TRUE(miss.isEmpty());
    EXPECT_EQ(miss.getRect(), wxRect(-1, -1, -1, -1));
    EXPECT_TRUE(m_markers.isCommentMarkerSet(m_first));
    EXPECT_FALSE(m_markers.isCommentMarkerSet(m_second));
}

TEST_F(VisibleCommentsTest, TheSplitBlockHoldsThePositionOrLowersIt)
{
    Editor* editor = show(m_text);
    Block* first = editor->getFirstBlock();
    first->splitOn(10);
    // The position is passed by reference and may be changed. After the split at 10, position 14
    // belongs to the second block and is left as it is.
    int inside = 14;
    EXPECT_EQ(VisibleComments::getSplitBlock(inside, first), first->getNextBlock());
    EXPECT_EQ(inside, 14);
    // 500 is past the end of the text, so the last block is returned and the variable is lowered
    // to the content length.
    int beyond = 500;
    EXPECT_EQ(VisibleComments::getSplitBlock(beyond, first), first->getNextBlock());
    EXPECT_EQ(beyond, m_text->getContentLength());
    // Without a block there is nothing to search: the result is null and the position keeps its
    // value.
    int none = 3;
    EXPECT_EQ(VisibleComments::getSplitBlock(none, nullptr), nullptr);
    EXPECT_EQ(none, 3);
}

}  // namespace
}  // namespace editorwintest
