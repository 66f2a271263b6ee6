// The block chain: splitting, merging, groups, the caret and where new blocks are linked.
#include "gui/editor/Block.h"
#include "utils/Definitions.h"

#include "data/Code.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds one project and one chain of blocks for a test. Documents made by the helpers go into that
// project, and m_head is the only handle the clean-up has on the chain: a test that deletes or
// replaces the first block must set m_head again, and a second chain or a block outside the chain
// must be freed by the test itself.
class BlockChainTest : public testing::Test {
protected:
    ~BlockChainTest() override
    {
        Block::deleteAllBlock(m_head);
        ProjectRegistry::remove(m_project);
    }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        auto made = DocumentRegistry::createText(L"T", content, {}, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    std::shared_ptr<Memo> memo(const std::shared_ptr<Memoable>& owner, const std::wstring& body)
    {
        auto made = DocumentRegistry::createMemo(owner, body, {0});
        DocumentRegistry::insert(made, -1, m_project, false);
        owner->addMemo(made);
        return made;
    }

    // The second number is a length, not an end: block(doc, 4, 3) covers [4, 7). The block comes
    // back unlinked as a raw pointer, and belongs to whoever links it into the chain or wraps it
    // in a unique pointer.
    static Block* block(const std::shared_ptr<Document>& document, int start, int length)
    {
        return new Block(document, start, length, 3, nullptr, nullptr, false, 0, 2, 4, 6);
    }

    /// Links blocks one after the other without the group rules.
    void chain(const std::vector<Block*>& blocks)
    {
        // m_head is overwritten without freeing what it held, so an earlier chain must be deleted
        // first. An empty list leaves m_head as it is.
        Block* previous = nullptr;
        for (Block* b : blocks) {
            if (previous == nullptr) {
                m_head = b;
            } else {
                previous->setNextBlock(b);
                b->setPrevBlock(previous);
            }
            previous = b;
        }
    }

    // Gives the start and the exclusive end of each block from m_head on, whatever its document. A
    // block of another document shows positions in its own text, so a memo of four letters reads
    // {0, 4} between the blocks of the text.
    std::vector<std::pair<int, int>> ranges() const
    {
        std::vector<std::pair<int, int>> result;
        for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
            result.emplace_back(b->getStart(), b->getEnd());
        }
        return result;
    }

    /// The blocks a fresh split of `document` makes, the reference for an edited chain; leaves
    /// no chain behind.
    std::vector<std::pair<int, int>> rangesOfAFreshSplit(const std::shared_ptr<Document>& document)
    {
        // The chain in m_head is given up here, so a test has to call this before it builds the
        // chain it wants to compare.
        Block::deleteAllBlock(m_head);
        m_head = block(document, 0, document->getContentLength());
        m_head->autoSplitBlock();
        std::vector<std::pair<int, int>> fresh = ranges();
        Block::deleteAllBlock(m_head);
        m_head = nullptr;
        return fresh;
    }
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    Block* m_head = nullptr;
};

TEST_F(BlockChainTest, AutomaticSplittingLeavesSeparatorsOutsideBlocks)
{
    struct Case {
        const wchar_t* content;
        std::vector<std::pair<int, int>> expected;
    };
    // The cases below hold bare pointers into these strings, so the strings must outlive the
    // table.
    const std::wstring twoSeparators = std::wstring(L"ab") + PAR_CHAR + PAR_CHAR + L"cd";
    const std::wstring leading = std::wstring(1, PAR_CHAR) + L"ab";
    const std::wstring trailing = std::wstring(L"ab") + PAR_CHAR;
    // Each separator takes one position that belongs to no block, and a paragraph without text
    // still gets an empty block. In the first case the separators stand at 2 and 3, which leaves
    // [0, 2), [3, 3) and [4, 6). A separator at either end of the text gives an empty block there
    // in the same way.
    const Case cases[] = {
        {twoSeparators.c_str(), {{0, 2}, {3, 3}, {4, 6}}},
        {L"ab\ncd", {{0, 2}, {3, 5}}},
        {leading.c_str(), {{0, 0}, {1, 3}}},
        {trailing.c_str(), {{0, 2}, {3, 3}}},
        {L"abc", {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "content length " << std::wstring(c.content).size());
        Block::deleteAllBlock(m_head);
        auto doc = text(c.content);
        m_head = block(doc, 0, doc->getContentLength());
        m_head->autoSplitBlock();
        EXPECT_EQ(ranges(), c.expected);
        for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
            EXPECT_EQ(b->getGroupLeader(), m_head) << "one group";
            EXPECT_TRUE(b->isDirty());
        }
    }
}

TEST_F(BlockChainTest, DeletingTheLeaderHandsOverAndNeighboursMerge)
{
    auto doc = text(std::wstring(L"abc") + PAR_CHAR + L"def" + PAR_CHAR + L"ghi");
    m_head = block(doc, 0, doc->getContentLength());
    m_head->autoSplitBlock();
    Block* second = m_head->getNextBlock();
    Block* third = second->getNextBlock();
    ASSERT_EQ(third->getGroupLeader(), m_head);

    // The leader is gone after this call, so m_head must move to the returned block or it would
    // dangle. Leadership passes to that same block, and the last block follows the new leader
    // while it stays the end of the group.
    Block* result = Block::deleteBlock(m_head);
    m_head = second;
    EXPECT_EQ(result, second);
    EXPECT_EQ(second->getGroupLeader(), second);
    EXPECT_EQ(third->getGroupLeader(), second);
    EXPECT_TRUE(third->isGroupEnder());

    // A memo block between two touching parts of one text: removing it merges them.
    auto other = text(L"xyz");
    Block* left = block(other, 0, 1);
    Block* middle = block(doc, 0, 3);
    Block* right = block(other, 1, 2);
    Block::deleteAllBlock(m_head);
    chain({left, middle, right});
    // `left` covers [0, 1) and `right` [1, 3) of the same text. With the block between them gone
    // they touch at 1 and become one block [0, 3). This time the block before the deleted one is
    // returned, since it took in the one after.
    EXPECT_EQ(Block::deleteBlock(middle), left);
    EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{0, 3}}));
}

TEST_F(BlockChainTest, MergeKeepsTheCaretAtItsDocumentPosition)
{
    struct Case {
        bool inFirst;
        int caretPos;
    };
    // Caret positions count from the start of the document, not of the block, so 5 in the second
    // block stays 5 after the merge. Position 3 is both the end of the first block and the start
    // of the second, so it is tried from either side.
    for (const Case& c : {Case{true, 1}, Case{false, 5}, Case{true, 3}, Case{false, 3}}) {
        SCOPED_TRACE(testing::Message() << "in first " << c.inFirst << " at " << c.caretPos);
        Block::deleteAllBlock(m_head);
        auto doc = text(L"abcdef");
        Block* first = block(doc, 0, 3);
        Block* second = block(doc, 3, 3);
        chain({first, second});
        (c.inFirst ? first : second)->setCaret(c.caretPos, false);
        ASSERT_TRUE(first->merge(second));
        EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{0, 6}}));
        ASSERT_TRUE(first->hasCaret());
        EXPECT_EQ(first->getCaretPos(), c.caretPos);
    }
}

TEST_F(BlockChainTest, SetCaretAcrossTheSeparatorGap)
{
    // "abc¶def": blocks [0, 3) and [4, 7).
    auto doc = text(std::wstring(L"abc") + PAR_CHAR + L"def");
    m_head = block(doc, 0, doc->getContentLength());
    m_head->autoSplitBlock();
    Block* first = m_head;
    Block* second = m_head->getNextBlock();
    // `fromSecond` picks the block that is asked, `expectFirst` the block that should hold the
    // caret afterwards. The two may differ, because a block passes on a position outside its own
    // range.
    struct Case {
        bool fromSecond;
        int pos;
        bool search;
        bool expectFirst;
        int expectedPos;
    };
    const Case cases[] = {
        {true, 3, true, true, 3},     // in the gap, searching: end of the previous block
        {true, 1, false, true, 3},    // further back without search: snaps to that end
        {true, 1, true, true, 1},     // with search: the position itself
        {true, 5, false, false, 5},   // inside: stays
        {false, 9, false, false, 4},  // after the first block: snaps to the next one's start
        {false, 6, true, false, 6},   // with search: the position itself
        {true, 9, false, false, 7},   // past everything: end of the last block
    };
    // The cases run on one chain without a reset, so the check on the other block also covers a
    // caret left over from an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.pos << " search " << c.search);
        (c.fromSecond ? second : first)->setCaret(c.pos, c.search);
        Block* holder = c.expectFirst ? first : second;
        Block* other = c.expectFirst ? second : first;
        EXPECT_TRUE(holder->hasCaret());
        EXPECT_FALSE(other->hasCaret());
        EXPECT_EQ(holder->getCaretPos(), c.expectedPos);
    }
}

TEST_F(BlockChainTest, TakingTheCaretClearsItInTheOwnChainOnly)
{
    // Two chains over one text, as two editors showing it: "abc¶def¶ghi¶jkl", four blocks each.
    auto doc =
        text(std::wstring(L"abc") + PAR_CHAR + L"def" + PAR_CHAR + L"ghi" + PAR_CHAR + L"jkl");
    m_head = block(doc, 0, doc->getContentLength());
    m_head->autoSplitBlock();
    Block* other = block(doc, 0, doc->getContentLength());
    other->autoSplitBlock();
    // Collects every caret position in a chain, not just the first, so a caret left behind in an
    // old holder shows up as a second entry.
    const auto holders = [](Block* head) {
        std::vector<int> found;
        for (Block* b = head; b != nullptr; b = b->getNextBlock()) {
            if (b->hasCaret()) {
                found.push_back(b->getCaretPos());
            }
        }
        return found;
    };
    const auto nth = [](Block* head, int n) {
        while (n-- > 0) {
            head = head->getNextBlock();
        }
        return head;
    };
    nth(other, 2)->setCaret(9, false);
    struct Step {
        const char* name;
        std::function<void()> run;
        int caret;
    };
    // The steps build on each other, and nth() counts the blocks as they stand when a step runs.
    // They start as [0, 3), [4, 7), [8, 11) and [12, 15). Asking the fourth for position 6 without
    // a search does not reach the second block: the position lies before the asked block, so the
    // caret snaps to the end of the block just before, 11. The two splits cut around the caret at
    // 5, first behind it at 6, then before it at 4, and it must stay at 5 both times.
    const Step steps[] = {
        {"into the first block", [&] { m_head->setCaret(1, false); }, 1},
        {"three blocks on", [&] { nth(m_head, 3)->setCaret(13, false); }, 13},
        {"the holder moves it within itself", [&] { nth(m_head, 3)->setCaret(14, false); }, 14},
        {"the holder hands it to the block before", [&] { nth(m_head, 3)->setCaret(6, false); },
         11},
        {"back to the second block", [&] { nth(m_head, 1)->setCaret(5, false); }, 5},
        {"the holder splits behind the caret", [&] { nth(m_head, 1)->splitOn(6); }, 5},
        {"the holder splits before the caret", [&] { nth(m_head, 1)->splitOn(4); }, 5},
        {"a clone of the holder comes and goes", [&] { delete nth(m_head, 2)->clone(); }, 5},
        {"the last block, far from the holder",
         [&] { Block::getLastBlock(m_head)->setCaret(14, false); }, 14},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(holders(m_head), std::vector<int>{step.caret});
        EXPECT_EQ(holders(other), std::vector<int>{9});
    }
    // The holder is deleted: the next block that takes the caret still clears nothing else.
    Block* last = Block::getLastBlock(m_head);
    Block::deleteBlock(last);
    m_head->setCaret(2, false);
    EXPECT_EQ(holders(m_head), std::vector<int>{2});
    EXPECT_EQ(holders(other), std::vector<int>{9});
    // This chain is not reachable from m_head, so the fixture would not free it.
    Block::deleteAllBlock(other);
}

// The generation is asked for without naming a chain. A caller that remembers the first caret
// holder can keep it as long as the number has not moved, so the number has to change whenever
// another block could have become that holder.
TEST_F(BlockChainTest, TheChainGenerationChangesWhenABlockTakesTheCaretOrTheChainChanges)
{
    // "abc¶def¶ghi": three blocks.
    auto doc = text(std::wstring(L"abc") + PAR_CHAR + L"def" + PAR_CHAR + L"ghi");
    m_head = block(doc, 0, doc->getContentLength());
    m_head->autoSplitBlock();
    Block* first = m_head;
    Block* second = first->getNextBlock();
    first->setCaret(1, false);
    auto unchangedBy = [](const std::function<void()>& step) {
        const std::uint64_t before = Block::getChainGeneration();
        step();
        return Block::getChainGeneration() == before;
    };
    // Moves inside the holder and losing the caret leave it: the holder found before stays the
    // first holder, or holds no caret any more.
    EXPECT_TRUE(unchangedBy([&] { first->setCaret(2, false); }));
    EXPECT_TRUE(unchangedBy([&] { first->resetCaret(); }));
    // The block had lost its caret, so this counts as taking it, unlike the move from 1 to 2
    // above.
    EXPECT_FALSE(unchangedBy([&] { first->setCaret(1, false); }));
    EXPECT_FALSE(unchangedBy([&] { second->setCaret(5, false); }));
    EXPECT_FALSE(first->hasCaret());
    // [4, 7) becomes [4, 6) and [6, 7). The caret at 5 stays in the front part, which `second`
    // still points at, and the merge below joins the two again.
    EXPECT_FALSE(unchangedBy([&] { second->splitOn(6); }));
    EXPECT_FALSE(unchangedBy([&] { delete second->clone(); }));
    Block* third = second->getNextBlock();
    EXPECT_FALSE(unchangedBy([&] { second->merge(third); }));
    EXPECT_TRUE(second->hasCaret());
    EXPECT_EQ(second->getCaretPos(), 5);
}

TEST_F(BlockChainTest, ACommentMemoSplitsTheCommentedBlock)
{
    auto doc = text(std::wstring(L"hello world") + PAR_CHAR + L"second");
    m_head = block(doc, 0, doc->getContentLength());
    m_head->autoSplitBlock();
    auto comment =
        std::make_shared<Comment>(doc, Range(0, 5), std::vector<std::shared_ptr<Memo>>());
    Comment::adoptMemos(comment);
    auto note = memo(comment, L"note");
    Block* memoBlock = block(note, 0, 4);
    m_head = Block::addBlock(m_head, memoBlock);

    // The comment covers [0, 5) of the paragraph [0, 11). Adding its memo cuts that paragraph at 5
    // and puts the memo block into the cut, directly after the commented text; {0, 4} is the
    // memo's own range. The second paragraph is untouched.
    ASSERT_EQ(ranges(), (std::vector<std::pair<int, int>>{{0, 5}, {0, 4}, {5, 11}, {12, 18}}));
    EXPECT_EQ(m_head->getNextBlock(), memoBlock);
    EXPECT_EQ(memoBlock->getGroupLeader(), m_head) << "the memo joins the commented passage";
    EXPECT_TRUE(memoBlock->isMemoStartAfterComment());
}

TEST_F(BlockChainTest, DocumentMemosGoInFrontOfEarlierOnesAndMemoCodeMemosToTheEnd)
{
    ASSERT_TRUE(m_project->getMemoCode());
    auto doc = text(L"content");
    m_head = block(doc, 0, 7);
    Block* codeBlock = block(memo(m_project->getMemoCode(), L"code memo"), 0, 9);
    Block* earlier = block(memo(doc, L"earlier"), 0, 7);
    Block* later = block(memo(doc, L"later"), 0, 5);
    // `earlier` is added before `later`, yet `later` ends up directly behind the document's block.
    // The code memo belongs to the project's memo code instead of the text and goes to the end of
    // the chain.
    for (Block* added : {earlier, later, codeBlock}) {
        m_head = Block::addBlock(m_head, added);
    }

    std::vector<Block*> order;
    for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
        order.push_back(b);
    }
    EXPECT_EQ(order, (std::vector<Block*>{m_head, later, earlier, codeBlock}));
}

TEST_F(BlockChainTest, PassagesOfAChainJoinParagraphsAcrossAMemo)
{
    auto doc = text(std::wstring(L"one") + PAR_CHAR + L"two");
    auto note = memo(doc, L"memo");
    Block* first = block(doc, 0, 3);
    Block* memoBlock = block(note, 0, 4);
    Block* second = block(doc, 4, 3);
    chain({first, memoBlock, second});

    const auto passages = Block::getPassagesFrom(m_head);
    // The blocks [0, 3) and [4, 7) are parted by the separator at 3 only, so they form one passage
    // of length 7, although the memo stands between them in the chain. The memo's passage comes
    // second, as its block is met after the first block of the text.
    ASSERT_EQ(passages.size(), 2u);
    EXPECT_EQ(passages.front().first, doc);
    EXPECT_EQ(passages.front().second, Range(0, 7));
    EXPECT_EQ(passages.back().first, std::shared_ptr<Document>(note));
    EXPECT_EQ(passages.back().second, Range(0, 4));
}

TEST_F(BlockChainTest, APacedWalkFindsTheSamePassagesAndGivesUpWhenABlockGoesInAPause)
{
    // Every other paragraph of a text of 2,000 shown: a thousand passages, in far more blocks
    // than the walk takes between two pauses.
    std::wstring content;
    // Every paragraph has two characters, a p and one digit, plus a separator, so paragraph i
    // starts at i * 3. The remainder keeps the number at one digit; with more digits the positions
    // below would be wrong.
    for (int i = 0; i < 2000; ++i) {
        content += (i == 0 ? L"" : std::wstring(1, PAR_CHAR)) + L"p" + std::to_wstring(i % 10);
    }
    auto doc = text(content);
    std::vector<Block*> shown;
    // Between two shown blocks lies a whole paragraph of text, for example positions 3 and 4
    // between [0, 2) and [6, 8), so no two of them join.
    for (int i = 0; i < 2000; i += 2) {
        shown.push_back(block(doc, i * 3, 2));
    }
    chain(shown);
    int pauses = 0;
    const auto paced = Block::getPassagesFrom(m_head, [&pauses] { ++pauses; });
    ASSERT_TRUE(paced.has_value());
    EXPECT_EQ(*paced, Block::getPassagesFrom(m_head));
    EXPECT_EQ(paced->size(), 1000U);
    EXPECT_GT(pauses, 1);

    // The last block is deleted in the first pause: the walk may not go on into the chain.
    Block* last = shown.back();
    // `last` is captured by reference and cleared, so the deletion happens once even if there are
    // further pauses. Taking the last block keeps m_head valid for the count afterwards.
    const auto cut = Block::getPassagesFrom(m_head, [&last] {
        if (last != nullptr) {
            Block::deleteBlock(last);
            last = nullptr;
        }
    });
    EXPECT_FALSE(cut.has_value());
    EXPECT_EQ(Block::getPassagesFrom(m_head).size(), 999U);
}

TEST_F(BlockChainTest, DeletingTextNarrowsAndMergesBlocks)
{
    // "ab¶cd¶ef": deleting "cd" leaves an empty block; with its separator it merges away.
    struct Case {
        Range deleted;
        std::vector<std::pair<int, int>> expected;
    };
    // Positions are those of the text before the deletion, with separators at 2 and 5. Removing
    // [3, 5) leaves an empty paragraph and so an empty block at 3. Removing [2, 5) takes one
    // separator along and leaves two blocks. Removing [1, 7) leaves "af", a single block [0, 2).
    const Case cases[] = {
        {Range(3, 2), {{0, 2}, {3, 3}, {4, 6}}},
        {Range(2, 3), {{0, 2}, {3, 5}}},
        {Range(1, 6), {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "deleted " << c.deleted.getStart() << "+" << c.deleted.getLength());
        Block::deleteAllBlock(m_head);
        auto doc = text(std::wstring(L"ab") + PAR_CHAR + L"cd" + PAR_CHAR + L"ef");
        m_head = block(doc, 0, doc->getContentLength());
        m_head->autoSplitBlock();
        // The text is shortened first and the blocks are told afterwards, with the range in its
        // old positions. Until narrowBlock() has run, blocks may reach past the end of the text.
        doc->removeContent(c.deleted);
        Block::narrowBlock(m_head, c.deleted, m_head);
        EXPECT_EQ(ranges(), c.expected);
    }
}

TEST_F(BlockChainTest, ADeletionLeavesTheBlocksAFreshSplitOfTheShorterTextHas)
{
    // Eight paragraphs; every block behind the deletion only moves, the one at it narrows or
    // takes in the next.
    std::wstring content;
    for (int p = 0; p < 8; ++p) {
        content += L"para" + std::to_wstring(p) + (p < 7 ? std::wstring(1, PAR_CHAR) : L"");
    }
    const int second = static_cast<int>(content.find(L"para1"));
    const int fifth = static_cast<int>(content.find(L"para4"));
    struct Case {
        const char* name;
        Range deleted;
    };
    // Each paragraph takes 6 positions with its separator, so para1 starts at 6 and para4 at 24.
    // The deletion over three paragraphs removes 18 characters, from 8 up to 26, and so joins "pa"
    // of para1 to "ra4" of para4.
    const Case cases[] = {
        {"the first character", Range(0, 1)},
        {"inside a paragraph", Range(fifth + 2, 1)},
        {"the last character", Range(static_cast<int>(content.size()) - 1, 1)},
        {"a separator: two paragraphs joined", Range(fifth - 1, 1)},
        {"over three paragraphs", Range(second + 2, fifth - second)},
        {"a whole paragraph with its separator", Range(second, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference uses a text of its own and comes first, since rangesOfAFreshSplit()
        // deletes the chain in m_head, which from the second case on is the chain of the case
        // before.
        auto edited = text(content);
        edited->removeContent(c.deleted);
        const std::vector<std::pair<int, int>> fresh = rangesOfAFreshSplit(edited);

        auto doc = text(content);
        m_head = block(doc, 0, doc->getContentLength());
        m_head->autoSplitBlock();
        doc->removeContent(c.deleted);
        Block::narrowBlock(m_head, c.deleted, m_head);
        EXPECT_EQ(ranges(), fresh);
    }
}

TEST_F(BlockChainTest, EditsBetweenOtherDocumentsBlocksLeaveWhatAFreshSplitHasWhateverTheHints)
{
    // Forty paragraphs, a block of another document after every third one (as memos stand in a
    // chain; no deletion reaches past one). Each edit is followed from the block that reaches
    // it, as the editor does, with no
    // walk hints, with the chain's own order and with a stale order; the text's blocks must be
    // those a fresh split of the edited text makes and the other blocks must stay as they were.
    constexpr int PARAGRAPHS = 40;
    std::wstring content;
    for (int p = 0; p < PARAGRAPHS; ++p) {
        content += L"para" + std::to_wstring(p) + (p + 1 < PARAGRAPHS ? L"\u2029" : L"");
    }
    const int tenth = static_cast<int>(content.find(L"para9"));
    const int eleventh = static_cast<int>(content.find(L"para10"));
    const int last = static_cast<int>(content.size());
    enum class Hints { NONE, CURRENT, STALE };
    struct Case {
        const char* name;
        Range range;
        std::wstring inserted;  // empty for a deletion of `range`
    };
    // para9 starts at 54 and para10 at 60. The deletion of 15 characters runs from 56 to 71, from
    // inside para9 over para10 into para11. These three stand in one run between two blocks of the
    // other document, so the deletion does not reach past one.
    const Case cases[] = {
        {"the first character deleted", Range(0, 1), L""},
        {"a character inside a paragraph deleted", Range(tenth + 2, 1), L""},
        {"the last character deleted", Range(last - 1, 1), L""},
        {"a separator deleted: two paragraphs joined", Range(eleventh - 1, 1), L""},
        {"over three paragraphs deleted", Range(tenth + 2, 15), L""},
        {"a whole paragraph deleted with its separator", Range(tenth, eleventh - tenth), L""},
        {"a letter typed at the start", Range(0, 0), L"x"},
        {"a letter typed inside", Range(tenth + 2, 0), L"x"},
        {"a letter typed at the end", Range(last, 0), L"x"},
        {"a paragraph split", Range(tenth + 2, 0), L"\u2029"},
    };
    for (const Case& c : cases) {
        for (const Hints hints : {Hints::NONE, Hints::CURRENT, Hints::STALE}) {
            SCOPED_TRACE(testing::Message() << c.name << ", hints " << static_cast<int>(hints));
            const bool deletion = c.inserted.empty();
            auto edited = text(content);
            if (deletion) {
                edited->removeContent(c.range);
            } else {
                edited->insertText(c.range.getStart(), c.inserted);
            }
            const std::vector<std::pair<int, int>> fresh = rangesOfAFreshSplit(edited);

            auto doc = text(content);
            auto other = text(L"other");
            Block* split = block(doc, 0, doc->getContentLength());
            split->autoSplitBlock();
            std::vector<Block*> order;
            for (Block* b = split; b != nullptr; b = b->getNextBlock()) {
                order.push_back(b);
            }
            // Each insertion shifts what follows by one, hence the step of 4: the other blocks
            // land at 3, 7, 11 and so on, each behind three paragraphs. Forty paragraphs take 13
            // of them, the last at 51, and the chain has 53 blocks.
            for (std::size_t k = 3; k < order.size(); k += 4) {
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), block(other, 0, 5));
            }
            // The other blocks were only put into the vector, so all links are set anew here, in
            // both directions. The slot gives each block its index in `order`, which the walk
            // hints copy.
            for (std::size_t k = 0; k < order.size(); ++k) {
                order[k]->setNextBlock(k + 1 < order.size() ? order[k + 1] : nullptr);
                order[k]->setPrevBlock(k > 0 ? order[k - 1] : nullptr);
                order[k]->setIndexSlot(static_cast<int>(k));
            }
            m_head = order.front();
            // The reversed copy no longer agrees with the slots: the block with slot k stands at
            // 52 - k. Hints must not change the outcome, so the checks are the same for a right
            // list, a wrong one and none at all.
            std::vector<Block*> walkHints = order;
            if (hints == Hints::STALE) {
                std::reverse(walkHints.begin(), walkHints.end());
            }
            const Block::WalkHints* given = hints == Hints::NONE ? nullptr : &walkHints;
            // The search runs before the edit, because the range and the blocks then still speak
            // of the same text. Both narrowBlock() and extendBlock() start at the block found
            // here, not at the head.
            Block* first = m_head;
            while (first != nullptr &&
                   (first->getDocument() != doc || !first->getRange().mergeable(c.range))) {
                first = first->getNextBlock();
            }
            ASSERT_NE(first, nullptr);
            if (deletion) {
                doc->removeContent(c.range);
                Block::narrowBlock(first, c.range, m_head, given);
            } else {
                doc->insertText(c.range.getStart(), c.inserted);
                Block::extendBlock(
                    first, Range(c.range.getStart(), static_cast<int>(c.inserted.size())), given);
            }
            std::vector<std::pair<int, int>> own;
            int others = 0;
            for (Block* b = m_head; b != nullptr; b = b->getNextBlock()) {
                if (b->getDocument() == doc) {
                    own.emplace_back(b->getStart(), b->getEnd());
                } else {
                    ++others;
                    EXPECT_EQ(b->getRange(), Range(0, 5));
                }
            }
            EXPECT_EQ(own, fresh);
            EXPECT_EQ(others, static_cast<int>(order.size()) - PARAGRAPHS);
        }
    }
}

TEST_F(BlockChainTest, TheDirtyLogHoldsExactlyTheMarkedBlocksThatWaitForLayout)
{
    // Many blocks marked, most laid out or deleted again in changing orders, so that the log
    // gets gaps and is compacted; after each step the log's entries are the blocks that wait.
    auto doc = text(L"abc");
    std::vector<std::unique_ptr<Block>> blocks;
    for (int i = 0; i < 300; ++i) {
        blocks.emplace_back(block(doc, 0, 3));
    }
    std::vector<std::unique_ptr<Block>> clones;
    // The log is shared by every chain: only the entries of these blocks count.
    const auto logged = [&blocks, &clones] {
        std::vector<const Block*> entries;
        for (const Block* b : Block::getDirtyLog()) {
            const auto same = [b](const std::unique_ptr<Block>& own) { return own.get() == b; };
            if (b != nullptr && (std::any_of(blocks.begin(), blocks.end(), same) ||
                                 std::any_of(clones.begin(), clones.end(), same))) {
                entries.push_back(b);
            }
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    // The expected side: marked blocks that still exist. A deleted block keeps its flag in
    // `marked`, so the pointer is checked as well.
    const auto waiting = [&blocks](const std::vector<bool>& marked) {
        std::vector<const Block*> entries;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i] && marked[i]) {
                entries.push_back(blocks[i].get());
            }
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    EXPECT_TRUE(logged().empty()) << "a new block waits without a mark";
    std::vector<bool> marked(blocks.size(), false);
    struct Step {
        const char* name;
        int every;
        int offset;
        enum { MARK, LAY_OUT, DELETE, CLONE, WAIT } action;
    };
    // Marking every third block again must not log it twice. The final step takes blocks 3, 11, 19
    // and so on, which the step before has marked along with 7, 15 and the like, so it really
    // takes entries out of the log.
    const Step steps[] = {
        {"all marked", 1, 0, Step::MARK},
        {"marked twice", 3, 0, Step::MARK},
        {"most laid out", 5, 1, Step::LAY_OUT},
        {"others laid out", 5, 2, Step::LAY_OUT},
        {"some deleted", 7, 0, Step::DELETE},
        {"clones of marked blocks", 11, 0, Step::CLONE},
        {"the rest laid out", 1, 0, Step::LAY_OUT},
        {"some marked again", 4, 3, Step::MARK},
        {"some left to the background layout", 8, 3, Step::WAIT},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (std::size_t i = static_cast<std::size_t>(step.offset); i < blocks.size();
             i += static_cast<std::size_t>(step.every)) {
            if (!blocks[i]) {
                continue;
            }
            switch (step.action) {
            case Step::MARK:
                blocks[i]->setDirty(true);
                marked[i] = true;
                break;
            case Step::LAY_OUT:
                blocks[i]->setDirty(false);
                marked[i] = false;
                break;
            case Step::DELETE:
                blocks[i].reset();
                break;
            case Step::WAIT:
                // Dirty, but out of the log.
                blocks[i]->markWaitingForLayout();
                EXPECT_TRUE(blocks[i]->isDirty());
                marked[i] = false;
                break;
            case Step::CLONE:
                // A copy takes no place in the log, and leaves the original's where it was.
                clones.emplace_back(blocks[i]->clone());
                clones.back()->setNextBlock(nullptr);
                clones.back()->setPrevBlock(nullptr);
                // If the copy had taken over the original's place in the log, this call would
                // remove the original's entry and the comparison below would fail.
                clones.back()->setDirty(false);
                break;
            }
        }
        EXPECT_EQ(logged(), waiting(marked));
        const auto& log = Block::getDirtyLog();
        for (std::size_t slot = 0; slot < log.size(); ++slot) {
            if (log[slot] != nullptr) {
                EXPECT_TRUE(log[slot]->isDirty());
            }
        }
    }
}

TEST_F(BlockChainTest, TheRelinkLogTellsWhoseLinksChangedSinceALinkGeneration)
{
    auto doc = text(L"aaaa\u2029bbbb\u2029cccc\u2029dddd\u2029eeee");
    std::vector<Block*> blocks;
    for (int p = 0; p < 5; ++p) {
        blocks.push_back(block(doc, p * 5, 4));
    }
    chain({blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]});
    // The log is shared by every chain; an editor asks it for the blocks it indexed.
    const auto relinkedSince = [](std::uint64_t generation) {
        std::vector<const Block*> found;
        const auto& log = Block::getRelinkLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (*it == nullptr) {
                continue;
            }
            if ((*it)->getRelinkGeneration() <= generation) {
                break;
            }
            found.push_back(*it);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto sorted = [](std::vector<const Block*> expected) {
        std::sort(expected.begin(), expected.end());
        return expected;
    };
    const std::uint64_t built = Block::getLinkGeneration();
    EXPECT_TRUE(relinkedSince(built).empty());

    // Position 7 cuts [5, 9) into [5, 7) and [7, 9). The block after them is relinked too, because
    // its previous block is now the new part.
    blocks[1]->splitOn(7);
    Block* second = blocks[1]->getNextBlock();
    EXPECT_EQ(relinkedSince(built), sorted({blocks[1], second, blocks[2]}))
        << "a split relinks the block, its new part and the block after them";

    const std::uint64_t split = Block::getLinkGeneration();
    // blocks[2] covers [10, 14) and blocks[4] covers [20, 24), with a paragraph of text between
    // them, so the two are linked to each other but not merged.
    Block::deleteBlock(blocks[3]);
    EXPECT_EQ(relinkedSince(split), sorted({blocks[2], blocks[4]}))
        << "a deleted block leaves the log and relinks its neighbours";
    // blocks[2] was relinked by the split and again by the deletion, yet it is expected once.
    EXPECT_EQ(relinkedSince(built), sorted({blocks[1], second, blocks[2], blocks[4]}));

    // More relinks than the log keeps: a generation from before them can no longer be told.
    EXPECT_LE(Block::getRelinkLogFloor(), built);
    // These blocks are kept alive while the log fills up, since a deleted block leaves the log. At
    // the end the floor has passed `split`, and the log can no longer answer for that generation.
    std::vector<std::unique_ptr<Block>> others;
    for (int k = 0; k < 20000; ++k) {
        others.emplace_back(block(doc, 0, 4));
        others.back()->setNextBlock(nullptr);
    }
    EXPECT_GT(Block::getRelinkLogFloor(), split);
    others.clear();
}

TEST_F(BlockChainTest, AnEmptyBlockAtTheDocumentStartDoesNotEndWithASeparator)
{
    // The empty block at 0 has a separator after it and nothing before it; the one at 3 follows
    // the letter b. Only the block [0, 1), which contains the separator, ends with it.
    auto doc = text(std::wstring(1, PAR_CHAR) + L"ab");
    Block* empty = block(doc, 0, 0);
    Block* after = block(doc, 3, 0);
    Block* word = block(doc, 1, 2);
    chain({empty, word, after});
    EXPECT_FALSE(empty->isEndingWithSeparator());
    EXPECT_FALSE(word->isEndingWithSeparator());
    const std::unique_ptr<Block> separator(block(doc, 0, 1));
    EXPECT_TRUE(separator->isEndingWithSeparator());
    EXPECT_FALSE(after->isEndingWithSeparator());
}

}  // namespace

TEST_F(BlockChainTest, NeighboursOfTheOwnDocumentAreFoundPastOtherDocumentsAndChains)
{
    // A letter per block names its document: a memo split by another memo's block (A b A), a
    // text around memo runs, a document alone in the chain, and blocks of the same documents
    // outside the chain (an unlinked one and a clone), which must not be answered.
    struct Case {
        const char* chain;
        const char* outside;
    };
    // In the first case the A at index 1 must find the A at index 3 past the b, and the T at 0 the
    // T at 4. In the last case the chain's only A has two more blocks of its document outside and
    // still no neighbour.
    const Case cases[] = {
        {"TAbATcT", ""}, {"TAbATcT", "AcT"}, {"cTTTTc", "c"}, {"TAAbT", "bb"}, {"A", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chain << " outside " << c.outside);
        Block::deleteAllBlock(m_head);
        m_head = nullptr;
        std::map<char, std::shared_ptr<Text>> documents;
        const auto documentOf = [&](char letter) {
            auto& made = documents[letter];
            if (!made) {
                made = text(L"abc");
            }
            return made;
        };
        const std::string letters = c.chain;
        std::vector<Block*> blocks;
        for (char letter : letters) {
            blocks.push_back(block(documentOf(letter), 0, 3));
        }
        for (std::size_t i = 1; i < blocks.size(); ++i) {
            blocks[i - 1]->setNextBlock(blocks[i]);
            blocks[i]->setPrevBlock(blocks[i - 1]);
        }
        m_head = blocks.front();
        std::vector<std::unique_ptr<Block>> unlinked;
        // Every outside letter gives two blocks, one unlinked and a clone of it, hence the factor
        // 2 in the count below.
        for (const char* l = c.outside; *l != 0; ++l) {
            unlinked.emplace_back(block(documentOf(*l), 0, 3));
            unlinked.emplace_back(unlinked.back()->clone());
            unlinked.back()->setNextBlock(nullptr);
            unlinked.back()->setPrevBlock(nullptr);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "block " << i);
            Block* expectedNext = nullptr;
            for (std::size_t j = i + 1; j < blocks.size() && expectedNext == nullptr; ++j) {
                expectedNext = letters[j] == letters[i] ? blocks[j] : nullptr;
            }
            Block* expectedPrev = nullptr;
            for (std::size_t j = i; j > 0 && expectedPrev == nullptr; --j) {
                expectedPrev = letters[j - 1] == letters[i] ? blocks[j - 1] : nullptr;
            }
            EXPECT_EQ(blocks[i]->getNextBlockForSameDoc(), expectedNext);
            EXPECT_EQ(blocks[i]->getPrevBlockForSameDoc(), expectedPrev);
        }
        const std::string outside = c.outside;
        const auto countOf = [](const std::string& in, char letter) {
            return static_cast<int>(std::count(in.begin(), in.end(), letter));
        };
        const Document* a = documentOf('A').get();
        // For TAbATcT with AcT outside this is 2 + 2 * 1 = 4. Where no A occurs, documentOf()
        // makes the document just now, and it has no blocks.
        EXPECT_EQ(Block::countLiveBlocksOf(a), countOf(letters, 'A') + 2 * countOf(outside, 'A'))
            << "clones count too";
        unlinked.clear();
        Block::deleteAllBlock(m_head);
        m_head = nullptr;
        EXPECT_EQ(Block::countLiveBlocksOf(a), 0);
    }
}

namespace {

/// The rule of `Block::getPassagesFrom` as it reads: every block widens each passage of its
/// document that it overlaps or is parted from by block separators only, else starts one.
Block::DocumentPassages passagesByTheRule(Block* start)
{
    Block::DocumentPassages passages;
    for (Block* b = start; b != nullptr; b = b->getNextBlock()) {
        bool widened = false;
        // The loop goes on after a hit, since one block can widen several passages. They stay
        // separate entries even if they overlap afterwards.
        for (auto& [document, range] : passages) {
            if (document != b->getDocument()) {
                continue;
            }
            // The number of shared characters: [0, 4) and [3, 12) give 4 - 3 = 1. Ranges that only
            // touch give 0 and parted ones a negative number; these are left to the separator
            // check.
            const int overlap =
                std::min(range.getEnd(), b->getEnd()) - std::max(range.getStart(), b->getStart());
            const DocRange probe(document, range);
            if (overlap >= 1 || Passage::onlyBlockSeparatorsBetweenPassages(&probe, b)) {
                const int from = std::min(range.getStart(), b->getStart());
                const int to = std::max(range.getEnd(), b->getEnd());
                range = Range(from, to - from);
                widened = true;
            }
        }
        if (!widened) {
            passages.emplace_back(b->getDocument(), b->getRange());
        }
    }
    // Empty passages are dropped only at the end, because a later block may still widen one: an
    // empty block at 4 grows to [4, 10) when [6, 10) follows and only separators lie between.
    passages.remove_if([](const auto& entry) { return entry.second.getLength() == 0; });
    return passages;
}

}  // namespace

TEST_F(BlockChainTest, PassagesOfAChainFollowTheJoinRuleInAnyBlockOrder)
{
    // "aaaa¶¶bbbb cccc¶dddd": blocks in document order, out of it, bridging two passages,
    // empty ones and blocks of a second document in between.
    const std::wstring par(1, PAR_CHAR);
    // aaaa is [0, 4), with separators at 4 and 5; bbbb is [6, 10), with a space at 10; cccc is
    // [11, 15), with a separator at 15; dddd is [16, 20).
    auto doc = text(L"aaaa" + par + par + L"bbbb cccc" + par + L"dddd");
    auto other = text(L"other text here");
    struct Piece {
        bool second;
        int start;
        int length;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::size_t expected;
    };
    // In the bridge case [3, 12) shares one character with [11, 15) and one with [0, 4), which
    // gives [3, 15) and [0, 12); the two overlap but are not joined, so 2 remain. In the
    // descending case dddd and cccc make [11, 20), bbbb starts a new passage because the space at
    // 10 is text, and aaaa widens that one to [0, 10).
    const Case cases[] = {
        {"paragraphs in order join across separators",
         {{false, 0, 4}, {false, 6, 9}, {false, 16, 4}},
         1},
        {"a gap with text parts them", {{false, 0, 4}, {false, 11, 4}}, 2},
        {"out of order, then a bridge widens both",
         {{false, 11, 4}, {false, 0, 4}, {false, 3, 9}},
         2},
        {"another document between stays apart",
         {{false, 0, 4}, {true, 0, 5}, {false, 6, 4}, {true, 6, 4}},
         3},
        {"empty blocks count for nothing",
         {{false, 4, 0}, {false, 6, 4}, {false, 10, 0}, {false, 12, 3}},
         2},
        {"a block inside a passage", {{false, 0, 10}, {false, 2, 2}, {false, 16, 4}}, 2},
        {"descending paragraphs",
         {{false, 16, 4}, {false, 11, 4}, {false, 6, 4}, {false, 0, 4}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block::deleteAllBlock(m_head);
        m_head = nullptr;
        Block* previous = nullptr;
        for (const Piece& piece : c.pieces) {
            Block* b = block(piece.second ? std::shared_ptr<Document>(other) : doc, piece.start,
                             piece.length);
            if (previous == nullptr) {
                m_head = b;
            } else {
                previous->setNextBlock(b);
                b->setPrevBlock(previous);
            }
            previous = b;
        }
        const auto passages = Block::getPassagesFrom(m_head);
        EXPECT_EQ(passages, passagesByTheRule(m_head));
        EXPECT_EQ(passages.size(), c.expected);
    }
}
