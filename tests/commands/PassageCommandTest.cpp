/*
 * Checks how codings and comments on a text of 100 characters react to being created, changed,
 * merged and deleted, and to edits of the text beneath them. Passages that touch or overlap are
 * merged, codings only within one code, and one undo must bring back the very objects that were
 * there before. Ranges are given as start and length, so Range(10, 10) covers 10 up to but not
 * including 20. A recording observer also checks how the registry announces passages that an edit
 * merely moves.
 */
#include "commands/PassageCommand.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include "data/PassageRegistryObserver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class PassageCommandTest : public ::testing::Test {
protected:
    PassageCommandTest()
    {
        CommandRegistry::createCommandStack(m_project);
        // The history has to exist before this command is executed. The document is then fetched
        // as the most recent one, so nothing else may create a document in between.
        DocumentCommand::createNewTextCommand(L"T", std::wstring(100, L'x'), {}, nullptr, m_project)
            ->execute();
        m_doc = DocumentRegistry::getRecent();
        m_code = Code::create(L"A", m_project);
    }
    // The registry is static and would otherwise hold on to this project's passages after the
    // test.
    ~PassageCommandTest() override { PassageRegistry::bulkClear(m_project); }

    std::vector<Range> codings()
    {
        std::vector<Range> out;
        for (const auto& coding : PassageRegistry::getCodings(m_doc)) {
            out.push_back(coding->getRange());
        }
        return out;
    }
    // Addresses of codings and comments together. Comparing them shows that undo restores the same
    // objects and not equal copies, so pointers held elsewhere remain valid.
    std::vector<const Passage*> objects()
    {
        std::vector<const Passage*> out;
        for (const auto& passage : PassageRegistry::getPassages(m_doc)) {
            out.push_back(passage.get());
        }
        return out;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Code> m_code;
};

}  // namespace

// The first two codings cover 10 to 20 and 22 to 28, so the gap keeps them apart. The third covers
// 5 to 30 and replaces both with a new object. Undo must bring back the two originals, and redo
// must reuse the merged object instead of building another.
TEST_F(PassageCommandTest, NewCodingMergesAndUndoRestoresTheSameObjects)
{
    auto first = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_code);
    auto second = PassageCommand::executeNewCoding(m_doc, Range(22, 6), m_code);
    const auto before = objects();
    auto merged = PassageCommand::executeNewCoding(m_doc, Range(5, 25), m_code);
    EXPECT_EQ(codings(), (std::vector<Range>{Range(5, 25)}));
    EXPECT_NE(merged, first);
    undo();
    EXPECT_EQ(objects(), before);
    EXPECT_EQ(codings(), (std::vector<Range>{Range(10, 10), Range(22, 6)}));
    redo();
    EXPECT_EQ(objects(), (std::vector<const Passage*>{merged.get()}));
}

TEST_F(PassageCommandTest, ModifyAndRecodeMergeWithNeighboursOfTheCode)
{
    auto other = Code::create(L"B", m_project);
    auto coding = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_code);
    PassageCommand::executeNewCoding(m_doc, Range(20, 10), other);
    // The coding ends at 20, where the coding of the other code begins. Touching is enough once
    // both have the same code, so the result covers 10 to 30.
    auto recoded = PassageCommand::executeSetCode(coding, other);
    EXPECT_EQ(codings(), (std::vector<Range>{Range(10, 20)}));
    EXPECT_EQ(recoded->getCreated(), coding->getCreated());
    undo();
    EXPECT_EQ(coding->getCode(), m_code);
    EXPECT_EQ(codings().size(), 2U);
    // No neighbour of the same code is involved here, so the coding is changed in place and the
    // same object is returned.
    auto same = PassageCommand::executeModifyCoding(coding, Range(10, 5));
    EXPECT_EQ(same, coding);
    EXPECT_EQ(coding->getRange(), Range(10, 5));
    undo();
    EXPECT_EQ(coding->getRange(), Range(10, 10));
}

TEST_F(PassageCommandTest, TextEditsMovePassagesAndUndoExactly)
{
    struct Case {
        bool insert;
        Range edit;
        std::vector<Range> expected;
    };
    // Starting from a coding at 10 to 20: an insertion at 10 pushes it, one at 15 stretches it and
    // one at 20 leaves it alone. Removing 5 to 15 takes five characters before it and five of its
    // own, leaving Range(5, 5). Removing exactly its text leaves no coding.
    const Case cases[] = {
        {true, Range(10, 5), {Range(15, 10)}},   {true, Range(15, 5), {Range(10, 15)}},
        {true, Range(20, 5), {Range(10, 10)}},   {false, Range(0, 5), {Range(5, 10)}},
        {false, Range(5, 10), {Range(5, 5)}},    {false, Range(12, 3), {Range(10, 7)}},
        {false, Range(15, 10), {Range(10, 5)}},  {false, Range(10, 10), {}},
        {false, Range(20, 10), {Range(10, 10)}},
    };
    PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_code);
    const auto before = objects();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit.getStart()) + "+" + std::to_string(c.edit.getLength()));
        if (c.insert) {
            DocumentCommand::createInsertTextCommand(m_doc, c.edit.getStart(),
                                                     std::wstring(c.edit.getLength(), L'n'), {})
                ->execute();
        } else {
            DocumentCommand::createDeleteContentCommand(m_doc, c.edit)->execute();
        }
        EXPECT_EQ(codings(), c.expected);
        undo();
        // Holds even for the case that removed the coding altogether: undo registers the old
        // object again.
        EXPECT_EQ(objects(), before);
        EXPECT_EQ(codings(), (std::vector<Range>{Range(10, 10)}));
        redo();
        EXPECT_EQ(codings(), c.expected);
        // Takes back the redo, so the next case starts from 10 to 20 in the unedited text.
        undo();
    }
}

// With the two characters between them gone, the second coding moves from 12 to 10 and meets the
// end of the first, giving 0 to 18. One undo restores the text and splits the codings again.
TEST_F(PassageCommandTest, RemovalThatJoinsTwoCodingsMergesThem)
{
    PassageCommand::executeNewCoding(m_doc, Range(0, 10), m_code);
    PassageCommand::executeNewCoding(m_doc, Range(12, 8), m_code);
    DocumentCommand::createDeleteContentCommand(m_doc, Range(10, 2))->execute();
    EXPECT_EQ(codings(), (std::vector<Range>{Range(0, 18)}));
    undo();
    EXPECT_EQ(codings(), (std::vector<Range>{Range(0, 10), Range(12, 8)}));
}

TEST_F(PassageCommandTest, NewCommentBetweenTwoTakesTheirMemosInTextOrder)
{
    auto left = PassageCommand::executeNewComment(m_doc, Range(0, 5));
    auto right = PassageCommand::executeNewComment(m_doc, Range(10, 5));
    const auto leftMemo = left->getMemo();
    const auto rightMemo = right->getMemo();
    // Touches the left comment at 5 and the right one at 10, so the three become one comment from
    // 0 to 15.
    auto merged = PassageCommand::executeNewComment(m_doc, Range(5, 5));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->getRange(), Range(0, 15));
    EXPECT_EQ(merged->getCreated(), left->getCreated());
    // Left and right memo come second and last of three, so the memo made for the new comment
    // stands first. The old ones follow in the order of their positions.
    const auto memos = merged->getMemos(TypeFilter<Memo>());
    ASSERT_EQ(memos.size(), 3U);
    EXPECT_EQ(*std::next(memos.begin()), leftMemo);
    EXPECT_EQ(memos.back(), rightMemo);
    undo();
    EXPECT_EQ(left->getMemo(), leftMemo);
    EXPECT_EQ(right->getMemo(), rightMemo);
    EXPECT_EQ(PassageRegistry::getComments(m_doc, TypeFilter<Passage>()).size(), 2U);
}

TEST_F(PassageCommandTest, DeletingACommentDeletesItsMemosAndUndoBringsThemBack)
{
    auto comment = PassageCommand::executeNewComment(m_doc, Range(0, 5));
    const auto memo = comment->getMemo();
    // Memos count among the project's documents. This number is taken while the comment's memo
    // exists, hence one less after the deletion.
    const int documents = static_cast<int>(DocumentRegistry::getAllDocuments(m_project).size());
    PassageCommand::executeDeleteComment(comment);
    EXPECT_TRUE(PassageRegistry::getComments(m_doc, TypeFilter<Passage>()).empty());
    EXPECT_EQ(static_cast<int>(DocumentRegistry::getAllDocuments(m_project).size()), documents - 1);
    undo();
    EXPECT_EQ(PassageRegistry::getComment(comment.get()), comment);
    EXPECT_EQ(comment->getMemo(), memo);
}

TEST_F(PassageCommandTest, MovingAMemoBetweenCommentsIsUndone)
{
    auto a = PassageCommand::executeNewComment(m_doc, Range(0, 5));
    auto b = PassageCommand::executeNewComment(m_doc, Range(20, 5));
    const auto m = a->getMemo();
    // The index -1 appends: the memo ends up behind the one that b already has.
    MemoOwnershipCommand::createMoveMemoCommand(m, b, -1)->execute();
    EXPECT_TRUE(a->getMemos(TypeFilter<Memo>()).empty());
    EXPECT_EQ(b->getMemos(TypeFilter<Memo>()).back(), m);
    undo();
    EXPECT_EQ(a->getMemo(), m);
    EXPECT_EQ(b->getMemos(TypeFilter<Memo>()).size(), 1U);
}

namespace {

/// The modes in which passages were announced as updated.
class UpdateModeRecorder : public PassageRegistryObserver {
public:
    UpdateModeRecorder() { PassageRegistry::enregisterObserver(*this, false); }
    ~UpdateModeRecorder() override { PassageRegistry::deregisterObserver(*this); }
    // The constructor registers this very object and the destructor deregisters it; a copy would
    // be deregistered without ever having been registered.
    UpdateModeRecorder(const UpdateModeRecorder&) = delete;
    UpdateModeRecorder& operator=(const UpdateModeRecorder&) = delete;

    void afterUpdatePassage(PassageEvent event) override
    {
        (event.getMode() == EditMode::MOVE ? moved : changed).push_back(event.getPassage());
    }
    // A run of passages moved together arrives here as one record with its start, distance and
    // count, and not through afterUpdatePassage.
    void afterShiftPassages(const PassageShift& shift) override { shifts.push_back(shift); }

    std::vector<const Passage*> moved;
    std::vector<const Passage*> changed;
    std::vector<PassageShift> shifts;
};

}  // namespace

TEST_F(PassageCommandTest, RemovalMovesThePassagesBehindItAndChangesOnlyWhatItTouches)
{
    auto other = Code::create(L"B", m_project);
    PassageCommand::executeNewCoding(m_doc, Range(0, 10), m_code);
    PassageCommand::executeNewCoding(m_doc, Range(15, 15), other);
    PassageCommand::executeNewCoding(m_doc, Range(20, 5), m_code);
    auto behind = PassageCommand::executeNewCoding(m_doc, Range(40, 5), m_code);
    auto comment = PassageCommand::executeNewComment(m_doc, Range(60, 10));
    const std::vector<Range> original{Range(0, 10), Range(15, 15), Range(20, 5), Range(40, 5)};
    ASSERT_EQ(codings(), original);
    // Created after the passages, so their creation is not recorded.
    UpdateModeRecorder recorder;

    // Removing 10..20 cuts the B coding, brings the A coding at 20 against the one ending at 10
    // (same code: they merge), and only moves the coding and the comment further behind.
    DocumentCommand::createDeleteContentCommand(m_doc, Range(10, 10))->execute();

    // B covered 15 to 30 and loses five characters, leaving 10 to 20. A at 20 to 25 moves to 10 to
    // 15 and joins 0 to 10. The coding at 40 lands at 30.
    const std::vector<Range> after{Range(0, 15), Range(10, 10), Range(30, 5)};
    EXPECT_EQ(codings(), after);
    EXPECT_EQ(comment->getRange(), Range(50, 10));
    // The two behind it move as one shift, announced once; nothing moves one by one.
    EXPECT_TRUE(recorder.moved.empty());
    ASSERT_EQ(recorder.shifts.size(), 1U);
    EXPECT_EQ(recorder.shifts[0].document, m_doc.get());
    // The coding that starts at 20 touches the end of the cut and is handled by itself. The shift
    // begins one position later and counts the passages at 40 and 60.
    EXPECT_EQ(recorder.shifts[0].from, 21);
    EXPECT_EQ(recorder.shifts[0].distance, -10);
    EXPECT_EQ(recorder.shifts[0].count, 2U);
    EXPECT_EQ(std::count(recorder.changed.begin(), recorder.changed.end(), behind.get()), 0);
    undo();
    EXPECT_EQ(codings(), original);
    EXPECT_EQ(comment->getRange(), Range(60, 10));
    redo();
    EXPECT_EQ(codings(), after);
    EXPECT_EQ(comment->getRange(), Range(50, 10));
}

TEST_F(PassageCommandTest, InsertionShiftsThePassagesBehindItAndGrowsThoseAroundIt)
{
    auto around = PassageCommand::executeNewCoding(m_doc, Range(0, 10), m_code);
    // Uses a code of its own, since with the code of the surrounding coding the two would merge.
    auto atPoint =
        PassageCommand::executeNewCoding(m_doc, Range(5, 3), Code::create(L"B", m_project));
    auto endingThere = PassageCommand::executeNewComment(m_doc, Range(2, 3));
    auto behind = PassageCommand::executeNewComment(m_doc, Range(40, 5));
    UpdateModeRecorder recorder;

    DocumentCommand::createInsertTextCommand(m_doc, 5, L"abcd", {})->execute();

    // Strictly inside grows, starting at the point moves, ending at the point stays.
    EXPECT_EQ(around->getRange(), Range(0, 14));
    EXPECT_EQ(atPoint->getRange(), Range(9, 3));
    EXPECT_EQ(endingThere->getRange(), Range(2, 3));
    EXPECT_EQ(behind->getRange(), Range(44, 5));
    ASSERT_EQ(recorder.shifts.size(), 1U);
    // Unlike after a removal, the shift includes the insertion point itself: the coding starting
    // at 5 and the comment at 40 make up the two.
    EXPECT_EQ(recorder.shifts[0].from, 5);
    EXPECT_EQ(recorder.shifts[0].distance, 4);
    EXPECT_EQ(recorder.shifts[0].count, 2U);
    EXPECT_EQ(recorder.changed, (std::vector<const Passage*>{around.get()}));
    // The index follows: a search by position finds the moved passages at their new places.
    EXPECT_EQ(PassageRegistry::getComments(m_doc, Range(44, 1)).size(), 1U);
    // The moved comment starts at 44, so 40 to 42 no longer meets it; after the undo the same
    // search finds it again.
    EXPECT_TRUE(PassageRegistry::getComments(m_doc, Range(40, 2)).empty());
    undo();
    EXPECT_EQ(around->getRange(), Range(0, 10));
    EXPECT_EQ(atPoint->getRange(), Range(5, 3));
    EXPECT_EQ(behind->getRange(), Range(40, 5));
    EXPECT_EQ(PassageRegistry::getComments(m_doc, Range(40, 2)).size(), 1U);
    redo();
    EXPECT_EQ(around->getRange(), Range(0, 14));
    EXPECT_EQ(behind->getRange(), Range(44, 5));
}
