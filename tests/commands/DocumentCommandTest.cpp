/*
 * Runs document commands against a fresh project and checks their effect, their undo and their
 * redo. The central tool is a text snapshot: a test takes state() before and after a command, then
 * expects undo and redo to bring back exactly those strings. Commands hand back no document, so
 * the tests fetch a new one through DocumentRegistry::getRecent() right after execute(), before
 * another insertion can replace it. Observers on the document and passage registries record what a
 * command announces. The registries are reached through static calls, while the project of each
 * test keeps its documents and its command stack apart.
 */
#include "commands/DocumentCommand.h"
#include "utils/Definitions.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Memo.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/PassageRegistryObserver.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/LongWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Everything the document commands may change, written out so that two states compare.
std::wstring describe(const Document& document)
{
    // Order matters in this string: styles follow StyleList::styleTypes, and timestamps and memos
    // follow their own containers. A command that restores the right items in the wrong order
    // therefore still shows up as a difference.
    std::wostringstream out;
    out << document.getContent() << L"|" << document.getParaStartsString() << L"|";
    for (Style style : StyleList::styleTypes) {
        for (const Range& range : document.getStyles().getStyleRanges(style)) {
            out << static_cast<int>(style) << L":" << range.getStart() << L"+" << range.getLength()
                << L" ";
        }
    }
    // The cast gives null for documents that are no Text, such as memos, so these contribute only
    // content, paragraph starts and styles here.
    if (const auto* text = dynamic_cast<const Text*>(&document)) {
        out << L"|" << text->getName() << L"|" << text->getMediaFile() << L"|"
            << text->getTimeOffset() << L"|";
        for (const auto& entry : text->getTimestampsRef()) {
            out << entry.first << L"@" << entry.second.getMillis() << L" ";
        }
    }
    if (const auto* owner = dynamic_cast<const Memoable*>(&document)) {
        // Memos appear by id alone, which pins down which memos hang on the owner and in what
        // sequence, but not what they contain.
        for (const auto& memo : owner->getMemos(TypeFilter<Memo>())) {
            out << L"|memo " << memo->getId();
        }
    }
    return out.str();
}

// Gives each test its own project, since googletest builds a new fixture object per test. The
// helpers undo(), redo(), state() and texts() all work on that project only.
class DocumentCommandTest : public ::testing::Test {
protected:
    DocumentCommandTest()
    {
        // The member initializer of m_project has already run when this body starts, so the
        // project exists here. Undo and redo go through the project's command stack, and one is
        // created only if none is found.
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
    }

    std::shared_ptr<Text> newText(const std::wstring& title, const std::wstring& content = L"")
    {
        // The text is made through a command, so it takes up an undo step of its own: one undo()
        // too many in a test would remove the text itself.
        DocumentCommand::createNewTextCommand(title, content, {}, nullptr, m_project)->execute();
        // getRecent() takes no project and returns a general document. The cast yields null if the
        // latest document is not a Text.
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }

    std::vector<std::shared_ptr<Document>> texts()
    {
        // Copied into a vector of base pointers so that a test can compare order and object
        // identity with a plain list of the texts it made.
        const auto all = DocumentRegistry::getAllTexts(m_project);
        return {all.begin(), all.end()};
    }

    /// The project's documents and their states.
    std::wstring state()
    {
        std::wstring result;
        for (const auto& document : DocumentRegistry::getAllDocuments(m_project)) {
            // The id is part of the snapshot, so a redo that built a new document with a new id
            // would not compare equal.
            result += std::to_wstring(document->getId()) + L"=" + describe(*document) + L"\n";
        }
        return result;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(DocumentCommandTest, NewTextUndoRedoKeepsTheObject)
{
    const std::wstring before = state();
    auto text = newText(L"Interview", L"a" + PAR_SIGN + L"b");
    ASSERT_TRUE(text);
    // The paragraph sign is one character: "a" is at 0, the sign at 1 and "b" at 2, hence the
    // starts 0 and 2.
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 2}));
    const std::wstring after = state();
    undo();
    EXPECT_EQ(state(), before);
    redo();
    EXPECT_EQ(state(), after);
    // Compares pointers, not contents: redo has to put the same Text object back, because later
    // commands and callers still hold it.
    EXPECT_EQ(texts(), std::vector<std::shared_ptr<Document>>{text});
    // A title already taken in the project gets a numbered suffix, so the second "Interview"
    // becomes "Interview_1".
    EXPECT_EQ(newText(L"Interview")->getName(), L"Interview_1");
}

TEST_F(DocumentCommandTest, NewMemoOfACodeAtItsIndex)
{
    auto code = Code::create(L"c", m_project->getRootCode());
    m_project->getRootCode()->addChild(code, -1);
    // Index -1 appends, while index 0 below puts the second memo in front and shifts the first one
    // to 1.
    DocumentCommand::createNewMemoCommand(code, -1)->execute();
    auto first = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    DocumentCommand::createNewMemoCommand(code, 0)->execute();
    auto second = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    EXPECT_EQ(code->indexOfMemo(second), 0);
    EXPECT_EQ(code->indexOfMemo(first), 1);
    undo();
    // Undo must take the memo out of two places, the code's own list and the registry; -1 means
    // not found in either.
    EXPECT_EQ(code->indexOfMemo(second), -1);
    EXPECT_EQ(DocumentRegistry::getIndex(second), -1);
    redo();
    EXPECT_EQ(code->indexOfMemo(second), 0);
    EXPECT_GE(DocumentRegistry::getIndex(second), 0);
}

TEST_F(DocumentCommandTest, DeleteTextWithMemosAndUndo)
{
    auto a = newText(L"a");
    auto b = newText(L"b");
    auto c = newText(L"c");
    DocumentCommand::createNewMemoCommand(b, L"note", {0})->execute();
    DocumentCommand::createNewImpulsCommand(b)->execute();
    const std::wstring before = state();
    DocumentCommand::createDeleteDocumentCommand(b)->execute();
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{a, c}));
    // Deleting b leaves its memo and its impulse in the registry; only the text is gone from the
    // list of texts.
    EXPECT_TRUE(DocumentRegistry::getAllMemos(m_project).size() == 2u);
    undo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{a, b, c}));
    redo();
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{a, c}));
    // A second undo after the redo checks that the command can be run back and forth repeatedly
    // without losing b's place or its memos.
    undo();
    EXPECT_EQ(state(), before);
}

TEST_F(DocumentCommandTest, DeleteOwnedMemoDetachesAndUndoReattaches)
{
    auto text = newText(L"t");
    DocumentCommand::createNewMemoCommand(text, L"one", {0})->execute();
    DocumentCommand::createNewMemoCommand(text, L"two", {0})->execute();
    auto two = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    DocumentCommand::createNewMemoCommand(text, L"three", {0})->execute();
    const std::wstring before = state();
    // The middle one of three memos is deleted, so that undo has to remember index 1; appending it
    // again would give 2.
    DocumentCommand::createDeleteDocumentCommand(two)->execute();
    EXPECT_FALSE(text->hasMemo(two));
    // The link is cut from both sides: the text no longer lists the memo, and the memo's weak
    // reference to its owner is empty.
    EXPECT_TRUE(two->getOwner().expired());
    undo();
    EXPECT_EQ(text->indexOfMemo(two), 1);
    EXPECT_EQ(state(), before);
}

TEST_F(DocumentCommandTest, MoveAndUndo)
{
    auto a = newText(L"a");
    auto b = newText(L"b");
    // The first argument is the document to move and the second the one whose place it takes: b
    // goes before a.
    DocumentCommand::createMoveCommand(b, a)->execute();
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{b, a}));
    undo();
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{a, b}));
    redo();
    EXPECT_EQ(texts(), (std::vector<std::shared_ptr<Document>>{b, a}));
}

TEST_F(DocumentCommandTest, MergeMemos)
{
    auto text = newText(L"t");
    auto a = std::make_shared<Memo>(text, L"A", std::vector<int>{0});
    auto b = std::make_shared<Memo>(text, L"B", std::vector<int>{0});
    DocumentCommand::createMergeMemoCommand(text, a, b)->execute();
    auto merged = DocumentRegistry::getRecent();
    EXPECT_EQ(merged->getContent(), L"A" + PAR_SIGN + L"====" + PAR_SIGN + L"B");
    // "A" is at 0 and its sign at 1, "====" fills 2 to 5 with its sign at 6, and "B" begins at 7.
    EXPECT_EQ(merged->getParaStarts(), (std::vector<int>{0, 2, 7}));
    EXPECT_TRUE(text->hasMemo(std::dynamic_pointer_cast<Memo>(merged)));

    auto emptyA = std::make_shared<Memo>(text);
    auto emptyB = std::make_shared<Memo>(text);
    DocumentCommand::createMergeMemoCommand(text, emptyA, emptyB)->execute();
    // Two empty memos give only two paragraphs, at 0 and 1, not the three that a separator line
    // between contents produces.
    EXPECT_EQ(DocumentRegistry::getRecent()->getParaStarts(), (std::vector<int>{0, 1}));

    // With one memo null, the result is the other one's content alone, without a separator.
    DocumentCommand::createMergeMemoCommand(text, nullptr, b)->execute();
    EXPECT_EQ(DocumentRegistry::getRecent()->getContent(), L"B");

    // Kinds must match: two plain memos do not make an AI impulse merge.
    const auto before = DocumentRegistry::getRecent();
    DocumentCommand::createMergeImpulsCommand(text, a, b)->execute();
    EXPECT_EQ(DocumentRegistry::getRecent(), before);
}

TEST_F(DocumentCommandTest, MergedMemoAnnouncesTheCodingsItCopies)
{
    struct Inserted : PassageRegistryObserver {
        std::vector<std::pair<Document*, Range>> passages;
        void afterInsertPassage(Passage* passage) override
        {
            passages.emplace_back(passage->getDocument().get(), passage->getRange());
        }
    } inserted;
    auto text = newText(L"t");
    auto code = CodeCommand::createNewCodeCommand(L"X", m_project->getRootCode(), -1);
    code->execute();
    DocumentCommand::createNewMemoCommand(text, L"AAAAAAAAAA", {0})->execute();
    DocumentCommand::createNewMemoCommand(text, L"BBBBBBBBBB", {0})->execute();
    const auto memos = text->getMemos(TypeFilter<Memo>());
    const auto first = std::static_pointer_cast<Document>(memos.front());
    const auto second = std::static_pointer_cast<Document>(memos.back());
    PassageCommand::executeNewCoding(first, Range(2, 3), code->getCreatedCode());
    PassageCommand::executeNewCoding(second, Range(1, 4), code->getCreatedCode());

    // Registered only after both codings exist, so the list holds just the passages inserted
    // during the merge.
    PassageRegistry::enregisterObserver(inserted, false);
    DocumentCommand::createMergeMemoCommand(text, memos.front(), memos.back())->execute();
    PassageRegistry::deregisterObserver(inserted);

    // The second memo's content follows "AAAAAAAAAA" and "====", each closed by a paragraph
    // sign.
    Document* merged = DocumentRegistry::getRecent().get();
    // Counts by document address, which ignores passages that belong to other documents.
    const auto copies = std::count_if(inserted.passages.begin(), inserted.passages.end(),
                                      [merged](const auto& p) { return p.first == merged; });
    EXPECT_EQ(copies, 2);
    EXPECT_NE(std::find(inserted.passages.begin(), inserted.passages.end(),
                        std::make_pair(merged, Range(2, 3))),
              inserted.passages.end());
    // The second content starts at 10 + 1 + 4 + 1 = 16, so its coding at 1 moves to 17 and keeps
    // its length of 4. The first memo's coding stays at 2.
    EXPECT_NE(std::find(inserted.passages.begin(), inserted.passages.end(),
                        std::make_pair(merged, Range(17, 4))),
              inserted.passages.end());
}

TEST_F(DocumentCommandTest, TextPropertiesNotifyAndUndo)
{
    struct Recorder : DocumentRegistryObserver {
        void afterUpdateDocument(DocumentChangeEvent event) override
        {
            properties.push_back(event.getProperty());
        }
        std::vector<DocumentProperty> properties;
    } recorder;
    auto text = newText(L"old");
    const std::wstring before = state();
    DocumentRegistry::enregisterObserver(recorder, false);
    DocumentCommand::createSetTitleCommand(text, L"new")->execute();
    DocumentCommand::createSetMediaCommand(text, L"/m.wav")->execute();
    DocumentCommand::createSetTimeOffsetCommand(text, 500)->execute();
    EXPECT_EQ(text->getName(), L"new");
    EXPECT_EQ(text->getMediaFile(), L"/m.wav");
    EXPECT_EQ(text->getTimeOffset(), 500);
    // Compared before the undos, so the list holds what the three executes reported, in their
    // order and once each.
    EXPECT_EQ(recorder.properties,
              (std::vector<DocumentProperty>{DocumentProperty::TITLE, DocumentProperty::MEDIA,
                                             DocumentProperty::TIME_OFFSET}));
    undo();
    undo();
    undo();
    DocumentRegistry::deregisterObserver(recorder);
    EXPECT_EQ(state(), before);
}

TEST_F(DocumentCommandTest, ContentEditsUndoToTheExactState)
{
    auto text = newText(L"t", L"ab" + TS_STRING + L"cd" + PAR_SIGN + L"ef");
    text->insertTimestamp(2, 1234);
    text->addStyling(Range(0, 4), Style::BOLD);
    text->addStyling(Range(6, 2), Style::ITALIC);
    const std::wstring start = state();

    // The paragraph start 2 counts within the inserted text. In the document it becomes 1 + 2 = 3,
    // and everything behind the insertion moves by three: the old start 6 to 9, the timestamp 2 to
    // 5.
    DocumentCommand::createInsertTextCommand(text, 1, L"x" + PAR_SIGN + L"y", {2})->execute();
    EXPECT_EQ(text->getContent(), L"ax" + PAR_SIGN + L"yb" + TS_STRING + L"cd" + PAR_SIGN + L"ef");
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 3, 9}));
    EXPECT_EQ(text->getTimestampsRef().front().first, 5);
    const std::wstring inserted = state();

    // Removes positions 2 to 7, from the first paragraph sign through "cd". The timestamp at 5
    // lies inside and has to go with its character.
    DocumentCommand::createDeleteContentCommand(text, Range(2, 6))->execute();
    EXPECT_EQ(text->getContent(), L"ax" + PAR_SIGN + L"ef");
    EXPECT_TRUE(text->getTimestampsRef().empty());
    const std::wstring deleted = state();

    undo();
    EXPECT_EQ(state(), inserted);
    undo();
    EXPECT_EQ(state(), start);
    redo();
    EXPECT_EQ(state(), inserted);
    redo();
    EXPECT_EQ(state(), deleted);
}

TEST_F(DocumentCommandTest, TheUndoOfALongTextsRemovalGivesBackItsOwnCharacters)
{
    // Turns with a timestamp and styles; at the threshold of work aside, and one below it.
    const auto turns = [](std::size_t atLeast) {
        std::wstring content;
        // Stops at the first whole turn that reaches the length, so the result may be longer than
        // asked; the third case cuts it to an exact length.
        while (content.size() < atLeast) {
            content += L"Anna: so we talked" + TS_STRING + L" about the plan" + PAR_SIGN;
        }
        return content;
    };
    struct Case {
        const char* name;
        std::wstring content;
        int from;             // the removal's start; to the end of the text
        bool sameCharacters;  // checked where it must hold
    };
    const std::wstring longText = turns(LongWork::ASIDE_FROM);
    const Case cases[] = {
        {"a long text whole", longText, 0, true},
        {"a long text but its first letter", longText, 1, false},
        {"a text one below the threshold whole", longText.substr(0, LongWork::ASIDE_FROM - 1), 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = newText(L"t", c.content);
        // "Anna: so we talked" is 18 characters long, so 18 is the position of the first timestamp
        // sign.
        text->insertTimestamp(18, 1234);
        text->addStyling(Range(0, 5), Style::BOLD);
        text->addStyling(Range(40, 900), Style::ITALIC);
        const std::wstring before = state();
        // Remembered before the removal: an equal address after undo shows that the buffer itself
        // came back.
        const wchar_t* characters = text->getContent().data();
        const Range removed(c.from, text->getContentLength() - c.from);

        DocumentCommand::createDeleteContentCommand(text, removed)->execute();
        EXPECT_EQ(text->getContentLength(), c.from);
        const std::wstring deleted = state();
        undo();
        EXPECT_EQ(state(), before);
        // False means that the address is not checked, not that it has to differ.
        if (c.sameCharacters) {
            EXPECT_EQ(text->getContent().data(), characters)
                << "a long text taken back whole is the text that went, not a copy";
        }
        redo();
        EXPECT_EQ(state(), deleted);
        undo();
        EXPECT_EQ(state(), before);
        // Typed into afterwards, the text is its own: the undo steps share nothing with it.
        DocumentCommand::createInsertTextCommand(text, 0, L"x", {})->execute();
        EXPECT_EQ(text->getContent().substr(0, 6), L"xAnna:");
        undo();
        EXPECT_EQ(state(), before);
    }
}

TEST_F(DocumentCommandTest, DeleteWithNegativeStartStartsAtZero)
{
    auto text = newText(L"t", L"abcdef");
    DocumentCommand::createDeleteContentCommand(text, Range(2, 0))->execute();
    EXPECT_EQ(text->getContent(), L"abcdef");
    // A range beyond the content is refused with an error; nothing changes.
    const std::wstring before = state();
    EXPECT_THROW(DocumentCommand::createDeleteContentCommand(text, Range(4, 9))->execute(),
                 std::out_of_range);
    EXPECT_EQ(state(), before);
    Range range(0, 0);
    // The start goes to 0 but the length stays 3, so "abc" is removed; cutting the part before 0
    // off as well would remove only "a".
    range.setStart(-2);
    range.setLength(3);
    DocumentCommand::createDeleteContentCommand(text, range)->execute();
    EXPECT_EQ(text->getContent(), L"def");
}

TEST_F(DocumentCommandTest, TabsBecomeBlanksOneUndoGroupEach)
{
    auto text = newText(L"t", L"ab\tc" + PAR_SIGN + std::wstring(60, L'x') + L"\ty");
    const std::wstring before = state();
    // The first tab stands at column 2 and is filled up to 4 with two blanks. The second stands at
    // column 60, where the next multiple of 4 would be 64; the limit of 62 leaves two blanks.
    text->convertTabsInSpaces(62, 4);
    EXPECT_EQ(text->getContent(), L"ab  c" + PAR_SIGN + std::wstring(60, L'x') + L"  y");
    // The first undo brings back only the later tab, so the conversion ran from front to back with
    // one undo step per tab.
    undo();
    EXPECT_EQ(text->getContent(), L"ab  c" + PAR_SIGN + std::wstring(60, L'x') + L"\ty");
    undo();
    EXPECT_EQ(state(), before);
}

TEST_F(DocumentCommandTest, UnsuitableInputsChangeNothing)
{
    auto plain = std::make_shared<Document>(L"x");
    plain->setProject(m_project);
    // Inserted into the registry directly, so no undo step arises and the snapshot has a document
    // to compare.
    DocumentRegistry::insert(plain, -1, m_project, false);
    const std::wstring before = state();
    // The result is dereferenced at once, so a create function has to return a command even for
    // null input, and executing it must do nothing.
    DocumentCommand::createSetTitleCommand(nullptr, L"t")->execute();
    DocumentCommand::createDeleteDocumentCommand(nullptr)->execute();
    DocumentCommand::createMoveCommand(nullptr, nullptr)->execute();
    DocumentCommand::createMergeMemoCommand(nullptr, nullptr, nullptr)->execute();
    EXPECT_EQ(state(), before);
}
