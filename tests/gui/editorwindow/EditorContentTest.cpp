// The editor's content settings, block styling and input-limit state.
#include "gui/editorwindow/Editor.h"

#include "EditorWindowTestSupport.h"
#include "commands/DocumentCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"
#include "utils/CharacterScan.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using editorwintest::EditorTest;

namespace {

// Checks how an editor lays out, styles and groups the blocks of its documents, and how it reports
// the state of an input limit. The tests build texts, memos, codings and comments through the
// fixture, hand them to an editor and then read its block chain, styled tokens, render count or
// signals. Several tests build the same content by different routes and compare the resulting
// chains, so one route serves as the reference for another. The last test measures work instead of
// results, through a running count of the characters read.
std::vector<int> lineStarts(Block* block)
{
    std::vector<int> starts;
    for (const auto& [offset, rect] : block->getLineStarts()) {
        starts.push_back(offset);
    }
    return starts;
}

// Each word is four letters and a space, so words(30) is 150 characters with a possible break
// after every fifth one. The input-limit test relies on the same size when it divides a length by
// 5.
std::wstring words(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += L"abcd ";
    }
    return text;
}

class EditorContentTest : public EditorTest {
protected:
    std::shared_ptr<Memo> memo(const std::shared_ptr<Memoable>& owner, const std::wstring& body)
    {
        // The memo is registered in the project first and then attached to its owner. The owner
        // may be a text or a passage: one test passes a comment, another a text.
        auto made = DocumentRegistry::createMemo(owner, body, {0});
        DocumentRegistry::insert(made, -1, project, false);
        owner->addMemo(made);
        return made;
    }

    std::shared_ptr<Code> code(const std::wstring& name, const CodeColour& colour)
    {
        // The new code is fetched back through getRecent, so no other code may be created between
        // these two calls.
        CodeRegistry::create(project->getRootCode(), name, -1, false);
        auto made = CodeRegistry::getRecent();
        made->setColour(colour);
        return made;
    }

    /// The underline colours of the token holding `position` (inner position of the block).
    static StyledToken::UlRows rowsAt(const StyledText& text, int position)
    {
        int start = 0;
        // The token lookup runs on a non-const copy because the text comes in as const. The call
        // also needs an int argument, whose value is not used afterwards.
        StyledText copy(text);
        return copy.getTokenOnCaret(position, start)->getUlClrs();
    }
    static StyledToken::Ptr tokenAt(const StyledText& text, int position)
    {
        int start = 0;
        StyledText copy(text);
        return copy.getTokenOnCaret(position, start);
    }
};

TEST_F(EditorContentTest, AFixedWidthGivesTextsItsCharactersPerLineAndMemosFiveLess)
{
    Editor* editor = makeEditor();
    editor->setFont(*Fonts::getFont(FontName::FONT_9));
    ASSERT_TRUE(editor->isMonospace());
    auto doc = text(words(30));
    // The memo's block goes below the commented passage, here the whole text.
    auto comment = std::make_shared<Comment>(doc, Range(0, doc->getContentLength()),
                                             std::vector<std::shared_ptr<Memo>>());
    Comment::adoptMemos(comment);
    auto note = memo(comment, words(30));
    editor->addText(doc, 0, 0, false, nullptr);
    editor->addText(note, 0, 0, false, nullptr);
    // The width is set after both blocks exist, so the expected lines show that it applies to
    // content already in the editor.
    editor->setFixedWidth(60);

    Block* textBlock = Block::findFirstBlockForDoc(editor->getFirstBlock(), doc.get());
    Block* memoBlock = Block::findFirstBlockForDoc(editor->getFirstBlock(), note.get());
    ASSERT_NE(textBlock, nullptr);
    ASSERT_NE(memoBlock, nullptr);
    // The text has 150 characters and 60 is twelve whole words, so lines start at 0, 60 and 120,
    // and the last one holds the remaining 30.
    EXPECT_EQ(lineStarts(textBlock), (std::vector<int>{0, 60, 120}));
    // The memo gets 60 - 5 = 55 characters, which is eleven whole words, so its lines start at 0,
    // 55 and 110. Both widths are multiples of 5, so no word has to move to the next line and blur
    // the numbers.
    EXPECT_EQ(lineStarts(memoBlock), (std::vector<int>{0, 55, 110}));
}

/// Per block of `document`: its range and the index of its group leader among those blocks.
std::vector<std::tuple<int, int, int>> chainOf(Editor* editor, const Document* document)
{
    // Only this document's blocks are collected, so the indexes below do not shift when blocks of
    // another document stand before them. That makes an empty and a filled editor comparable.
    std::vector<Block*> mine;
    for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        if (b->getDocument().get() == document) {
            mine.push_back(b);
        }
    }
    std::vector<std::tuple<int, int, int>> result;
    for (Block* b : mine) {
        // A leader outside the collected blocks gives the index mine.size(), which no block of the
        // list has, so it shows up as a difference between two chains.
        const auto leader = std::find(mine.begin(), mine.end(), b->getGroupLeader());
        result.emplace_back(b->getStart(), b->getLength(), static_cast<int>(leader - mine.begin()));
    }
    return result;
}

TEST_F(EditorContentTest, ARangeIntoAnEmptyEditorIsSplitAsIntoAFilledOne)
{
    const std::wstring ps(1, wchar_t(0x2029));
    // The separators stand at 0, 6, 7, 18 and 24 of 25 characters, so the text starts and ends
    // with one and has an empty paragraph between alpha and beta. The line break at 12 lies inside
    // a paragraph.
    auto doc = text(ps + L"alpha" + ps + ps + L"beta\ngamma" + ps + L"delta" + ps);
    struct Case {
        int start;
        int length;
    };
    // A length of 0 stands for the whole text. The range 2..12 cuts into alpha and crosses both
    // adjoining separators, 7..13 starts on a separator and ends after the line break, 1..6 is
    // exactly alpha, and 19..26 reaches one past the end of the 25 characters.
    for (const Case& c : {Case{0, 0}, Case{2, 10}, Case{7, 6}, Case{1, 5}, Case{19, 7}}) {
        SCOPED_TRACE(c.start);
        Editor* empty = makeEditor();
        empty->addText(doc, c.start, c.length, false, nullptr);
        Editor* filled = makeEditor();
        filled->addText(text(L"other"), 0, 0, false, nullptr);
        filled->addText(doc, c.start, c.length, false, nullptr);
        EXPECT_EQ(chainOf(empty, doc.get()), chainOf(filled, doc.get()));
        // Two empty chains would be equal as well, so at least one block is required.
        EXPECT_GE(chainOf(empty, doc.get()).size(), 1U);
    }
}

TEST_F(EditorContentTest, HiddenUnderlinesLeaveNoLineSpaceAndTheSameFlagDoesNotRender)
{
    Editor* editor = makeEditor();
    editor->setData({DocRange(text(L"some text"), Range(0, 0))});
    EXPECT_GT(editor->getLineSpace(), 0);
    // The count is taken after setData, so only renders caused by the flag are measured: none for
    // true, which is already in force, and exactly one for the change to false.
    const int renders = editor->getRenderCount();
    editor->setShowUnderlines(true);
    EXPECT_EQ(editor->getRenderCount(), renders);
    editor->setShowUnderlines(false);
    EXPECT_EQ(editor->getRenderCount(), renders + 1);
    EXPECT_EQ(editor->getLineSpace(), 0);
    EXPECT_EQ(editor->getMaxUnderlines(), 0);
    EXPECT_EQ(editor->getFirstBlock()->getMaxUnderlines(), 0);
}

TEST_F(EditorContentTest, CodingsTakeRowsInPassageOrderCommentsTheNextOne)
{
    Editor* editor = makeEditor();
    auto doc = text(L"alpha beta gamma");
    const CodeColour red(200, 0, 0);
    const CodeColour blue(0, 0, 200);
    // With alpha at 0..5, beta at 6..10 and gamma at 11..16, red covers 0..10 and blue covers
    // 6..16. They overlap on beta, and the comment added next covers just that word.
    PassageRegistry::insert(std::make_shared<Coding>(doc, Range(0, 10), code(L"red", red)), false);
    PassageRegistry::insert(std::make_shared<Coding>(doc, Range(6, 10), code(L"blue", blue)),
                            false);
    auto comment =
        std::make_shared<Comment>(doc, Range(6, 4), std::vector<std::shared_ptr<Memo>>());
    PassageRegistry::insert(comment, false);
    editor->setData({DocRange(doc, Range(0, 0))});
    Block* block = editor->getFirstBlock();

    StyledText styled = editor->getStyledTextForBlock(block, -1, nullptr);
    // Position 7 lies in beta, under all three passages: red takes row 0, blue row 1 and the
    // comment row 2. Position 12 lies in gamma, where only blue is left, and it keeps row 1 so
    // that its line does not jump between words.
    const auto beta = rowsAt(styled, 7);
    EXPECT_EQ(beta[0], wxColour(200, 0, 0));
    EXPECT_EQ(beta[1], wxColour(0, 0, 200));
    EXPECT_EQ(beta[2], EDITOR_MEMO_COMMENT_UNDERLINE_CLR);
    EXPECT_EQ(tokenAt(styled, 7)->getBgColour(), EDITOR_MEMO_COMMENT_BG_CLR);
    EXPECT_EQ(rowsAt(styled, 12)[0], wxColour()) << "the first row stays free after red";
    EXPECT_EQ(rowsAt(styled, 12)[1], wxColour(0, 0, 200));

    // A passage that only touches the block is not among its passages.
    editor->addText(doc, 0, 5, true, nullptr);
    editor->addText(doc, 10, 6, true, nullptr);
    std::map<Block*, std::list<std::shared_ptr<Passage>>> passages;
    editor->getBlockPassages(passages);
    ASSERT_EQ(passages.size(), 2U);
    for (const auto& [b, list] : passages) {
        SCOPED_TRACE(b->getStart());
        // Red (0..10) and the comment (6..10) end where the second block starts.
        ASSERT_EQ(list.size(), 1U);
        // Range takes a start and a length, so Range(6, 10) is blue with 6..16. The block 0..5
        // meets only red, because blue and the comment start at 6, and the block 10..16 meets only
        // blue.
        EXPECT_EQ(list.front()->getRange(), b->getStart() == 0 ? Range(0, 10) : Range(6, 10));
    }
}

struct WordLimit : EditorInputPolicy {
    explicit WordLimit(int limit) : limit(limit) {}
    EditorInputLimitState evaluate(const std::shared_ptr<Document>& document) override
    {
        // The integer division counts full groups of five characters: 15 characters are 3 words,
        // and 14 are 2.
        return EditorInputLimitState::make(document->getContentLength() / 5, limit);
    }
    EditorInsertionConstraint constrainInsertion(const std::shared_ptr<Document>& document,
                                                 const Range&, const std::wstring& text) override
    {
        EditorInsertionConstraint result;
        // The state is computed as if the text were already in. At a limit of 3 with 15 characters
        // present, four more give 19 / 5 = 3 and pass, while five more give 4 and are refused.
        result.state = EditorInputLimitState::make(
            (document->getContentLength() + static_cast<int>(text.size())) / 5, limit);
        result.blocked = result.state.exceeded;
        // A refused insertion leaves the result's text as it was constructed; an accepted one
        // passes the whole text on without shortening it.
        if (!result.blocked) {
            result.text = text;
        }
        return result;
    }
    int limit;
};

TEST_F(EditorContentTest, TheInputLimitStateIsAnnouncedOnlyOnItsEdges)
{
    Editor* editor = makeEditor();
    std::vector<EditorAction> heard;
    for (EditorAction action :
         {EditorAction::INPUT_LIMIT_CHANGED, EditorAction::INPUT_LIMIT_REACHED,
          EditorAction::INPUT_LIMIT_LEFT}) {
        // One handler per action records into the same vector, so the comparisons below check the
        // order of the signals as well as their number.
        static_cast<EditorActionObserveable*>(editor)->signal(action).connect(
            [&heard, action](EditorActionSlotData) {
                heard.push_back(action);
                return SlotResult::NEXT_SLOT;
            });
    }
    auto doc = text(words(3));
    editor->setData({DocRange(doc, Range(0, 0))});

    // Three words against a limit of 3 reach the limit without exceeding it, so nothing remains
    // and both the change and the reaching are announced.
    editor->setInputPolicy(std::make_shared<WordLimit>(3));
    const EditorInputLimitState& state = editor->getAnnouncedInputLimitState();
    EXPECT_EQ(state.count, 3);
    EXPECT_EQ(state.remaining, 0);
    EXPECT_TRUE(state.limited);
    EXPECT_TRUE(state.reached);
    EXPECT_FALSE(state.exceeded);
    EXPECT_EQ(heard, (std::vector<EditorAction>{EditorAction::INPUT_LIMIT_CHANGED,
                                                EditorAction::INPUT_LIMIT_REACHED}));

    heard.clear();
    editor->setInputPolicy(std::make_shared<WordLimit>(3));
    EXPECT_TRUE(heard.empty()) << "an equal state announces nothing";

    // The text stays the same, but a limit of 5 leaves 5 - 3 = 2 words, so the state moves off its
    // limit and LEFT follows CHANGED.
    editor->setInputPolicy(std::make_shared<WordLimit>(5));
    EXPECT_EQ(heard, (std::vector<EditorAction>{EditorAction::INPUT_LIMIT_CHANGED,
                                                EditorAction::INPUT_LIMIT_LEFT}));
    EXPECT_EQ(editor->getAnnouncedInputLimitState().remaining, 2);

    heard.clear();
    EditorInputLimitState onlyRemaining = editor->getAnnouncedInputLimitState();
    // Only this field differs from the announced state, 7 instead of 2, so the silence below shows
    // that it takes no part in the comparison.
    onlyRemaining.remaining = 7;
    editor->notifyInputLimitState(onlyRemaining);
    EXPECT_TRUE(heard.empty()) << "remaining alone is no change";

    editor->setInputPolicy(nullptr);
    EXPECT_FALSE(editor->getAnnouncedInputLimitState().limited);
}

}  // namespace

namespace {

/// Per block of the chain: its document's place in `documents`, its range and the place of its
/// group leader in the chain.
std::vector<std::tuple<int, int, int, int>>
wholeChainOf(Editor* editor, const std::vector<std::shared_ptr<Document>>& documents)
{
    std::vector<Block*> blocks;
    for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        blocks.push_back(b);
    }
    std::vector<std::tuple<int, int, int, int>> result;
    for (Block* b : blocks) {
        // A document not in the list gets the index documents.size(). Unlike chainOf, all blocks
        // are kept, so the order of the documents within the chain is compared too.
        const auto document = std::find(documents.begin(), documents.end(), b->getDocument());
        const auto leader = std::find(blocks.begin(), blocks.end(), b->getGroupLeader());
        result.emplace_back(static_cast<int>(document - documents.begin()), b->getStart(),
                            b->getLength(), static_cast<int>(leader - blocks.begin()));
    }
    return result;
}

}  // namespace

TEST_F(EditorContentTest, ADocumentsRangesAddedAsOneRunMakeTheChainThatAddingThemOneByOneMakes)
{
    // Runs of ranges as a search hands them over: ascending, overlapping, touching, a piece
    // before what is covered, ranges over separators and inside one paragraph, a memo's run.
    const std::wstring ps(1, wchar_t(0x2029));
    auto first = text(L"alpha beta" + ps + L"gamma delta" + ps + ps + L"epsilon\nzeta eta" + ps);
    auto second = text(L"one two three four five six seven eight nine ten");
    auto note = memo(second, L"a memo" + ps + L"with two paragraphs");
    const std::vector<std::shared_ptr<Document>> documents{first, second, note};
    using Run = std::pair<std::shared_ptr<Document>, std::vector<Range>>;
    struct Case {
        const char* name;
        std::vector<Run> runs;
    };
    // In the second case Range(4, 4) ends at 8, where the covered part 8..18 begins, and 20..22
    // lies wholly inside 18..24. In the third case the ranges join end to end from 6 to 41, the
    // length of the first text, with seams beside separators. Range(40, 9) in the fourth case ends
    // at 49, one past the 48 characters of the second text.
    const Case cases[] = {
        {"ascending pieces inside one paragraph",
         {{second, {Range(0, 7), Range(7, 6), Range(13, 5), Range(30, 4)}}}},
        {"overlaps and a piece before the covered start",
         {{second, {Range(8, 10), Range(4, 4), Range(18, 6), Range(20, 2)}},
          {first, {Range(0, 5), Range(3, 9), Range(12, 10)}}}},
        {"ranges over separators, touching at them",
         {{first, {Range(6, 5), Range(11, 1), Range(12, 12), Range(24, 9), Range(33, 8)}},
          {second, {Range(0, 3)}}}},
        {"a memo between two texts",
         {{first, {Range(0, 10), Range(10, 2)}},
          {note, {Range(0, 3), Range(3, 5), Range(8, 10)}},
          {second, {Range(4, 3), Range(7, 1), Range(40, 9)}}}},
        {"whole documents and empty ranges",
         {{second, {Range(0, 0), Range(2, 3)}}, {first, {Range(0, 0)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor* oneByOne = makeEditor(Editor::STYLE_RESULT_LIST);
        Editor* asRuns = makeEditor(Editor::STYLE_RESULT_LIST);
        // The same runs handed over in parts, as a run with a hundred thousand hits is: a range
        // at a time, and two at a time, the document's blocks going in when its run ends.
        Editor* inSingles = makeEditor(Editor::STYLE_RESULT_LIST);
        Editor* inPairs = makeEditor(Editor::STYLE_RESULT_LIST);
        for (const auto& [document, ranges] : c.runs) {
            for (const Range& range : ranges) {
                // Adding each range by itself is the reference that the other three editors must
                // match.
                oneByOne->addText(document, range.getStart(), range.getLength(), false, nullptr);
            }
            asRuns->addTextOfNewDocument(document, ranges);
            for (const auto& [editor, part] :
                 {std::pair<Editor*, std::size_t>{inSingles, 1}, {inPairs, 2}}) {
                // The feed lives for one document's run. Leaving this loop body destroys it, and
                // no other call finishes the run, so the chains must not be compared before that.
                Editor::NewDocumentFeed feed(*editor, document);
                for (std::size_t from = 0; from < ranges.size(); from += part) {
                    const auto begin = ranges.begin() + static_cast<std::ptrdiff_t>(from);
                    // The minimum keeps the last part within the run: five ranges in pairs are
                    // handed over as 2, 2 and 1.
                    feed.add(std::vector<Range>(begin, begin + static_cast<std::ptrdiff_t>(std::min(
                                                                   part, ranges.size() - from))));
                    // During the first run the editor has no block yet. In later runs the blocks
                    // of the earlier documents are already there, so a first block exists.
                    EXPECT_EQ(editor->getFirstBlock() == nullptr, document == c.runs[0].first)
                        << "the document's blocks wait for the end of its run";
                }
            }
        }
        EXPECT_EQ(wholeChainOf(asRuns, documents), wholeChainOf(oneByOne, documents));
        EXPECT_EQ(wholeChainOf(inSingles, documents), wholeChainOf(oneByOne, documents));
        EXPECT_EQ(wholeChainOf(inPairs, documents), wholeChainOf(oneByOne, documents));
        EXPECT_FALSE(wholeChainOf(asRuns, documents).empty());
    }
}

// Splitting a text into its paragraphs reads each character a few times, however many
// paragraphs the text has: each paragraph's scan for the next separator stops there.
TEST_F(EditorContentTest, SplittingATextIntoParagraphsReadsItsCharactersAFewTimes)
{
    const std::wstring ps(1, wchar_t(0x2029));
    constexpr int PARAGRAPHS = 5000;
    std::wstring content;
    std::vector<Range> paragraphs;
    for (int i = 0; i < PARAGRAPHS; ++i) {
        const std::wstring paragraph = L"so we talked about the shift plan " + std::to_wstring(i);
        // The start is the content's size before the paragraph is appended. Paragraph 0 has 35
        // characters and is followed by a separator, so paragraph 1 starts at 36. The last
        // paragraph gets no separator.
        paragraphs.emplace_back(static_cast<int>(content.size()),
                                static_cast<int>(paragraph.size()));
        content += paragraph + (i + 1 < PARAGRAPHS ? ps : L"");
    }
    std::vector<int> starts;
    for (const Range& paragraph : paragraphs) {
        starts.push_back(paragraph.getStart());
    }
    // The shown text's own paragraph follows the inserted ones.
    starts.push_back(static_cast<int>(content.size()) + 1);
    struct Case {
        const char* name;
        std::function<void()> split;
    };
    const Case cases[] = {
        {"a text put into an empty editor",
         [&] { makeEditor()->addText(text(content), 0, 0, false, nullptr); }},
        {"a text put behind another one",
         [&] {
             Editor* editor = makeEditor();
             editor->addText(text(L"other"), 0, 0, false, nullptr);
             editor->addText(text(content), 0, 0, false, nullptr);
         }},
        {"a text's paragraphs as a search hands them over",
         [&] {
             makeEditor(Editor::STYLE_RESULT_LIST)->addTextOfNewDocument(text(content), paragraphs);
         }},
        {"paragraphs inserted into a shown text",
         [&] {
             auto shown = text(L"shown");
             makeEditor()->addText(shown, 0, 0, false, nullptr);
             // The inserted content ends with an added separator, so the shown text moves to
             // content.size() + 1, the last entry of starts.
             DocumentCommand::createInsertTextCommand(shown, 0, content + ps, starts)
                 ->fireAndForget();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter keeps running across the cases, so each case is measured as a difference.
        const std::uint64_t before = CharacterScan::charactersRead();
        c.split();
        // The bound grows with the length of the text, not with its number of paragraphs. If each
        // of the 5000 scans ran on to the end of the text, a character would be read about 2500
        // times on average, far above 8.
        EXPECT_LE(CharacterScan::charactersRead() - before, 8 * content.size());
    }
}
