/*
 * Checks how a text is split into contributions, one for each speaker's turn, and how a
 * conversation writes them as JSON. The tests make a document with the inherited textOf, lay
 * speaker ranges over it with speaks, and hand it to Conversation with a selector that decides the
 * origin type. The text has to exist before speaks is called, since the ranges count its
 * characters. Results are compared as lists of origin type, speaker and content.
 */
#include "services/ai/Conversation.h"

#include "AIDocumentFixture.h"
#include "utils/Converter.h"

#include <jansson.h>

namespace {

class ConversationTest : public AIDocumentFixture {
protected:
    using Map = std::map<Range, Contribution>;

    // Covers the whole text and fixes the person name modifier, so a test varies only the
    // selector, the number of the first paragraph and whether the leading part is kept. Without a
    // value for first, contents carry no numbers.
    static Map
    build(const std::shared_ptr<Text>& text, std::optional<int> first, bool leading,
          const Conversation::OriginSelector& selector = &Conversation::interviewOriginSelector)
    {
        return Conversation::buildContributions(
            text, selector, &Conversation::personNameRangeModifier, first, leading);
    }
    // Drops the keys. The map is sorted by Range, so the values come out in range order.
    static std::vector<Contribution> values(const Map& map)
    {
        std::vector<Contribution> result;
        for (const auto& [range, contribution] : map) {
            result.push_back(contribution);
        }
        return result;
    }
};

}  // namespace

TEST_F(ConversationTest, TextWithoutSpeakersIsOneLeadingContribution)
{
    // The three paragraph signs in a row come out as one blank line, and the blank at the end is
    // trimmed.
    const auto text = textOf(L"Plain\u2029\u2029\u2029text ");
    EXPECT_EQ(values(build(text, std::nullopt, true)),
              (std::vector<Contribution>{{OriginType::TEXT, L"", L"Plain\n\ntext"}}));
    // Even a selector that accepts every name leaves text without a speaker as TEXT.
    EXPECT_EQ(
        values(build(text, std::nullopt, true,
                     Conversation::dialogOriginSelector([](const std::wstring&) { return true; }))),
        (std::vector<Contribution>{{OriginType::TEXT, L"", L"Plain\n\ntext"}}));
    EXPECT_TRUE(build(text, std::nullopt, false).empty());
    EXPECT_TRUE(build(nullptr, 1, true).empty());
}

TEST_F(ConversationTest, SpeakerTurnsWithAndWithoutNumbers)
{
    // "Intro" and a second paragraph, then Anna's and Ben's turns, each opened by its mark.
    const std::wstring mark = PERSON_STRING;
    const auto text = textOf(L"Intro\u2029More\u2029" + mark + L"Hello\u2029" + mark + L"Hi");
    // Intro takes 0 to 4 and More 6 to 9, each followed by a sign, so Anna's mark is at 11. Her 7
    // characters are the mark, Hello and the closing sign; Ben's turn starts at 11 + 7 = 18.
    speaks(text, L"Anna", Range(11, 7));
    speaks(text, L"Ben", Range(18, 3));

    // The leading part left out still moves the numbers on: Anna's turn is paragraph 3.
    EXPECT_EQ(values(build(text, 1, false)),
              (std::vector<Contribution>{{OriginType::INTERVIEW, L"Anna", L"[3] Hello"},
                                         {OriginType::INTERVIEW, L"Ben", L"[4] Hi"}}));
    EXPECT_EQ(values(build(text, 1, true)),
              (std::vector<Contribution>{{OriginType::TEXT, L"", L"[1] Intro\n\n[2] More"},
                                         {OriginType::INTERVIEW, L"Anna", L"[3] Hello"},
                                         {OriginType::INTERVIEW, L"Ben", L"[4] Hi"}}));
    // The predicate tells the two sides of a dialog apart: true gives LLM, false gives USER.
    EXPECT_EQ(values(build(text, std::nullopt, false,
                           Conversation::dialogOriginSelector(
                               [](const std::wstring& name) { return name == L"Ben"; }))),
              (std::vector<Contribution>{{OriginType::USER, L"Anna", L"Hello"},
                                         {OriginType::LLM, L"Ben", L"Hi"}}));

    // A range that starts inside Anna's turn keeps its first character.
    const Map inside = Conversation::buildContributions(
        text, Range(13, 8), &Conversation::interviewOriginSelector,
        &Conversation::personNameRangeModifier, std::nullopt, true);
    // The mark is at 11 and H at 12, so the range from 13 starts with the e. There is no mark left
    // to strip from the cut turn.
    EXPECT_EQ(values(inside), (std::vector<Contribution>{{OriginType::INTERVIEW, L"Anna", L"ello"},
                                                         {OriginType::INTERVIEW, L"Ben", L"Hi"}}));
}

TEST_F(ConversationTest, ATextThatBeginsWithATurnHasNoLeadingPart)
{
    const auto text = textOf(PERSON_STRING + L"Only me");
    speaks(text, L"Anna", Range(0, 8));
    Conversation conversation;
    conversation.addText(text, &Conversation::interviewOriginSelector,
                         &Conversation::personNameRangeModifier, std::nullopt, true);
    EXPECT_EQ(conversation.getContributions(),
              (std::vector<Contribution>{{OriginType::INTERVIEW, L"Anna", L"Only me"}}));
}

TEST_F(ConversationTest, JsonHasThreeStringMembersPerContribution)
{
    Conversation conversation;
    // The caller holds the reference that toJson returns and gives it back with json_decref.
    json_t* empty = conversation.toJson();
    EXPECT_EQ(Converter::json2str(empty), "[]");
    json_decref(empty);

    conversation.addContribution({OriginType::TEXT, L"", L"Gr\u00fc\u00dfe"});
    conversation.addContribution({OriginType::USER, L"You", L"Why?"});
    // A value outside the enumeration is written as UNKNOWN and does not fail.
    conversation.addContribution({static_cast<OriginType>(9), L"x", L"y"});
    json_t* json = conversation.toJson();
    // The literal is split before the last e of the word because a hexadecimal escape takes every
    // hex digit that follows and would swallow it.
    EXPECT_EQ(Converter::json2str(json),
              "[{\"originType\": \"TEXT\", \"speaker\": \"\", \"content\": \"Gr\xC3\xBC\xC3\x9F"
              "e\"}, {\"originType\": \"USER\", \"speaker\": \"You\", \"content\": \"Why?\"}, "
              "{\"originType\": \"UNKNOWN\", \"speaker\": \"x\", \"content\": \"y\"}]");
    json_decref(json);
}
