/*
 * Checks the command that turns speaker labels such as "Anna: " into speaker marks, persons and
 * speaker ranges in one undoable step. The usual path is to build a text from a short notation,
 * let the registry detect the labels, hand both to the command's factory and execute what it
 * returns. The factory answers a refusal with null, so the pointer is asserted before it is used.
 * Results are read back from the text and from the registry, which have to follow undo and redo
 * together.
 */
#include "commands/BulkImportedPersonsCommand.h"
#include "commands/SpeakerDetection.h"

#include "data/Code.h"
#include "data/Coding.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BulkImportedPersonsCommandTest : public SpeakerTexts {
protected:
    static std::vector<PersonRegistry::PersonDesignator> detect(const std::shared_ptr<Text>& text)
    {
        return PersonRegistry::detectPersonDesignators(text, 3);
    }
    // Detects on the text as it stands, since designators are ranges into its current content.
    // Null when the command refuses the text.
    static std::shared_ptr<BulkImportedPersonsCommand> bulk(const std::shared_ptr<Text>& text)
    {
        return BulkImportedPersonsCommand::create(text, detect(text));
    }
};

}  // namespace

TEST_F(BulkImportedPersonsCommandTest, LabelsBecomeMarksPersonsAndRanges)
{
    struct Case {
        std::wstring content;
        std::wstring result;
        std::vector<std::wstring> names;
        Speakers speakers;
        std::vector<int> paraStarts;
    };
    // In the first case each "Anna: " and "Ben: " is a label: the first becomes a mark, the
    // repeated one goes without leaving a mark, and Ben's becomes the mark at 7. Anna's turn is
    // then 0 to 6, including the paragraph sign before Ben's mark.
    const Case cases[] = {
        // A repeated label continues the turn, also across an unlabelled paragraph.
        {L"Anna: a|x|Anna: b|Ben: c",
         L"@a|x|b|@c",
         {L"Anna", L"Ben"},
         {{L"Anna", Range(0, 7)}, {L"Ben", Range(7, 2)}},
         {0, 3, 5, 7}},
        // A name coming back after another speaker is one person with two turns.
        {L"Anna: a|Ben: b|Anna: c",
         L"@a|@b|@c",
         {L"Anna", L"Ben"},
         {{L"Anna", Range(0, 3)}, {L"Ben", Range(3, 3)}, {L"Anna", Range(6, 2)}},
         {0, 3, 6}},
        // Text before the first label has no speaker.
        {L"intro|Anna:a", L"intro|@a", {L"Anna"}, {{L"Anna", Range(6, 2)}}, {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto text = makeText(c.content);
        const auto command = bulk(text);
        ASSERT_TRUE(command);
        command->execute();
        EXPECT_EQ(notation(text->getContent()), c.result);
        EXPECT_EQ(names(text), c.names);
        EXPECT_EQ(speakers(text), c.speakers);
        EXPECT_EQ(text->getParaStarts(), c.paraStarts);
    }
}

TEST_F(BulkImportedPersonsCommandTest, APersonOfTheNameIsReused)
{
    const auto text = makeText(L"Ben: hello|Cleo: hi");
    // Added before the command is created, because create() already decides which persons are new.
    const auto ben = addPerson(text, L"Ben");
    const auto command = bulk(text);
    ASSERT_TRUE(command);
    ASSERT_EQ(command->getNewPersons().size(), 1u);
    EXPECT_EQ(command->getNewPersons().front()->getName(), L"Cleo");
    command->execute();
    EXPECT_EQ(PersonRegistry::getPersons(text).front(), ben);
    EXPECT_EQ(names(text), (std::vector<std::wstring>{L"Ben", L"Cleo"}));
}

TEST_F(BulkImportedPersonsCommandTest, StylingsFollowTheLabels)
{
    const auto text = makeText(L"Anna: abc");
    // The 6 characters of "Anna: " become 1 mark, so what follows moves back by 5. Of the bold
    // range 2 to 7 only "ab" at 6 and 7 stays, now at 1 and 2. The underline moves from 7 to 2.
    text->addStyling(Range(2, 6), Style::BOLD);    // from inside the label into the text
    text->addStyling(Range(1, 2), Style::ITALIC);  // wholly inside the label
    text->addStyling(Range(7, 2), Style::UNDERLINE);
    const StyleList before = text->getStyles();
    const auto command = bulk(text);
    ASSERT_TRUE(command);
    command->execute();
    EXPECT_EQ(notation(text->getContent()), L"@abc");
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::BOLD), (std::vector<Range>{Range(1, 2)}));
    EXPECT_TRUE(text->getStyles().getStyleRanges(Style::ITALIC).empty());
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::UNDERLINE),
              (std::vector<Range>{Range(2, 2)}));
    undo();
    EXPECT_EQ(text->getStyles().hashCode(), before.hashCode());
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::ITALIC), (std::vector<Range>{Range(1, 2)}));
}

TEST_F(BulkImportedPersonsCommandTest, TextsThatAreNotBareAreRefused)
{
    const auto timestamped = makeText(L"Anna: a b");
    timestamped->insertTimestamp(8, 1000);
    EXPECT_FALSE(bulk(timestamped));

    const auto coded = makeText(L"Anna: a");
    PassageRegistry::insert(
        PassageRegistry::create(coded, Range(6, 1), std::make_shared<Code>(L"c")), false);
    EXPECT_FALSE(bulk(coded));

    const auto marked = makeText(L"Anna: a|@Ben: b");
    EXPECT_FALSE(bulk(marked));
    const auto placeholder = makeText(L"Anna: #");
    EXPECT_FALSE(bulk(placeholder));

    // The line feed at 7 lies behind the label, so the detected designators are accepted in the
    // last check. The refusals before it therefore come from the arguments: no designators, no
    // text, a range 0 to 7 taking in the line feed, and one ending at 25 in 9 characters.
    const auto fine = makeText(L"Anna: a\nb");
    EXPECT_FALSE(BulkImportedPersonsCommand::create(fine, {}));
    EXPECT_FALSE(BulkImportedPersonsCommand::create(nullptr, detect(fine)));
    EXPECT_FALSE(
        BulkImportedPersonsCommand::create(fine, {{L"Anna", Range(0, 8)}}));  // a line feed
    EXPECT_FALSE(BulkImportedPersonsCommand::create(fine, {{L"Anna", Range(5, 20)}}));  // beyond
    EXPECT_TRUE(bulk(fine));
}

TEST_F(BulkImportedPersonsCommandTest, UndoRestoresExactlyAndRedoReusesTheObjects)
{
    const auto text = makeText(L"Anna: a|Ben: b|Anna: c");
    // Covers "a", the paragraph sign and the "B" of the next label, so undo has to bring back a
    // styled character that lay inside a label.
    text->addStyling(Range(6, 3), Style::BOLD);
    const std::wstring content = text->getContent();
    const std::vector<int> starts = text->getParaStarts();
    const auto command = bulk(text);
    ASSERT_TRUE(command);
    command->execute();
    const auto persons = PersonRegistry::getPersons(text);
    const auto ranges = PersonRegistry::getSpeakerRanges(text);
    const Speakers after = speakers(text);
    const StyleList styles = text->getStyles();
    // Two for three turns: one per person, not one per range.
    EXPECT_EQ(personMetaInfos(), 2);

    undo();
    EXPECT_EQ(text->getContent(), content);
    EXPECT_EQ(text->getParaStarts(), starts);
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::BOLD), (std::vector<Range>{Range(6, 3)}));
    EXPECT_TRUE(PersonRegistry::getPersons(text).empty());
    EXPECT_TRUE(PersonRegistry::getSpeakerRanges(text).empty());
    EXPECT_EQ(personMetaInfos(), 0);

    redo();
    EXPECT_EQ(PersonRegistry::getPersons(text), persons);
    EXPECT_EQ(PersonRegistry::getSpeakerRanges(text), ranges);
    EXPECT_EQ(speakers(text), after);
    EXPECT_EQ(text->getStyles().hashCode(), styles.hashCode());
    EXPECT_EQ(personMetaInfos(), 2);
}

TEST_F(BulkImportedPersonsCommandTest, ImportDetectionTakesTheBulkPathAsOneStep)
{
    const auto text = makeText(L"Anna: a|Ben: b");
    SpeakerDetection::detectAndInsertPersonsForImport(text, 3, nullptr);
    EXPECT_EQ(notation(text->getContent()), L"@a|@b");
    EXPECT_EQ(speakers(text), (Speakers{{L"Anna", Range(0, 3)}, {L"Ben", Range(3, 2)}}));
    undo();
    EXPECT_EQ(notation(text->getContent()), L"Anna: a|Ben: b");
    EXPECT_TRUE(PersonRegistry::getPersons(text).empty());
}

TEST_F(BulkImportedPersonsCommandTest, PlannedEditsMarkOnlyNewTurns)
{
    const std::vector<PersonRegistry::PersonDesignator> designators{
        {L"A", Range(0, 3)}, {L"A", Range(10, 3)}, {L"B", Range(20, 3)}};
    // A designator that repeats the speaker before it continues the turn, so its label is deleted
    // (length 0) instead of becoming a mark (length 1). Ranges stay in the coordinates of the
    // unedited text: the third is still at 20 although the edits before it take out 2 and 3
    // characters.
    const auto edits = BulkImportedPersonsCommand::plannedEdits(designators);
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].replacementLength, 1);
    EXPECT_EQ(edits[1].replacementLength, 0);
    EXPECT_EQ(edits[2].replacementLength, 1);
    EXPECT_EQ(edits[2].range, Range(20, 3));
}
