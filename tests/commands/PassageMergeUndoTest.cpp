/*
 * Checks that a change to a coding or comment which merges it with neighbours is taken back by a
 * single undo, down to the identity of the objects, the owners of the memos and the passage that a
 * handler points to. The coding cases share a table: each sets up codings, applies one change, and
 * compares ranges, codes and addresses before, after, on undo and on redo. The remaining tests
 * cover bare range and move commands, dragged comments, and the rules by which a handler gets a
 * substitute for a passage that is not registered.
 */
#include "commands/PassageCommand.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageHandler.h"
#include "commands/PassageHandlerCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Holds the passage weakly, so it does not keep one alive that the commands have dropped. The
// counter tells a handler that was left alone from one that was given the same passage again.
struct RecordingHandler : PassageHandler {
    std::weak_ptr<Passage> passage;
    int calls = 0;
    void setPassage(std::weak_ptr<Passage> p) override
    {
        passage = std::move(p);
        ++calls;
    }
};

class PassageMergeUndoTest : public ::testing::Test {
protected:
    PassageMergeUndoTest()
    {
        CommandRegistry::createCommandStack(m_project);
        DocumentCommand::createNewTextCommand(L"T", std::wstring(100, L'x'), {}, nullptr, m_project)
            ->execute();
        m_doc = DocumentRegistry::getRecent();
        // The tables name codes by their index here: 0 is A and 1 is B.
        m_codes = {Code::create(L"A", m_project), Code::create(L"B", m_project)};
    }
    ~PassageMergeUndoTest() override { ProjectRegistry::remove(m_project); }

    /// Ranges and code indexes of the document's codings, in position order.
    std::vector<std::pair<Range, int>> codings() const
    {
        std::vector<std::pair<Range, int>> out;
        for (const auto& coding : PassageRegistry::getCodings(m_doc)) {
            // Whatever is not the first code is reported as 1, which is enough while a test uses
            // just these two.
            out.emplace_back(coding->getRange(), coding->getCode() == m_codes[0] ? 0 : 1);
        }
        return out;
    }
    // Addresses, so that comparisons are about identity: a passage rebuilt with equal values would
    // not pass.
    std::vector<const Passage*> objects() const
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
    std::vector<std::shared_ptr<Code>> m_codes;
};

// Turns the codings into text so that a failed comparison is readable. The end is exclusive:
// Range(10, 10) with index 0 becomes "[10,20)A ".
std::string describe(const std::vector<std::pair<Range, int>>& codings)
{
    std::string out;
    for (const auto& [range, code] : codings) {
        out += "[" + std::to_string(range.getStart()) + "," + std::to_string(range.getEnd()) + ")" +
               (code == 0 ? "A " : "B ");
    }
    return out;
}

}  // namespace

TEST_F(PassageMergeUndoTest, CodingChangesMergeAndOneUndoRestoresTheSameObjects)
{
    using Codings = std::vector<std::pair<Range, int>>;
    using Stored = std::vector<std::shared_ptr<Coding>>;
    // One change and its outcome. The change receives the stored codings in the order of initial,
    // so stored[0] in a lambda is the first range of its row.
    struct Case {
        const char* name;
        Codings initial;
        std::function<std::shared_ptr<Coding>(const Stored&,
                                              const std::vector<std::shared_ptr<Code>>&)>
            change;
        Codings expected;
        /// Index of the stored coding whose creation time the result keeps; -1: not checked.
        int keepsCreationOf;
    };
    // A lambda cannot capture a data member by its plain name, so the document is copied into a
    // local first.
    auto docPtr = m_doc;
    const Case cases[] = {
        {"new coding touching a neighbour",
         {{Range(10, 10), 0}},
         [docPtr](const Stored&, const auto& codes) {
             // The new coding starts at 20, exactly where the old one ends; touching without
             // overlap already merges them into 10 to 25.
             return PassageCommand::executeNewCoding(docPtr, Range(20, 5), codes[0]);
         },
         {{Range(10, 15), 0}},
         -1},
        {"new coding of another code",
         {{Range(10, 10), 0}},
         [docPtr](const Stored&, const auto& codes) {
             // The same position as in the row above, but with the other code, so both codings
             // stay.
             return PassageCommand::executeNewCoding(docPtr, Range(20, 5), codes[1]);
         },
         {{Range(10, 10), 0}, {Range(20, 5), 1}},
         -1},
        {"new coding over two",
         {{Range(10, 10), 0}, {Range(22, 6), 0}},
         [docPtr](const Stored&, const auto& codes) {
             // Covers 5 to 30 and with it both old codings, 10 to 20 and 22 to 28, so the new
             // range is the result unchanged.
             return PassageCommand::executeNewCoding(docPtr, Range(5, 25), codes[0]);
         },
         {{Range(5, 25), 0}},
         -1},
        {"new coding inside",
         {{Range(10, 10), 0}},
         [docPtr](const Stored&, const auto& codes) {
             // Lies wholly inside 10 to 20. The union is no larger than the old coding, yet a
             // coding is still returned.
             return PassageCommand::executeNewCoding(docPtr, Range(12, 3), codes[0]);
         },
         {{Range(10, 10), 0}},
         -1},
        {"re-code next to a coding of the new code",
         {{Range(10, 10), 0}, {Range(20, 10), 1}},
         [](const Stored& stored, const auto& codes) {
             // Changing the code turns the coding at 20 to 30 into a neighbour of the same code,
             // so the two join as 10 to 30. The result keeps the creation time of the re-coded
             // one.
             return PassageCommand::executeSetCode(stored[0], codes[1]);
         },
         {{Range(10, 20), 1}},
         0},
        {"re-code without neighbour",
         {{Range(10, 10), 0}},
         [](const Stored& stored, const auto& codes) {
             return PassageCommand::executeSetCode(stored[0], codes[1]);
         },
         {{Range(10, 10), 1}},
         0},
        {"drag the end onto a neighbour",
         {{Range(10, 10), 0}, {Range(24, 6), 0}},
         [](const Stored& stored, const auto&) {
             // The new end at 25 reaches into the coding at 24 to 30, and the result extends to
             // that coding's end.
             return PassageCommand::executeModifyCoding(stored[0], Range(10, 15));
         },
         {{Range(10, 20), 0}},
         0},
        {"drag the end without neighbour",
         {{Range(10, 10), 0}},
         [](const Stored& stored, const auto&) {
             return PassageCommand::executeModifyCoding(stored[0], Range(10, 15));
         },
         {{Range(10, 15), 0}},
         0},
        {"modify between two neighbours",
         {{Range(0, 10), 0}, {Range(12, 3), 0}, {Range(20, 10), 0}},
         [](const Stored& stored, const auto&) {
             // From 12 to 15 the middle coding grows to 5 to 25 and overlaps both others, so three
             // codings become one from 0 to 30.
             return PassageCommand::executeModifyCoding(stored[1], Range(5, 20));
         },
         {{Range(0, 30), 0}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored stored;
        for (const auto& [range, code] : c.initial) {
            // Each coding is a command of its own, which is why the cleanup below undoes once per
            // stored coding.
            stored.push_back(PassageCommand::executeNewCoding(m_doc, range, m_codes[code]));
        }
        const auto before = objects();
        const Codings initial = codings();
        // Guards the setup: had the initial codings merged with one another, the indexes into
        // stored would no longer match the row.
        ASSERT_EQ(describe(initial), describe(c.initial));

        const auto result = c.change(stored, m_codes);
        ASSERT_TRUE(result);
        EXPECT_EQ(describe(codings()), describe(c.expected));
        if (c.keepsCreationOf >= 0) {
            // stored shares ownership, so the creation time can be read even if the merge took
            // that coding out of the registry.
            EXPECT_EQ(result->getCreated(), stored[c.keepsCreationOf]->getCreated());
        }
        const auto after = objects();

        undo();
        EXPECT_EQ(objects(), before);
        EXPECT_EQ(describe(codings()), describe(initial));
        redo();
        // Redo has to bring back the object made by the first execution; commands recorded later
        // may refer to it.
        EXPECT_EQ(objects(), after);
        EXPECT_EQ(describe(codings()), describe(c.expected));

        // The first undo takes back the redone change, the loop then the setup. The number must be
        // exact, since the creation of the text lies below these steps in the history.
        undo();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            undo();
        }
        EXPECT_TRUE(codings().empty());
    }
}

TEST_F(PassageMergeUndoTest, SetRangeAndMoveAreUndoneExactly)
{
    auto coding = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_codes[0]);
    struct Case {
        const char* name;
        // A factory and not a finished command, so that each command is created when the coding is
        // back at 10 to 20.
        std::function<std::shared_ptr<Command>()> make;
        Range expected;
    };
    // The move takes a distance: -7 leads from 10 to 3, and 40 leads to 50, with the length kept.
    // A range of length zero is accepted as it is and does not delete the coding.
    const Case cases[] = {
        {"move and resize at once",
         [&] { return PassageCommand::createSetRangeOnlyCommand(coding, Range(3, 30)); },
         Range(3, 30)},
        {"shrink to nothing",
         [&] { return PassageCommand::createSetRangeOnlyCommand(coding, Range(12, 0)); },
         Range(12, 0)},
        {"move back", [&] { return PassageCommand::createMoveCommand(coding, -7); }, Range(3, 10)},
        {"move on", [&] { return PassageCommand::createMoveCommand(coding, 40); }, Range(50, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make()->execute();
        EXPECT_EQ(coding->getRange(), c.expected);
        undo();
        EXPECT_EQ(coding->getRange(), Range(10, 10));
        // Searching by position shows that the registry's lookup was restored too, and not just
        // the range stored in the coding.
        EXPECT_EQ(PassageRegistry::getCodings(m_doc, Range(10, 1)).front(), coding);
        redo();
        EXPECT_EQ(coding->getRange(), c.expected);
        undo();
    }
}

TEST_F(PassageMergeUndoTest, DraggedCommentsKeepTheMemosInTextOrder)
{
    struct Case {
        const char* name;
        bool dragLeft;
        Range to;
    };
    // Either drag bridges the gap from 10 to 12: the left comment then ends at 14 inside the right
    // one, or the right one starts at 8 inside the left. Both rows must therefore give 0 to 20
    // with the same order of memos.
    const Case cases[] = {
        {"drag the end of the left comment over the right", true, Range(0, 14)},
        {"drag the start of the right comment over the left", false, Range(8, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto left = PassageCommand::executeNewComment(m_doc, Range(0, 10));
        auto right = PassageCommand::executeNewComment(m_doc, Range(12, 8));
        // Copied before the merge, which takes the memos away from the comments they belong to.
        const auto leftMemos = left->getMemos(TypeFilter<Memo>());
        const auto rightMemos = right->getMemos(TypeFilter<Memo>());
        const auto before = objects();

        auto merged = PassageCommand::executeModifyComment(c.dragLeft ? left : right, c.to);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->getRange(), Range(0, 20));
        EXPECT_EQ(merged->getCreated(), left->getCreated());
        // The left memos come first whichever comment was dragged; position in the text decides,
        // not the comment that the user moved.
        auto expected = leftMemos;
        expected.insert(expected.end(), rightMemos.begin(), rightMemos.end());
        EXPECT_EQ(merged->getMemos(TypeFilter<Memo>()), expected);

        undo();
        EXPECT_EQ(objects(), before);
        EXPECT_EQ(left->getMemos(TypeFilter<Memo>()), leftMemos);
        EXPECT_EQ(right->getMemos(TypeFilter<Memo>()), rightMemos);
        for (const auto& memo : rightMemos) {
            // The link between comment and memo has two ends. Undo must also point the memo back
            // to its former owner, not just refill the comment's list.
            EXPECT_EQ(memo->getOwner().lock(), std::static_pointer_cast<Memoable>(right));
        }
        redo();
        EXPECT_EQ(merged->getMemos(TypeFilter<Memo>()), expected);
        // Three steps are left to undo: the merge and the creation of each comment. The next row
        // then starts without comments.
        undo();
        undo();
        undo();
        EXPECT_TRUE(PassageRegistry::getComments(m_doc, TypeFilter<Passage>()).empty());
    }
}

TEST_F(PassageMergeUndoTest, HandlesFollowTheMergedCodingThroughUndoAndRedo)
{
    auto handler = std::make_shared<RecordingHandler>();
    auto dragged = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_codes[0]);
    PassageCommand::executeNewCoding(m_doc, Range(24, 6), m_codes[0]);

    CommandChain chain(m_project, -1);
    // Setting the handler both before and after the change gives either direction a step to end
    // on: undo finishes with the dragged coding, execute and redo with the merged one.
    chain.add([&] { return PassageHandlerCommand::createSetPassageCommand(handler, dragged); });
    std::shared_ptr<Coding> merged;
    PassageCommand::chainModifyCoding(chain, dragged, Range(10, 15), merged);
    // Captures merged by reference, because the pointer is still empty at its declaration and is
    // filled through the last argument of chainModifyCoding. Captured by value, it could not
    // follow that.
    chain.add([&] { return PassageHandlerCommand::createSetPassageCommand(handler, merged); });
    chain.execute();
    ASSERT_TRUE(merged);
    // If the merge returned the dragged object itself, the checks below could not tell whether the
    // handler had followed.
    ASSERT_NE(merged, dragged);
    EXPECT_EQ(handler->passage.lock(), merged);

    // The chain was executed as one unit, so a single undo takes back the merge and both settings
    // of the handler.
    undo();
    EXPECT_EQ(handler->passage.lock(), dragged);
    redo();
    EXPECT_EQ(handler->passage.lock(), merged);
}

TEST_F(PassageMergeUndoTest, HandlesFallBackToAnEquivalentPassage)
{
    auto handler = std::make_shared<RecordingHandler>();
    auto kept = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_codes[0]);
    // Has the same range as the coding before it, so the code alone decides which of the two is
    // the right substitute.
    auto otherCode = PassageCommand::executeNewCoding(m_doc, Range(10, 10), m_codes[1]);

    // An unregistered coding finds the registered coding of its code at its start.
    auto stale = std::make_shared<Coding>(m_doc, Range(12, 2), m_codes[1]);
    EXPECT_EQ(PassageHandlerCommand::findAlternativePassage(stale), otherCode);
    PassageHandlerCommand::createSetPassageCommand(handler, stale)->fireAndForget();
    EXPECT_EQ(handler->passage.lock(), otherCode);

    // Without such a coding the handler keeps what it had.
    auto nowhere = std::make_shared<Coding>(m_doc, Range(50, 2), m_codes[0]);
    EXPECT_EQ(PassageHandlerCommand::findAlternativePassage(nowhere), nullptr);
    const int calls = handler->calls;
    PassageHandlerCommand::createSetPassageCommand(handler, nowhere)->fireAndForget();
    // The counter shows that setPassage was not called at all, so the handler was not handed an
    // empty passage either.
    EXPECT_EQ(handler->calls, calls);
    EXPECT_EQ(handler->passage.lock(), otherCode);

    // A comment takes the first comment at its start, whatever its extent.
    auto wide = PassageCommand::executeNewComment(m_doc, Range(0, 40));
    // Starts at 30 inside the wide comment, although the two ranges have little else in common.
    auto staleComment =
        std::make_shared<Comment>(m_doc, Range(30, 1), std::vector<std::shared_ptr<Memo>>());
    EXPECT_EQ(PassageHandlerCommand::findAlternativePassage(staleComment),
              std::static_pointer_cast<Passage>(wide));
    EXPECT_EQ(PassageHandlerCommand::findAlternativePassage(nullptr), nullptr);
    (void)kept;

    // A handler that is gone is left alone.
    std::weak_ptr<PassageHandler> gone = handler;
    // Drops the test's own reference, so the command meets a weak pointer that has expired and
    // must run without calling anything.
    handler.reset();
    PassageHandlerCommand::createSetPassageCommand(gone, kept)->fireAndForget();
}
