/*
 * Checks what happens to text, speaker ranges, timestamps and caret when a person is assigned to a
 * place in a transcript. A test builds a text in a short notation, gives turns to persons, runs
 * the command and compares notation and speakers, often again after undo and redo. In the notation
 * @ is a speaker's mark, | a paragraph break and # a timestamp; each takes one position, so
 * ranges, given as start and length, can be counted off the strings.
 */
#include "commands/AssignPersonCommand.h"

#include "commands/CaretCommandFactory.h"
#include "commands/Command.h"
#include "commands/EmptyCommand.h"
#include "commands/PersonAssignmentPlanner.h"
#include "data/DocRange.h"
#include "data/Selection.h"

#include "commands/SpeakerTexts.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

/// Records the caret moves it is asked for; each move is a command that changes nothing.
class RecordingCarets : public CaretCommandFactory {
public:
    // Keeps only a reference, so the vector must outlive the factory.
    explicit RecordingCarets(std::vector<std::pair<int, int>>& moves) : m_moves(moves) {}

    // Notes position and scroll, ignores the last argument, and hands back an empty command
    // because the caller still needs a command to work with.
    std::shared_ptr<Command> createSetCaretCommand(const std::shared_ptr<Document>& document,
                                                   int position, int scroll, int) override
    {
        m_moves.emplace_back(position, scroll);
        return std::make_shared<EmptyCommand>(document->getProject());
    }

private:
    std::vector<std::pair<int, int>>& m_moves;
};

// The person members stay null until threeTurns() fills them; tests that build their own text use
// local persons instead.
class AssignPersonCommandTest : public SpeakerTexts {
protected:
    /// "@aaaa|@bbbb|@cccc" spoken by A, B and C.
    std::shared_ptr<Text> threeTurns()
    {
        const auto text = makeText(L"@aaaa|@bbbb|@cccc");
        m_a = addPerson(text, L"A");
        m_b = addPerson(text, L"B");
        m_c = addPerson(text, L"C");
        // Turns are given from the last mark to the first, as in the other tests of this file.
        // They come out adjoining, each including its paragraph break: 0 to 5, 6 to 11 and 12 to
        // 16.
        speak(m_c, text, 12);
        speak(m_b, text, 6);
        speak(m_a, text, 0);
        return text;
    }
    // Keeps the ranges in the order given, without sorting, so that tests can pass selections out
    // of text order.
    static std::list<std::shared_ptr<Selection>> selections(const std::shared_ptr<Text>& text,
                                                            std::vector<Range> ranges)
    {
        std::list<std::shared_ptr<Selection>> out;
        for (const Range& range : ranges) {
            out.push_back(std::make_shared<Selection>(text, range));
        }
        return out;
    }

    std::shared_ptr<Person> m_a;
    std::shared_ptr<Person> m_b;
    std::shared_ptr<Person> m_c;
};

}  // namespace

TEST_F(AssignPersonCommandTest, CaretInsideAParagraphStartsANewTurnAndMarksTheRest)
{
    const auto text = makeText(L"@aaaa bbbb|dddd|@cccc");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    const auto c = addPerson(text, L"C");
    speak(b, text, 16);
    speak(a, text, 0);
    const Speakers before = speakers(text);
    ASSERT_EQ(before, (Speakers{{L"A", Range(0, 16)}, {L"B", Range(16, 5)}}));

    // Position 6 is the first "b" of A's first paragraph. A break and a mark go in there, and
    // "dddd" gets a mark of its own because A speaks again after C's paragraph. That makes three
    // new characters, which moves B from 16 to 19.
    AssignPersonCommand::executeAssignPerson(text, selections(text, {Range(6, 0)}),
                                             DocPos::NULL_POS, c);
    const Speakers after = speakers(text);
    EXPECT_EQ(notation(text->getContent()), L"@aaaa |@bbbb|@dddd|@cccc");
    EXPECT_EQ(
        after,
        (Speakers{
            {L"A", Range(0, 7)}, {L"C", Range(7, 6)}, {L"A", Range(13, 6)}, {L"B", Range(19, 5)}}));
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 7, 13, 19}));

    undo();
    EXPECT_EQ(notation(text->getContent()), L"@aaaa bbbb|dddd|@cccc");
    EXPECT_EQ(speakers(text), before);
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 11, 16}));
    redo();
    EXPECT_EQ(notation(text->getContent()), L"@aaaa |@bbbb|@dddd|@cccc");
    EXPECT_EQ(speakers(text), after);
}

TEST_F(AssignPersonCommandTest, CaretOnAnotherSpeakersMarkReplacesThatSpeaker)
{
    const auto text = threeTurns();
    const auto d = addPerson(text, L"D");
    // Position 6 holds B's mark, so the person is exchanged and no character is added or removed.
    // The returned caret 7 is just behind that mark.
    const int caret =
        AssignPersonCommand::executePersonChange(text, DocPos(text, 6), d, MergeIntent{1, 1});
    EXPECT_EQ(notation(text->getContent()), L"@aaaa|@bbbb|@cccc");
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"D", Range(6, 6)}, {L"C", Range(12, 5)}}));
    EXPECT_EQ(caret, 7);
    // The position belongs to D now: nothing to do, no caret.
    EXPECT_EQ(AssignPersonCommand::executePersonChange(text, DocPos(text, 6), d, MergeIntent{1, 1}),
              -1);
    // The text has 17 characters, so 99 lies outside it and the call gives -1 as well.
    EXPECT_EQ(
        AssignPersonCommand::executePersonChange(text, DocPos(text, 99), d, MergeIntent{1, 1}), -1);
}

TEST_F(AssignPersonCommandTest, SelectingOnlyAMarkTakesTheWholeTurn)
{
    const auto text = threeTurns();
    const auto d = addPerson(text, L"D");
    const auto chosen = selections(text, {Range(6, 1)});
    AssignPersonCommand::executeAssignPerson(text, chosen, DocPos::NULL_POS, d);
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"D", Range(6, 6)}, {L"C", Range(12, 5)}}));
    // The command widens the caller's own Selection object from the mark alone to the whole turn.
    EXPECT_EQ(chosen.front()->getRange(), Range(6, 6));
}

TEST_F(AssignPersonCommandTest, TurnsOfOneSpeakerJoinAndKeepTheTimestampsAtTheJoint)
{
    struct Case {
        std::wstring content;
        int timestamp;  // position of a timestamp, -1 for none
        int caret;
        std::wstring joined;
        Speakers speakers;
    };
    // In the first case the break at 5 and the mark at 6 give way to one blank. The text gets one
    // character shorter: A's turn covers 0 to 10 and C moves from 12 to 11. In the last case the
    // blank is already there, so both characters go without a replacement and C moves from 13 to
    // 11.
    const Case cases[] = {
        {L"@aaaa|@bbbb|@cccc",
         -1,
         6,
         L"@aaaa bbbb|@cccc",
         {{L"A", Range(0, 11)}, {L"C", Range(11, 5)}}},
        // The timestamp Enter wrote at the end of the turn, or at the start of the next one.
        {L"@aaa #|@bbbb|@cccc",
         5,
         7,
         L"@aaa # bbbb|@cccc",
         {{L"A", Range(0, 12)}, {L"C", Range(12, 5)}}},
        {L"@aaaa|@# bbbb|@cccc",
         7,
         6,
         L"@aaaa # bbbb|@cccc",
         {{L"A", Range(0, 13)}, {L"C", Range(13, 5)}}},
        // A blank already at the joint is not doubled.
        {L"@aaaa |@bbbb|@cccc",
         -1,
         7,
         L"@aaaa bbbb|@cccc",
         {{L"A", Range(0, 11)}, {L"C", Range(11, 5)}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.content);
        const auto text = makeText(k.content);
        if (k.timestamp >= 0) {
            text->insertTimestamp(k.timestamp, 5000);
        }
        const auto a = addPerson(text, L"A");
        const auto b = addPerson(text, L"B");
        const auto c = addPerson(text, L"C");
        // The marks stand at different positions in each case, so they are looked up in the text.
        // The search starts at 1 to pass over A's mark at 0.
        const int second = static_cast<int>(text->getContent().find(wchar_t(62582), 1));
        const int third = static_cast<int>(text->getContent().find(wchar_t(62582), second + 1));
        speak(c, text, third);
        speak(b, text, second);
        speak(a, text, 0);
        AssignPersonCommand::executeAssignPerson(text, selections(text, {Range(k.caret, 0)}),
                                                 DocPos::NULL_POS, a);
        EXPECT_EQ(notation(text->getContent()), k.joined);
        EXPECT_EQ(speakers(text), k.speakers);
        // The joint may neither lose the timestamp nor double it.
        EXPECT_EQ(text->getTimestamps().size(), k.timestamp >= 0 ? 1u : 0u);
        undo();
        EXPECT_EQ(notation(text->getContent()), k.content);
        EXPECT_EQ(text->getTimestamps().size(), k.timestamp >= 0 ? 1u : 0u);
    }
}

TEST_F(AssignPersonCommandTest, ATurnJoinedToTheOneAboveKeepsTheCaretBeforeItsWords)
{
    struct Case {
        const char* name;
        std::wstring content;
        int timestamp;  // position of a timestamp, -1 for none
        /// The speakers of the turns after A's first one, by the position of their marks.
        std::vector<std::pair<int, const wchar_t*>> turns;
        int caret;
        std::wstring joined;
        int caretAfter;
    };
    // In "@aaaa bbbb" the blank is at 5, so caret 6 stands before the first "b", whether it was on
    // the mark or behind it. An empty turn has no words: "@aaa # " is 7 long and caret 7 is its
    // end. When the turns on both sides belong to A, all three join, and the caret still stays
    // before "bbbb" and not before "cccc" at 11.
    const Case cases[] = {
        {"after the mark",
         L"@aaaa|@bbbb|@cccc",
         -1,
         {{6, L"B"}, {12, L"C"}},
         7,
         L"@aaaa bbbb|@cccc",
         6},
        {"on the mark",
         L"@aaaa|@bbbb|@cccc",
         -1,
         {{6, L"B"}, {12, L"C"}},
         6,
         L"@aaaa bbbb|@cccc",
         6},
        {"the empty turn Enter began", L"@aaa #|@", 5, {{7, L"B"}}, 8, L"@aaa # ", 7},
        {"the empty turn, on its mark", L"@aaa #|@", 5, {{7, L"B"}}, 7, L"@aaa # ", 7},
        {"between two turns of the same speaker",
         L"@aaaa|@bbbb|@cccc",
         -1,
         {{6, L"B"}, {12, L"A"}},
         7,
         L"@aaaa bbbb cccc",
         6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto text = makeText(k.content);
        if (k.timestamp >= 0) {
            text->insertTimestamp(k.timestamp, 5000);
        }
        const auto a = addPerson(text, L"A");
        const auto b = addPerson(text, L"B");
        const auto c = addPerson(text, L"C");
        // The turns are listed from front to back and walked in reverse, so the last mark gets its
        // speaker first and A's turn at 0 follows after the loop.
        for (auto turn = k.turns.rbegin(); turn != k.turns.rend(); ++turn) {
            const std::wstring name = turn->second;
            speak(name == L"A" ? a : name == L"B" ? b : c, text, turn->first);
        }
        speak(a, text, 0);
        const int caret = AssignPersonCommand::executePersonChange(text, DocPos(text, k.caret), a,
                                                                   MergeIntent{1, 1});
        EXPECT_EQ(notation(text->getContent()), k.joined);
        EXPECT_EQ(caret, k.caretAfter);
    }
}

TEST_F(AssignPersonCommandTest, TheSpeakerAlreadyThereChangesNothing)
{
    const auto text = threeTurns();
    const auto head = std::make_shared<EmptyCommand>(m_project);
    head->execute();
    int caret = -1;
    // A already speaks at 1 and 2, so the text does not shift and the speakers stay as they are. A
    // caret is reported all the same: 3, the end of the selection.
    const int shift = AssignPersonCommand::executeAssignPerson(
        head.get(), std::make_shared<Selection>(text, Range(1, 2)), m_a, caret, MergeIntent{1, 1});
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 6)}, {L"C", Range(12, 5)}}));

    // A document that is no transcript reports no caret.
    const auto plain = std::make_shared<Document>(std::wstring(L"abc"));
    // Set to 0 first, so that the -1 checked below can only come from the call.
    caret = 0;
    EXPECT_EQ(AssignPersonCommand::executeAssignPerson(
                  head.get(), std::make_shared<Selection>(plain, Range(0, 1)), m_a, caret,
                  MergeIntent{1, 1}),
              0);
    EXPECT_EQ(caret, -1);
}

TEST_F(AssignPersonCommandTest, SeveralSelectionsFollowTheEditsBeforeThem)
{
    std::vector<std::pair<int, int>> moves;
    const auto text = threeTurns();
    const auto d = addPerson(text, L"D");
    const auto other = makeText(L"elsewhere");
    // Given back to front on purpose, with a selection in another text added that the command has
    // to pass over.
    auto chosen = selections(text, {Range(14, 0), Range(2, 0)});
    chosen.push_back(std::make_shared<Selection>(other, Range(0, 3)));
    {
        // The vector is declared outside this block because the factory only refers to it and the
        // checks read it after the hook is gone.
        const ScopedHook carets(&CaretCommandFactory::set,
                                std::make_unique<RecordingCarets>(moves));
        AssignPersonCommand::executeAssignPerson(text, chosen, DocPos(text, 2), d);
    }

    EXPECT_EQ(notation(text->getContent()), L"@a|@aaa|@bbbb|@c|@ccc");
    // The split at 2 adds a break and a mark, so the second caret moves from 14 to 16. The break
    // goes in there and D's second mark lands at 17. Without that shift the split would fall two
    // characters too early.
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 3)},
                                        {L"D", Range(3, 5)},
                                        {L"B", Range(8, 6)},
                                        {L"C", Range(14, 3)},
                                        {L"D", Range(17, 4)}}));
    // The first move holds the position passed in, 2; the second is 18, just behind D's new mark
    // at 17.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 9}, {18, 9}}));
    EXPECT_EQ(notation(other->getContent()), L"elsewhere");
    undo();
    EXPECT_EQ(notation(text->getContent()), L"@aaaa|@bbbb|@cccc");
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 6)}, {L"C", Range(12, 5)}}));
}

TEST_F(AssignPersonCommandTest, SplittingKeepsTheSpeakerOnBothSides)
{
    const auto text = makeText(L"@aaaa|bbbb|@cc");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(b, text, 11);
    speak(a, text, 0);
    const auto head = std::make_shared<EmptyCommand>(m_project);
    head->execute();
    // 0 and 11 are already edges of ranges, so these two calls change nothing. Only the split at
    // 6, inside A's range of 0 to 10, has an effect.
    AssignPersonCommand::splitPersonRangeAt(head.get(), text, 0);
    AssignPersonCommand::splitPersonRangeAt(head.get(), text, 11);
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 11)}, {L"B", Range(11, 3)}}));
    AssignPersonCommand::splitPersonRangeAt(head.get(), text, 6);
    // Both halves belong to A and touch, yet they stay two ranges, and no mark is written into the
    // text.
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"A", Range(6, 5)}, {L"B", Range(11, 3)}}));
    EXPECT_EQ(notation(text->getContent()), L"@aaaa|bbbb|@cc");
    undo();
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 11)}, {L"B", Range(11, 3)}}));
}

TEST_F(AssignPersonCommandTest, PlannerKeepsTheTextsSelectionsInOrder)
{
    const auto text = makeText(L"abcdef");
    const auto other = makeText(L"ghi");
    const auto chosen = selections(text, {Range(3, 1), Range(1, 2), Range(1, 1)});
    auto all = chosen;
    all.push_back(std::make_shared<Selection>(other, Range(0, 1)));
    all.push_back(nullptr);
    std::vector<Range> order;
    for (const auto& selection : PersonAssignmentPlanner::filterSelectionsForText(text, all)) {
        order.push_back(selection->getRange());
    }
    // Sorted by start and, for equal starts, by length: the range of length 1 at position 1 comes
    // before the one of length 2, though it was passed later. The null entry and the other text's
    // selection are dropped.
    EXPECT_EQ(order, (std::vector<Range>{Range(1, 1), Range(1, 2), Range(3, 1)}));
}

TEST_F(AssignPersonCommandTest, RedoAfterRangesMergedByTheEditsTakesBackTheSameAgain)
{
    // Giving C the empty first paragraph inserts marks that make C's two turns touch, so the
    // text edits merge them; undo, redo and undo again must land on the same texts.
    const auto text = makeText(L"ab|@cd|ef");
    const auto c = addPerson(text, L"C");
    speak(c, text, 3);
    const auto head = std::make_shared<EmptyCommand>(m_project);
    head->execute();
    // Hung beneath its own command, the split is not part of the person change. Undoing that
    // change therefore returns to two ranges of C, 3 to 6 and 7 to 8, and not to a single one.
    AssignPersonCommand::splitPersonRangeAt(head.get(), text, 7);
    const Speakers before = speakers(text);
    ASSERT_EQ(before, (Speakers{{L"C", Range(3, 4)}, {L"C", Range(7, 2)}}));
    AssignPersonCommand::executePersonChange(text, DocPos(text, 2), c);
    // Taken from the first run and not written out, because the test is about redo giving the same
    // result again, whatever that result is.
    const Speakers after = speakers(text);
    const std::wstring changed = notation(text->getContent());
    // Two rounds, since a redo that recorded wrong inverses would only show at the undo after it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        EXPECT_EQ(speakers(text), before);
        EXPECT_EQ(notation(text->getContent()), L"ab|@cd|ef");
        redo();
        EXPECT_EQ(speakers(text), after);
        EXPECT_EQ(notation(text->getContent()), changed);
    }
}

TEST_F(AssignPersonCommandTest, EnterTimestampsOfAnAutomaticTranscriptGoWithTheNewTurn)
{
    // Static because mainPrefs is global and stays in use after this test, so the directory of its
    // file has to last as long.
    static TempDir prefsDir;
    if (mainPrefs == nullptr) {
        mainPrefs = new PreferenceManager((prefsDir / "prefs.pref").string());
    }
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER, true);
    mainPrefs->ChangePref(PREFID_TIMESTAMP_ON_ENTER_TYPE, PREFOPT_TIMESTAMP_ON_PARA_START_AND_END);
    // The destructor takes both settings back however the test ends, also when the ASSERT below
    // returns early; otherwise they would affect later tests.
    struct Restore {
        ~Restore()
        {
            mainPrefs->Remove(PREFID_TIMESTAMP_ON_ENTER);
            mainPrefs->Remove(PREFID_TIMESTAMP_ON_ENTER_TYPE);
        }
    } restore;

    // Three words on one timestamp: an automatic transcript.
    const auto text = makeText(L"@aa #bb cc");
    text->insertTimestamp(4, 2000);
    ASSERT_TRUE(text->isAutomaticTranscript());
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(a, text, 0);
    // The caret at 5 is right behind the timestamp at 4. The split writes one timestamp at the end
    // of A's paragraph, at 6, and one behind B's new mark, at 9, which makes three with the old
    // one.
    AssignPersonCommand::executeAssignPerson(text, selections(text, {Range(5, 0)}),
                                             DocPos::NULL_POS, b);
    EXPECT_EQ(notation(text->getContent()), L"@aa # #|@# bb cc");
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 8)}, {L"B", Range(8, 8)}}));
    EXPECT_EQ(text->getTimestamps().size(), 3u);
    // One undo takes back the split, the mark and both added timestamps together.
    undo();
    EXPECT_EQ(notation(text->getContent()), L"@aa #bb cc");
    EXPECT_EQ(text->getTimestamps().size(), 1u);
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 10)}}));
}
