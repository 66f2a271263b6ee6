#include "data/AIDialog.h"

#include "commands/AIDialogCommand.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// "@aa|@bb|@cc": Anna speaks at 0 and again at 8, Ben at 4. Anna was made last, so she is the
/// project's recent person when a dialog is built.
class AIDialogQuoteTest : public SpeakerTexts {
protected:
    AIDialogQuoteTest()
    {
        m_text = makeText(L"@aa|@bb|@cc", L"Interview");
        m_ben = addPerson(m_text, L"Ben");
        m_anna = addPerson(m_text, L"Anna");
        speak(m_anna, m_text, 8);
        speak(m_ben, m_text, 4);
        speak(m_anna, m_text, 0);
    }

    /// The top-level commands of the history and all recorded inverses.
    std::pair<std::size_t, std::size_t> history() const
    {
        const auto stack = CommandRegistry::findCommandStack(m_project);
        return {stack->getRedoCommands().size(), stack->getUndoCommands().size()};
    }

    /// The source keeps its persons and speakers.
    void expectSourceUntouched() const
    {
        EXPECT_EQ(PersonRegistry::getPersons(m_text), (PersonRegistry::PersonList{m_ben, m_anna}));
        EXPECT_EQ(notation(m_text->getContent()), L"@aa|@bb|@cc");
        EXPECT_EQ(
            speakers(m_text),
            (Speakers{{L"Anna", Range(0, 4)}, {L"Ben", Range(4, 4)}, {L"Anna", Range(8, 3)}}));
    }

    /// Every speaker of the original is a person of the original in the dialog's project.
    void expectOwnPersons(const std::shared_ptr<AIDialog>& dialog) const
    {
        const auto& original = dialog->getOriginal();
        const auto own = PersonRegistry::getPersons(original);
        for (const auto& range : PersonRegistry::getSpeakerRanges(original)) {
            const auto person =
                std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
            EXPECT_NE(std::find(own.begin(), own.end(), person), own.end())
                << "speaker of another document";
            EXPECT_EQ(person->getProject(), dialog->getProject());
        }
    }

    std::shared_ptr<Text> m_text;
    std::shared_ptr<Person> m_ben;
    std::shared_ptr<Person> m_anna;
};

}  // namespace

TEST_F(AIDialogQuoteTest, OriginalCarriesTheSpeakersOfTheQuote)
{
    struct Case {
        Range quoted;
        std::wstring content;
        Speakers speakers;
        std::vector<std::wstring> persons;
    };
    const Case cases[] = {
        // Starting inside Anna's turn: her mark and "..." lead.
        {Range(2, 5),
         L"@...a|@bb",
         {{L"Anna", Range(0, 6)}, {L"Ben", Range(6, 3)}},
         {L"Ben", L"Anna"}},
        // Exactly Ben's turn; the range ending on Anna's mark loses its last character.
        {Range(4, 4), L"@bb", {{L"Ben", Range(0, 3)}}, {L"Ben"}},
        {Range(4, 3), L"@bb", {{L"Ben", Range(0, 3)}}, {L"Ben"}},
        // A range starting right behind a mark still continues that turn.
        {Range(5, 2), L"@...bb", {{L"Ben", Range(0, 6)}}, {L"Ben"}},
        // Starting on a mark takes it; Anna's two turns share one person of the original.
        {Range(0, 11),
         L"@aa|@bb|@cc",
         {{L"Anna", Range(0, 4)}, {L"Ben", Range(4, 4)}, {L"Anna", Range(8, 3)}},
         {L"Anna", L"Ben"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.quoted.getStart() << "," << c.quoted.getLength());
        const auto before = history();
        const auto dialog =
            AIDialogCommand::createQuotingDialog(L"Talk", m_text, c.quoted, m_project, -1, false);
        const auto& original = dialog->getOriginal();
        EXPECT_EQ(notation(original->getContent()), c.content);
        EXPECT_EQ(speakers(original), c.speakers);
        EXPECT_EQ(names(original), c.persons);
        expectOwnPersons(dialog);
        expectSourceUntouched();
        EXPECT_EQ(history(), before);
    }
}

TEST_F(AIDialogQuoteTest, StartNoTurnCoversGetsDotsAlone)
{
    const auto text = makeText(L"xx|@aa");
    speak(addPerson(text, L"Cleo"), text, 3);
    const auto dialog =
        AIDialogCommand::createQuotingDialog(L"Talk", text, Range(1, 4), m_project, -1, false);
    EXPECT_EQ(notation(dialog->getOriginal()->getContent()), L"...x|@a");
    EXPECT_EQ(speakers(dialog->getOriginal()), (Speakers{{L"Cleo", Range(5, 2)}}));

    const auto empty =
        AIDialogCommand::createQuotingDialog(L"Empty", text, Range(1, 0), m_project, -1, false);
    EXPECT_EQ(empty->getOriginal()->getContent(), L"");
    EXPECT_FALSE(PersonRegistry::hasPersons(empty->getOriginal()));
}

TEST_F(AIDialogQuoteTest, UndoAndRedoOfTheNewDialogKeepTheOriginalsSpeakers)
{
    AIDialogCommand::executeNewAIDialog(L"Talk", m_project, m_text, Range(2, 5), -1);
    const auto dialog = AIDialogRegistry::getAllItems(m_project).back();
    const Speakers expected{{L"Anna", Range(0, 6)}, {L"Ben", Range(6, 3)}};
    EXPECT_EQ(speakers(dialog->getOriginal()), expected);

    // One undo step takes the whole dialog back.
    undo();
    EXPECT_TRUE(AIDialogRegistry::getAllItems(m_project).empty());
    expectSourceUntouched();
    redo();
    ASSERT_EQ(AIDialogRegistry::getAllItems(m_project).size(), 1u);
    const auto again = AIDialogRegistry::getAllItems(m_project).front();
    EXPECT_EQ(notation(again->getOriginal()->getContent()), L"@...a|@bb");
    EXPECT_EQ(speakers(again->getOriginal()), expected);
    expectOwnPersons(again);
    expectSourceUntouched();
}
