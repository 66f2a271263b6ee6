/*
 * Checks positions and ranges in a document and the tracker that keeps a set of positions up to
 * date while the text changes. The range tests cover clamping, cloning, equality and sort order.
 * The tracker tests send change events through DocumentRegistry, which passes them on to the
 * trackers, and compare the positions afterwards. No text is edited there: the events alone move
 * the positions.
 */
#include "data/DocRange.h"

#include "data/Document.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentPositionTracker.h"
#include "data/DocumentRegistry.h"
#include "data/NullDocument.h"
#include "data/Paragraph.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "utils/TextReplacementMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads the positions by index, so the result keeps the order in which the tracker holds them.
std::vector<int> positionsOf(const DocumentPositionTracker& tracker)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < tracker.size(); ++i) {
        out.push_back(tracker.get(i));
    }
    return out;
}

}  // namespace

TEST(DocPosTest, NegativePositionsClampToAnEmptyRangeAtZero)
{
    auto doc = std::make_shared<Document>(L"0123456789");
    const DocPos clamped(doc, -1);
    EXPECT_EQ(clamped.getPos(), 0);
    // A valid position covers one character, but a clamped one covers none. Otherwise -1 would
    // look the same as a real position 0.
    EXPECT_EQ(clamped.getRange(), Range(0, 0));
    EXPECT_EQ(DocPos(doc, 5).getRange(), Range(5, 1));

    EXPECT_EQ(DocPos::NULL_POS.getDocument(), NullDocument::getShPtr());
    EXPECT_EQ(DocPos::NULL_POS.getRange(), Range(0, 0));
    EXPECT_EQ(DocPos().getDocument(), NullDocument::getShPtr());
}

TEST(DocPosTest, CloneOfAPositionIsADocRangeWithItsTags)
{
    auto doc = std::make_shared<Document>(L"0123456789");
    const DocPos pos(doc, 4);
    // The caller owns the clone. It is a plain DocRange, yet it equals the position because
    // document and range are the same.
    std::unique_ptr<DocRange> copy(pos.clone());
    EXPECT_EQ(copy->getTagValue(), PassageType::DOC_RANGE);
    EXPECT_EQ(copy->getTagSet(), 515U);
    EXPECT_TRUE(*copy == pos);
    EXPECT_FALSE(*copy != pos);
    // Position 4 is Range(4, 1), so a range of the same start with length 2 differs from it.
    EXPECT_TRUE(DocRange(doc, Range(4, 2)) != pos);

    // A default DocRange has no document at all, unlike a default DocPos, which refers to the null
    // document. Code that takes either must allow for both.
    const DocRange none;
    EXPECT_FALSE(none.getDocument());
    EXPECT_EQ(none.getRange(), Range::NULL_RANGE);
}

TEST(DocRangeTest, CompareOrdersByRangeInOneDocumentAndByDocumentOtherwise)
{
    auto doc = std::make_shared<Document>(L"0123456789");
    auto other = std::make_shared<Document>(L"0123456789");
    auto shortOne = std::make_shared<DocRange>(doc, Range(3, 1));
    auto longOne = std::make_shared<DocRange>(doc, Range(3, 4));
    auto later = std::make_shared<DocRange>(doc, Range(5, 1));
    // With equal starts the shorter range comes first; with different starts the start decides,
    // whatever the length.
    EXPECT_TRUE(DocRange::compare(shortOne, longOne));
    EXPECT_FALSE(DocRange::compare(longOne, shortOne));
    EXPECT_TRUE(DocRange::compare(longOne, later));
    // No range may come before itself, as sorting with this function needs a strict order.
    EXPECT_FALSE(DocRange::compare(shortOne, shortOne));

    // Across documents the range does not matter: a strict order by document.
    auto inOther = std::make_shared<DocRange>(other, Range(0, 1));
    // Exactly one of the two directions is true. Which document comes first is left open, so the
    // test does not name it.
    EXPECT_NE(DocRange::compare(later, inOther), DocRange::compare(inOther, later));
    // Ranges 5 and 3 of one document give the same answer against the other document, so each
    // document's ranges stay together when sorted.
    EXPECT_EQ(DocRange::compare(later, inOther), DocRange::compare(shortOne, inOther));
}

TEST(ParagraphTest, IsADocumentRangePassage)
{
    auto doc = std::make_shared<Document>(L"ab");
    // The range is one longer than the two characters of the text and is kept as given.
    const Paragraph paragraph(doc, Range(0, 3));
    EXPECT_EQ(paragraph.getTagValue(), PassageType::DOC_RANGE);
    EXPECT_EQ(paragraph.getTagSet(), 515U);
    std::unique_ptr<Paragraph> copy(paragraph.clone());
    EXPECT_EQ(copy->getDocument(), doc);
    EXPECT_EQ(copy->getRange(), Range(0, 3));
    EXPECT_EQ(copy->getTagValue(), PassageType::DOC_RANGE);
    EXPECT_TRUE(*copy == paragraph);
}

class DocumentPositionTrackerTest : public ::testing::Test {
protected:
    DocumentPositionTrackerTest()
    {
        m_doc = DocumentRegistry::createText(L"T", std::wstring(20, L'x'), {0}, m_project);
        DocumentRegistry::insert(m_doc, -1, m_project, false);
        m_other = DocumentRegistry::createText(L"U", std::wstring(20, L'x'), {0}, m_project);
        DocumentRegistry::insert(m_other, -1, m_project, false);
    }
    ~DocumentPositionTrackerTest() override { ProjectRegistry::remove(m_project); }

    // Initialised before the constructor body runs, which needs the project to create both
    // documents.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Document> m_other;
};

TEST_F(DocumentPositionTrackerTest, FollowsEventsOfItsDocument)
{
    struct Case {
        const char* name;
        Range range;
        EditMode mode;
        DocumentProperty property;
        // Sends the event for the second document, which the tracker does not follow.
        bool otherDocument;
        std::vector<int> expected;
    };
    // Each case starts from {3, 5, 9}. Text added at p moves only positions greater than p: two
    // characters at 5 leave 5 alone and turn 9 into 11. A deletion pulls positions inside it back
    // to its start and moves later ones by its length: Range(4, 3) turns 5 into 4 and 9 into 6.
    // The last four cases must change nothing.
    const Case cases[] = {
        {"insert behind",
         Range(5, 2),
         EditMode::INSERT,
         DocumentProperty::CONTENT,
         false,
         {3, 5, 11}},
        {"append", Range(4, 2), EditMode::APPEND, DocumentProperty::CONTENT, false, {3, 7, 11}},
        {"insert at start",
         Range(0, 1),
         EditMode::INSERT,
         DocumentProperty::CONTENT,
         false,
         {4, 6, 10}},
        {"delete pulls inside back",
         Range(4, 3),
         EditMode::DELETE,
         DocumentProperty::CONTENT,
         false,
         {3, 4, 6}},
        {"delete from a position",
         Range(5, 2),
         EditMode::DELETE,
         DocumentProperty::CONTENT,
         false,
         {3, 5, 7}},
        {"delete up to a position",
         Range(3, 2),
         EditMode::DELETE,
         DocumentProperty::CONTENT,
         false,
         {3, 3, 7}},
        {"empty insert",
         Range(0, 0),
         EditMode::INSERT,
         DocumentProperty::CONTENT,
         false,
         {3, 5, 9}},
        {"other mode", Range(0, 4), EditMode::CHANGE, DocumentProperty::CONTENT, false, {3, 5, 9}},
        {"styles", Range(0, 4), EditMode::INSERT, DocumentProperty::STYLES, false, {3, 5, 9}},
        {"other document",
         Range(0, 4),
         EditMode::INSERT,
         DocumentProperty::CONTENT,
         true,
         {3, 5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each case, so that shifts do not add up from one to the next.
        DocumentPositionTracker tracker(m_doc, {3, 5, 9});
        DocumentRegistry::updateNotification(DocumentChangeEvent(
            c.otherDocument ? m_other.get() : m_doc.get(), c.range, c.mode, c.property));
        EXPECT_EQ(positionsOf(tracker), c.expected);
    }
}

TEST_F(DocumentPositionTrackerTest, ReplacementsMapEveryPosition)
{
    DocumentPositionTracker tracker(m_doc, {1, 3, 9});
    // (2, 3) becomes one character; the event's own range plays no part.
    auto map = std::make_shared<const TextReplacementMap>(
        std::vector<TextReplacementMap::Edit>{{Range(2, 3), 1}}, true);
    DocumentRegistry::updateNotification(DocumentChangeEvent(m_doc.get(), map));
    EXPECT_EQ(positionsOf(tracker), (std::vector<int>{1, 2, 7}));
}

TEST_F(DocumentPositionTrackerTest, HearsNothingOfSilentDocumentsOrAfterItsEnd)
{
    const DocumentChangeEvent insertion(m_doc.get(), Range(0, 2), EditMode::INSERT,
                                        DocumentProperty::CONTENT);
    {
        DocumentPositionTracker tracker(m_doc, {3, 5, 9});
        // While the document is silent the registry does not pass on its events, and the missed
        // insertion is not made up for later.
        m_doc->setInfoOnUpdate(false);
        DocumentRegistry::updateNotification(insertion);
        m_doc->setInfoOnUpdate(true);
        EXPECT_EQ(positionsOf(tracker), (std::vector<int>{3, 5, 9}));
        // Three positions have the indexes 0 to 2, so 3 is the first one outside.
        EXPECT_THROW(tracker.get(3), std::out_of_range);
    }
    // The tracker above has left the observers; a second one alone follows the change.
    DocumentPositionTracker second(m_doc, {4});
    DocumentRegistry::updateNotification(insertion);
    // Two characters inserted at 0 move position 4 to 6.
    EXPECT_EQ(second.get(0), 6);
}
