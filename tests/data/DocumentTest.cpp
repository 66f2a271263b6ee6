/*
 * Checks that a document's paragraph starts, styles, speaker mark positions, paragraph numbers and
 * revision records stay in step with its text through edits. The fixture creates documents in one
 * project and registers a recorder with the registry, so the events of an edit land in a list that
 * a test reads afterwards. Where results are kept up to date across edits, they are compared with
 * a plain recount over the whole text. Ranges are written as start and length, and a paragraph
 * sign takes one position of the content, so the paragraph after it starts one further on.
 */
#include "data/Document.h"
#include "utils/Definitions.h"

#include "data/DocumentOverlays.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/NullDocument.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Records the change events of one project's documents.
class EventRecorder : public DocumentRegistryObserver {
public:
    // Registration is tied to the recorder's lifetime: the destructor takes the same object out
    // again, so the registry is not left with an observer that is gone.
    EventRecorder() { DocumentRegistry::enregisterObserver(*this, false); }
    ~EventRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    void afterUpdateDocument(DocumentChangeEvent event) override { events.push_back(event); }
    // In the order of arrival and not cleared during a test, so sizes and indexes count from the
    // start of that test; GoogleTest builds a new fixture for the next one.
    std::vector<DocumentChangeEvent> events;
};

class DocumentTest : public ::testing::Test {
protected:
    // Returns a shared pointer because some calls need the document to be owned by one:
    // `getPlainContent` throws `std::bad_weak_ptr` on a plain object. The tests that count events
    // also rely on neither construction nor `setProject` being recorded.
    std::shared_ptr<Document> make(std::wstring content)
    {
        auto document = std::make_shared<Document>(std::move(content));
        document->setProject(m_project);
        return document;
    }

    // Declared before the recorder, so the project exists when recording starts, and the recorder
    // is deregistered before the fixture lets go of the project.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    EventRecorder m_recorder;
};

}  // namespace

TEST_F(DocumentTest, ConstructionDerivesParagraphStarts)
{
    // Even a document without text has one paragraph, which starts at 0.
    EXPECT_EQ(Document().getParaStarts(), std::vector<int>{0});
    // A content with separators gets a start after each of them.
    EXPECT_EQ(Document(L"a" + PAR_SIGN + L"b").getParaStarts(), (std::vector<int>{0, 2}));
    // The paragraphs are joined with a sign between them and none at the end: the sign lands at 1,
    // so "b" starts at 2.
    const Document fromParagraphs(std::vector<std::wstring>{L"a", L"b"});
    EXPECT_EQ(fromParagraphs.getContent(), L"a" + PAR_SIGN + L"b");
    EXPECT_EQ(fromParagraphs.getParaStarts(), (std::vector<int>{0, 2}));
    // Explicit starts are taken over as given.
    EXPECT_EQ(Document(L"a" + PAR_SIGN + L"b", {0}).getParaStarts(), std::vector<int>{0});
}

TEST_F(DocumentTest, EmptyContentKeepsOneParagraph)
{
    Document document(L"abc");
    // No paragraphs at all still gives the single start 0, as does the empty list of starts passed
    // further down; the index lookup relies on there being a start to find.
    document.setContent(std::vector<std::wstring>{});
    EXPECT_EQ(document.getContent(), L"");
    EXPECT_EQ(document.getParaStarts(), std::vector<int>{0});
    document.setContent(L"", {});
    EXPECT_EQ(document.getParaStarts(), std::vector<int>{0});
    EXPECT_EQ(document.getParagraphIndexByCharIndex(0), 0);
}

TEST_F(DocumentTest, AppendParagraphToEmptyDocument)
{
    auto document = make(L"");
    // The sign goes in front of the new text even when the document is empty, so the empty
    // paragraph at 0 stays and "x" starts at 1. `appendDocument` differs here: it reuses the empty
    // paragraph.
    document->appendParagraph(L"x");
    EXPECT_EQ(document->getContent(), PAR_SIGN + L"x");
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 1}));
    ASSERT_EQ(m_recorder.events.size(), 1u);
    // The event covers the new text alone, not the sign put at 0.
    EXPECT_EQ(m_recorder.events[0].getRange(), Range(1, 1));
    EXPECT_EQ(m_recorder.events[0].getMode(), EditMode::APPEND);
    EXPECT_EQ(m_recorder.events[0].getProperty(), DocumentProperty::CONTENT);
}

TEST_F(DocumentTest, InsertKeepsStartsAndNotifies)
{
    auto document = make(L"ab" + PAR_SIGN + L"cd" + PAR_SIGN + L"ef");
    // The starts are 0, 3 and 6 before this. Text typed exactly at a start belongs to that
    // paragraph, so 3 stays while 6 moves by two to 8.
    document->insertTextWithParStarts(3, L"xy", {});
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 3, 8}));
    // The given starts count from the beginning of the inserted text: 2 becomes 1 + 2 = 3. The old
    // starts behind the insertion move by three, from 3 and 8 to 6 and 11.
    document->insertTextWithParStarts(1, L"-" + PAR_SIGN + L"+", {2});
    EXPECT_EQ(document->getContent(),
              L"a-" + PAR_SIGN + L"+b" + PAR_SIGN + L"xycd" + PAR_SIGN + L"ef");
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 3, 6, 11}));
    ASSERT_EQ(m_recorder.events.size(), 2u);
    EXPECT_EQ(m_recorder.events[1].getRange(), Range(1, 3));
    EXPECT_EQ(m_recorder.events[1].getMode(), EditMode::INSERT);
    // Both positions lie outside the 13 characters. The starts are compared again afterwards,
    // because a refused insert must not have shifted them.
    EXPECT_THROW(document->insertText(99, L"x"), std::out_of_range);
    EXPECT_THROW(document->insertText(-1, L"x"), std::out_of_range);
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 3, 6, 11}));
}

TEST_F(DocumentTest, RemoveMergesParagraphsAndRefusesRangesOutside)
{
    auto document = make(L"ab" + PAR_SIGN + L"cd" + PAR_SIGN + L"ef");
    // Taking out the sign at 2 drops the start at 3 that followed it, and the start at 6 moves to
    // 5.
    document->removeContent(Range(2, 1));
    EXPECT_EQ(document->getContent(), L"abcd" + PAR_SIGN + L"ef");
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 5}));
    // A range ending right before a separator keeps the paragraph count.
    document->removeContent(Range(2, 2));
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 3}));
    // Past the end: refused without touching anything.
    EXPECT_THROW(document->removeContent(Range(3, 10)), std::out_of_range);
    EXPECT_EQ(document->getContent(), L"ab" + PAR_SIGN + L"ef");
    EXPECT_EQ(document->getParaStarts(), (std::vector<int>{0, 3}));
}

TEST_F(DocumentTest, CopyOfARange)
{
    auto source = make(L"ab" + PAR_SIGN + L"cd");
    // Bold covers positions 1 to 3, that is "b", the sign and "c".
    source->addStyling(Range(1, 3), Style::BOLD);
    const Document second(source, Range(3, 2));
    EXPECT_EQ(second.getContent(), L"cd");
    EXPECT_EQ(second.getParaStarts(), std::vector<int>{0});
    // The copy begins inside a paragraph and still gets a start at 0. The source's start at 3
    // becomes 3 - 1 = 2, and the bold range moves from 1 to 0 in the same way.
    const Document spanning(source, Range(1, 3));
    EXPECT_EQ(spanning.getContent(), L"b" + PAR_SIGN + L"c");
    EXPECT_EQ(spanning.getParaStarts(), (std::vector<int>{0, 2}));
    EXPECT_EQ(spanning.getStyles().getStyleRanges(Style::BOLD), std::vector<Range>{Range(0, 3)});
}

TEST_F(DocumentTest, AppendDocumentReusesEmptyParagraph)
{
    auto target = make(L"");
    auto other = make(L"x" + PAR_SIGN + L"y");
    // The target is empty, so no sign is put in front and the starts are those of the other
    // document.
    target->appendDocument(other);
    EXPECT_EQ(target->getContent(), L"x" + PAR_SIGN + L"y");
    EXPECT_EQ(target->getParaStarts(), (std::vector<int>{0, 2}));
    // Now a sign separates the two texts: the length is 3 + 1 + 3 = 7, and the appended starts 0
    // and 2 move by four to 4 and 6.
    target->appendDocument(other);
    EXPECT_EQ(target->getContent(), L"x" + PAR_SIGN + L"y" + PAR_SIGN + L"x" + PAR_SIGN + L"y");
    EXPECT_EQ(target->getParaStarts(), (std::vector<int>{0, 2, 4, 6}));
    // Appending the null document adds neither text nor a separating sign, so the length stays 7.
    target->appendDocument(NullDocument::getShPtr());
    EXPECT_EQ(target->getContentLength(), 7);
}

TEST_F(DocumentTest, StylingToggles)
{
    auto document = make(L"0123456789");
    document->addStyling(Range(0, 10), Style::BOLD);
    // The range is bold throughout, so the toggle takes the style away there and splits the bold
    // into 0 to 1 and 5 to 9.
    document->insertStyling(Range(2, 3), Style::BOLD);
    EXPECT_EQ(document->getStyles().getStyleRanges(Style::BOLD),
              (std::vector<Range>{Range(0, 2), Range(5, 5)}));
    // Partly bold: the whole range becomes bold.
    document->insertStyling(Range(1, 5), Style::BOLD);
    // Positions 1 and 5 were bold and 2 to 4 were not. After filling the gap the pieces are joined
    // into one range instead of being kept side by side.
    EXPECT_EQ(document->getStyles().getStyleRanges(Style::BOLD), std::vector<Range>{Range(0, 10)});
    EXPECT_TRUE(document->hasStyleInEntireRange(Range(3, 4), Style::BOLD));
    EXPECT_FALSE(document->hasStyle(Range(3, 4), Style::ITALIC));
}

TEST_F(DocumentTest, NotificationsFollowInfoOnUpdate)
{
    auto document = make(L"abc");
    // With this off, an edit that would otherwise be recorded must send no event.
    document->setInfoOnUpdate(false);
    document->appendText(L"d");
    EXPECT_TRUE(m_recorder.events.empty());
}

TEST_F(DocumentTest, PlainContentKeepsUnknownSpeakers)
{
    auto document = make(PERSON_STRING + L"hi");
    // No name is known for the mark, so it stays in the plain text as it is.
    EXPECT_EQ(document->getPlainContent(), PERSON_STRING + L"hi");

    struct Speakers : DocumentOverlays {
        std::optional<std::wstring> getSpeakerName(const std::shared_ptr<Document>&,
                                                   int position) const override
        {
            // Names the speaker at position 0 alone, where the mark of the document above stands.
            return position == 0 ? std::optional<std::wstring>(L"Ann") : std::nullopt;
        }
    };
    {
        const ScopedHook overlays(&DocumentOverlays::set, std::make_shared<Speakers>());
        // The mark is replaced by the name followed by a colon and a blank.
        EXPECT_EQ(document->getPlainContent(), L"Ann: hi");
    }
    EXPECT_THROW(document->getPlainContent(Range(9, 1)), std::out_of_range);
    // This document is a temporary that no shared pointer owns, so asking for one to itself fails.
    EXPECT_THROW(Document(L"x").getPlainContent(), std::bad_weak_ptr);
}

TEST_F(DocumentTest, ReferenceStringCountsNonEmptyParagraphs)
{
    auto document = make(PAR_SIGN + L"a" + PAR_SIGN + L"b");
    // Nothing but an empty paragraph starts at or before 0, so the index is -1 and the printed
    // number, one higher, is 0.
    EXPECT_EQ(document->getReferenceString(Range(0, 0)), L" 0");
    EXPECT_EQ(document->getReferenceString(Range(1, 3)), L" 1 - 2");
    EXPECT_EQ(document->getReferenceString(Range::NULL_RANGE), L"");
}

namespace {

/// The reference of a range as it was counted before the starts were searched: every paragraph
/// that starts before the end and holds a character counts up to the last one.
std::wstring walkedReference(const Document& document, Range range)
{
    // Zero-based index of the last non-empty paragraph that starts at or before the range, or -1
    // if there is none. It comes from the document itself, so this walk checks the end of the
    // reference independently but not its beginning.
    const int n = document.getNonemptyParagraphByPosition(range.getStart());
    int m = -1;
    const std::vector<int>& starts = document.getParaStartsRef();
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The end is exclusive: a paragraph starting exactly there does not count. For a sign,
        // "a", a sign and "b" with `Range(1, 3)`, the end is 4 and the starts are 0, 1 and 3. The
        // first is empty, the others raise `m` to 1, and with `n` at 0 the result is " 1 - 2".
        if (starts[k] < range.getEnd() &&
            document.getParaRange(static_cast<int>(k)).getLength() > 0) {
            ++m;
        }
    }
    // Both indexes are printed counting from one; the second is left out when the range reaches no
    // further non-empty paragraph.
    return L" " + std::to_wstring(n + 1) + (n < m ? L" - " + std::to_wstring(m + 1) : L"");
}

/// Every range of the document has the reference the walk gives.
void expectEveryRangeAsWalked(const Document& document)
{
    const int length = document.getContentLength();
    // Both bounds run up to the length itself, so empty ranges and the position behind the last
    // character are included: three characters give 4 + 3 + 2 + 1 = 10 ranges.
    for (int start = 0; start <= length; ++start) {
        for (int end = start; end <= length; ++end) {
            SCOPED_TRACE("range " + std::to_string(start) + ", " + std::to_string(end - start));
            EXPECT_EQ(document.getReferenceString(Range(start, end - start)),
                      walkedReference(document, Range(start, end - start)));
        }
    }
}

}  // namespace

TEST_F(DocumentTest, ReferenceStringOfEveryRangeIsTheWalkedOne)
{
    const std::wstring p = PAR_SIGN;
    struct Case {
        const char* name;
        std::wstring content;
    };
    const Case cases[] = {
        {"one paragraph", L"abc"},
        {"one character per paragraph", L"a" + p + L"b" + p + L"c"},
        {"empty paragraphs first, between and last", p + p + L"ab" + p + p + p + L"c" + p},
        {"only empty paragraphs", p + p + p},
        {"long and short paragraphs", L"abcdef" + p + L"g" + p + p + L"hijk"},
        {"empty", L""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The temporary shared pointer lives until the end of this statement, which keeps the
        // document alive during the check.
        expectEveryRangeAsWalked(*make(each.content));
    }
}

TEST_F(DocumentTest, ReferenceStringFollowsTheParagraphsAfterEdits)
{
    // The empty paragraphs are counted once and kept: each edit is checked against the walk.
    const std::wstring p = PAR_SIGN;
    const auto doc = make(L"ab" + p + p + L"cd" + p + L"e");
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    // The edits build on one another, so their order matters. The first fills the empty paragraph
    // at 3; the second puts an empty one at 0, which moves "ab" to 1; the third then removes "ab"
    // at 1 and 2, and the fourth the sign left at 1.
    const Case cases[] = {
        {"an empty paragraph filled", [&] { doc->insertTextWithParStarts(3, L"x", {}); }},
        {"an empty paragraph put first", [&] { doc->insertTextWithParStarts(0, p, {1}); }},
        {"a paragraph emptied", [&] { doc->removeContent(Range(1, 2)); }},
        {"two paragraphs joined", [&] { doc->removeContent(Range(1, 1)); }},
        {"a paragraph appended", [&] { doc->appendParagraph(L"fg"); }},
    };
    // Asked before the first edit so that the counts already exist; the later rounds then test
    // that they are brought up to date, not merely counted afresh.
    expectEveryRangeAsWalked(*doc);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.edit();
        expectEveryRangeAsWalked(*doc);
    }
    // By name, at the borders of "ab", the empty paragraph and "cd" as they are now.
    const auto named = make(L"ab" + p + p + L"cd");
    EXPECT_EQ(named->getReferenceString(Range(0, 2)), L" 1");
    // "cd" starts at 4, which is the exclusive end here, so it is not reached; one more character
    // in the next check brings it in.
    EXPECT_EQ(named->getReferenceString(Range(0, 4)), L" 1");
    EXPECT_EQ(named->getReferenceString(Range(0, 5)), L" 1 - 2");
    // Starts on the sign that closes "ab", which still counts as the first paragraph.
    EXPECT_EQ(named->getReferenceString(Range(2, 3)), L" 1 - 2");
    EXPECT_EQ(named->getReferenceString(Range(4, 1)), L" 2");
    EXPECT_EQ(named->getReferenceString(Range(5, 1)), L" 2");
}

TEST_F(DocumentTest, TextFormsAreReproducible)
{
    auto document = make(L"ab");
    EXPECT_EQ(document->getParaStartsString(), L"[0]");
    const std::wstring form = document->toString(true);
    // `rfind` with position 0 can match only at the very beginning, so this tests a prefix and
    // leaves the text after the colon open.
    EXPECT_EQ(form.rfind(L"Document: 2 chars in 1 paragraphs. [0] @ " +
                             std::to_wstring(document->getId()) + L":",
                         0),
              0u);
}

TEST_F(DocumentTest, SpeakerMarkPositionsFollowEveryChangeOfTheContent)
{
    // Marks at the start, in the middle and at the end; each edit is checked against a scan.
    const std::wstring mark = PERSON_STRING;
    const auto doc = make(mark + L"ab" + PAR_SIGN + mark + L"cd" + mark + L"e" + mark);
    // Reads the document anew on each call, so it gives the positions for the content as it is
    // after the latest edit.
    const auto scanned = [&] {
        std::vector<int> out;
        for (int k = 0; k < doc->getContentLength(); ++k) {
            if (doc->getContent()[k] == PERSON_CHAR) {
                out.push_back(k);
            }
        }
        return out;
    };
    EXPECT_EQ(doc->getPersonMarkPositions(), (std::vector<int>{0, 4, 7, 9}));
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const auto other = make(mark + L"z");
    // Applied one after the other to the same document, so positions refer to what the earlier
    // edits left. After the first two the marks stand at 1, 6, 9 and 11: the third inserts right
    // in front of the mark at 6, and the first removal hits the one at 1.
    const Edit edits[] = {
        {"typed before the first mark", [&] { doc->insertText(0, L"x"); }},
        {"typed right after a mark", [&] { doc->insertText(2, L"y"); }},
        {"marks inserted in the middle", [&] { doc->insertText(6, mark + L"q" + mark); }},
        {"mark typed at the end", [&] { doc->insertText(doc->getContentLength(), mark); }},
        {"removal ending on a mark", [&] { doc->removeContent(Range(1, 1)); }},
        {"removal of a mark and its neighbours", [&] { doc->removeContent(Range(5, 3)); }},
        {"removal of the last mark",
         [&] { doc->removeContent(Range(doc->getContentLength() - 1, 1)); }},
        {"empty removal and insertion",
         [&] {
             // Edits of length zero must neither shift nor drop a position.
             doc->removeContent(Range(3, 0));
             doc->insertText(3, L"");
         }},
        {"text appended", [&] { doc->appendText(mark + L"w"); }},
        {"paragraph appended", [&] { doc->appendParagraph(L"v" + mark); }},
        {"document appended", [&] { doc->appendDocument(other); }},
        {"content set", [&] { doc->setContent(mark + L"s" + mark, {0}); }},
        {"paragraphs set",
         [&] {
             // Joined with a sign, the mark lands at 2. The last edit then types another at 0,
             // which must move this one to 3.
             doc->setContent(std::vector<std::wstring>{L"t", mark});
         }},
        {"typed after the content was set", [&] { doc->insertText(0, mark); }},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        EXPECT_EQ(doc->getPersonMarkPositions(), scanned()) << edit.name;
    }
}

TEST_F(DocumentTest, TheFirstChangeSinceARevisionIsKnownForEveryChangeOfTheContent)
{
    auto doc = make(L"0123456789");
    auto other = make(L"abc");
    struct Case {
        const char* name;
        std::function<void()> change;
        // Lowest position touched by the change, or `INT_MAX` if the text did not change.
        int first;
        /// Characters at the end that stayed.
        int tail;
    };
    // For the insert at 4, the characters 4 to 9 merely move, so the tail is 6. The removal of 7
    // and 8 leaves just the last character, a tail of 1. Styling does not touch the text, so all
    // 10 characters count as unchanged.
    const Case cases[] = {
        {"an insert", [&] { doc->insertText(4, L"xy"); }, 4, 6},
        {"an append", [&] { doc->appendText(L"xy"); }, 10, 0},
        {"a paragraph appended", [&] { doc->appendParagraph(L"xy"); }, 10, 0},
        {"a removal", [&] { doc->removeContent(Range(7, 2)); }, 7, 1},
        {"an insert with starts", [&] { doc->insertTextWithParStarts(3, L"ab", {1}); }, 3, 7},
        {"a document appended", [&] { doc->appendDocument(other); }, 10, 0},
        {"new content", [&] { doc->setContent(L"9876543210", {0}); }, 0, 0},
        {"a styling", [&] { doc->addStyling(Range(1, 2), Style::BOLD); }, INT_MAX, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the text before the revision is taken, so the cases do not depend on each other
        // and the reset itself is not counted as a change.
        doc->setContent(L"0123456789", {0});
        const std::uint64_t revision = doc->getContentRevision();
        EXPECT_EQ(doc->getFirstChangeSince(revision), INT_MAX);
        EXPECT_EQ(doc->getUnchangedTailSince(revision), 10);
        c.change();
        EXPECT_EQ(doc->getFirstChangeSince(revision), c.first);
        EXPECT_EQ(doc->getUnchangedTailSince(revision), c.tail);
    }

    doc->setContent(L"0123456789", {0});
    const std::uint64_t revision = doc->getContentRevision();
    // Taken singly, the three changes start at 8, 2 and 5 and leave tails of 2, 9 and 6
    // characters. The answers for all of them together are the minimum of each, 2 and 2.
    doc->insertText(8, L"a");
    doc->insertText(2, L"b");
    doc->removeContent(Range(5, 1));
    EXPECT_EQ(doc->getFirstChangeSince(revision), 2) << "the lowest of several";
    EXPECT_EQ(doc->getUnchangedTailSince(revision), 2) << "the shortest tail of several";
    // More changes than the document keeps apart. It then answers 0 for both, meaning that the
    // whole text may have changed, so a caller redoes too much rather than too little.
    for (int k = 0; k < 20; ++k) {
        doc->appendText(L"d");
    }
    EXPECT_EQ(doc->getFirstChangeSince(revision), 0) << "too far back to tell";
    EXPECT_EQ(doc->getUnchangedTailSince(revision), 0) << "too far back to tell";
    // One revision back is still known: the latest append added a single character, so the change
    // starts at the last position, 30 of 31 characters.
    EXPECT_EQ(doc->getFirstChangeSince(doc->getContentRevision() - 1), doc->getContentLength() - 1);
}
