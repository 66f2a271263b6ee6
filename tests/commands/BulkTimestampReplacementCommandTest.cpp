#include "commands/BulkTimestampReplacementCommand.h"
#include "utils/Definitions.h"

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/TimestampReplaceQuestion.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Prints the passages' addresses along with their ranges, so two descriptions are equal only if
// the same passage objects lie at the same places. That suits comparing one text before and after
// undo, but not two texts; describeResult leaves the addresses out for that.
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
    // Has to be set before ask(), which dereferences it unchecked. The counter lives in the
    // fixture, so the count goes on when one question replaces another.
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
    // The stack belongs to the project and is what undo() and redo() work on, so it is created
    // before a test runs its first command. Unless a test says otherwise, the user answers yes.
    BulkTimestampReplacementTest()
    {
        CommandRegistry::createCommandStack(m_project);
        useQuestion(true);
    }
    // Runs before the members are destroyed, so m_project is still valid here.
    ~BulkTimestampReplacementTest() override { PassageRegistry::bulkClear(m_project); }

    // May be called again within a test: emplace() destroys the old hook before it constructs the
    // new one, so the two do not overlap. m_asked is not reset.
    void useQuestion(bool answer, std::optional<bool> remembered = std::nullopt)
    {
        auto question = std::make_unique<CountingQuestion>();
        question->asked = &m_asked;
        question->answer = answer;
        question->remembered = remembered;
        m_question.emplace(&TimestampReplaceQuestion::set, std::move(question));
    }

    // Creating a text is itself an executed command and so a step of the undo history. The text is
    // fetched as the registry's most recent document, so no other document may be created between
    // the two lines.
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
    // Declared after m_asked, so it is destroyed first and the installed question does not outlive
    // the counter it points to.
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
    // "ab" is at 0, T1 at 2 to 11, "cd" at 12, the paragraph sign at 14, "ef" at 15, T2 at 17 to
    // 26, "gh" at 27 and T3 at 29. The record at 20 goes with the expression around it; the one at
    // 27 moves back by 9 for each of T1 and T2, to 9.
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
    // Bold ran from 1 to 12; the ten characters of T1 become one, so 12 - 9 = 3 characters remain:
    // "b", the placeholder and "c".
    EXPECT_EQ(text->getStyles().getStyleRanges(Style::BOLD), (std::vector<Range>{Range(1, 3)}));
    // A coding over the expression shrinks by its length less one; one starting inside it
    // starts after the placeholder, one ending inside it ends before the placeholder.
    EXPECT_EQ(codingRanges(text), (std::vector<Range>{Range(0, 4), Range(3, 2), Range(6, 2)}));
    const std::wstring replaced = describeReplaced(text);

    // The description holds addresses, so undo and redo have to put back the same coding objects,
    // not equal new ones.
    undo();
    EXPECT_EQ(describeReplaced(text), before);
    redo();
    EXPECT_EQ(describeReplaced(text), replaced);
}

TEST_F(BulkTimestampReplacementTest, SpeakerRangeKeepsThePlaceholder)
{
    auto text = newText(PERSON_STRING + L"ab" + T1 + L"cd");
    auto person = std::make_shared<Person>(L"P", text, m_project);
    // The range ends inside the expression, which stands at 3 to 12. A coding ending there would
    // stop before the placeholder and have length 3; a speaker's range takes the placeholder in
    // and has length 4, so that the turn is not cut short at a timestamp.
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
    // In the last case the placeholder would finally stand between the codings, at 0 to 1 and 3 to
    // 4. Single edits delete the expression first, though, and for that moment both codings touch
    // at 2 and merge. One step would leave two codings where single edits leave one, so it is
    // refused.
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
    // The same two codings around T1 as in the refused case, now run through the document command,
    // which does not give up. T2 and T3 adjoin, so their placeholders end up next to each other at
    // 5 and 6.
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
    // Even on this path a single undo takes back all three replacements and splits the merged
    // coding into the two original objects.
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
    // Without the shared map the earlier answer is unknown to this command, so the count rises to
    // 2.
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
    // The scripted answer is no while the remembered one is yes, so three timestamps with no
    // question asked prove that the remembered answer decides. The text can be used again because
    // the refusal left its expressions in place.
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
    // Sorted by start, then length, so that two texts compare equal even if their passages are
    // held in a different order.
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
    // In ascending order and without overlap; the single edits walk them backwards, and the
    // command refuses overlapping ones.
    std::vector<Range> hits;
    std::wstring replacement;
};

}  // namespace

// Replacing all hits in one step leaves exactly what deleting each hit and inserting the text
// there, back to front, leaves: the one-step form only saves the moves of the rest of the text.
TEST_F(BulkTimestampReplacementTest, TypedTextReplacementEqualsSingleEdits)
{
    const std::wstring ts = TS_STRING;
    // The codings begin or end before, at, inside and right after hits. In the first case every
    // hit grows by one character, so the hits at 4, 11 and 20 land at 4, 12 and 22. In the third
    // each loses two, so the timestamps at 7 and 13 move to 5 and 9. The adjoining hits 0 to 1 and
    // 2 to 3 check that the end of one and the start of the next are kept apart: "aaaa bb" becomes
    // "QQ bb".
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
        // Gives both texts the same setup. Each timestamp's time is derived from its position, so
        // a record that ends up at the wrong placeholder shows. A new code for each coding keeps
        // codings from merging.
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

        // From the last hit to the first, so that an edit does not shift the hits still to come.
        // An empty replacement is a deletion alone.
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
        // Executed after all the single edits, because undo() takes back the latest step of the
        // project, whichever text it belongs to.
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
    // In the first case the hit at 3 to 4 ends where the speaker mark stands, at 5. In the second
    // the hit at 4 would do on its own, but one unsuitable hit refuses the whole command. The
    // coding at 3 to 4 is exactly a hit: deleting the hit first would take the coding along before
    // the new text arrives. The last two hits share the character at 1.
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

namespace {

/// A text with speaker marks ("M"), paragraph signs ("P") and timestamp placeholders ("T"), and
/// what lies on it; codes, persons and comments by name.
struct RemovalLayout {
    const char* name;
    std::wstring content;
    // Positions in `content`, counted with each letter as one character. Ascending, except in a
    // layout that is meant to be refused.
    std::vector<int> removed;
    // The defaults let a layout name only what it needs. Designated initialisers have to keep the
    // order of declaration, so a reordered field breaks the layouts below.
    std::vector<std::pair<std::wstring, Range>> codings = {};
    std::vector<std::pair<std::wstring, Range>> speakers = {};
    std::vector<Range> comments = {};
    std::vector<Range> bold = {};
};

// Swaps one character for one character, so positions counted in the letters hold in the text too.
// Capital M, P and T are taken by this and cannot stand for themselves in a layout.
std::wstring layoutContent(std::wstring content)
{
    for (wchar_t& c : content) {
        c = c == L'M' ? PERSON_CHAR : c == L'P' ? PAR_CHAR : c == L'T' ? TS_CHAR : c;
    }
    return content;
}

/// `describeResult` with each passage's kind and name, the speaker marks and the undo history.
std::wstring describeRemoval(const std::shared_ptr<Text>& text)
{
    std::vector<std::wstring> passages;
    for (const auto& passage : PassageRegistry::getPassages(std::shared_ptr<Document>(text))) {
        std::wstring name = L"comment";
        if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
            name = L"code " + coding->getCode()->getName();
        } else if (const auto range = std::dynamic_pointer_cast<MetaInfoRange>(passage)) {
            const auto person = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
            name = L"speaker " + (person ? person->getPerson()->getName() : L"?");
        }
        passages.push_back(std::to_wstring(passage->getStart()) + L"+" +
                           std::to_wstring(passage->getLength()) + L" " + name);
    }
    // Sorted as strings, so a start of 11 comes before one of 2. That is enough here, since the
    // order only has to be the same for equal sets of passages.
    std::sort(passages.begin(), passages.end());
    std::wostringstream out;
    out << describeResult(text) << L"|";
    for (const std::wstring& passage : passages) {
        out << passage << L"; ";
    }
    out << L"|marks";
    for (const int mark : text->getPersonCharPositions()) {
        out << L" " << mark;
    }
    // Both counts and the dirty flag belong to the whole project, not to the text. Descriptions of
    // two texts taken one after the other therefore agree only if the operation between them left
    // no step behind.
    const auto stack = CommandRegistry::findCommandStack(text->getProject());
    out << L"|undo " << stack->getUndoCommands().size() << L" redo "
        << stack->getRedoCommands().size() << L" dirty " << text->getProject()->isDirty();
    return out.str();
}

}  // namespace

class BulkCharacterRemovalTest : public BulkTimestampReplacementTest {
protected:
    // Creates the text and puts timestamps, stylings and passages on it in a fixed order. The text
    // is one undo step, so a test that calls undo() has to lay out its texts before the command it
    // wants to take back.
    std::shared_ptr<Text> laidOut(const RemovalLayout& layout)
    {
        auto text = newText(layoutContent(layout.content));
        std::vector<TimestampEntry> timestamps;
        for (std::size_t i = 0; i < layout.content.size(); ++i) {
            if (layout.content[i] == L'T') {
                // Indexes into the layout's letters, which match the text's positions. Adding 1
                // keeps a placeholder at the very start from having time 0.
                timestamps.emplace_back(static_cast<int>(i), Timestamp(1000 * (long)(i + 1)));
            }
        }
        text->replaceTimestamps(timestamps);
        for (const Range& range : layout.bold) {
            text->addStyling(range, Style::BOLD);
        }
        // Stored as a file has them, without the merging of new codings.
        for (const auto& [code, range] : layout.codings) {
            PassageRegistry::insert(std::make_shared<Coding>(text, range, codeNamed(code)), false);
        }
        for (const auto& [name, range] : layout.speakers) {
            PassageRegistry::insert(
                std::make_shared<MetaInfoRange>(
                    std::make_shared<PersonMetaInfo>(personNamed(name, text)), text, range),
                false);
        }
        for (const Range& range : layout.comments) {
            PassageRegistry::insert(
                std::make_shared<Comment>(text, range, std::vector<std::shared_ptr<Memo>>()),
                false);
        }
        // Last, so that a dirty project afterwards is the doing of the operation under test and
        // not of the layout.
        m_project->setDirty(false);
        return text;
    }

    /// What deleting the characters one by one from the last to the first leaves.
    static void deleteOneByOne(const std::shared_ptr<Text>& text, const std::vector<int>& removed)
    {
        for (auto at = removed.rbegin(); at != removed.rend(); ++at) {
            DocumentCommand::createDeleteContentCommand(text, Range(*at, 1))->fireAndForget();
        }
    }

private:
    // One code per name for the whole test, so two codings named alike share the object and count
    // as codings of one code. The reference into the map stores a newly made code for the next
    // call.
    std::shared_ptr<Code> codeNamed(const std::wstring& name)
    {
        auto& code = m_codes[name];
        if (!code) {
            code = Code::create(name, m_project);
        }
        return code;
    }
    // Keyed by the text as well, since a person is made for one text: the bulk text and its twin
    // each get an Anna of their own. The pointer serves as a key and is not dereferenced.
    std::shared_ptr<Person> personNamed(const std::wstring& name, const std::shared_ptr<Text>& text)
    {
        auto& person = m_persons[{name, text.get()}];
        if (!person) {
            person = std::make_shared<Person>(name, text, m_project);
        }
        return person;
    }

    std::map<std::wstring, std::shared_ptr<Code>> m_codes;
    std::map<std::pair<std::wstring, Text*>, std::shared_ptr<Person>> m_persons;
};

// Removing many speaker marks in one pass leaves what deleting them one by one from the end
// leaves, down to the passages, stylings, timestamps, marks and the undo history.
TEST_F(BulkCharacterRemovalTest, RemovingCharactersInOnePassEqualsDeletingThemFromTheEnd)
{
    // In the second layout the marks at 0, 4 and 8 go. A at 0 to 5 loses two characters and
    // becomes 0 to 3; B at 2 to 9 moves back by one and loses two, to 1 to 6; A at 8 to 10 moves
    // back by two and loses its mark, to 6 to 7. In the fourth the codings end up at 0 to 1 and 3
    // to 4 with the paragraph sign between them, so single deletions have nothing to join.
    const RemovalLayout layouts[] = {
        {.name = "marks at paragraph starts, nothing on them",
         .content = L"MaaPMbbPMcc",
         .removed = {0, 4, 8}},
        {.name = "codings over marks, of other codes overlapping",
         .content = L"MaaPMbbPMcc",
         .removed = {0, 4, 8},
         .codings = {{L"A", Range(0, 6)}, {L"B", Range(2, 8)}, {L"A", Range(8, 3)}}},
        {.name = "codings right after marks and ending at paragraph signs",
         .content = L"MaaPMbbPMcc",
         .removed = {0, 4, 8},
         .codings = {{L"A", Range(1, 2)}, {L"A", Range(5, 2)}, {L"B", Range(9, 2)}}},
        {.name = "codings of one code apart by a paragraph sign and a mark",
         .content = L"MaaPMbb",
         .removed = {0, 4},
         .codings = {{L"A", Range(1, 2)}, {L"A", Range(5, 2)}}},
        {.name = "stylings and timestamps over and behind marks",
         .content = L"MaTPMbbTPMcc",
         .removed = {0, 4, 9},
         .bold = {Range(0, 3), Range(5, 6)}},
        {.name = "comments over and after marks",
         .content = L"MaaPMbbPMcc",
         .removed = {4, 8},
         .comments = {Range(2, 5), Range(9, 2)}},
        {.name = "marks inside a speaker's range that starts at a mark",
         .content = L"MaaPMbbPMcc",
         .removed = {4, 8},
         .codings = {{L"A", Range(4, 3)}},
         .speakers = {{L"Anna", Range(0, 11)}}},
        {.name = "marks side by side inside a speaker's range",
         .content = L"MMMa",
         .removed = {1, 2},
         .speakers = {{L"Anna", Range(0, 4)}}},
        {.name = "a mark between two speakers' turns, and one at the end",
         .content = L"MaaPMbbPMccM",
         .removed = {4, 11},
         .speakers = {{L"Anna", Range(0, 8)}, {L"Ben", Range(8, 3)}}},
    };
    for (const RemovalLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        auto bulkText = laidOut(layout);
        auto singleText = laidOut(layout);
        deleteOneByOne(singleText, layout.removed);
        const std::wstring expected = describeRemoval(singleText);
        // The single deletions touch the same project. Clearing the flag again makes the bulk
        // removal set it by itself, or the descriptions would agree by accident.
        m_project->setDirty(false);
        auto bulk = BulkTimestampReplacementCommand::createRemoval(bulkText, layout.removed);
        ASSERT_NE(bulk, nullptr);
        bulk->fireAndForget();
        EXPECT_EQ(describeRemoval(bulkText), expected);
    }
}

// Where deleting the characters one by one would also join passages that come to touch or set a
// speaker's range right again, the one pass only moves and shrinks, and takes out what lay on
// removed characters alone; its undo puts all of it back, its redo takes it out again. Positions
// that are no single characters of the content are refused.
TEST_F(BulkCharacterRemovalTest, WhatSingleDeletionsWouldJoinOrSetRightAgainOnlyMovesAndShrinks)
{
    struct Case {
        RemovalLayout layout;
        RemovalLayout expected;
    };
    // Codings of one code that come to touch stay two: 0 to 1 and 3 to 4 become 0 to 1 and 2 to 3.
    // Stylings at the same places do join, to 0 to 3. A range starting at a removed mark keeps its
    // start and loses a character, while one starting right behind it moves back by one at full
    // length.
    const Case cases[] = {
        {{.name = "a coding of nothing but a mark",
          .content = L"aMb",
          .removed = {1},
          .codings = {{L"A", Range(1, 1)}, {L"B", Range(0, 3)}}},
         {.name = "", .content = L"ab", .removed = {}, .codings = {{L"B", Range(0, 2)}}}},
        {{.name = "two codings of one code that come to touch",
          .content = L"aaMbb",
          .removed = {2},
          .codings = {{L"A", Range(0, 2)}, {L"A", Range(3, 2)}}},
         {.name = "",
          .content = L"aabb",
          .removed = {},
          .codings = {{L"A", Range(0, 2)}, {L"A", Range(2, 2)}}}},
        {{.name = "a coding over a mark touching one of its code",
          .content = L"aaaMbb",
          .removed = {3},
          .codings = {{L"A", Range(0, 3)}, {L"A", Range(3, 3)}}},
         {.name = "",
          .content = L"aaabb",
          .removed = {},
          .codings = {{L"A", Range(0, 3)}, {L"A", Range(3, 2)}}}},
        {{.name = "a speaker's range right after a mark",
          .content = L"MMaa",
          .removed = {0},
          .speakers = {{L"Anna", Range(1, 3)}}},
         {.name = "", .content = L"Maa", .removed = {}, .speakers = {{L"Anna", Range(0, 3)}}}},
        {{.name = "a speaker's range starting at a mark",
          .content = L"Maa",
          .removed = {0},
          .speakers = {{L"Anna", Range(0, 3)}}},
         {.name = "", .content = L"aa", .removed = {}, .speakers = {{L"Anna", Range(0, 2)}}}},
        {{.name = "stylings that come to touch",
          .content = L"aaMbb",
          .removed = {2},
          .bold = {Range(0, 2), Range(3, 2)}},
         {.name = "", .content = L"aabb", .removed = {}, .bold = {Range(0, 4)}}},
        {{.name = "a styling and a comment of nothing but marks",
          .content = L"aMMb",
          .removed = {1, 2},
          .comments = {Range(1, 2)},
          .bold = {Range(1, 1)}},
         {.name = "", .content = L"ab", .removed = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        // Cuts the description off before the history counts and the dirty flag, which differ
        // between the compared moments: executing, undoing and laying out the expected text each
        // change them.
        const auto passagesAndContent = [](const std::shared_ptr<Text>& text) {
            const std::wstring description = describeRemoval(text);
            return description.substr(0, description.find(L"|undo"));
        };
        auto text = laidOut(c.layout);
        const std::wstring before = passagesAndContent(text);
        auto bulk = BulkTimestampReplacementCommand::createRemoval(text, c.layout.removed);
        ASSERT_NE(bulk, nullptr);
        bulk->execute();
        const std::wstring removed = passagesAndContent(text);
        undo();
        EXPECT_EQ(passagesAndContent(text), before);
        redo();
        EXPECT_EQ(passagesAndContent(text), removed);
        // (Laid out only now: a new text is a step of the undo history.)
        EXPECT_EQ(removed, passagesAndContent(laidOut(c.expected)));
    }
    {
        SCOPED_TRACE("a timestamp record at a mark");
        auto text = newText(layoutContent(L"aMbT"));
        // Records are set by hand because laidOut() makes them only at placeholders, and here one
        // has to lie on the mark at 1. It goes with the mark; the one at 3 moves to 2.
        text->replaceTimestamps({{1, Timestamp(5)}, {3, Timestamp(7)}});
        auto bulk = BulkTimestampReplacementCommand::createRemoval(text, {1});
        ASSERT_NE(bulk, nullptr);
        bulk->fireAndForget();
        ASSERT_EQ(text->getTimestampsRef().size(), 1u);
        EXPECT_EQ(text->getTimestampsRef().front().first, 2);
    }
    // In the third layout the text has two characters, so position 2 is just past the last one;
    // the valid position 0 beside it does not save the command.
    const RemovalLayout refused[] = {
        {.name = "a paragraph sign", .content = L"aPb", .removed = {1}},
        {.name = "positions out of order", .content = L"MaMb", .removed = {2, 0}},
        {.name = "a position past the end", .content = L"Ma", .removed = {0, 2}},
    };
    for (const RemovalLayout& layout : refused) {
        SCOPED_TRACE(layout.name);
        auto text = laidOut(layout);
        EXPECT_EQ(BulkTimestampReplacementCommand::createRemoval(text, layout.removed), nullptr);
    }
}

TEST_F(BulkTimestampReplacementTest, AReplacementOfManyHitsInOneStepIsALongStepToUndoAndRedo)
{
    // One command of many hits counts each of them, so that its undo runs as long as its size.
    const std::size_t atLeast = CommandStack::LONG_STEP;
    // LONG_STEP itself already counts as long, which is why the sizes on both sides of it are
    // tried.
    const struct Case {
        std::size_t hits;
        bool isLong;
    } cases[] = {{2, false}, {atLeast - 1, false}, {atLeast, true}, {2 * atLeast, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits");
        std::wstring content;
        std::vector<Range> hits;
        for (std::size_t i = 0; i < c.hits; ++i) {
            // Each "ab " adds three characters, so the hits start at 0, 3, 6 and so on, always
            // with a space between them.
            hits.emplace_back(static_cast<int>(content.size()), 2);
            content += L"ab ";
        }
        auto text = newText(content);
        auto bulk = BulkTimestampReplacementCommand::createTextReplacement(text, hits, L"x");
        ASSERT_NE(bulk, nullptr);
        EXPECT_GE(bulk->getChangeCount(), c.hits);
        bulk->execute();
        const auto stack = CommandRegistry::findCommandStack(m_project);
        // Looks at the latest step only, so the command has to be the last thing executed.
        EXPECT_EQ(stack->isUndoStepLong(), c.isLong);
        undo();
        EXPECT_EQ(stack->isRedoStepLong(), c.isLong);
        redo();
    }
}

// The replacement and its redo share the text's characters with the command instead of copying
// them: a letter typed into the text and taken back before each undo changes the text alone, so
// that each undo and redo still puts back exactly what it held.
TEST_F(BulkTimestampReplacementTest, AnEditBeforeTheUndoLeavesWhatTheStepsPutBack)
{
    const std::wstring content = L"ab cd ab ef ab";
    const std::wstring replaced = L"xyz cd xyz ef xyz";
    auto text = newText(content);
    auto bulk = BulkTimestampReplacementCommand::createTextReplacement(
        text, {Range(0, 2), Range(6, 2), Range(12, 2)}, L"xyz");
    ASSERT_NE(bulk, nullptr);
    bulk->execute();
    ASSERT_EQ(text->getContent(), replaced);
    // The first round undoes the original execution, the second undoes a redo, so both ways of
    // putting the new text in are covered. Each round takes back the letter, then the replacement;
    // the one redo brings back only the replacement, as it was undone last, so the round ends
    // where it began.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        DocumentCommand::createInsertTextCommand(text, 0, L"Q", {})->execute();
        EXPECT_EQ(text->getContent(), L"Q" + replaced);
        undo();
        EXPECT_EQ(text->getContent(), replaced) << "the letter taken back";
        undo();
        EXPECT_EQ(text->getContent(), content);
        redo();
        EXPECT_EQ(text->getContent(), replaced);
    }
}
