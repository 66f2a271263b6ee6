/*
 * Builds a small project for each parameter row and sends a seeded stream of random edits through
 * the commands. step() and deleteAndUndoStep() change the project, and expectCurrent() then holds
 * a table against a newly calculated one and against the reference counts. The helpers share the
 * project, the filter and one random engine, so adding or dropping a single draw changes the later
 * edits of a row. The tests cover a table that is active during the edits, one that is activated
 * only after them, and a second project built from the same seed.
 */
#include "CalculationFixture.h"
#include "TableReference.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/IntersectionData.h"
#include "calculation/TableDataFactory.h"
#include "commands/CommandChain.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/AIDialog.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"

#include <algorithm>
#include <random>
#include <sstream>

// Random edits of a small project, each followed by a comparison of the active (incrementally
// updated) calculation with a fresh full calculation and with counts made straight from the
// counting rules.

namespace {

// One row of the parameter table: what is calculated, whether it is aggregated by codes, and the
// seed that fixes the row's edits.
struct CheckerRun {
    Calculation calculation;
    bool aggregation;
    unsigned seed;
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the parts are joined without separators, ending for example in "AggregatedSeed11".
std::string checkerRunName(const ::testing::TestParamInfo<CheckerRun>& info)
{
    std::ostringstream name;
    name << "Calculation" << static_cast<int>(info.param.calculation)
         << (info.param.aggregation ? "Aggregated" : "Plain") << "Seed" << info.param.seed;
    return name.str();
}

// Without it the test names listed for CTest show the parameter's bytes, padding included.
[[maybe_unused]] void PrintTo(const CheckerRun& run, std::ostream* out)
{
    *out << "calculation " << static_cast<int>(run.calculation)
         << (run.aggregation ? ", aggregated" : ", plain") << ", seed " << run.seed;
}

class CalculationCheckerTest : public CalculationFixture,
                               public ::testing::WithParamInterface<CheckerRun> {
protected:
    // Must stay above 260, because populate() places a comment at 250 with length 10 in a text of
    // this length.
    static constexpr int TEXT_LENGTH = 300;
    static constexpr int STEPS = 60;

    // The base classes are constructed before this body runs, so populate() can already use the
    // fixture's project; m_random is seeded first because populate() draws from it.
    CalculationCheckerTest() : m_random(GetParam().seed) { populate(); }

    // Also called a second time by the test that rebuilds the project, so it relies on the member
    // lists being empty and on a freshly seeded engine.
    void populate()
    {
        for (int k = 0; k < 3; ++k) {
            m_textList.push_back(text(L"T" + std::to_wstring(k), TEXT_LENGTH));
        }
        const auto a = code(L"A");
        const auto a1 = code(L"A1", a);
        const auto a2 = code(L"A2", a);
        const auto b = code(L"B");
        const auto c = code(L"C");
        const auto x = code(L"X");
        // A stands at index 0, which the steps that move or delete a code skip by picking from
        // index 1 upwards.
        m_codes = {a, a1, a2, b, c, x};
        m_group = group(L"G", {m_textList[1], m_textList[2]});
        // A memo with content of its own inside a comment of T0: its codings count for T0.
        m_memoComment = PassageCommand::executeNewComment(m_textList[0], Range(250, 10));
        m_memoDocument = DocumentRegistry::createMemo(std::weak_ptr<Memoable>(),
                                                      std::wstring(TEXT_LENGTH, L'y'), {0});
        // The memo is created without an owner and gets its comment only here, through the same
        // command that the "move memo" step uses later.
        MemoOwnershipCommand::createMoveMemoCommand(m_memoDocument, m_memoComment, -1)->execute();
        PassageCommand::executeNewAIComment(m_textList[1], Range(200, 10));
        // An AI dialog quoting T2: its copy of the quoted passage is a document of its own.
        m_dialog = std::make_shared<AIDialog>(L"D", m_textList[2], Range(0, TEXT_LENGTH / 2));
        AIDialogRegistry::enter(m_dialog, m_project, -1, false);
        // newCoding() draws from the codes, the memo and the documents, the dialog's copy among
        // them, so all of these have to exist before the loop.
        for (int k = 0; k < 12; ++k) {
            newCoding();
        }
        // This coding does not depend on the seed, so the memo starts with at least one coding in
        // each row.
        coding(std::static_pointer_cast<Document>(m_memoDocument), 0, 20, a1);

        std::vector<std::shared_ptr<Code>> columns = {a, a1, b, c};
        // The two memo codes become columns of the frequency tables only; the intersection table
        // gets just the four ordinary codes.
        if (GetParam().calculation != Calculation::INTERSECTION) {
            columns.push_back(m_project->getMemoCode());
            columns.push_back(m_project->getAIMemoCode());
        }
        // T1 is in the filter both as a text of its own and as a member of the group, while T2
        // comes in only through the group and the dialog. Neither A2 nor X is a column, so edits
        // on them also test codes that the table does not show directly.
        m_filter = filter({m_textList[0], m_textList[1]}, {m_group}, columns);
        m_filter.setAIDialogs({m_dialog});
    }

    // Calculates everything from the project's present state and leaves activation to the caller,
    // so the result can serve as the table under test or as the fresh one it is compared with.
    std::unique_ptr<TableData> makeTable()
    {
        std::unique_ptr<TableData> table(TableDataFactory::create(GetParam().calculation));
        table->setAggregationByCodes(GetParam().aggregation);
        table->calculateCells(m_filter);
        return table;
    }

    // Gives 0 to size - 1. The size must be at least 1, since the remainder by zero is undefined;
    // callers check lists that can be empty first.
    int pick(int size) { return static_cast<int>(m_random() % static_cast<unsigned>(size)); }
    // The result refers into `items`. When a temporary list is passed, the caller has to copy the
    // element in the same statement, as `const auto document = pickFrom(documents())` does; a
    // reference is kept only to lists that live on.
    template <class T> const T& pickFrom(const std::vector<T>& items)
    {
        return items[pick(static_cast<int>(items.size()))];
    }

    /// The texts and the dialog's copy of its quoted passage.
    std::vector<std::shared_ptr<Document>> baseDocuments()
    {
        std::vector<std::shared_ptr<Document>> out(m_textList.begin(), m_textList.end());
        out.push_back(std::static_pointer_cast<Document>(m_dialog->getOriginal()));
        return out;
    }
    /// Every document codings can lie in: the base documents, their memos and the memos of
    /// their comments.
    std::vector<std::shared_ptr<Document>> documents()
    {
        // The order of this list decides which document a given draw picks, so it has to come out
        // the same when the edits are repeated in another project.
        std::vector<std::shared_ptr<Document>> out;
        for (const auto& document : baseDocuments()) {
            out.push_back(document);
            // A document that is not Memoable adds no memos of its own, but the memos of its
            // comments are still collected below.
            if (const auto* owner = dynamic_cast<const Memoable*>(document.get())) {
                for (const auto& memo : owner->getMemos(TypeFilter<Memo>())) {
                    out.push_back(memo);
                }
            }
            for (const auto& comment :
                 PassageRegistry::getComments(document, TypeFilter<Passage>())) {
                for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
                    out.push_back(memo);
                }
            }
        }
        return out;
    }
    // Takes memos of exactly the type MEMO. newTextMemo() relies on the order as well: it treats
    // the last one as the memo just created.
    std::vector<std::shared_ptr<Memo>> textMemos(const std::shared_ptr<Text>& text)
    {
        const auto memos = text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
        return {memos.begin(), memos.end()};
    }
    // The list holds its own shared pointers, so a picked coding can be deleted or changed while
    // the list is still in use.
    std::vector<std::shared_ptr<Coding>> allCodings()
    {
        std::vector<std::shared_ptr<Coding>> out;
        for (const auto& document : documents()) {
            for (const auto& found : PassageRegistry::getCodings(document)) {
                out.push_back(found);
            }
        }
        return out;
    }
    // Looks at the base documents only; comments lying inside memos are not collected.
    std::vector<std::shared_ptr<Comment>> allComments()
    {
        std::vector<std::shared_ptr<Comment>> out;
        for (const auto& document : baseDocuments()) {
            for (const auto& found :
                 PassageRegistry::getComments(document, TypeFilter<Passage>())) {
                out.push_back(found);
            }
        }
        return out;
    }
    /// A range of 1 to 25 characters inside the document (content edits change lengths).
    Range randomRange(const std::shared_ptr<Document>& document)
    {
        // The lower bound of 2 keeps the argument of pick() below at 1 or more, even for an empty
        // document.
        const int length = std::max(2, document->getContentLength());
        const int start = pick(length - 1);
        // With 300 characters the start is at most 298. A start of 290 leaves min(25, 10), so the
        // range has 1 to 10 characters and ends at 300 at the latest.
        return Range(start, 1 + pick(std::min(25, length - start)));
    }

    void newCoding()
    {
        // One draw in five goes straight to the memo inside the comment. Its codings reach the
        // table only through the comment's owner, and a plain pick among the documents would hit
        // it less often.
        auto document = pick(5) == 0 ? std::static_pointer_cast<Document>(m_memoDocument)
                                     : pickFrom(documents());
        PassageCommand::executeNewCoding(document, randomRange(document), pickFrom(m_codes));
    }

    /// Text removed from or inserted into a text or a memo moves, narrows and removes the
    /// passages there.
    void editContent()
    {
        const auto document = pickFrom(documents());
        // A short document gets an insertion whatever the first draw says. A deletion takes at
        // most 25 characters, so from the smallest length allowed here, 41, at least 16 remain.
        if (pick(2) == 0 && document->getContentLength() > 40) {
            DocumentCommand::createDeleteContentCommand(document, randomRange(document))->execute();
        } else {
            // The position may equal the content length, which appends the text at the end.
            DocumentCommand::createInsertTextCommand(document,
                                                     pick(document->getContentLength() + 1),
                                                     std::wstring(1 + pick(20), L'z'), {})
                ->execute();
        }
    }

    /// A new memo of a row text with one coding, often merged at once with the text's
    /// previous memo into a new one (which copies the codings of both).
    std::string newTextMemo()
    {
        // Only T0 and T1 are picked, the two texts the filter names directly.
        const auto& text = m_textList[pick(2)];
        DocumentCommand::createNewMemoCommand(text, std::wstring(60, L'm'), {0})->execute();
        const auto memos = textMemos(text);
        const auto memo = std::static_pointer_cast<Document>(memos.back());
        PassageCommand::executeNewCoding(memo, randomRange(memo), pickFrom(m_codes));
        // Merging needs a previous memo, and even with one a third of the draws leave the new memo
        // separate. The returned text tells the two outcomes apart in a failure message.
        if (memos.size() < 2 || pick(3) == 0) {
            return "new text memo";
        }
        DocumentCommand::createMergeMemoCommand(text, memos[memos.size() - 2], memos.back())
            ->execute();
        return "merged text memos";
    }

    /// One random edit; returns its description for failure messages.
    std::string step()
    {
        // The draw has 18 equal outcomes. New codings hold two of them, and rareStep() holds two
        // that it splits four ways, which makes each rare edit 1 in 36. Redo, as the default, gets
        // the one value left, 17.
        switch (pick(18)) {
        case 0:
        case 1:
            newCoding();
            return "new coding";
        case 2:
            // With no coding left the step does nothing but still returns its description; the
            // comparison after it runs all the same. The steps on comments behave alike.
            if (const auto codings = allCodings(); !codings.empty()) {
                PassageCommand::createDeletePassageCommand(pickFrom(codings))->execute();
            }
            return "delete coding";
        case 3:
            if (const auto codings = allCodings(); !codings.empty()) {
                PassageCommand::executeSetCode(pickFrom(codings), pickFrom(m_codes));
            }
            return "change code";
        case 4:
            if (const auto codings = allCodings(); !codings.empty()) {
                const auto& moved = pickFrom(codings);
                // The new range is drawn from the document the coding already lies in, so a move
                // changes its place but not its document.
                PassageCommand::executeModifyCoding(moved, randomRange(moved->getDocument()));
            }
            return "move coding";
        case 5:
            // Whether the text is already a member is not checked, so this also tries repeated
            // insertions, and the next case tries to remove texts that are not in the group.
            GroupCommand::createInsertToGroupCommand(m_group, pickFrom(m_textList))->execute();
            return "add member";
        case 6:
            GroupCommand::createRemoveFromGroupCommand(m_group, pickFrom(m_textList))->execute();
            return "remove member";
        case 7:
            if (const auto comments = allComments(); !comments.empty()) {
                const auto& comment = pickFrom(comments);
                std::shared_ptr<Memo> memo;
                // Only an AI comment can receive an impuls, in half of the draws; every other
                // comment gets a plain memo. Both start without an owner and are attached by the
                // command below.
                if (comment->Passage::getTagValue() == PassageType::AI_COMMENT && pick(2) == 0) {
                    memo = DocumentRegistry::createImpuls(std::weak_ptr<Memoable>());
                } else {
                    memo = DocumentRegistry::createMemo(std::weak_ptr<Memoable>());
                }
                MemoOwnershipCommand::createMoveMemoCommand(memo, comment, -1)->execute();
            }
            return "add memo";
        case 8:
            if (const auto comments = allComments(); !comments.empty()) {
                // The memo with codings changes its comment (and so its text).
                MemoOwnershipCommand::createMoveMemoCommand(m_memoDocument, pickFrom(comments), -1)
                    ->execute();
            }
            return "move memo";
        case 9: {
            auto document = pickFrom(baseDocuments());
            if (pick(2) == 0) {
                PassageCommand::executeNewComment(document, randomRange(document));
            } else {
                PassageCommand::executeNewAIComment(document, randomRange(document));
            }
            return "new comment";
        }
        case 10: {
            // Both codings go into one chain and are executed together, so the table has to take
            // in two changes, often in different documents, before it is compared.
            CommandChain chain(m_project, -1);
            std::shared_ptr<Coding> first;
            std::shared_ptr<Coding> second;
            const int firstCode = pick(static_cast<int>(m_codes.size()));
            // Adds an offset of 1 to 5 to the first index, modulo the six codes, so the second
            // code always differs from the first. For example, index 4 with a draw of 3 gives (4 +
            // 1 + 3) % 6 = 2.
            const int secondCode = (firstCode + 1 + pick(static_cast<int>(m_codes.size()) - 1)) %
                                   static_cast<int>(m_codes.size());
            const auto firstDocument = pickFrom(documents());
            const auto secondDocument = pickFrom(documents());
            PassageCommand::chainNewCoding(chain, firstDocument, randomRange(firstDocument),
                                           m_codes[firstCode], first);
            PassageCommand::chainNewCoding(chain, secondDocument, randomRange(secondDocument),
                                           m_codes[secondCode], second);
            chain.execute();
            return "two codings in one step";
        }
        case 11:
            editContent();
            return "edit content";
        case 12:
            return newTextMemo();
        case 13:
        case 14:
            return rareStep();
        case 15:
            undo();
            return "undo";
        case 16:
            undo();
            undo();
            return "two undos";
        default:
            redo();
            return "redo";
        }
    }

    /// Edits that are less frequent in practice.
    std::string rareStep()
    {
        switch (pick(4)) {
        case 0:
            if (const auto comments = allComments(); !comments.empty()) {
                PassageCommand::executeDeleteComment(pickFrom(comments));
            }
            return "delete comment";
        case 1:
            // Picks from T0 and T1, the texts that newTextMemo() adds memos to, and does nothing
            // while the chosen one has none.
            if (const auto memos = textMemos(m_textList[pick(2)]); !memos.empty()) {
                DocumentCommand::createDeleteDocumentCommand(pickFrom(memos))->execute();
            }
            return "delete text memo";
        case 2: {
            // Under the root or under a code outside the moved code's branch.
            const auto& moved = m_codes[1 + pick(static_cast<int>(m_codes.size()) - 1)];
            const auto branch = moved->getDescendants();
            // The root is always offered, so the list is never empty and pickFrom() has something
            // to choose.
            std::vector<std::shared_ptr<Code>> parents{m_project->getRootCode()};
            // A code placed under itself or under one of its descendants would close a cycle in
            // the code tree. Once C lies under B, for instance, C is no choice when B moves.
            for (const auto& candidate : m_codes) {
                if (candidate != moved &&
                    std::find(branch.begin(), branch.end(), candidate) == branch.end()) {
                    parents.push_back(candidate);
                }
            }
            CodeCommand::createMoveCodeCommand(moved, pickFrom(parents), -1)->execute();
            return "move code";
        }
        default: {
            // The group's members in another order: its cells list their passages member by
            // member.
            const auto members = GroupRegistry::getTextMembers(m_group);
            // A group with fewer than two members has no order to change; earlier steps may have
            // emptied it.
            if (members.size() >= 2) {
                GroupCommand::createMoveMemberCommand(m_group, members.back(), members.front())
                    ->execute();
            }
            return "reorder members";
        }
        }
    }

    /// Deletes a code or a text, or merges two codes, checks, and undoes it: the table shows
    /// the deleted items until its filter drops them.
    void deleteAndUndoStep(TableData* table, const std::string& where)
    {
        // m_codes and m_textList keep the deleted items throughout, because the undo at the end
        // has to bring the same items back. Each branch therefore executes exactly one command, or
        // returns before the undo.
        std::string what;
        switch (pick(3)) {
        case 0: {
            const auto& victim = m_codes[1 + pick(static_cast<int>(m_codes.size()) - 1)];
            CodeCommand::createDeleteCodeCommand(victim)->execute();
            what = " after deleting a code";
            break;
        }
        case 1:
            DocumentCommand::createDeleteDocumentCommand(pickFrom(m_textList))->execute();
            what = " after deleting a text";
            break;
        default: {
            // Two codes of which neither lies in the other's branch.
            const auto& first = pickFrom(m_codes);
            // The path rules out codes above the first one and the descendants rule out those
            // below it. In the starting tree, picking A drops A1 and A2 as descendants, and
            // picking A1 drops A through the path.
            const auto path = first->getReverseIdPath();
            const auto branch = first->getDescendants();
            std::vector<std::shared_ptr<Code>> partners;
            for (const auto& candidate : m_codes) {
                if (std::find(path.begin(), path.end(), candidate->getId()) == path.end() &&
                    std::find(branch.begin(), branch.end(), candidate) == branch.end()) {
                    partners.push_back(candidate);
                }
            }
            // Nothing has been executed at this point, so running on to the undo below would take
            // back an earlier edit instead.
            if (partners.empty()) {
                return;
            }
            CodeCommand::createMergeCodesCommand(L"M", first, pickFrom(partners))->execute();
            what = " after merging two codes";
            break;
        }
        }
        // The test with an inactive table passes null: it wants the deletion and its undo to
        // happen without any comparison in between.
        if (table) {
            expectCurrent(*table, where + what);
        }
        undo();
    }

    // Requires the same state in every respect a user of the table can query: entries, labels,
    // tool tips and passages, including the order of the passages.
    void expectSamePlaces(TableData& table, TableData& fresh, const std::string& where)
    {
        const int columns = static_cast<int>(fresh.getColToItems().size());
        const int rows = static_cast<int>(fresh.getRowToItems().size());
        // Places can only be compared by index when both tables have the same columns and rows. A
        // failure here leaves this function only; expectCurrent() still goes on to the reference
        // counts.
        ASSERT_EQ(table.getColToItems(), fresh.getColToItems()) << where;
        ASSERT_EQ(table.getRowToItems(), fresh.getRowToItems()) << where;
        // The index starts at -1 so that the entries and labels held before the first column and
        // the first row are compared too.
        for (int c = -1; c < columns; ++c) {
            for (int r = -1; r < rows; ++r) {
                const BaseTypeDataEntry* mine = table.findEntry(c, r);
                const BaseTypeDataEntry* theirs = fresh.findEntry(c, r);
                // A missing entry is not the same as an entry with the count 0, so presence has to
                // agree before the values are read through both pointers.
                ASSERT_EQ(mine != nullptr, theirs != nullptr) << where << " at " << c << "," << r;
                if (mine) {
                    EXPECT_EQ(mine->valueType, theirs->valueType) << where;
                    EXPECT_EQ(mine->intValue, theirs->intValue) << where << " at " << c << "," << r;
                    // Compared exactly: an updated table has to reach the same value as a full
                    // calculation, with no rounding left over from the updates.
                    EXPECT_EQ(mine->doubleValue, theirs->doubleValue) << where;
                    EXPECT_EQ(mine->boolValue, theirs->boolValue) << where;
                    EXPECT_EQ(mine->passageIds, theirs->passageIds)
                        << where << " at " << c << "," << r;
                }
                EXPECT_EQ(table.getLabel(c, r), fresh.getLabel(c, r)) << where;
                EXPECT_EQ(table.getToolTip(c, r), fresh.getToolTip(c, r)) << where;
                EXPECT_EQ(passageKeys(table, c, r), passageKeys(fresh, c, r)) << where;
            }
        }
    }

    /// Each passage as (document, start, end, id or 0 for an overlap range).
    static std::vector<std::tuple<int, int, int, int>> passageKeys(TableData& table, int c, int r)
    {
        std::vector<std::tuple<int, int, int, int>> keys;
        for (const auto& passage : table.getPassages(c, r)) {
            // A passage that is no DataItem has no id of its own, so 0 is entered and its document
            // and range alone identify it.
            const auto* item = dynamic_cast<const DataItem*>(passage.get());
            keys.emplace_back(passage->getDocument()->getId(), passage->getRange().getStart(),
                              passage->getRange().getEnd(), item ? item->getId() : 0);
        }
        return keys;
    }

    // Checks against counts that do not come from the table classes, which catches a mistake that
    // the updated and the fresh table would share.
    void expectReference(TableData& table, const std::string& where)
    {
        const auto calculation = GetParam().calculation;
        const bool intersection = calculation == Calculation::INTERSECTION;
        const ReferenceTable reference =
            intersection ? referenceIntersections(m_filter, GetParam().aggregation)
                         : referenceFrequencies(m_filter, calculation, GetParam().aggregation);
        const int columns = static_cast<int>(table.getColToItems().size());
        const int rows = static_cast<int>(table.getRowToItems().size());
        for (int c = -1; c < columns; ++c) {
            for (int r = -1; r < rows; ++r) {
                auto key = std::make_pair(c, r);
                // Intersections are symmetric and the reference holds each pair once, with the
                // smaller index first. The place (3, 1) is therefore looked up as (1, 3), and (2,
                // -1) as (-1, 2).
                if (intersection && r < c) {
                    key = std::make_pair(r, c);
                }
                const auto expected = reference.find(key);
                const BaseTypeDataEntry* entry = table.findEntry(c, r);
                ASSERT_EQ(entry != nullptr, expected != reference.end())
                    << where << " at " << c << "," << r;
                // Past the assertion above, a missing entry means that the reference has none
                // either, so there is nothing left to compare.
                if (!entry) {
                    continue;
                }
                EXPECT_EQ(entry->intValue, expected->second.count)
                    << where << " at " << c << "," << r;
                // Passage ids are compared only where a real column meets a real row of a
                // frequency table; the places at -1 and the intersections are checked by count.
                if (!intersection && c >= 0 && r >= 0) {
                    EXPECT_EQ(std::vector<int>(entry->passageIds.begin(), entry->passageIds.end()),
                              expected->second.passageIds)
                        << where << " at " << c << "," << r;
                }
                if (calculation == Calculation::PERCENTAGES_PER_CODE ||
                    calculation == Calculation::PERCENTAGES_PER_TEXT) {
                    // The reference may compute its percentage in a different way, so this
                    // comparison allows a tiny difference, unlike the one between two tables.
                    EXPECT_NEAR(entry->doubleValue, expected->second.percent, 1e-9)
                        << where << " at " << c << "," << r;
                }
            }
        }
    }

    void expectCurrent(TableData& table, const std::string& where)
    {
        // A new table is calculated for every check, so nothing from an earlier step can leak into
        // the expected values.
        auto fresh = makeTable();
        expectSamePlaces(table, *fresh, where);
        expectReference(table, where);
    }

    /// Every place of the table with its count, label, tool tip and passages; items are named
    /// by their ids counted from the first text's, so that two projects built by the same
    /// edits compare.
    std::vector<std::string> snapshot(TableData& table)
    {
        // Takes the first text's id as zero point. If that id is 40, a coding with id 57 is
        // written as #17, and it gets the same number in another project whose ids start
        // elsewhere.
        const int base = m_textList.front()->getId();
        std::vector<std::string> places;
        const int columns = static_cast<int>(table.getColToItems().size());
        const int rows = static_cast<int>(table.getRowToItems().size());
        for (int c = -1; c < columns; ++c) {
            for (int r = -1; r < rows; ++r) {
                std::ostringstream place;
                const BaseTypeDataEntry* entry = table.findEntry(c, r);
                place << c << "," << r << ": " << (entry ? entry->intValue : 0) << " "
                      << table.getLabel(c, r).utf8_string() << " | "
                      << table.getToolTip(c, r).utf8_string() << " |";
                for (const auto& [document, start, end, id] : passageKeys(table, c, r)) {
                    // The 0 of a passage without an id is kept as it is; subtracting the base
                    // would turn it into a number that depends on the project.
                    place << " " << document - base << "@" << start << "-" << end << "#"
                          << (id != 0 ? id - base : 0);
                }
                places.push_back(place.str());
            }
        }
        return places;
    }

    // The only source of randomness here, so a failing row can be repeated from the seed in its
    // name.
    std::mt19937 m_random;
    std::vector<std::shared_ptr<Text>> m_textList;
    std::vector<std::shared_ptr<Code>> m_codes;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<AIDialog> m_dialog;
    // The comment the memo starts in. Later steps can move the memo to another comment, so this is
    // not necessarily its current owner.
    std::shared_ptr<Comment> m_memoComment;
    std::shared_ptr<Memo> m_memoDocument;
    TableFilterData m_filter;
};

}  // namespace

TEST_P(CalculationCheckerTest, ActiveCalculationEqualsAFreshOneAfterEveryEdit)
{
    auto table = makeTable();
    // Activated before the first edit, so that the table has to follow each change instead of
    // being calculated once at the end.
    table->setActive(true);
    expectCurrent(*table, "start");
    // A fatal failure stops the loop, since later steps would only repeat it under other names;
    // failed EXPECT checks let the edits go on.
    for (int k = 0; k < STEPS && !HasFatalFailure(); ++k) {
        const std::string where = "step " + std::to_string(k);
        // One iteration in twelve, about five of the 60, deletes or merges and undoes it instead
        // of taking an ordinary step. The table is compared while the items are gone and again
        // once they are back.
        if (pick(12) == 0) {
            deleteAndUndoStep(table.get(), where);
            expectCurrent(*table, where + " after undoing the deletion");
            continue;
        }
        const std::string what = step();
        expectCurrent(*table, where + " (" + what + ")");
    }
}

TEST_P(CalculationCheckerTest, InactiveCalculationCatchesUpWithOneChange)
{
    auto table = makeTable();
    ChangeCounter changes(*table);
    for (int k = 0; k < STEPS; ++k) {
        if (pick(12) == 0) {
            deleteAndUndoStep(nullptr, "");
            continue;
        }
        step();
    }
    // While inactive the table may not report anything, however many edits went by; activation
    // then has to report them all as a single change.
    EXPECT_EQ(changes.count, 0);
    table->setActive(true);
    EXPECT_EQ(changes.count, 1);
    expectCurrent(*table, "after activation");
}

TEST_P(CalculationCheckerTest, TheSameEditsInAnotherProjectGiveTheSameTable)
{
    for (int k = 0; k < STEPS / 2; ++k) {
        step();
    }
    // The snapshot consists of plain strings and holds no object of the first project, so it
    // outlives that project's removal below.
    const auto expected = snapshot(*makeTable());

    // The first project goes before the second is built, so that the second one's objects take
    // the freed memory in another order.
    m_textList.clear();
    // Each of these members holds shared pointers that would keep the old objects alive past the
    // removal, and populate() appends to the text list instead of replacing it.
    m_codes.clear();
    m_group.reset();
    m_dialog.reset();
    m_memoComment.reset();
    m_memoDocument.reset();
    m_filter = TableFilterData();
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(m_project);
    m_project = ProjectRegistry::create();
    // populate() executes commands, so the new project needs its command stack, and has to be the
    // active one, before that call.
    CommandRegistry::createCommandStack(m_project);
    Project::setActiveProject(m_project);
    // Puts the engine back to its first state, so that populate() and the steps draw the same
    // numbers as in the first project.
    m_random.seed(GetParam().seed);
    populate();
    for (int k = 0; k < STEPS / 2; ++k) {
        step();
    }
    EXPECT_EQ(snapshot(*makeTable()), expected);
}

// Runs each of the five calculations plain and aggregated, every row with a seed of its own, so
// the ten rows go through different edits.
INSTANTIATE_TEST_SUITE_P(EveryCalculation, CalculationCheckerTest,
                         ::testing::Values(CheckerRun{Calculation::ABSOLUTE_FREQUENCY, false, 7},
                                           CheckerRun{Calculation::ABSOLUTE_FREQUENCY, true, 11},
                                           CheckerRun{Calculation::PERCENTAGES_PER_TEXT, false, 13},
                                           CheckerRun{Calculation::PERCENTAGES_PER_TEXT, true, 17},
                                           CheckerRun{Calculation::PERCENTAGES_PER_CODE, false, 19},
                                           CheckerRun{Calculation::PERCENTAGES_PER_CODE, true, 23},
                                           CheckerRun{Calculation::OCCURRENCE_PER_TEXT, false, 29},
                                           CheckerRun{Calculation::OCCURRENCE_PER_TEXT, true, 31},
                                           CheckerRun{Calculation::INTERSECTION, false, 37},
                                           CheckerRun{Calculation::INTERSECTION, true, 41}),
                         checkerRunName);
