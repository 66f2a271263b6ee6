// Quote labels and follow-ups on real block chains: the default label of a group ending in a
// memo, the AI impulse follow-up, the AI dialogue labels per model and per speaker, and the pins
// a click on a label asks for.
#include "gui/editor/QuotePolicies.h"
#include "MemoTestSupport.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "controllers/wiring/PinRequests.h"
#include "data/AIMetaInfo.h"
#include "data/LLM.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/Person.h"

namespace editorwintest {
namespace {

// The paragraph separator U+2029. It counts as one character in the ranges below, so each
// paragraph starts one position after the separator before it.
constexpr wchar_t kQuotePs = 0x2029;

class QuotePoliciesTest : public MemoEditorTest {
protected:
    // The recording board is shared by the whole program. It is emptied before and after each
    // test, so that requests can be counted from zero and none leak into other tests.
    QuotePoliciesTest() { PinRequests::getRecordingPinBoard().clear(); }
    ~QuotePoliciesTest() override { PinRequests::getRecordingPinBoard().clear(); }

    // Registers a model with the fixture's project. The id may be empty, in which case the
    // dialogue label consists of the name alone.
    std::shared_ptr<AIMetaInfo> model(const std::string& name, const std::string& id)
    {
        auto llm = std::make_shared<LLM>();
        llm->name = name;
        llm->model = id;
        return MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project);
    }

    // Marks the range as written by the model by putting a meta information range straight into
    // the registry, without running a command.
    static void writtenBy(const std::shared_ptr<Document>& document, Range range,
                          const std::shared_ptr<AIMetaInfo>& info)
    {
        PassageRegistry::insert(PassageRegistry::createMetaInfoRange(document, range, info), false);
    }

    // A snapshot of the chain in order. Blocks that a later splitOn adds are not in it, so tests
    // that split either keep to the blocks they hold or read the chain again.
    static std::vector<Block*> blocksOf(const Editor* editor)
    {
        std::vector<Block*> blocks;
        for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            blocks.push_back(b);
        }
        return blocks;
    }
};

TEST_F(QuotePoliciesTest, AGroupEndingInAMemoCitesItsTextAndNeedsTheLabelBit)
{
    const auto text = textOf(L"Hello world");
    // Range takes a start and a length, so (6, 5) is "world" and ends with the text. The memo
    // therefore follows the whole text, and the chain has one text block instead of two.
    const auto comment = commentWith(text, Range(6, 5), {L"note"});
    DefaultQuotePolicy policy;
    AIDialogChatQuotePolicy chat;
    for (const bool labels : {true, false}) {
        SCOPED_TRACE(labels ? "with the label bit" : "without it");
        Editor* editor = show(text, labels ? Editor::STYLE_QUOTE_LABELS : 0);
        editor->showAllComments();
        const auto blocks = blocksOf(editor);
        ASSERT_EQ(chainOf(editor), L"T0-11|M:note");
        // The text block does not end its group, since the memo comes after it, and so it gets no
        // default label whatever the style says.
        EXPECT_FALSE(policy.shouldShowQuote(blocks[0]));
        EXPECT_EQ(policy.shouldShowQuote(blocks[1]), labels) << "the memo ends the group";
        // The chat policy judges the same block differently: it labels the text block although a
        // memo follows, but it needs the label bit too.
        EXPECT_EQ(chat.shouldShowQuote(blocks[0]), labels);
        // The label is asked for at the memo but cites the text block of the group, positions 0 to
        // 11, and not just the commented "world". It is the same with and without the label bit,
        // which decides about showing it and not about its words.
        EXPECT_EQ(policy.generateLabel(blocks[1]), text->getReferenceString(Range(0, 11)));
        editor->Destroy();
    }
}

TEST_F(QuotePoliciesTest, AClickOnALabelPinsTheTargetWithItsOrigin)
{
    const auto text = textOf(L"Hello world");
    const auto comment = commentWith(text, Range(6, 5), {L"note"});
    DefaultQuotePolicy policy;

    // A memo shown alone: its label leads to the commented passage.
    Editor* memoOnly = show(comment->getFirstMemo(), Editor::STYLE_QUOTE_LABELS);
    Block* memoBlock = memoOnly->getFirstBlock();
    ASSERT_TRUE(policy.isQuoteClickable(memoBlock));
    policy.onQuoteClick(memoBlock, "wor", MATCH_CASE);

    // A text: its label leads to the cited range itself.
    Editor* plain = show(text, Editor::STYLE_QUOTE_LABELS);
    policy.onQuoteClick(plain->getFirstBlock(), "", SEARCH_PLAIN);

    // Held by reference, so the third request made further down shows up here without asking the
    // board again.
    const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].item.getDocRange(), DocRange(text, Range(6, 5)));
    // The origin is the whole memo, the four characters of "note", while the pinned item is the
    // passage it comments on. The two differ for a memo and are equal for a plain text, as the
    // second request shows.
    EXPECT_EQ(requests[0].origin, DocRange(comment->getFirstMemo(), Range(0, 4)));
    EXPECT_EQ(requests[0].searchText, L"wor");
    EXPECT_EQ(requests[0].mode, MATCH_CASE);
    EXPECT_EQ(requests[1].item.getDocRange(), DocRange(text, Range(0, 11)));
    EXPECT_EQ(requests[1].origin, DocRange(text, Range(0, 11)));

    // The AI impulse policy pins the model's meta information, without origin or search.
    const auto ai = commentWith(text, Range(0, 5), {L"answer"}, true);
    writtenBy(ai->getMemos(TypeFilter<Memo>()).front(), Range(0, 6), model("GPT", "gpt-4o"));
    Editor* impulse = show(ai->getMemos(TypeFilter<Memo>()).front(), Editor::STYLE_QUOTE_LABELS);
    // The click hands over a search text and a mode, and the recorded request must have dropped
    // the search text.
    AIImpulsQuotePolicy(true, true).onQuoteClick(impulse->getFirstBlock(), "x", MATCH_CASE);
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_NE(requests[2].item.getAIMetaInfo(), nullptr);
    EXPECT_EQ(requests[2].item.getAIMetaInfo()->getModel(), "gpt-4o");
    EXPECT_TRUE(requests[2].searchText.empty());
}

TEST_F(QuotePoliciesTest, TheFollowUpStandsUnderACompleteImpulseUntilAMemoFollowsIt)
{
    const auto text = textOf(L"Hello world");
    const auto ai = commentWith(text, Range(0, 5), {L"impulse"}, true);
    Editor* editor = show(text);
    editor->showAllComments();
    // The comment ends at position 5, in the middle of the text, so the text is cut there and the
    // impulse stands between the two parts.
    ASSERT_EQ(chainOf(editor), L"T0-5|M:impulse|T5-11");
    Block* impulseBlock = editor->getFirstBlock()->getNextBlock();
    const auto policy = Editor::createDefaultQuotePolicy();
    EXPECT_TRUE(policy->shouldShowFollowUp(impulseBlock));
    EXPECT_FALSE(policy->shouldShowFollowUp(editor->getFirstBlock()));
    // With the first flag off, the impulse policy refuses the follow-up even under a complete
    // impulse.
    EXPECT_FALSE(AIImpulsQuotePolicy(false, true).shouldShowFollowUp(impulseBlock));

    // Shown in part: no follow-up.
    impulseBlock->splitOn(3);
    // After the split this block holds just "imp", so it no longer shows the impulse to its end.
    EXPECT_FALSE(policy->shouldShowFollowUp(impulseBlock));
    EXPECT_FALSE(policy->shouldShowFollowUp(impulseBlock->getNextBlock()) &&
                 impulseBlock->getStart() != 0);

    // A click on the follow-up link makes the user's memo right after the impulse.
    editor->showAllComments();
    // Showing the comments again may replace the blocks, so the pointer is read from the chain
    // anew. The same is done after the memo was made.
    impulseBlock = editor->getFirstBlock()->getNextBlock();
    ASSERT_TRUE(editor->createMemoForAIComment(impulseBlock));
    // The impulse and the user's new memo. The order matters for the next line, which takes the
    // last one as the new memo.
    ASSERT_EQ(ai->getMemos(TypeFilter<Memo>()).size(), 2u);
    EXPECT_EQ(ai->getMemos(TypeFilter<Memo>()).back()->getDocType(), 2);
    EXPECT_TRUE(editor->isCaretInMemo());
    impulseBlock = editor->getFirstBlock()->getNextBlock();
    EXPECT_FALSE(policy->shouldShowFollowUp(impulseBlock)) << "answered by a memo";
    EXPECT_FALSE(editor->createMemoForAIComment(impulseBlock)) << "nothing more to answer";
}

TEST_F(QuotePoliciesTest, AnImpulseOfManyParagraphsShownAloneHasTheFollowUpUnderItsLastOne)
{
    const auto text = textOf(L"Hello world");
    const auto ai = commentWith(
        text, Range(0, 5),
        {std::wstring(L"first") + kQuotePs + L"second" + kQuotePs + L"third" + kQuotePs + L"end"},
        true);
    const auto impulse = ai->getMemos(TypeFilter<Memo>()).front();
    const auto policy = Editor::createDefaultQuotePolicy();
    struct Case {
        const char* name;
        Range shown;
        /// Whether the last block shows the follow-up.
        bool followUp;
    };
    // The separators lie at 5, 12 and 18 and the content is 22 long. Starting at 6 leaves out
    // "first", and a length of 19 stops right before "end". Each case breaks completeness at one
    // end, which must be enough to refuse the follow-up.
    const Case cases[] = {
        {"the whole impulse", Range(0, impulse->getContentLength()), true},
        {"without its first paragraph", Range(6, impulse->getContentLength() - 6), false},
        {"without its last paragraph", Range(0, 19), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Editor* editor = makeEditor();
        editor->addText(impulse, each.shown.getStart(), each.shown.getLength(), false, nullptr);
        editor->renderAll(false, "");
        const std::vector<Block*> blocks = blocksOf(editor);
        // One block per paragraph is expected, at least three even in the shortened cases. This
        // also makes sure that the first and the last block differ before the first one is split.
        ASSERT_GE(blocks.size(), 3U);
        // The bound is written as k + 1 < size so that the unsigned size is not reduced by one.
        for (std::size_t k = 0; k + 1 < blocks.size(); ++k) {
            EXPECT_FALSE(policy->shouldShowFollowUp(blocks[k])) << "block " << k;
        }
        EXPECT_EQ(policy->shouldShowFollowUp(blocks.back()), each.followUp);
        // Split in two, the first block still leads: the answer stays the same.
        blocks.front()->splitOn(blocks.front()->getStart() + 2);
        // The last block is still the last one after the split, because the cut lies in the first
        // block. Whether the impulse is complete must be judged over all its blocks, not from the
        // neighbouring one.
        EXPECT_EQ(policy->shouldShowFollowUp(blocks.back()), each.followUp);
        editor->Destroy();
    }
}

TEST_F(QuotePoliciesTest, TheDialogueLabelsCloseEachModelRunAndEachSpeakerRun)
{
    const auto text = textOf(std::wstring(L"first answer") + kQuotePs + L"second answer" +
                             kQuotePs + L"other model" + kQuotePs + L"Anna speaks" + kQuotePs +
                             L"Anna again" + kQuotePs + L"Ben replies");
    const auto gpt = model("GPT", "gpt-4o");
    // The first two paragraphs with the separator between them: 12 characters, the separator, 13
    // characters. The third paragraph starts at 27, after the separator at 26.
    writtenBy(text, Range(0, 26), gpt);
    writtenBy(text, Range(27, 11), model("Claude", ""));
    PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
    // The recent person is read right after each command, since the next one replaces it.
    const auto anna = PersonRegistry::getRecent(project);
    PersonCommand::createNewPersonCommand(L"Ben", text)->execute();
    const auto ben = PersonRegistry::getRecent(project);
    // Both paragraphs of Anna, from 39 to 61, lie in one range. Ben's paragraph starts at 62,
    // after the separator.
    PersonRangeSteps::executeInsertPersonRange(anna, text, Range(39, 22), MergeIntent{0, 0});
    PersonRangeSteps::executeInsertPersonRange(ben, text, Range(62, 11), MergeIntent{0, 0});

    Editor* editor = show(text, Editor::STYLE_QUOTE_LABELS);
    const auto blocks = blocksOf(editor);
    ASSERT_EQ(blocks.size(), 6u);
    AIDialogChatQuotePolicy chat;
    // A block has a label when the next block belongs to another model or speaker, or when it is
    // the last. Blocks 0 and 3 are each followed by one of the same run and stay without.
    const bool expected[] = {false, true, true, false, true, true};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chat.shouldShowQuote(blocks[i]), expected[i]);
    }
    EXPECT_EQ(chat.generateLabel(blocks[1]), "GPT (gpt-4o)");
    EXPECT_EQ(chat.generateLabel(blocks[2]), "Claude");
    EXPECT_EQ(chat.getQuotePlacement(blocks[1]), 1);
}

TEST_F(QuotePoliciesTest, AnEmptyCompositeShowsNothingWithTheFallbackLook)
{
    const auto text = textOf(L"Hello");
    Editor* editor = show(text, Editor::STYLE_QUOTE_LABELS);
    // A composite without any member policy has nobody to ask, so each query below must return its
    // fallback.
    CompositeQuotePolicy empty({});
    Block* block = editor->getFirstBlock();
    EXPECT_FALSE(empty.shouldShowQuote(block));
    EXPECT_FALSE(empty.isQuoteClickable(block));
    EXPECT_TRUE(empty.generateLabel(block).empty());
    EXPECT_EQ(empty.getQuotePlacement(block), 1);
    EXPECT_FALSE(empty.shouldShowFollowUp(block));

    // The text view's policy: the default answers for texts, the impulse policy for impulses.
    const auto textView = Editor::createTextViewQuotePolicy(true);
    // The same block in the same editor, so the difference to the empty composite comes from the
    // policy alone.
    EXPECT_TRUE(textView->shouldShowQuote(block));
    EXPECT_EQ(textView->getQuotePlacement(block), 1);
}

}  // namespace
}  // namespace editorwintest
