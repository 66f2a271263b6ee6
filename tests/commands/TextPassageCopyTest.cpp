/*
 * Checks how a passage of a text is copied into a separate text inside a temporary project, and
 * what is added at its start so that it still reads correctly alone. The fixture builds one source
 * with three speaker turns, and the tests cut ranges from it or from small texts of their own.
 * Content is compared through a short notation in which @ is a speaker mark and | a paragraph
 * break. The copy object governs the life of its project: once it is destroyed, the project leaves
 * the registry and the copied text and persons are freed.
 */
#include "commands/TextPassageCopy.h"

#include "data/Memo.h"
#include "data/Text.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// Three turns "@aaaa|@bbbb|@cccc" at 0, 6 and 12 of Anna, Ben and Anna again (a second person
/// of the same name).
class TextPassageCopyTest : public SpeakerTexts {
protected:
    TextPassageCopyTest()
    {
        m_text = makeText(L"@aaaa|@bbbb|@cccc", L"Interview");
        const auto anna = addPerson(m_text, L"Anna");
        const auto ben = addPerson(m_text, L"Ben");
        const auto anna2 = addPerson(m_text, L"Anna");
        speak(anna2, m_text, 12);
        speak(ben, m_text, 6);
        speak(anna, m_text, 0);
    }

    std::shared_ptr<Text> m_text;
};

// Compares by pointer, so an equal but different project would not count as registered.
bool registered(const std::shared_ptr<Project>& project)
{
    const auto projects = ProjectRegistry::getProjects();
    return std::find(projects.begin(), projects.end(), project) != projects.end();
}

}  // namespace

TEST_F(TextPassageCopyTest, StartInsideATurnGetsMarkAndDots)
{
    ASSERT_EQ(speakers(m_text),
              (Speakers{{L"Anna", Range(0, 6)}, {L"Ben", Range(6, 6)}, {L"Anna", Range(12, 5)}}));
    // The range [2, 9) takes seven characters, "aaa|@bb". A mark and three dots go in front, so
    // Anna's turn covers 1 + 3 + 4 = 8 characters and Ben's starts at 8.
    const TextPassageCopy copy(m_text, Range(2, 7));
    ASSERT_TRUE(copy.getText());
    EXPECT_EQ(notation(copy.getText()->getContent()), L"@...aaa|@bb");
    EXPECT_EQ(speakers(copy.getText()), (Speakers{{L"Anna", Range(0, 8)}, {L"Ben", Range(8, 3)}}));
    EXPECT_EQ(copy.getSourceRange(), Range(2, 7));
    EXPECT_EQ(copy.getSourceDocument(), m_text);
    EXPECT_EQ(copy.getText()->getName(), L"Interview");
    EXPECT_EQ(copy.getProject()->getProjectType(), ProjectType::TEMP);
    EXPECT_FALSE(copy.getText()->allowsUserTextEditing());
    EXPECT_FALSE(copy.getText()->allowsUserPersonEditing());
    // Nothing of the copy reaches the source's project or its undo history.
    EXPECT_EQ(names(m_text), (std::vector<std::wstring>{L"Anna", L"Ben", L"Anna"}));
}

TEST_F(TextPassageCopyTest, StartAtAMarkedTurnAddsNoLabel)
{
    // Position 6 holds Ben's own mark, so the turn is copied from its beginning and needs neither
    // a second mark nor dots.
    const TextPassageCopy copy(m_text, Range(6, 5));
    EXPECT_EQ(notation(copy.getText()->getContent()), L"@bbbb");
    EXPECT_EQ(speakers(copy.getText()), (Speakers{{L"Ben", Range(0, 5)}}));
}

TEST_F(TextPassageCopyTest, RangeEndingBeforeAMarkLosesIt)
{
    // The range [7, 12) ends on the mark at 12 and loses its last character.
    const TextPassageCopy copy(m_text, Range(7, 5));
    EXPECT_EQ(copy.getSourceRange(), Range(7, 4));
}

TEST_F(TextPassageCopyTest, StartAtAnUnmarkedTurnGetsAMark)
{
    // Cleo's turn starts at 3 without a mark in the source. The copy adds one but no dots, since
    // nothing of the turn is cut off, and her range grows from 4 to 5.
    const auto text = makeText(L"xx|yyyy");
    speak(addPerson(text, L"Cleo"), text, 3);
    const TextPassageCopy copy(text, Range(3, 4));
    EXPECT_EQ(notation(copy.getText()->getContent()), L"@yyyy");
    EXPECT_EQ(speakers(copy.getText()), (Speakers{{L"Cleo", Range(0, 5)}}));
}

TEST_F(TextPassageCopyTest, NoSpeakerAtTheStartGivesDots)
{
    const auto text = makeText(L"xx|yyyy");
    speak(addPerson(text, L"Cleo"), text, 3);
    // The dots appear even though the range starts at 0, because no speaker covers that position.
    // They shift Cleo from 3 to 6, and her turn gets no mark as it does not open the passage.
    const TextPassageCopy copy(text, Range(0, 5));
    EXPECT_EQ(notation(copy.getText()->getContent()), L"...xx|yy");
    EXPECT_EQ(speakers(copy.getText()), (Speakers{{L"Cleo", Range(6, 2)}}));

    const auto bare = makeText(L"plain");
    const TextPassageCopy plain(bare, Range(1, 3));
    EXPECT_EQ(notation(plain.getText()->getContent()), L"...lai");
    EXPECT_TRUE(speakers(plain.getText()).empty());
}

TEST_F(TextPassageCopyTest, NamesakesShareOnePersonInTheCopy)
{
    const TextPassageCopy copy(m_text, Range(0, m_text->getContentLength()));
    EXPECT_EQ(names(copy.getText()), (std::vector<std::wstring>{L"Anna", L"Ben"}));
    // Three turns remain although there are two persons; the first and last must point to the same
    // person object, not just to equal names.
    const auto ranges = PersonRegistry::getSpeakerRanges(copy.getText());
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(std::static_pointer_cast<PersonMetaInfo>(ranges.front()->getMetaInfo())->getPerson(),
              std::static_pointer_cast<PersonMetaInfo>(ranges.back()->getMetaInfo())->getPerson());
}

TEST_F(TextPassageCopyTest, DestroyingTheCopyRemovesItsProject)
{
    std::shared_ptr<Project> project;
    std::weak_ptr<Text> text;
    std::weak_ptr<Person> person;
    {
        const TextPassageCopy copy(m_text, Range(0, 9));
        // The project is held on purpose beyond the copy. The text and person must expire all the
        // same, so neither may depend on the project object being freed.
        project = copy.getProject();
        text = copy.getText();
        person = PersonRegistry::getPersons(copy.getText()).front();
        EXPECT_TRUE(registered(project));
    }
    EXPECT_FALSE(registered(project));
    EXPECT_TRUE(text.expired());
    EXPECT_TRUE(person.expired());
}

TEST_F(TextPassageCopyTest, EmptyCopiesAndMemoNames)
{
    const TextPassageCopy none(nullptr, Range(0, 3));
    EXPECT_FALSE(none.getText());
    EXPECT_FALSE(none.getProject());
    EXPECT_EQ(none.getSourceRange(), Range::NULL_RANGE);
    // An empty range gives no text even when the source exists.
    const TextPassageCopy empty(m_text, Range(3, 0));
    EXPECT_FALSE(empty.getText());

    const auto memo = DocumentRegistry::createMemo(m_text, L"memo text", {0});
    const TextPassageCopy ofMemo(memo, Range(0, 4));
    // A memo as source leaves the copy without a name, while its content is copied like that of a
    // text without speakers.
    EXPECT_EQ(ofMemo.getText()->getName(), L"");
    EXPECT_EQ(notation(ofMemo.getText()->getContent()), L"...memo");
}

TEST_F(TextPassageCopyTest, SourcePersonRangesLastFirst)
{
    // The range [5, 13) shares just position 5 with the first turn and position 12 with the last,
    // which is enough for both to be returned.
    const auto ranges = TextPassageCopy::getSourcePersonRanges(m_text, Range(5, 8));
    std::vector<int> starts;
    for (const auto& range : ranges) {
        starts.push_back(range->getStart());
    }
    EXPECT_EQ(starts, (std::vector<int>{12, 6, 0}));
    // Touching is not enough.
    EXPECT_EQ(TextPassageCopy::getSourcePersonRanges(m_text, Range(6, 6)).size(), 1u);
}
