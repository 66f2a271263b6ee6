/*
 * Checks how speaker labels that come with pasted text become speaker turns, and how the paragraph
 * breaks and marks around a turn are placed and deleted. In the expected strings "@" stands for a
 * person mark and "|" for a paragraph sign. The paste cases insert plain text and lay the labels
 * over it in one command chain, then compare content and speaker ranges, two of them also after
 * undo. The later cases call the static position helpers of AssignPersonCommand directly on small
 * texts whose character positions can be counted by hand.
 */
#include "commands/AssignPersonCommand.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Marker = AssignPersonCommand::PastedPersonMarker;

class PastedPersonsTest : public SpeakerTexts {
protected:
    /// Inserts `pasted` at `position` and lays the labels over it, as one undo step.
    void paste(const std::shared_ptr<Text>& text, int position, const std::wstring& pasted,
               const std::vector<Marker>& markers)
    {
        CommandChain chain(m_project, -1);
        // The insertion has to come first in the chain: the label positions count in the text as
        // it stands once `pasted` is in place.
        chain.add(
            [&] { return DocumentCommand::createInsertTextCommand(text, position, pasted, {}); });
        AssignPersonCommand::chainPastedPersons(
            chain, text, Range(position, static_cast<int>(pasted.size())), markers);
        chain.execute();
    }
};

}  // namespace

// The labels come in descending order and still give turns in text order. The six pasted
// characters cover 5 to 10, so A starts at 5 and B at 8. Three breaks with marks add six more
// characters: 10 + 6 + 6 = 22, the end of the last range. The third mark hands the remaining "
// yyyy" back to C.
TEST_F(PastedPersonsTest, TwoTurnsPastedIntoAnotherSpeakersParagraph)
{
    const auto text = makeText(L"@xxxx yyyy");
    const auto c = addPerson(text, L"C");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(c, text, 0);
    paste(text, 5, L"aa bb ", {{8, b}, {5, a}});
    const Speakers after = speakers(text);
    EXPECT_EQ(notation(text->getContent()), L"@xxxx|@aa |@bb |@ yyyy");
    EXPECT_EQ(
        after,
        (Speakers{
            {L"C", Range(0, 6)}, {L"A", Range(6, 5)}, {L"B", Range(11, 5)}, {L"C", Range(16, 6)}}));
    undo();
    EXPECT_EQ(notation(text->getContent()), L"@xxxx yyyy");
    EXPECT_EQ(speakers(text), (Speakers{{L"C", Range(0, 10)}}));
    redo();
    EXPECT_EQ(notation(text->getContent()), L"@xxxx|@aa |@bb |@ yyyy");
    EXPECT_EQ(speakers(text), after);
}

TEST_F(PastedPersonsTest, PastedAtTheEndTheLastTurnRunsToTheEnd)
{
    const auto text = makeText(L"@xxxx");
    const auto c = addPerson(text, L"C");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    speak(c, text, 0);
    // Of two labels at one position only the first counts; labels without a person or outside
    // the pasted text are dropped.
    paste(text, 5, L"aa", {{5, a}, {5, b}, {6, nullptr}, {1, b}});
    EXPECT_EQ(notation(text->getContent()), L"@xxxx|@aa");
    EXPECT_EQ(speakers(text), (Speakers{{L"C", Range(0, 6)}, {L"A", Range(6, 3)}}));
}

// Position 6 is directly before B's mark. X's turn "@cc|" takes four characters there, so B moves
// from 6 to 10 and keeps its own mark and length.
TEST_F(PastedPersonsTest, PastedRightBeforeTheNextTurnEndsWithAParagraphBreak)
{
    const auto text = makeText(L"@aaaa|@bbbb");
    const auto a = addPerson(text, L"A");
    const auto b = addPerson(text, L"B");
    const auto x = addPerson(text, L"X");
    speak(b, text, 6);
    speak(a, text, 0);
    paste(text, 6, L"cc", {{6, x}});
    EXPECT_EQ(notation(text->getContent()), L"@aaaa|@cc|@bbbb");
    EXPECT_EQ(speakers(text),
              (Speakers{{L"A", Range(0, 6)}, {L"X", Range(6, 4)}, {L"B", Range(10, 5)}}));
    undo();
    EXPECT_EQ(notation(text->getContent()), L"@aaaa|@bbbb");
    EXPECT_EQ(speakers(text), (Speakers{{L"A", Range(0, 6)}, {L"B", Range(6, 5)}}));
}

TEST_F(PastedPersonsTest, PlacingAMarkReusesOneAtOrJustBeforeThePosition)
{
    const auto text = makeText(L"ab|@cd");
    const auto head = std::make_shared<EmptyCommand>(m_project);
    head->execute();
    struct Case {
        int position;
        int mark;
        int inserted;
        std::wstring content;
    };
    const Case cases[] = {
        {3, 3, 0, L"ab|@cd"},
        {4, 3, 0, L"ab|@cd"},
        {5, 6, 2, L"ab|@c|@d"},
        {0, 0, 1, L"@ab|@c|@d"},
    };
    // The cases share one text and build on each other, so their order matters: position 5 splits
    // "cd" with a sign and a mark, and position 0 then needs just a mark because a paragraph
    // already starts there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Starts at a value that no case expects, so a call that leaves the output untouched is
        // noticed.
        int inserted = -1;
        EXPECT_EQ(
            AssignPersonCommand::placePastedPersonMarker(head.get(), text, c.position, inserted),
            c.mark);
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(notation(text->getContent()), c.content);
    }
}

// The marks are at 3 and 6. The one at 3 opens a paragraph, so a paste there moves back to 2,
// before the paragraph sign, and needs no break. The one at 6 follows "d" directly: the position
// stays and a break is offered. For the other positions no command is created.
TEST_F(PastedPersonsTest, PastePositionAndParagraphBreakBeforeAMark)
{
    const auto text = makeText(L"ab|@cd@e");
    struct Case {
        int position;
        int pastePosition;
        bool breakBefore;
    };
    const Case cases[] = {
        {0, 0, false}, {3, 2, false}, {4, 4, false}, {6, 6, true}, {8, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(AssignPersonCommand::pastePosition(text, c.position), c.pastePosition);
        EXPECT_EQ(AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(text, c.position) !=
                      nullptr,
                  c.breakBefore);
    }
    EXPECT_EQ(AssignPersonCommand::pastePosition(nullptr, 3), 3);
    auto command = AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(text, 6);
    command->execute();
    EXPECT_EQ(notation(text->getContent()), L"ab|@cd|@e");
}

TEST_F(PastedPersonsTest, DeletingAParagraphBreakTakesWhatEnterInserted)
{
    // a b ' ' # | @ # ' ' c d  |  e | | @ f  @ g
    const auto text = makeText(L"ab #|@# cd|e||@f@g");
    struct Case {
        int position;
        bool before;
        bool after;
        Range deletion;
    };
    // The flags extend the deletion over the blank and "#" on either side of the break. From the
    // sign at 4, the mark at 5 goes too, giving (4, 2); `before` adds 2 and 3, `after` adds 6 and
    // 7, and both together give (2, 6).
    const Case cases[] = {
        {4, false, false, Range(4, 2)}, {4, true, false, Range(2, 4)},
        {4, false, true, Range(4, 4)},  {4, true, true, Range(2, 6)},
        {10, true, true, Range(10, 1)},  // no mark after it
        {13, true, true, Range(13, 1)},  // ends an empty paragraph
        {5, false, true, Range(5, 3)},   // the mark at a paragraph start
        {16, true, true, Range(16, 1)},  // a mark inside a paragraph
        {1, true, true, Range(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << c.before << c.after);
        EXPECT_EQ(AssignPersonCommand::extendDeletionForEnterReturn(text, Range(c.position, 1),
                                                                    c.before, c.after),
                  c.deletion);
    }
    // A deletion longer than one character is left as it is, even where it covers just the break
    // and its mark.
    EXPECT_EQ(AssignPersonCommand::extendDeletionForEnterReturn(text, Range(4, 2), true, true),
              Range(4, 2));
    // The text has 18 characters, so 18 is already past the last one; the range comes back
    // unchanged.
    EXPECT_EQ(AssignPersonCommand::extendDeletionForEnterReturn(text, Range(18, 1), true, true),
              Range(18, 1));
}
