// How the editor follows persons, handle drags, project merges and renames, text streamed into a
// paragraph, and where a dragged selection end may go.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "commands/Command.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "gui/editor/Block.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using editorwintest::EditorTest;

namespace {

// Tests build a text with paragraphs(), hand out turns with person() and speaks(), open the text
// with show() and then change the data through commands or notifiers. What the editor made of it
// is read back from its blocks, caret, render counter or saved view position. The helpers work on
// the one project of the fixture, so documents, persons and undo contexts belong together.
class EditorDataReactionsTest : public EditorTest {
protected:
    // Made active in the constructor, so it already holds when a test body creates its first
    // document.
    EditorDataReactionsTest() { Project::setActiveProject(project); }

    /// A text of the paragraphs, each its own block once shown.
    std::shared_ptr<Text> paragraphs(const std::vector<std::wstring>& texts)
    {
        // Content and block starts grow together: {"aaaa", "bbbb"} gives the starts 0 and 5 with
        // the separator at 4. A separator is added only once the content is non-empty, so an empty
        // first paragraph would get none and share its start with the next one.
        std::wstring content;
        std::vector<int> starts;
        for (const auto& paragraph : texts) {
            if (!content.empty()) {
                content += PAR_CHAR;
            }
            starts.push_back(static_cast<int>(content.size()));
            content += paragraph;
        }
        auto made = DocumentRegistry::createText(L"T", content, starts, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }

    // Lays out before returning, so callers can walk the blocks at once. Start and length of 0
    // take in the whole document.
    Editor* show(const std::shared_ptr<Document>& document)
    {
        Editor* editor = makeEditor();
        // Undo contexts are read from the project the editor works on.
        editor->setCustomProject(project);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        return editor;
    }

    // Returns the project's most recent person, which is the wanted one because the creating
    // command has just run.
    std::shared_ptr<Person> person(const std::wstring& name, const std::shared_ptr<Text>& document)
    {
        PersonCommand::createNewPersonCommand(name, document)->execute();
        return PersonRegistry::getRecent(project);
    }

    // The range is a start and a length in document positions: Range(4, 3) covers positions 4 to
    // 6.
    static void speaks(const std::shared_ptr<Person>& who, const std::shared_ptr<Text>& document,
                       const Range& range)
    {
        PersonRangeSteps::executeInsertPersonRange(who, document, range, MergeIntent{0, 0});
    }

    /// Runs the steps as one undo step framed by the context; `step` adds a command to it.
    using Step = std::function<void(const std::shared_ptr<Command>&)>;
    // The start command runs before the steps, so the context is already open when their checks
    // run. Whatever is passed to `step`, and last the end command, is bundled with that start
    // command. `step` refers to the local `start` and must not be kept beyond the call.
    void runInContext(int context, const std::function<void(const Step&)>& steps)
    {
        const std::shared_ptr<Command> start = ContextCommand::createStartCommand(context, project);
        start->execute();
        steps([&start](const std::shared_ptr<Command>& command) {
            start->executeAndBundleWith(command);
        });
        start->executeAndBundleWith(ContextCommand::createEndCommand(context, project));
    }

    /// The document position at the top of the view.
    static int topPosition(Editor* editor)
    {
        Block* block = nullptr;
        wxRect rect;
        const int offset = editor->getCaretForClick(
            wxPoint(0, editor->getScrollPosition() - editor->getViewRect().y), block, rect);
        // The offset counts from the start of the block, so offset 7 in a block starting at 106 is
        // position 113. Without a block at that point the result is -1.
        return block != nullptr ? block->getStart() + offset : -1;
    }
};

// The render counter tells how many blocks a single notification lays out. Bob's turns start at
// blocks 2 and 5, so he costs two layouts as well; Cleo speaks nowhere and costs none. Block 1
// continues Anna's first turn and must not be counted.
TEST_F(EditorDataReactionsTest, APersonChangeLaysOutTheFirstBlockOfEachOfItsTurns)
{
    // Anna, Anna, Bob, (no speaker), Anna, Bob: Anna's turns start at blocks 0 and 4.
    auto doc = paragraphs({L"one", L"two", L"three", L"four", L"five", L"six"});
    auto anna = person(L"Anna", doc);
    auto bob = person(L"Bob", doc);
    speaks(anna, doc, Range(0, 3));
    speaks(anna, doc, Range(4, 3));
    speaks(bob, doc, Range(8, 5));
    speaks(anna, doc, Range(19, 4));
    speaks(bob, doc, Range(24, 3));
    Editor* editor = show(doc);

    struct Case {
        std::shared_ptr<Person> who;
        long laidOut;
    };
    const Case cases[] = {{anna, 2}, {bob, 2}, {person(L"Cleo", doc), 0}};
    for (const Case& c : cases) {
        const std::wstring name = c.who->toString();
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // Finishes layout left over from the setup or the previous case, so that the difference
        // below counts the notification alone.
        editor->renderAll(false, "");
        const long before = editor->getRenderedBlockCount();
        EXPECT_EQ(PersonNotifier::doNotifyOnModify(c.who, doc), SlotResult::NEXT_SLOT);
        EXPECT_EQ(editor->getRenderedBlockCount() - before, c.laidOut);
    }

    // A destroyed editor no longer hears the person's changes.
    editor->Destroy();
    // Pending events run first; the notification after them has to pass without the editor.
    testsupport::waitForInputHandled();
    EXPECT_EQ(PersonNotifier::doNotifyOnModify(anna, doc), SlotResult::NEXT_SLOT);
}

// Each insert adds 23 characters to the end of a paragraph of 300 words. The layout has to resume
// near the end instead of wrapping everything again, and still has to give the same lines as a
// layout from scratch.
TEST_F(EditorDataReactionsTest, TextStreamedIntoAParagraphIsLaidOutFromItsLastLines)
{
    std::wstring answer;
    for (int k = 0; k < 300; ++k) {
        answer += L"word" + std::to_wstring(k) + (k % 9 == 4 ? L", " : L" ");
    }
    auto doc = paragraphs({L"A question?", answer});
    Editor* editor = show(doc);
    // The paragraph needs a finished layout first, otherwise the first insert has nothing to
    // resume from.
    ASSERT_TRUE(editorwintest::repaintAndWait(editor));
    Block* block = editor->getFirstBlock()->getNextBlock();
    ASSERT_NE(block, nullptr);
    // Ties the block to the end of the document, which is where the inserts go.
    ASSERT_EQ(block->getEnd(), doc->getContentLength());
    const StyledToken* firstToken = nullptr;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "insert " << k);
        DocumentCommand::createInsertPlainTextCommand(doc, doc->getContentLength(),
                                                      L"and the answer goes on ", {})
            ->fireAndForget();
        // Each insert is painted before the next one, as while an answer streams in.
        ASSERT_TRUE(editorwintest::repaintAndWait(editor));
        ASSERT_EQ(block->getEnd(), doc->getContentLength());
        EXPECT_TRUE(block->getLastLayoutWork().resumed);
        // The bound does not grow with the paragraph: more than 4 wrapped lines would mean that
        // the layout started too far up.
        EXPECT_LE(block->getLastLayoutWork().linesWrapped, 4);
        // Neither the layout nor the paint built the paragraph's first tokens anew.
        const StyledToken* first = block->getCurrentStyledText().getTokens().front().get();
        // The first round only records the token. From the second on, an equal address shows that
        // the object was kept.
        if (k > 0) {
            EXPECT_EQ(first, firstToken);
        }
        firstToken = first;

        // The reference is a copy of the block, laid out in full with the same zoom and width.
        // Another width would break the lines elsewhere and make the comparisons meaningless.
        std::unique_ptr<Block> full(block->clone());
        const int width = block->getSize().GetWidth();
        full->render(full->createStyledText(block->getCurrentStyledText().getZoom(), width), width);
        EXPECT_EQ(block->getLineStarts(), full->getLineStarts());
        EXPECT_EQ(block->getLineEnds(), full->getLineEnds());
        EXPECT_EQ(block->getSize(), full->getSize());
        EXPECT_EQ(block->getLastRenderPos(), full->getLastRenderPos());
    }
}

// Position 18 is offset 7 in the second paragraph, which starts at 11, so the caret stands before
// "turn". Anna speaks the paragraph above: her new name may change the layout, but neither the
// position nor the paragraph and offset of the caret.
TEST_F(EditorDataReactionsTest, ARenameOfASpeakerKeepsTheCaretAtItsCharacter)
{
    auto doc = paragraphs({L"first turn", L"second turn here", L"third"});
    auto anna = person(L"Anna", doc);
    auto bob = person(L"Bob", doc);
    speaks(anna, doc, Range(0, 10));
    speaks(bob, doc, Range(11, 16));
    Editor* editor = show(doc);
    editor->activate(true);
    editor->setCaretPosition(18, doc.get(), true);
    const auto before = editor->getRelativeCaretPos();
    ASSERT_TRUE(before.has_value());

    // First a much longer name, then a very short one, so the rename is tried in both directions.
    for (const std::wstring name : {L"Anna-Katharina von Hohenstein", L"A"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        PersonCommand::executeRenamePerson(anna, name);
        EXPECT_EQ(editor->getCaretPosition().getPos(), 18);
        const auto after = editor->getRelativeCaretPos();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->paragraph, before->paragraph);
        EXPECT_EQ(after->offset, before->offset);
        EXPECT_EQ(editor->getDeferredRenderContext(), -1) << "laid out when the rename ended";
    }
}

// The range is held only while the context is open. The first context sets it by deleting a
// comment and the second by merging one away; closing the context resets it to NULL_RANGE both
// times.
TEST_F(EditorDataReactionsTest, AHandleDragRemembersTheCommentRangeUntilItsContextEnds)
{
    auto doc = paragraphs({L"alpha beta gamma", L"delta"});
    Editor* editor = show(doc);
    const std::shared_ptr<Comment> first = PassageCommand::executeNewComment(doc, Range(0, 5));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(PassageRegistry::getComments(doc, Range(0, 5)).size(), 1u);
    EXPECT_EQ(editor->getDraggedCommentRange(), Range::NULL_RANGE) << "no drag, nothing kept";

    runInContext(6, [&](const Step& step) {
        // Passed to `step` so that the deletion becomes part of the context's undo step.
        step(PassageCommand::createDeletePassageCommand(first));
        EXPECT_EQ(editor->getDraggedCommentRange(), Range(0, 5));
        PassageCommand::executeNewComment(doc, Range(0, 12));
        EXPECT_EQ(editor->getDraggedCommentRange(), Range(0, 5)) << "a deletion already set it";
    });
    EXPECT_EQ(editor->getDraggedCommentRange(), Range::NULL_RANGE);

    // Put back over another comment: the one merged away names the range.
    ASSERT_NE(PassageCommand::executeNewComment(doc, Range(14, 5)), nullptr);
    // The comment just added covers 14 to 19 and stays clear of the one at 0 to 12 from the first
    // context. The new one covers 16 to 22, overlaps it from 16 to 19 and so merges with it.
    runInContext(6, [&](const Step& /*step*/) {
        PassageCommand::executeNewComment(doc, Range(16, 6));
        EXPECT_EQ(editor->getDraggedCommentRange(), Range(14, 5)) << "the comment merged away";
    });
    EXPECT_EQ(editor->getDraggedCommentRange(), Range::NULL_RANGE);
}

// The position at the top is saved when the context opens and restored when it closes. It is kept
// as a document and a position in it, so the document pointer has to be cleared afterwards.
TEST_F(EditorDataReactionsTest, AProjectMergeKeepsTheDocumentPositionAtTheViewTop)
{
    std::vector<std::wstring> texts(120, L"a paragraph of some words that is long enough to wrap");
    auto doc = paragraphs(texts);
    Editor* editor = show(doc);
    // The middle of the content, so that the later jump to the start is a visible change.
    editor->scrollTo(editor->getContentHeight() / 2, 1);
    const int top = topPosition(editor);
    // Also rules out the -1 that topPosition() gives when it finds no block.
    ASSERT_GT(top, 0);

    runInContext(13, [&](const Step& /*step*/) {
        EXPECT_EQ(editor->getSavedViewPos().document, doc.get());
        EXPECT_EQ(editor->getSavedViewPos().position, top);
        // The merge moves the view (here: scrolled to the start).
        editor->scrollTo(0, 1);
        // Proves that the view really moved; otherwise the check after the context would hold with
        // nothing restored.
        EXPECT_NE(topPosition(editor), top);
    });
    EXPECT_EQ(topPosition(editor), top);
    EXPECT_EQ(editor->getSavedViewPos().document, nullptr) << "the kept document is let go";
}

TEST_F(EditorDataReactionsTest, ASelectionEndMovesOnlyOverAnUnbrokenRunOfBlocks)
{
    // Paragraphs 0..3 shown as blocks; the editor leaves out paragraph 2, so blocks 1 and 3
    // have text between them.
    auto doc = paragraphs({L"aaaa", L"bbbb", L"cccc", L"dddd"});
    auto other = paragraphs({L"zzzz"});
    // Built by hand because show() would add the whole document. The paragraphs at 0, 5 and 15 are
    // added one by one, each with its length of 4.
    Editor* editor = makeEditor();
    editor->addText(doc, 0, 4, false, nullptr);
    editor->addText(doc, 5, 4, false, nullptr);
    editor->addText(doc, 15, 4, false, nullptr);
    editor->addText(other, 0, 0, false, nullptr);
    editor->renderAll(false, "");
    std::vector<Block*> shown;
    Block* foreign = nullptr;
    // Sorts the blocks by document. push_back returns void, so the assignment is cast to void to
    // give both branches one type.
    for (Block* block = editor->getFirstBlock(); block != nullptr; block = block->getNextBlock()) {
        (block->getDocument() == doc ? shown.push_back(block) : void(foreign = block));
    }
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_NE(foreign, nullptr);
    Block* first = shown[0];
    Block* second = shown[1];
    Block* fourth = shown[2];

    struct Case {
        const char* name;
        Range selection;
        Block* block;
        bool extensible;
    };
    // The blocks cover 0 to 4, 5 to 9 and 15 to 19. From Range(1, 2) the second block is in reach,
    // as only the separator at 4 lies between, while the last is not, because 10 to 14 is not
    // shown. Range(11, 2) lies in that gap itself.
    const Case cases[] = {
        {"inside the block", Range(1, 2), first, true},
        {"touching the block's end", Range(9, 0), second, true},
        {"next block, separator only between", Range(1, 2), second, true},
        {"previous block, separator only between", Range(6, 2), first, true},
        {"beyond a paragraph that is not shown", Range(1, 2), fourth, false},
        {"back over a paragraph that is not shown", Range(16, 2), second, false},
        {"in the text between the blocks", Range(11, 2), fourth, false},
        {"another document", Range(1, 2), foreign, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection selection(doc, c.selection);
        EXPECT_EQ(editor->isSubSelectionExtensibleTo(&selection, c.block), c.extensible);
    }
    // Without a selection there is no end that could move.
    EXPECT_FALSE(editor->isSubSelectionExtensibleTo(nullptr, first));
}

}  // namespace
