#include "commands/BulkTimestampReplacementCommand.h"
#include "utils/Definitions.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/TimestampReplaceQuestion.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring describeReplaced(const std::shared_ptr<Text>& text)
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
        out << passage.get() << L":" << passage->getStart() << L"+" << passage->getLength() << L" ";
    }
    return out.str();
}

/// Counts the questions and answers as told; `remembered` stands for an answer the user had
/// remembered.
struct CountingQuestion : TimestampReplaceQuestion {
    int* asked = nullptr;
    bool answer = true;
    std::optional<bool> remembered;

    std::optional<bool> getRememberedAnswer(const std::wstring& key) const override
    {
        EXPECT_EQ(key, L"REPLACE_TIMESTAMPS_HINT");
        return remembered;
    }
    bool ask(const std::wstring&, const std::wstring&) override
    {
        ++*asked;
        return answer;
    }
};

class BulkTimestampReplacementTest : public ::testing::Test {
protected:
    BulkTimestampReplacementTest()
    {
        CommandRegistry::createCommandStack(m_project);
        useQuestion(true);
    }
    ~BulkTimestampReplacementTest() override { PassageRegistry::bulkClear(m_project); }

    void useQuestion(bool answer, std::optional<bool> remembered = std::nullopt)
    {
        auto question = std::make_unique<CountingQuestion>();
        question->asked = &m_asked;
        question->answer = answer;
        question->remembered = remembered;
        m_question.emplace(&TimestampReplaceQuestion::set, std::move(question));
    }

    std::shared_ptr<Text> newText(const std::wstring& content)
    {
        DocumentCommand::createNewTextCommand(L"t", content, {}, nullptr, m_project)->execute();
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }

    std::vector<Range> codingRanges(const std::shared_ptr<Text>& text)
    {
        std::vector<Range> out;
        for (const auto& coding : PassageRegistry::getCodings(text)) {
            out.push_back(coding->getRange());
        }
        return out;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    int m_asked = 0;
    std::optional<ScopedHook<std::unique_ptr<TimestampReplaceQuestion>>> m_question;
};

// "#00:00:05#" is ten characters long.
const std::wstring T1 = L"#00:00:05#";
const std::wstring T2 = L"#00:00:10#";
const std::wstring T3 = L"#00:01:00#";

}  // namespace

TEST_F(BulkTimestampReplacementTest, ReplacesInOneStepAndUndoRestoresEverything)
{
    // "ab" T1 "cd" PAR_SIGN "ef" T2 "gh" T3
    auto text = newText(L"ab" + T1 + L"cd" + PAR_SIGN + L"ef" + T2 + L"gh" + T3);
    text->replaceTimestamps({{20, Timestamp(1)}, {27, Timestamp(2)}});  // inside T2, and "g"
    text->addStyling(Range(1, 12), Style::BOLD);                        // "b" T1 "c"
    auto code = Code::create(L"A", m_project);
    auto other = Code::create(L"B", m_project);
    PassageCommand::executeNewCoding(text, Range(0, 13), code);  // "ab" T1 "c"
    PassageCommand::executeNewCoding(text, Range(5, 9), other);  // from inside T1 to "d"
    PassageCommand::executeNewCoding(text, Range(15, 5), Code::create(L"C", m_project));
    const std::wstring before = describeReplaced(text);

    DocumentCommand::createReplaceTimestampsCommand(text, Range::NULL_RANGE, L"#HH:MM:SS#")
        ->execute();
    EXPECT_EQ(m_asked, 0);  // a given format is not asked about
    EXPECT_EQ(text->getContent(),
              L"ab" + TS_STRING + L"cd" + PAR_SIGN + L"ef" + TS_STRING + L"gh" + TS_STRING);
    EXPECT_EQ(text->getParaStarts(), (std::vector<int>{0, 6}));
    EXPECT_EQ(text->getTimestampsRef(), (std::vector<TimestampEntry>{{2, Timestamp(5000)},
                                                                     {8, Timestamp(10000)},
                                                                     {9, Timestamp(2)},
                                                                     {11, Timestamp(60000)}}));
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::BOLD), (std::vector<Range>{Range(1, 3)}));
    // A coding over the expression shrinks by its length less one; one starting inside it
    // starts after the placeholder, one ending inside it ends before the placeholder.
    EXPECT_EQ(codingRanges(text), (std::vector<Range>{Range(0, 4), Range(3, 2), Range(6, 2)}));
    const std::wstring replaced = describeReplaced(text);

    undo();
    EXPECT_EQ(describeReplaced(text), before);
    redo();
    EXPECT_EQ(describeReplaced(text), replaced);
}

TEST_F(BulkTimestampReplacementTest, SpeakerRangeKeepsThePlaceholder)
{
    auto text = newText(PERSON_STRING + L"ab" + T1 + L"cd");
    auto person = std::make_shared<Person>(L"P", text, m_project);
    auto range = std::make_shared<MetaInfoRange>(std::make_shared<PersonMetaInfo>(person), text,
                                                 Range(0, 8));
    PassageRegistry::insert(range, false);
    auto command = BulkTimestampReplacementCommand::create(text, {{Range(3, 10), 5000}});
    ASSERT_NE(command, nullptr);
    command->execute();
    EXPECT_EQ(range->getRange(), Range(0, 4));
    EXPECT_EQ(text->getContent().substr(3, 1), TS_STRING);
}

TEST_F(BulkTimestampReplacementTest, RefusesWhatItCannotReplaceInOneStep)
{
    struct Case {
        const char* name;
        std::wstring content;
        std::vector<Range> codings;
        std::vector<BulkTimestampReplacementCommand::Entry> entries;
    };
    const Case cases[] = {
        {"no entries", L"ab" + T1, {}, {}},
        {"a newline in the expression", L"ab#00:\n00:05#", {}, {{Range(2, 11), 5000}}},
        {"a paragraph sign in the expression",
         L"ab#00:" + PAR_SIGN + L"00:05#",
         {},
         {{Range(2, 11), 5000}}},
        {"two codings of one code meet",
         L"ab" + T1 + L"cd",
         {Range(0, 2), Range(12, 2)},
         {{Range(2, 10), 5000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = newText(c.content);
        auto code = Code::create(L"A", m_project);
        for (const Range& range : c.codings) {
            PassageCommand::executeNewCoding(text, range, code);
        }
        EXPECT_EQ(BulkTimestampReplacementCommand::create(text, c.entries), nullptr);
    }
}

TEST_F(BulkTimestampReplacementTest, FallsBackToOneByOne)
{
    auto text = newText(L"ab" + T1 + L"cd" + T2 + T3);
    auto code = Code::create(L"A", m_project);
    PassageCommand::executeNewCoding(text, Range(0, 2), code);
    PassageCommand::executeNewCoding(text, Range(12, 2), code);
    const std::wstring before = describeReplaced(text);

    DocumentCommand::createReplaceTimestampsCommand(text, Range::NULL_RANGE, L"#HH:MM:SS#")
        ->execute();
    EXPECT_EQ(text->getContent(), L"ab" + TS_STRING + L"cd" + TS_STRING + TS_STRING);
    EXPECT_EQ(text->getTimestampsRef(),
              (std::vector<TimestampEntry>{
                  {2, Timestamp(5000)}, {5, Timestamp(10000)}, {6, Timestamp(60000)}}));
    // Done one by one, the two codings meet once the first expression is gone and merge.
    EXPECT_EQ(codingRanges(text), (std::vector<Range>{Range(0, 5)}));
    undo();
    EXPECT_EQ(describeReplaced(text), before);
}

TEST_F(BulkTimestampReplacementTest, QuestionsAndAnswers)
{
    // No format: nobody is asked.
    auto plain = newText(L"nothing timed here");
    DocumentCommand::createFindAndReplaceTimestampsCommand(plain, Range::NULL_RANGE)->execute();
    EXPECT_EQ(m_asked, 0);

    // One shared map: one question for two texts.
    auto answers = std::make_shared<std::map<std::wstring, bool>>();
    for (int i = 0; i < 2; ++i) {
        auto text = newText(T1 + L" a " + T2 + L" b " + T3);
        auto command =
            DocumentCommand::createFindAndReplaceTimestampsCommand(text, Range::NULL_RANGE);
        command->setTimestampContext(answers);
        command->execute();
        EXPECT_EQ(text->getTimestampsRef().size(), 3u);
    }
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(*answers, (std::map<std::wstring, bool>{{L"#HH:MM:SS#", true}}));

    // A redo keeps the confirmed format and does not ask again.
    auto redone = newText(T1 + L" a " + T2 + L" b " + T3);
    DocumentCommand::createFindAndReplaceTimestampsCommand(redone, Range::NULL_RANGE)->execute();
    EXPECT_EQ(m_asked, 2);
    undo();
    EXPECT_TRUE(redone->getTimestampsRef().empty());
    redo();
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(redone->getContent(), TS_STRING + L" a " + TS_STRING + L" b " + TS_STRING);

    // No: nothing changes. A remembered answer comes first.
    useQuestion(false);
    auto refused = newText(T1 + L" a " + T2 + L" b " + T3);
    DocumentCommand::createFindAndReplaceTimestampsCommand(refused, Range::NULL_RANGE)->execute();
    EXPECT_EQ(refused->getContent(), T1 + L" a " + T2 + L" b " + T3);
    useQuestion(false, true);
    m_asked = 0;
    DocumentCommand::createFindAndReplaceTimestampsCommand(refused, Range::NULL_RANGE)->execute();
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(refused->getTimestampsRef().size(), 3u);
}

namespace {

/// Content, paragraphs, stylings, timestamps and the passages' ranges in order: what a replacement
/// leaves, whichever objects hold it.
std::wstring describeResult(const std::shared_ptr<Text>& text)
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
    std::vector<std::pair<int, int>> ranges;
    for (const auto& passage : PassageRegistry::getPassages(std::shared_ptr<Document>(text))) {
        ranges.emplace_back(passage->getStart(), passage->getLength());
    }
    std::sort(ranges.begin(), ranges.end());
    for (const auto& [start, length] : ranges) {
        out << start << L"+" << length << L" ";
    }
    return out.str();
}

struct TypedReplacementCase {
    const char* name;
    std::wstring content;
    std::vector<Range> codings;  // each of a code of its own
    std::vector<Range> bold;
    std::vector<Range> hits;
    std::wstring replacement;
};

}  // namespace

// Replacing all hits in one step leaves exactly what deleting each hit and inserting the text
// there, back to front, leaves: the one-step form only saves the moves of the rest of the text.
TEST_F(BulkTimestampReplacementTest, TypedTextReplacementEqualsSingleEdits)
{
    const std::wstring ts = TS_STRING;
    const TypedReplacementCase cases[] = {
        {"longer text around and inside codings",
         L"one ab two ab three" + PAR_SIGN + L"ab four",
         {Range(0, 6), Range(4, 9), Range(11, 8), Range(6, 7)},
         {Range(2, 5), Range(11, 2)},
         {Range(4, 2), Range(11, 2), Range(20, 2)},
         L"XYZ"},
        {"shorter text, codings ending and starting at hits",
         L"abcd efgh abcd",
         {Range(0, 6), Range(4, 6), Range(2, 12)},
         {Range(0, 4)},
         {Range(0, 4), Range(10, 4)},
         L"x"},
        {"deletion between timestamps",
         ts + L"aa bb " + ts + L"aa cc" + ts,
         {Range(1, 5), Range(9, 4)},
         {},
         {Range(1, 2), Range(8, 2)},
         L""},
        {"adjoining hits",
         L"aaaa bb",
         {Range(0, 7)},
         {Range(2, 2)},
         {Range(0, 2), Range(2, 2)},
         L"Q"},
    };
    for (const TypedReplacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto prepare = [&](const std::shared_ptr<Text>& text) {
            std::vector<TimestampEntry> timestamps;
            for (std::size_t i = 0; i < c.content.size(); ++i) {
                if (c.content[i] == TS_CHAR) {
                    timestamps.emplace_back(static_cast<int>(i), Timestamp(1000 * (long)i));
                }
            }
            text->replaceTimestamps(timestamps);
            for (const Range& range : c.bold) {
                text->addStyling(range, Style::BOLD);
            }
            for (const Range& range : c.codings) {
                PassageCommand::executeNewCoding(text, range, Code::create(L"c", m_project));
            }
        };
        auto bulkText = newText(c.content);
        auto singleText = newText(c.content);
        prepare(bulkText);
        prepare(singleText);
        const std::wstring before = describeResult(bulkText);

        for (auto hit = c.hits.rbegin(); hit != c.hits.rend(); ++hit) {
            DocumentCommand::createDeleteContentCommand(singleText, *hit)->execute();
            if (!c.replacement.empty()) {
                DocumentCommand::createInsertTextCommand(singleText, hit->getStart(), c.replacement,
                                                         {})
                    ->execute();
            }
        }
        auto bulk =
            BulkTimestampReplacementCommand::createTextReplacement(bulkText, c.hits, c.replacement);
        ASSERT_NE(bulk, nullptr);
        bulk->execute();
        EXPECT_EQ(describeResult(bulkText), describeResult(singleText));

        const std::wstring replaced = describeResult(bulkText);
        undo();
        EXPECT_EQ(describeResult(bulkText), before);
        redo();
        EXPECT_EQ(describeResult(bulkText), replaced);
    }
}

TEST_F(BulkTimestampReplacementTest, TypedTextReplacementRefusesWhatNeedsSingleEdits)
{
    struct Case {
        const char* name;
        std::wstring content;
        std::vector<Range> codings;
        std::vector<Range> hits;
        std::wstring replacement;
    };
    const Case cases[] = {
        {"a hit right before a speaker mark",
         L"ab cd" + PERSON_STRING + L"cd",
         {},
         {Range(3, 2), Range(6, 2)},
         L"x"},
        {"a timestamp in a hit", L"a" + TS_STRING + L"b ab", {}, {Range(0, 3), Range(4, 2)}, L"x"},
        {"a paragraph sign in the replacement",
         L"ab ab",
         {},
         {Range(0, 2), Range(3, 2)},
         L"x" + PAR_SIGN},
        {"a coding that would vanish", L"ab ab", {Range(3, 2)}, {Range(0, 2), Range(3, 2)}, L"x"},
        {"overlapping hits", L"aaa", {}, {Range(0, 2), Range(1, 2)}, L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = newText(c.content);
        for (const Range& range : c.codings) {
            PassageCommand::executeNewCoding(text, range, Code::create(L"c", m_project));
        }
        EXPECT_EQ(
            BulkTimestampReplacementCommand::createTextReplacement(text, c.hits, c.replacement),
            nullptr);
    }
}
