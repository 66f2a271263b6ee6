/*
 * Checks the status and error messages that are placed in a document while an answer is produced,
 * and the removal of such texts afterwards. Temporary messages are inserted together with a meta
 * info range, which is how they are found again and replaced or removed; permanent ones leave no
 * range behind. ContentRemover works without ranges and searches the text for given contents or
 * patterns. Most checks compare the whole content after each call, so the order of the calls
 * within a test matters.
 */
#include "services/ai/DocMessageUtil.h"
#include "services/ai/ContentRemover.h"

#include "AIDocumentFixture.h"
#include "data/AIMetaInfo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"

namespace {

class DocMessageUtilTest : public AIDocumentFixture {
protected:
    // A shared instance, which the fixture does not delete.
    DocMessageUtil* messages = DocMessageUtil::getInstance();
};

}  // namespace

TEST_F(DocMessageUtilTest, StatusTextsOfTheActiveLanguage)
{
    EXPECT_EQ(messages->getLocalizedStatusMessage(AIStatus::THINKING), L"[Thinking...]");
    EXPECT_EQ(messages->getLocalizedStatusMessage(AIStatus::PROCESSING_RESPONSE),
              L"[Processing response...]");
    EXPECT_EQ(messages->getLocalizedStatusMessage(AIStatus::WAITING_FOR_RESPONSE),
              L"[Waiting for response...]");
    // This status has no text of its own and gets the general one.
    EXPECT_EQ(messages->getLocalizedStatusMessage(AIStatus::AI_ERROR), L"[Unknown Status]");
}

TEST_F(DocMessageUtilTest, SameLinePlacementSeparatesWithABlankWhereNeeded)
{
    struct Case {
        std::wstring content;
        std::wstring after;
        Range placed;
    };
    // The message has 13 characters. After a letter a blank goes in front and belongs to the
    // returned range, so "word" gives start 4 and length 14. At the start of a text, or after a
    // blank, a paragraph sign or the person mark, none is added and the length stays 13.
    const Case cases[] = {
        {L"", L"[Thinking...]", Range(0, 13)},
        {L"word", L"word [Thinking...]", Range(4, 14)},
        {L"word ", L"word [Thinking...]", Range(5, 13)},
        {L"word\u2029", L"word\u2029[Thinking...]", Range(5, 13)},
        {PERSON_STRING, PERSON_STRING + L"[Thinking...]", Range(1, 13)},
    };
    for (const Case& c : cases) {
        const auto text = textOf(c.content);
        EXPECT_EQ(messages->placeMessage(L"[Thinking...]", text, DocMessagePlacement::SAME_LINE),
                  c.placed);
        EXPECT_EQ(text->getContent(), c.after);
    }
}

TEST_F(DocMessageUtilTest, TemporaryMessagesReplaceEachOtherAndGoWithoutATrace)
{
    const auto text = textOf(L"word");
    messages->placeTemporaryStatusMessage(AIStatus::WAITING_FOR_RESPONSE, text,
                                          DocMessagePlacement::SAME_LINE);
    EXPECT_EQ(text->getContent(), L"word [Waiting for response...]");
    // The first message is taken out before the second is placed; otherwise both would stand after
    // the word.
    messages->placeTemporaryStatusMessage(AIStatus::THINKING, text, DocMessagePlacement::SAME_LINE);
    EXPECT_EQ(text->getContent(), L"word [Thinking...]");
    // The blank put before the message goes with it. The result tells whether anything was
    // removed, so a second call and a null document give false.
    EXPECT_TRUE(messages->removeTemporaryMessage(text));
    EXPECT_EQ(text->getContent(), L"word");
    EXPECT_FALSE(messages->removeTemporaryMessage(text));
    EXPECT_FALSE(messages->removeTemporaryMessage(nullptr));
    EXPECT_FALSE(canUndo()) << "messages are no undo steps";
    // The project still counts as changed, although there is nothing to undo.
    EXPECT_TRUE(project->isDirty());

    // A new paragraph in an empty document: the text and its closing break, then nothing.
    const auto empty = textOf(L"");
    messages->placeTemporaryErrorMessage(L"[Failed]", empty, DocMessagePlacement::NEW_PARAGRAPH);
    EXPECT_EQ(empty->getContent(), L"[Failed]\u2029");
    EXPECT_TRUE(messages->removeTemporaryMessage(empty));
    EXPECT_EQ(empty->getContent(), L"");
    // A null document only has to be tolerated; there is no result to compare.
    messages->placeTemporaryErrorMessage(L"x", nullptr, DocMessagePlacement::SAME_LINE);
}

TEST_F(DocMessageUtilTest, TwoStatusRangesAreBothRemoved)
{
    const auto text = textOf(L"a");
    const auto first =
        MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::THINKING, project);
    // Inserting with a meta info of its own skips the replacement that placeTemporaryStatusMessage
    // does, so two messages can stand in the text at once.
    messages->insertMessageWithMetaInfoRange(first, L"[one]", text,
                                             DocMessagePlacement::NEW_PARAGRAPH);
    // Plain text between the messages shows that the removal takes out the two ranges and not
    // everything from the first to the last.
    DocumentCommand::createInsertPlainTextCommand(text, text->getContentLength(), L"b", {})
        ->fireAndForget();
    const auto second =
        MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::THINKING, project);
    messages->insertMessageWithMetaInfoRange(second, L"[two]", text,
                                             DocMessagePlacement::SAME_LINE);
    EXPECT_EQ(text->getContent(), L"a\u2029[one]\u2029b [two]");
    EXPECT_TRUE(messages->removeTemporaryMessage(text));
    // Of the two breaks around the first message one stays, so b remains a paragraph of its own.
    EXPECT_EQ(text->getContent(), L"a\u2029b");
}

TEST_F(DocMessageUtilTest, PermanentMessagesStay)
{
    const auto text = textOf(L"Answer");
    messages->placeTemporaryStatusMessage(AIStatus::THINKING, text, DocMessagePlacement::SAME_LINE);
    // Placing a permanent message also clears the temporary one. The info text is given without
    // brackets and gets them here, while the error text below brings its own and is inserted as it
    // is.
    messages->placePermanentInfoMessage(L"Cancelled", text, DocMessagePlacement::NEW_PARAGRAPH);
    EXPECT_EQ(text->getContent(), L"Answer\u2029[Cancelled]\u2029");
    // The text ends with a paragraph sign, so no blank is put before the message.
    messages->placePermanentErrorMessage(L"[No answer]", text, DocMessagePlacement::SAME_LINE);
    EXPECT_EQ(text->getContent(), L"Answer\u2029[Cancelled]\u2029[No answer]");
    EXPECT_FALSE(messages->removeTemporaryMessage(text));
    EXPECT_TRUE(PassageRegistry::getMetaInfoRanges(text).empty());
}

TEST_F(DocMessageUtilTest, ContentRemoverDeletesHitsWithTheirParagraphSign)
{
    // The first two hits take the paragraph sign after them. The last has none after it, so the
    // one before it goes, and no empty paragraph is left at the end.
    const auto text = textOf(L"[Thinking...]\u2029Hello\u2029[Thinking...]\u2029World\u2029"
                             L"[Thinking...]");
    ContentRemover remover({L"[Thinking...]"}, true, true);
    remover.cleanup(text);
    EXPECT_EQ(text->getContent(), L"Hello\u2029World");
    EXPECT_FALSE(canUndo());

    // Patterns, and deletions as undo steps of their own.
    const auto other = textOf(L"a1 b22 c");
    ContentRemover patterns({}, false, false);
    patterns.addPattern(L"[0-9]+");
    patterns.addPatterns({L"x", L"x"});
    // One removal is enough although x was added twice.
    patterns.removePattern(L"x");
    EXPECT_EQ(patterns.getPatterns(), std::vector<std::wstring>{L"[0-9]+"});
    patterns.cleanup(other);
    EXPECT_EQ(other->getContent(), L"a b c");
    EXPECT_TRUE(canUndo());
    // Hits are deleted from the back, which keeps the positions of earlier hits valid: 22 goes
    // first, then 1. One undo therefore brings back only the 1.
    CommandRegistry::undo(project);
    EXPECT_EQ(other->getContent(), L"a1 b c") << "the last deletion, the first hit, is one step";

    ContentRemover lists({L"a"}, false, true);
    lists.addContent(L"b");
    lists.addContents({L"a", L"c"});
    lists.removeContent(L"a");
    // The a given to the constructor and the one added later are both gone, and the rest keeps the
    // order in which it was added.
    EXPECT_EQ(lists.getContents(), (std::vector<std::wstring>{L"b", L"c"}));
    lists.clearContents();
    EXPECT_TRUE(lists.getContents().empty());
    lists.cleanup(nullptr);
}
