/*
 * Checks how a Text keeps its timestamps and uses them. The timestamps form a list sorted by
 * character position, in which a position may occur more than once. The fixture's recorder
 * collects the events of DocumentRegistry, so tests can check both the list after a change and the
 * range and mode that observers are told. Further tests cover the lookups, the time offset, the
 * ratio of words to timestamps, the plain text with times and speaker names written out, and the
 * copy of a range.
 */
#include "data/Text.h"
#include "utils/Definitions.h"

#include "data/DocumentOverlays.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "utils/ScopedHook.h"

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Registers itself for its own lifetime. The destructor must deregister it, or the registry would
// go on notifying an object that is gone. Tests clear the events after their setup to look at one
// change alone.
class TimestampRecorder : public DocumentRegistryObserver {
public:
    TimestampRecorder() { DocumentRegistry::enregisterObserver(*this, false); }
    ~TimestampRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    void afterUpdateDocument(DocumentChangeEvent event) override { events.push_back(event); }
    std::vector<DocumentChangeEvent> events;
};

// Keeps the order of the list. Together with millis() it shows which entry stands where when
// several share a position.
std::vector<int> positions(const Text& text)
{
    std::vector<int> result;
    for (const auto& entry : text.getTimestampsRef()) {
        result.push_back(entry.first);
    }
    return result;
}

std::vector<long> millis(const Text& text)
{
    std::vector<long> result;
    for (const auto& entry : text.getTimestampsRef()) {
        result.push_back(entry.second.getMillis());
    }
    return result;
}

class TextTest : public ::testing::Test {
protected:
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text =
        std::make_shared<Text>(L"T", std::wstring(20, L'x'), std::vector<int>{0}, m_project);
    // Declared last, so it is destroyed first and is off the registry before the text and the
    // project go.
    TimestampRecorder m_recorder;
};

}  // namespace

TEST_F(TextTest, InsertTimestampKeepsOrder)
{
    m_text->insertTimestamp(5, 1000);
    m_text->insertTimestamp(5, 2000);
    m_text->insertTimestamp(3, 3000);
    m_text->insertTimestamp(9, 4000);
    EXPECT_EQ(positions(*m_text), (std::vector<int>{3, 5, 5, 9}));
    // Of the two entries at 5 the newer one stands first: a single insertion goes ahead of the
    // entries already at its position.
    EXPECT_EQ(millis(*m_text), (std::vector<long>{3000, 2000, 1000, 4000}));
    ASSERT_EQ(m_recorder.events.size(), 4u);
    EXPECT_EQ(m_recorder.events[3].getRange(), Range(9, 1));
    EXPECT_EQ(m_recorder.events[3].getMode(), EditMode::CHANGE);
    EXPECT_EQ(m_recorder.events[3].getProperty(), DocumentProperty::TIMESTAMPS);
}

TEST_F(TextTest, BulkInsertPutsNewEntriesFirst)
{
    m_text->insertTimestamp(2, 1);
    m_text->insertTimestamp(9, 2);
    m_recorder.events.clear();
    // The batch need not be sorted. Its two entries at 2 keep their order, 11 before 12, and both
    // go ahead of the 1 that was there.
    m_text->bulkInsertTimestamps({{7, Timestamp(10)}, {2, Timestamp(11)}, {2, Timestamp(12)}});
    EXPECT_EQ(positions(*m_text), (std::vector<int>{2, 2, 2, 7, 9}));
    EXPECT_EQ(millis(*m_text), (std::vector<long>{11, 12, 1, 10, 2}));
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // One event covers the whole batch, from the lowest to the highest position: 7 - 2 + 1 = 6.
    EXPECT_EQ(m_recorder.events[0].getRange(), Range(2, 6));
    // An empty batch has no range to report and sends no event.
    m_text->bulkInsertTimestamps({});
    EXPECT_EQ(m_recorder.events.size(), 1u);
}

TEST_F(TextTest, BulkInsertOverTheWholeRangeOfIntNotifiesItWithoutWrapping)
{
    constexpr int last = std::numeric_limits<int>::max();
    // The higher position comes first, so the range must be taken from the smallest and largest
    // position, not from the first and last entry given.
    m_text->bulkInsertTimestamps({{last, Timestamp(1)}, {0, Timestamp(2)}});
    EXPECT_EQ(positions(*m_text), (std::vector<int>{0, last}));
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // The span of last - first + 1 is one more than an int holds: it stops at the limit.
    EXPECT_EQ(m_recorder.events[0].getRange(), Range(0, last));
}

TEST_F(TextTest, ReplaceNotifiesOnlyChanges)
{
    m_text->insertTimestamp(2, 1);
    m_recorder.events.clear();
    // Putting back an equal list counts as no change.
    m_text->replaceTimestamps(m_text->getTimestamps());
    EXPECT_TRUE(m_recorder.events.empty());
    m_text->replaceTimestamps({{4, Timestamp(5)}});
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // A replacement reports the whole text of 20 characters, not just the positions 2 and 4.
    EXPECT_EQ(m_recorder.events[0].getRange(), Range(0, 20));
    EXPECT_EQ(m_recorder.events[0].getMode(), EditMode::REPLACE);
}

TEST_F(TextTest, MoveTimestamps)
{
    m_text->bulkInsertTimestamps({{9, Timestamp(1)}, {10, Timestamp(2)}, {12, Timestamp(3)}});
    // Entries at or behind 10 move and the one at 9 stays: 10 becomes 13 and 12 becomes 15.
    m_text->moveTimestamps(10, 3);
    EXPECT_EQ(positions(*m_text), (std::vector<int>{9, 13, 15}));

    m_text->replaceTimestamps({{4, Timestamp(1)}, {10, Timestamp(2)}, {12, Timestamp(3)}});
    m_recorder.events.clear();
    // Moving back by 8 takes 10 to 2 and 12 to 4, past and onto the entry that stays at 4. The
    // list must be put in order again, and at 4 the entry that stayed comes before the moved one.
    m_text->moveTimestamps(10, -8);
    EXPECT_EQ(positions(*m_text), (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(millis(*m_text), (std::vector<long>{2, 1, 3}));
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // The range runs from the new place of the position 10, which is 2, up to 10 itself: length 8.
    EXPECT_EQ(m_recorder.events[0].getRange(), Range(2, 8));
    EXPECT_EQ(m_recorder.events[0].getMode(), EditMode::MOVE);
}

TEST_F(TextTest, RemoveChangeAndLookups)
{
    m_text->bulkInsertTimestamps(
        {{3, Timestamp(1)}, {10, Timestamp(2)}, {10, Timestamp(3)}, {12, Timestamp(4)}});
    // Both lookups leave out the position asked for, so the two entries at 10 are skipped in
    // either direction.
    EXPECT_EQ(m_text->getPrevTimestampFrom(10).first, 3);
    EXPECT_EQ(m_text->getNextTimestampFrom(10).first, 12);
    // With no entry found, the position and the time are both -1.
    EXPECT_EQ(m_text->getNextTimestampFrom(12).first, -1);
    EXPECT_EQ(m_text->getNextTimestampFrom(12).second.getMillis(), -1);
    EXPECT_EQ(m_text->getTimeStampOn(11).getMillis(), -1);
    // A change sets the time of all entries at the position, here both.
    m_text->changeTimestamp(10, Timestamp(7));
    EXPECT_EQ(millis(*m_text), (std::vector<long>{1, 7, 7, 4}));
    // A removal takes one entry only, so one of the two at 10 is left.
    m_text->removeTimestamp(10);
    EXPECT_EQ(positions(*m_text), (std::vector<int>{3, 10, 12}));
}

TEST_F(TextTest, NeighbourLookupsFindWhatAWalkOfTheListFinds)
{
    // The text searches its sorted list; the walk from the start is the reference. Every
    // position from before the start to past the end is asked, so that an entry at the very
    // start or end, doubled entries and the empty list are all met one off either side.
    struct Case {
        const char* name;
        std::vector<TimestampEntry> entries;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one", {{7, Timestamp(1)}}},
        {"at the start", {{0, Timestamp(1)}, {5, Timestamp(2)}}},
        {"at the end", {{5, Timestamp(1)}, {20, Timestamp(2)}}},
        {"doubled", {{3, Timestamp(1)}, {3, Timestamp(2)}, {9, Timestamp(3)}, {9, Timestamp(4)}}},
        {"tripled at both ends",
         {{0, Timestamp(1)},
          {0, Timestamp(2)},
          {0, Timestamp(3)},
          {20, Timestamp(4)},
          {20, Timestamp(5)},
          {20, Timestamp(6)}}},
        {"every position",
         [] {
             std::vector<TimestampEntry> all;
             for (int i = 0; i <= 20; ++i) {
                 all.emplace_back(i, Timestamp(100 + i));
             }
             return all;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The replacement also drops the entries of the previous case.
        m_text->replaceTimestamps(c.entries);
        // The text is 20 characters long and the entries lie between 0 and 20, so this goes two
        // positions past either side.
        for (int position = -2; position <= 22; ++position) {
            SCOPED_TRACE(position);
            EXPECT_EQ(m_text->getNextTimestampFrom(position),
                      Text::getNextTimestampFrom(position, c.entries));
            EXPECT_EQ(m_text->getPrevTimestampFrom(position),
                      Text::getPrevTimestampFrom(position, c.entries));
        }
    }
}

TEST_F(TextTest, TimeOffsetClampsAtZero)
{
    m_text->setTimeOffset(-5000);
    // 1000 - 5000 would be -4000, and a displayed time does not go below zero.
    EXPECT_EQ(m_text->toDisplayTime(1000), 0);
    m_text->setTimeOffset(5000);
    // The way back subtracts the offset, 1000 - 5000, and stops at zero too.
    EXPECT_EQ(m_text->toMediaTime(1000), 0);
    EXPECT_EQ(m_text->toDisplayTime(1000), 6000);
    // The time -1 stands for no time. It is passed on without the offset, which would have made it
    // 4999.
    EXPECT_EQ(m_text->toDisplayTimestamp(Timestamp()).getMillis(), -1);
}

TEST_F(TextTest, WordTimeRatioFollowsEdits)
{
    struct Case {
        int words;
        int stamps;
        int ratio;
        bool automatic;
    };
    // The ratio is a whole-number division of words by timestamps: 12 / 5 gives 2 and 3 / 5 gives
    // 0. Without timestamps it is -1, which must not pass for a low ratio: 2 and 0 mean an
    // automatic transcript, -1 and 20 do not.
    const Case cases[] = {
        {12, 5, 2, true}, {3, 5, 0, true}, {3, 0, -1, false}, {100, 5, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::wstring content;
        for (int i = 0; i < c.words; ++i) {
            content += L"w ";
        }
        Text text(L"R", content, {0}, m_project);
        for (int i = 0; i < c.stamps; ++i) {
            text.insertTimestamp(i, 1000 * i);
        }
        EXPECT_EQ(text.getWordTimeRatio(), c.ratio);
        EXPECT_EQ(text.isAutomaticTranscript(), c.automatic);
    }
    // A cached ratio does not outlive a change of the content.
    Text text(L"R", L"a b c", {0}, m_project);
    text.insertTimestamp(0, 0);
    EXPECT_EQ(text.getWordTimeRatio(), 3);
    text.appendText(L" d e f");
    EXPECT_EQ(text.getWordTimeRatio(), 6);
    // A new timestamp must also reset the cached ratio: 6 words over 2 timestamps give 3.
    text.insertTimestamp(1, 0);
    EXPECT_EQ(text.getWordTimeRatio(), 3);
}

TEST_F(TextTest, PlainContentWithTimestampAndSpeaker)
{
    // Knows a speaker for the mark at position 3 only, so all other marks count as having none.
    struct Speakers : DocumentOverlays {
        std::optional<std::wstring> getSpeakerName(const std::shared_ptr<Document>&,
                                                   int position) const override
        {
            return position == 3 ? std::optional<std::wstring>(L"Ann") : std::nullopt;
        }
    };
    const ScopedHook overlays(&DocumentOverlays::set, std::make_shared<Speakers>());
    auto text = std::make_shared<Text>(L"T", L"a" + TS_STRING + PAR_SIGN + PERSON_STRING + L"hi",
                                       std::vector<int>{0, 3}, m_project);
    // 3723004 ms are 1 h (3600000), 2 min (120000), 3 s (3000) and 4 ms, which gives 01:02:03,004.
    // The entry sits at 1, the position of the placeholder it fills.
    text->insertTimestamp(1, 3723004);
    EXPECT_EQ(text->getPlainContent(Range(0, 4)), L"a01:02:03,004" + PAR_SIGN + L"Ann: ");
    // Hours beyond 59 are written as they are.
    text->changeTimestamp(1, Timestamp(100L * 3600 * 1000));
    EXPECT_EQ(text->getPlainContent(Range(1, 1)), L"100:00:00,000");

    // Ranges that start behind a timestamp or reach beyond the end; a speaker mark without a
    // speaker and a placeholder without a timestamp stay as they are.
    auto more = std::make_shared<Text>(
        L"M", L"x" + TS_STRING + L"y" + TS_STRING + L"z" + PERSON_STRING + TS_STRING,
        std::vector<int>{0}, m_project);
    more->bulkInsertTimestamps({{1, Timestamp(1000)}, {3, Timestamp(2000)}});
    // The entry at 1 lies before the range and must be skipped, so that the placeholder at 3 gets
    // the time stored for 3.
    EXPECT_EQ(more->getPlainContent(Range(2, 3)), L"y00:00:02,000z");
    // The text has 7 characters, so the range is cut to 4 to 6.
    EXPECT_EQ(more->getPlainContent(Range(4, 10)), L"z" + PERSON_STRING + TS_STRING);
    EXPECT_EQ(more->getPlainContent(Range(0, 2)), L"x00:00:01,000");
    // A start behind the end of the text throws, whereas a range that is merely too long is cut.
    EXPECT_THROW(more->getPlainContent(Range(8, 1)), std::out_of_range);
}

TEST_F(TextTest, CopyOfARangeTakesTimestamps)
{
    auto source =
        std::make_shared<Text>(L"S", std::wstring(300, L'x'), std::vector<int>{0}, m_project);
    source->bulkInsertTimestamps(
        {{99, Timestamp(1)}, {100, Timestamp(2)}, {199, Timestamp(3)}, {200, Timestamp(4)}});
    source->setTimeOffset(42);
    // The range covers 100 to 199. The entries at its two edges are taken and moved to 0 and 99,
    // while those at 99 and 200 lie just outside.
    const Text copy(L"C", m_project, source, Range(100, 100));
    EXPECT_EQ(positions(copy), (std::vector<int>{0, 99}));
    EXPECT_EQ(copy.getTimeOffset(), 42);
    EXPECT_EQ(copy.getContentLength(), 100);
}

TEST_F(TextTest, CharacterQueries)
{
    Text text(L"Q", L"a b" + PERSON_STRING, {0}, m_project);
    EXPECT_TRUE(text.isWhiteSpace(1));
    // Position 4 is one past the last character. There, as at -1, the queries answer false instead
    // of reading out of bounds.
    EXPECT_FALSE(text.isWhiteSpace(4));
    EXPECT_TRUE(text.isPersonChar(3));
    EXPECT_FALSE(text.isPersonChar(-1));
    EXPECT_FALSE(text.isPersonChar(4));
    EXPECT_FALSE(text.isTimestamp(4));
    EXPECT_EQ(text.getDocType(), 1);
    EXPECT_EQ(text.getReferenceString(Range(0, 1)), L"Q,  1");
}

TEST_F(TextTest, PersonRegex)
{
    // A minimal item that has just a name; the dot in it matters for the last check.
    struct Named : Memoable {
        Named() { setMemoableName(L"Dr. A"); }
        int hashCode() const override { return 0; }
        std::wstring toString() const override { return L""; }
    } person;
    const auto plain = Text::createPersonRegex(person, false);
    EXPECT_TRUE(boost::regex_search(std::wstring(L"Dr. A:x"), plain));
    EXPECT_TRUE(boost::regex_search(L"x" + PAR_SIGN + L"Dr. A:", plain));
    // The name counts only at the start of the text or right after a paragraph sign, not in the
    // middle of a paragraph.
    EXPECT_FALSE(boost::regex_search(std::wstring(L"x Dr. A:"), plain));
    // The dot of the name must be matched literally; as a pattern character it would also accept
    // the hyphen.
    EXPECT_FALSE(boost::regex_search(std::wstring(L"Dr- A:"), plain));
}
