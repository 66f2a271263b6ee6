/*
 * Runs the editing and timestamp commands on texts of a fresh project and checks the result
 * together with undo and redo. A timestamp is a record of position and time kept in a list beside
 * the content, so an edit has to move or drop records in step with the characters, styles and
 * passages. The tests cover typing and deleting, narrowing, merging and replacing whole lists,
 * including lists long enough to be copied or freed aside. The fixture creates the command stack
 * first, since undo and redo work on the stack of the project.
 */
#include "commands/TimestampCommand.h"
#include "utils/Definitions.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/DocumentPassageSteps.h"
#include "commands/PassageCommand.h"
#include "commands/PersonRangeAdjustment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "support/RecordedWorkHooks.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<TimestampEntry>;

// Keeps the order given and does not sort or drop duplicates, so tests can set up two records at
// one position.
Entries stamps(std::initializer_list<std::pair<int, long>> list)
{
    Entries out;
    for (const auto& [position, millis] : list) {
        out.emplace_back(position, Timestamp(millis));
    }
    return out;
}

/// Content, paragraph starts, stylings, timestamps and passage ranges of a text.
std::wstring describeStamps(const std::shared_ptr<Text>& text)
{
    std::wostringstream out;
    out << text->getContent() << L"|" << text->getParaStartsString() << L"|";
    for (Style style : StyleList::styleTypes) {
        for (const Range& range : text->getStyles().getStyleRanges(style)) {
            out << static_cast<int>(style) << L":" << range.getStart() << L"+" << range.getLength()
                << L" ";
        }
    }
    out << L"|";
    for (const auto& entry : text->getTimestampsRef()) {
        out << entry.first << L"@" << entry.second.getMillis() << L" ";
    }
    out << L"|";
    for (const auto& passage : PassageRegistry::getPassages(std::shared_ptr<Document>(text))) {
        // The address is part of the string, so undo has to bring back the same passage object; a
        // new passage with an equal range would not match.
        out << passage.get() << L":" << passage->getStart() << L"+" << passage->getLength() << L" ";
    }
    return out.str();
}

class TimestampCommandTest : public ::testing::Test {
protected:
    // The project already exists here, because its member initializer runs before the constructor
    // body.
    TimestampCommandTest() { CommandRegistry::createCommandStack(m_project); }
    ~TimestampCommandTest() override { PassageRegistry::bulkClear(m_project); }

    // Creates the text through a command and fetches it as the most recent document. The
    // timestamps are then set directly and leave no entry on the undo stack, so the first undo in
    // a test reverts the test's own command and not this setup.
    std::shared_ptr<Text> newText(const std::wstring& content, const Entries& timestamps = {})
    {
        DocumentCommand::createNewTextCommand(L"t", content, {}, nullptr, m_project)->execute();
        auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
        text->replaceTimestamps(timestamps);
        return text;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    /// Merges `given` into a text holding `own`: a command (`command`) that leaves `result`
    /// and whose undo leaves `own`, or none.
    void expectMergeUnique(const Entries& own, const Entries& given, bool command,
                           const Entries& result)
    {
        auto text = newText(L"abcdefgh", own);
        auto merge = TimestampCommand::createMergeUniqueCommand(text, given);
        // A mismatch leaves just this helper, not the calling test, so the remaining cases of a
        // table still run.
        ASSERT_EQ(merge != nullptr, command);
        if (merge) {
            merge->execute();
            EXPECT_EQ(text->getTimestampsRef(), result);
            undo();
            EXPECT_EQ(text->getTimestampsRef(), own);
        }
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(TimestampCommandTest, TypingAtATimestampMovesItAndTakesTheStyles)
{
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "styled");
        // The timestamp sign takes one character, so the content has five and the styling below
        // covers it whole.
        auto text = newText(L"ab" + TS_STRING + L"cd", stamps({{2, 5000}}));
        text->addStyling(Range(0, 5), Style::BOLD);
        const std::wstring before = describeStamps(text);

        (plain ? DocumentCommand::createInsertPlainTextCommand(text, 2, L"x", {})
               : DocumentCommand::createInsertTextCommand(text, 2, L"x", {}))
            ->execute();
        EXPECT_EQ(text->getContent(), L"abx" + TS_STRING + L"cd");
        // Text typed exactly at a record's position goes in front of it: the insertion at 2 moves
        // the record from 2 to 3, along with its sign.
        EXPECT_EQ(text->getTimestampsRef(), stamps({{3, 5000}}));
        // The inserted character takes on the bold of its surroundings with the normal command and
        // stays unstyled with the plain one.
        EXPECT_EQ(text->hasStyle(Range(2, 1), Style::BOLD), !plain);
        const std::wstring typed = describeStamps(text);

        undo();
        EXPECT_EQ(describeStamps(text), before);
        redo();
        EXPECT_EQ(describeStamps(text), typed);
    }
}

TEST_F(TimestampCommandTest, ALongListReplacedStaysTheTextsWhenItsCommandsAreFreed)
{
    // The commands' own lists of so many records are freed aside; the text's list is its own.
    const int count = static_cast<int>(TimestampCommand::RELEASE_ASIDE_FROM);
    std::wstring content;
    Entries before;
    Entries after;
    for (int i = 0; i < count; ++i) {
        content += TS_STRING + L"a";
        // Signs and letters alternate, so sign i stands at 2 * i. Both lists share these positions
        // and differ by 500 ms in each time, which shows which of them the text holds.
        before.emplace_back(2 * i, Timestamp(1000L * i));
        after.emplace_back(2 * i, Timestamp(1000L * i + 500));
    }
    auto text = newText(content, before);
    std::make_shared<TimestampCommand>(text, after)->execute();
    EXPECT_EQ(text->getTimestampsRef(), after);
    undo();
    EXPECT_EQ(text->getTimestampsRef(), before);
    redo();
    EXPECT_EQ(text->getTimestampsRef(), after);
    // The history goes, and every command with it.
    CommandRegistry::cleanUp(m_project);
    EXPECT_EQ(text->getTimestampsRef(), after);
    // Editing once more shows that the list can still be changed after the commands are gone: the
    // first record moves from 0 to 1 and keeps its 500 ms.
    DocumentCommand::createInsertTextCommand(text, 0, L"x", {})->execute();
    EXPECT_EQ(text->getTimestampsRef().front(), (TimestampEntry{1, Timestamp(500)}));
}

TEST_F(TimestampCommandTest, LineBreakAndWhiteSpace)
{
    auto text = newText(L"abcd");
    DocumentCommand::createInsertLineBreakCommand(text, 2)->execute();
    EXPECT_EQ(text->getContent(), L"ab" + PAR_SIGN + L"cd");
    // The break takes position 2, so the new paragraph starts behind it at 3.
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 3}));
    DocumentCommand::createWhiteSpaceCommand(text, 0)->execute();
    EXPECT_EQ(text->getContent(), L" ab" + PAR_SIGN + L"cd");
    // Two commands ran, so two undos are needed: the first removes the space, the second the break
    // with its paragraph start.
    undo();
    undo();
    EXPECT_EQ(text->getContent(), L"abcd");
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0}));
}

TEST_F(TimestampCommandTest, DeletingTimestampsAndUndoRestoresThemWithTheirTimes)
{
    // The signs stand at 1, 3 and 6 in eight characters. The times differ, so a restored record
    // with the wrong time would show.
    auto text = newText(L"a" + TS_STRING + L"b" + TS_STRING + L"cd" + TS_STRING + L"e",
                        stamps({{1, 1000}, {3, 2000}, {6, 3000}}));
    text->addStyling(Range(0, 8), Style::ITALIC);
    auto code = Code::create(L"A", m_project);
    PassageCommand::executeNewCoding(text, Range(2, 5), code);
    const std::wstring before = describeStamps(text);

    // Removes [1, 4), the first two signs and the "b" between them. The third record moves from 6
    // to 3. The coding [2, 7) loses its first two characters and begins where the cut was made,
    // which leaves start 1 and length 3.
    DocumentCommand::createDeleteContentCommand(text, Range(1, 3))->execute();
    EXPECT_EQ(text->getContent(), L"acd" + TS_STRING + L"e");
    EXPECT_EQ(text->getTimestampsRef(), stamps({{3, 3000}}));
    const auto codings = PassageRegistry::getCodings(text);
    ASSERT_EQ(codings.size(), 1u);
    EXPECT_EQ(codings.front()->getRange(), Range(1, 3));
    const std::wstring deleted = describeStamps(text);

    undo();
    EXPECT_EQ(describeStamps(text), before);
    redo();
    EXPECT_EQ(describeStamps(text), deleted);
}

TEST_F(TimestampCommandTest, ContentDeletionChecksItsRange)
{
    auto text = newText(L"abcdef");
    const std::wstring before = describeStamps(text);
    // The null range would select the removal of the whole document.
    DocumentCommand::createDeleteContentCommand(text, Range::NULL_RANGE)->execute();
    const auto texts = DocumentRegistry::getAllTexts(m_project);
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end());
    EXPECT_EQ(describeStamps(text), before);
    // The range [5, 7) reaches one past the six characters. It is rejected with an exception
    // before anything changes, whereas the null range above is ignored without one.
    EXPECT_THROW(DocumentCommand::createDeleteContentCommand(text, Range(5, 2))->execute(),
                 std::out_of_range);
    EXPECT_EQ(describeStamps(text), before);
}

TEST_F(TimestampCommandTest, AdjustmentsRunInOrder)
{
    // Stands in for both adjustment hooks and logs the state of the text at the moment each is
    // called, which makes the order of the steps inside a command visible.
    struct Probe : DocumentPassageSteps, PersonRangeAdjustment {
        std::shared_ptr<Text> text;
        std::vector<std::wstring>* log = nullptr;
        std::wstring snapshot(const wchar_t* step) const
        {
            std::wstring out = step;
            out +=
                L" bold=" +
                std::to_wstring(text->getStyles().getStyleRanges(Style::BOLD).front().getLength());
            out += L" ts=" + std::to_wstring(text->getTimestampsRef().front().first);
            return out;
        }
        void expandPassages(const std::shared_ptr<Document>&, Range) const override
        {
            log->push_back(snapshot(L"passages"));
        }
        void narrowPassages(const std::shared_ptr<Document>&, Range) const override
        {
            log->push_back(snapshot(L"passages"));
        }
        void adjustPersonRanges(const std::shared_ptr<Document>&, Range) override
        {
            log->push_back(snapshot(L"persons"));
        }
    };
    auto text = newText(L"abcd" + TS_STRING, stamps({{4, 1000}}));
    text->addStyling(Range(0, 4), Style::BOLD);
    std::vector<std::wstring> log;
    auto steps = std::make_shared<Probe>();
    steps->text = text;
    steps->log = &log;
    // A second probe is needed because this hook takes over a unique_ptr while the other shares
    // its object. Both write to the same log, so their calls stay in one sequence.
    auto persons = std::make_unique<Probe>();
    persons->text = text;
    persons->log = &log;
    {
        // The hooks are installed for this block alone, and both commands have to run inside it.
        const ScopedHook passageSteps(&DocumentPassageSteps::set, steps);
        const ScopedHook personSteps(&PersonRangeAdjustment::set, std::move(persons));
        // Inserting two characters widens bold from 4 to 6 while the record is still at 4. The
        // deletion then narrows bold to 4 while the record is still at 6. Person ranges are
        // reported for the deletion only, after the passages.
        DocumentCommand::createInsertTextCommand(text, 1, L"xy", {})->execute();
        DocumentCommand::createDeleteContentCommand(text, Range(1, 2))->execute();
    }

    // Styles have followed and timestamps not yet when the passages and persons follow.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"passages bold=6 ts=4", L"passages bold=4 ts=6",
                                              L"persons bold=4 ts=6"}));
    EXPECT_EQ(text->getTimestampsRef(), stamps({{4, 1000}}));
}

TEST_F(TimestampCommandTest, NewTimestampWhereOneStands)
{
    auto text = newText(L"ab" + TS_STRING + L"c", stamps({{2, 7000}}));
    const std::wstring before = describeStamps(text);
    // The new sign goes in at 2 with its own time, and the older record moves to 3 with its time
    // unchanged.
    TimestampCommand::createNewTimestampCommand(text, 2, Timestamp(3000))->execute();
    EXPECT_EQ(text->getContent(), L"ab" + TS_STRING + TS_STRING + L"c");
    EXPECT_EQ(text->getTimestampsRef(), stamps({{2, 3000}, {3, 7000}}));
    undo();
    EXPECT_EQ(describeStamps(text), before);
}

TEST_F(TimestampCommandTest, CalculatedTimestamps)
{
    // Each case names the content, the records present, the insertion position and the time
    // expected in milliseconds.
    struct Case {
        const char* name;
        std::wstring content;
        Entries timestamps;
        int position;
        long expected;
    };
    const Case cases[] = {
        {"nothing to go by stores 0, not the unset time", L"   ", {}, 1, 0},
        {"a timestamp at the position gives its time", L"ab" + TS_STRING, stamps({{2, 4200}}), 2,
         4200},
        {"no word since the previous timestamp keeps its time", TS_STRING + L"   ",
         stamps({{0, 9000}}), 3, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = newText(c.content, c.timestamps);
        TimestampCommand::createNewCalculatedTimestampCommand(text, c.position)->execute();
        // Reads the record at the insertion position, which is the new one; in the second case the
        // older record has moved on to 3.
        EXPECT_EQ(text->getTimeStampOn(c.position).getMillis(), c.expected);
        for (const auto& entry : text->getTimestampsRef()) {
            // A negative time must not reach the list, whichever way the time was worked out.
            EXPECT_GE(entry.second.getMillis(), 0);
        }
    }
}

TEST_F(TimestampCommandTest, RecordsChangeAndNarrow)
{
    auto text = newText(L"abcdefgh", stamps({{1, 100}, {6, 600}}));
    // Changes the time of the record at 6 and leaves its position and the other record alone.
    TimestampCommand::createModifyTimestampCommand(text, 6, Timestamp(650))->execute();
    EXPECT_EQ(text->getTimestampsRef(), stamps({{1, 100}, {6, 650}}));
    // A narrowed range without records only moves the later ones.
    TimestampCommand::createNarrowCommand(text, Range(2, 3))->execute();
    EXPECT_EQ(text->getTimestampsRef(), stamps({{1, 100}, {3, 650}}));
    // The first undo moves the record from 3 back to 6, the second returns its time from 650 to
    // 600.
    undo();
    undo();
    EXPECT_EQ(text->getTimestampsRef(), stamps({{1, 100}, {6, 600}}));
}

TEST_F(TimestampCommandTest, NarrowingTakesTheRecordsOfItsRangeAndUndoPutsThemBack)
{
    // The records inside the range are dropped and those from its end on move back by its length.
    // For [2, 5) both records at 2 and the one at 4 go, 5 becomes 2 and 7 becomes 4. For [1, 2)
    // nothing is dropped and everything from 2 on moves by one.
    struct Case {
        Range range;
        Entries narrowed;
    };
    // Two records at one position, one at the range's end (it stays and moves back).
    const Entries original = stamps({{0, 10}, {2, 20}, {2, 21}, {4, 40}, {5, 50}, {7, 70}});
    const std::vector<Case> cases = {
        {Range(2, 3), stamps({{0, 10}, {2, 50}, {4, 70}})},
        {Range(0, 8), stamps({})},
        {Range(1, 1), stamps({{0, 10}, {1, 20}, {1, 21}, {3, 40}, {4, 50}, {6, 70}})},
        {Range(3, 4), stamps({{0, 10}, {2, 20}, {2, 21}, {3, 70}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.getStart());
        auto text = newText(L"abcdefgh", original);
        TimestampCommand::createNarrowCommand(text, c.range)->execute();
        EXPECT_EQ(text->getTimestampsRef(), c.narrowed);
        undo();
        EXPECT_EQ(text->getTimestampsRef(), original);
        // Redo followed by a second undo shows that the dropped records are kept for more than one
        // round.
        redo();
        EXPECT_EQ(text->getTimestampsRef(), c.narrowed);
        undo();
        EXPECT_EQ(text->getTimestampsRef(), original);
    }
}

TEST_F(TimestampCommandTest, MergeUnique)
{
    // The text holds one record, 400 ms at 4. When no command is expected, the result column is
    // not looked at.
    struct Case {
        const char* name;
        Entries given;
        bool command;
        Entries result;
    };
    const Case cases[] = {
        {"empty list, nothing to do", {}, false, {}},
        {"same record, nothing to do", stamps({{4, 400}}), false, {}},
        {"a new position is added", stamps({{2, 200}}), true, stamps({{2, 200}, {4, 400}})},
        {"a new time replaces the old", stamps({{4, 450}}), true, stamps({{4, 450}})},
        {"the first of two given records wins", stamps({{4, 470}, {4, 480}}), true,
         stamps({{4, 470}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = newText(L"abcdef", stamps({{4, 400}}));
        auto command = TimestampCommand::createMergeUniqueCommand(text, c.given);
        // A null pointer is the answer when the merge would change nothing, so callers have to
        // test for it before executing.
        ASSERT_EQ(command != nullptr, c.command);
        if (command) {
            command->execute();
            EXPECT_EQ(text->getTimestampsRef(), c.result);
        }
    }
}

TEST_F(TimestampCommandTest, MergeUniqueOfRecordsTheTextHoldsChangesNothing)
{
    // A text merged into its own copy is given its own records back.
    struct Case {
        // Unlike the cases above, the text's own list varies as well, and the helper also checks
        // that undo restores it exactly.
        const char* name;
        Entries own;
        Entries given;
        bool command;
        Entries result;
    };
    // The first given record of a position decides. With 20 then 99 at position 2, the 20 equals
    // the text's own time and no command results; with 99 then 20, the 99 replaces it.
    const Entries own = stamps({{0, 10}, {2, 20}, {5, 50}});
    const Case cases[] = {
        {"all of its records", own, own, false, {}},
        {"some of its records", own, stamps({{2, 20}}), false, {}},
        {"its last record", own, stamps({{5, 50}}), false, {}},
        {"a repeat after its own record", own, stamps({{2, 20}, {2, 99}}), false, {}},
        {"a repeat before its own record", own, stamps({{2, 99}, {2, 20}}), true,
         stamps({{0, 10}, {2, 99}, {5, 50}})},
        {"its records and one behind", own, stamps({{0, 10}, {2, 20}, {5, 50}, {6, 60}}), true,
         stamps({{0, 10}, {2, 20}, {5, 50}, {6, 60}})},
        {"one between its records", own, stamps({{1, 15}}), true,
         stamps({{0, 10}, {1, 15}, {2, 20}, {5, 50}})},
        {"its records while two of its own share a place", stamps({{0, 10}, {2, 20}, {2, 21}}),
         stamps({{0, 10}}), true, stamps({{0, 10}, {2, 20}})},
        {"records to a text without any", {}, stamps({{3, 30}}), true, stamps({{3, 30}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMergeUnique(c.own, c.given, c.command, c.result);
    }
}

TEST_F(TimestampCommandTest, MergeUniqueOfNothingDropsOnlyTheTextsOwnRecordsThatShareAPosition)
{
    // Even an empty merge leaves one record per position. Of several at one position the first
    // stays: 200, 210 and 220 at position 2 become 200. Where the positions already differ there
    // is no command.
    struct Case {
        const char* name;
        Entries own;
        bool command;
        Entries result;
    };
    const Case cases[] = {
        {"no records", {}, false, {}},
        {"one record", stamps({{4, 400}}), false, {}},
        {"records apart", stamps({{0, 10}, {1, 100}, {4, 400}, {5, 500}}), false, {}},
        {"two at the first position", stamps({{0, 10}, {0, 20}, {4, 400}}), true,
         stamps({{0, 10}, {4, 400}})},
        {"two at the last position", stamps({{1, 100}, {4, 400}, {4, 410}}), true,
         stamps({{1, 100}, {4, 400}})},
        {"three at one position", stamps({{1, 100}, {2, 200}, {2, 210}, {2, 220}, {5, 500}}), true,
         stamps({{1, 100}, {2, 200}, {5, 500}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectMergeUnique(c.own, {}, c.command, c.result);
    }
}

TEST_F(TimestampCommandTest, ALongListIsReplacedAsideInsideALongWorkAndUndoneAndRedoneWhole)
{
    // One timestamp a character, as many as a long work copies aside, and a short list.
    const auto count = static_cast<int>(LongWork::ASIDE_FROM);
    Entries many;
    many.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
        many.emplace_back(position, Timestamp(position * 10L));
    }
    const Entries few = stamps({{1, 100}, {4, 400}});
    // One character more than there are records, so the last position, count - 1, still lies
    // inside the content.
    auto text = newText(std::wstring(static_cast<std::size_t>(count) + 1, L'a'), few);
    // Has to exist before the long works begin, since it counts what they run aside.
    const RecordedWorkHooks recorded;
    {
        const LongWork work(wxString(), LongWork::OnQuit::STOP);
        std::make_shared<TimestampCommand>(text, many)->execute();
    }
    EXPECT_EQ(recorded.asideRuns.load(), 1) << "the long list was copied aside";
    EXPECT_EQ(text->getTimestampsRef(), many);
    {
        // The undo keeps the long list, copied aside, for its redo and puts the short one back;
        // the redo copies the long one aside again.
        const LongWork work(wxString(), LongWork::OnQuit::FINISH);
        undo();
        EXPECT_EQ(text->getTimestampsRef(), few);
        redo();
    }
    EXPECT_EQ(recorded.asideRuns.load(), 3) << "the long list aside for the undo and the redo";
    EXPECT_EQ(text->getTimestampsRef(), many);
    // Outside a long work the same replacement runs in place.
    undo();
    // Both ways handle the long list again, yet the count stays at 3 because no long work is
    // active.
    redo();
    EXPECT_EQ(recorded.asideRuns.load(), 3);
    EXPECT_EQ(text->getTimestampsRef(), many);
}

TEST_F(TimestampCommandTest, UndoingAListReplacementRestoresDroppedRecords)
{
    // Replacing takes the new list as it is, with no merging. The undo must therefore bring back
    // both records at position 1, in their old order.
    auto text = newText(L"abcdef", stamps({{1, 100}, {1, 150}, {4, 400}}));
    std::make_shared<TimestampCommand>(text, stamps({{2, 200}}))->execute();
    EXPECT_EQ(text->getTimestampsRef(), stamps({{2, 200}}));
    undo();
    EXPECT_EQ(text->getTimestampsRef(), stamps({{1, 100}, {1, 150}, {4, 400}}));
}
