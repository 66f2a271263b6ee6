// What a search covers and finds, and the memo of an autocoded search, without windows.
#include "gui/search/SearchCollection.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LLM.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchFilterEditorController.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

/// Every kind of searchable document holds the word "abc" once.
class SearchCollectionTest : public ::testing::Test {
protected:
    // The project already exists when this body runs, because its member initializer creates it.
    // Each document is then created, filled and inserted in turn; the tests rely on the exact
    // contents, for instance "abc" at 4 in T1, at 5 in the memo and at 7 in the impuls.
    SearchCollectionTest()
    {
        // Both statics live for the whole test process: the preferences are set up by the first
        // test alone, and the directory they were pointed at must outlast that test, since later
        // ones go on using it.
        static TempDir settings;
        static bool prefs = false;
        if (!prefs) {
            prefs = true;
            Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
            Inits::setLanguage();
        }
        Project::setActiveProject(m_project);
        m_text = text(L"T1", L"one abc two");
        // T2 holds the word twice, at 0 and at 4, with a blank between. That makes it the document
        // for overlap, ordering and double-cover cases.
        m_other = text(L"T2", L"abc abc");
        m_textMemo = DocumentRegistry::createMemo(m_text, L"memo abc", {0});
        m_text->insertMemo(m_textMemo, -1);
        DocumentRegistry::insert(m_textMemo, -1, m_project, false);
        m_impuls = DocumentRegistry::createImpuls(m_text);
        m_impuls->setContent(L"impuls abc", {0});
        m_text->insertMemo(m_impuls, -1);
        DocumentRegistry::insert(m_impuls, -1, m_project, false);
        m_dialog = AIDialogRegistry::create(L"D", m_project, -1, false);
        m_dialog->getOriginal()->setContent(L"quoted abc", {0});
        m_dialog->getDialogText()->setContent(L"answer abc", {0});
        auto llm = std::make_shared<LLM>();
        llm->name = "model";
        llm->systemPrompt = "prompt abc";
        m_info = MetaInfoRegistry::createAndInsertAIMetaInfo(llm, m_project);
        CodeRegistry::create(m_project->getRootCode(), L"C", -1, false);
        // The result of create is not used; the new code is picked up as the most recent one. No
        // other code may be created between the two calls, or m_code would be the wrong one.
        m_code = CodeRegistry::getRecent();
        m_group = GroupRegistry::create(L"G", m_project, -1, false);
        // The group holds T1 but not T2, so a search through the group must leave T2 out.
        m_group->add(std::static_pointer_cast<Groupable>(m_text));
    }
    ~SearchCollectionTest() override
    {
        // The project stops being the active one before it is removed, so that no removed project
        // stays active for the next test.
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(m_project);
    }
    std::shared_ptr<Text> text(const std::wstring& title, const std::wstring& content)
    {
        // Creating a text does not put it into the project; the insert does. The {0} lists the
        // paragraph starts, so these texts are one paragraph each.
        auto created = DocumentRegistry::createText(title, content, {0}, m_project);
        DocumentRegistry::insert(created, -1, m_project, false);
        return created;
    }
    void code(const std::shared_ptr<Document>& document, Range range)
    {
        // The coding is made for m_code in every case. A test that needs a second code has to
        // build its passage itself.
        PassageRegistry::insert(PassageRegistry::create(document, range, m_code), false);
    }
    // Reduces the hits to the documents that have at least one. An entry with an empty list is
    // left out, and a document with several entries appears once, since the set compares
    // addresses.
    static std::set<const Document*> documentsOf(const SearchCollection::Hits& hits)
    {
        std::set<const Document*> out;
        for (const auto& [document, ranges] : hits) {
            if (!ranges.empty()) {
                out.insert(document.get());
            }
        }
        return out;
    }
    // Sums the ranges over all entries, so a document that was searched through two codings counts
    // with both. This is what lets a test see repeated hits, which documentsOf hides.
    static int countOf(const SearchCollection::Hits& hits)
    {
        int count = 0;
        for (const auto& entry : hits) {
            count += static_cast<int>(entry.second.size());
        }
        return count;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text, m_other;
    std::shared_ptr<Memo> m_textMemo;
    std::shared_ptr<AIImpuls> m_impuls;
    std::shared_ptr<AIDialog> m_dialog;
    std::shared_ptr<AIMetaInfo> m_info;
    std::shared_ptr<Code> m_code;
    std::shared_ptr<Group> m_group;
};

TEST_F(SearchCollectionTest, AnEmptyOrExpiredScopeSearchesEveryDocumentOfTheProject)
{
    // Two texts, a memo, an impuls, both texts of the dialog and the system prompt of the meta
    // info: seven documents, each with a hit, so one that is not searched shows up as missing from
    // the set.
    const std::set<const Document*> all{m_text.get(),
                                        m_other.get(),
                                        m_textMemo.get(),
                                        m_impuls.get(),
                                        m_dialog->getOriginal().get(),
                                        m_dialog->getDialogText().get(),
                                        m_info->getSystemPromptText().get()};
    const auto empty = SearchCollection::createFilterItems({}, {});
    EXPECT_EQ(documentsOf(SearchCollection::findHits(empty, m_project, L"abc", 0)), all);

    FilterData::LeftItems expired;
    {
        // This text is made without the registry and has no owner but this block. At the closing
        // brace it is gone, and the scope is left with a reference that no longer leads to
        // anything.
        auto gone = std::make_shared<Text>(L"gone", L"abc", std::vector<int>{0}, m_project);
        expired.push_back(gone);
    }
    // A default weak pointer has never had an owner, which is the other way a scope entry can lead
    // nowhere.
    FilterData::Codes expiredCodes{std::weak_ptr<Code>()};
    const auto items = SearchCollection::createFilterItems(expired, expiredCodes);
    // Dead entries are dropped while the items are built. The list is then as empty as one made
    // from no selection, and the search falls back to the whole project rather than finding
    // nothing.
    EXPECT_TRUE(items.empty());
    const auto hits = SearchCollection::findHits(items, m_project, L"abc", 0);
    EXPECT_EQ(documentsOf(hits), all);
    // Seven documents give eight hits, because T2 contributes two and each of the others one.
    EXPECT_EQ(countOf(hits), 8);
}

TEST_F(SearchCollectionTest, ATextReachedDirectlyAndThroughAGroupIsSearchedOnce)
{
    // Codes exactly the "abc" of "one abc two": start 4, length 3. T1 can now be reached in three
    // ways: by itself, through the group and through this coding.
    code(m_text, Range(4, 3));
    const auto items = SearchCollection::createFilterItems({m_text, m_group}, {m_code});
    const auto entries = SearchCollection::collectDocumentRangesToSearch(items, m_project);
    int textEntries = 0;
    for (const auto& [document, range] : entries) {
        if (document == m_text) {
            ++textEntries;
            // NULL_RANGE stands for the whole document. The entry that survives must be this one
            // and not the coded range, since the whole text includes the range.
            EXPECT_EQ(range, Range::NULL_RANGE);
        }
    }
    EXPECT_EQ(textEntries, 1);
    const auto hits = SearchCollection::findHits(items, m_project, L"abc", 0);
    // The text once, its memo and impuls, nothing of T2.
    EXPECT_EQ(countOf(hits), 3);
    EXPECT_EQ(documentsOf(hits),
              (std::set<const Document*>{m_text.get(), m_textMemo.get(), m_impuls.get()}));
}

TEST_F(SearchCollectionTest, EntriesInsideWholeDocumentsAreDroppedOthersStay)
{
    using Entries = SearchCollection::Entries;
    const std::shared_ptr<Document> a = m_text;
    const std::shared_ptr<Document> b = m_other;
    struct Case {
        const char* name;
        Entries in;
        Entries out;
    };
    // A whole-document entry makes every other entry of the same document superfluous, wherever it
    // stands in the list. Ranges of a document without such an entry stay as they are, in their
    // order and with their overlaps: [0,4) and [2,6) are not merged.
    const Case cases[] = {
        {"range before the whole document",
         {{a, Range(1, 2)}, {a, Range::NULL_RANGE}},
         {{a, Range::NULL_RANGE}}},
        {"whole twice", {{a, Range::NULL_RANGE}, {a, Range::NULL_RANGE}}, {{a, Range::NULL_RANGE}}},
        {"overlapping ranges of a document not searched whole",
         {{b, Range(0, 4)}, {b, Range(2, 4)}, {a, Range::NULL_RANGE}},
         {{b, Range(0, 4)}, {b, Range(2, 4)}, {a, Range::NULL_RANGE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function edits the list in place, so it works on a copy of the constant case.
        Entries entries = c.in;
        SearchCollection::removeEntriesInsideWholeDocuments(entries);
        EXPECT_EQ(entries, c.out);
    }
}

TEST_F(SearchCollectionTest, OverlappingCodingsGiveTheHitInTheOverlapOncePerCoding)
{
    CodeRegistry::create(m_project->getRootCode(), L"D", -1, false);
    const auto second = CodeRegistry::getRecent();
    // The first coding spans all of "abc abc" and so contains both hits; the second covers [0,3)
    // and contains the first hit alone. Two plus one makes the three expected below, with the hit
    // at 0 reported once for each coding.
    code(m_other, Range(0, 7));
    // Built by hand because the helper code() always takes m_code.
    PassageRegistry::insert(PassageRegistry::create(m_other, Range(0, 3), second), false);
    const auto items = SearchCollection::createFilterItems({}, {m_code, second});
    const auto hits = SearchCollection::findHits(items, m_project, L"abc", 0);
    EXPECT_EQ(countOf(hits), 3);
}

TEST_F(SearchCollectionTest, ResultUnitsWidenTheHit)
{
    // The first paragraph has 22 characters and its separator, so the second starts at 23, as the
    // list of starts says. The text is not inserted into the project, as widening needs nothing
    // but the document.
    const auto document = DocumentRegistry::createText(L"P",
                                                       L"alpha beta gamma delta\x2029"
                                                       L"epsilon zeta",
                                                       {0, 23}, m_project);
    const Range hit(12, 2);  // inside "gamma"
    struct Case {
        const char* name;
        SearchFilterResultMode unit;
        int words;
        Range expected;
    };
    // "gamma" is [11,16), so the hit [12,14) grows to it even with zero words. One word more on
    // each side reaches from the start of "beta" at 6 to the end of "delta" at 22, without the
    // separator, while the paragraph unit includes it and ends at 23. The 10 in the other two
    // cases has no influence on the result.
    const Case cases[] = {
        {"the hit itself", SearchFilterResultMode::WORD, 10, hit},
        {"the touched word", SearchFilterResultMode::WORD_COUNT, 0, Range(11, 5)},
        {"one word on each side", SearchFilterResultMode::WORD_COUNT, 1, Range(6, 16)},
        {"the paragraph with its end", SearchFilterResultMode::PARAGRAPH, 10, Range(0, 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchCollection::widen(*document, hit, c.unit, c.words), c.expected);
    }
}

TEST_F(SearchCollectionTest, ResultsComeInDisplayOrderAndStopWhenAsked)
{
    // T2 among the left items comes first, then T1; within a text by start.
    auto hits = SearchCollection::findHits({}, m_project, L"abc", 0);
    // The order is turned round before it is used, here and in the tests below. Handed over like
    // that, it yields the listed left items first and the rest of the project after them.
    auto order = SearchCollection::createSortOrder({m_other}, {}, m_project);
    order.reverse();
    std::vector<std::pair<const Document*, int>> seen;
    // The first callback is asked before each passage and ends the run by returning false. With
    // four passages seen it says no, so T1's own hit, which would be next, is not handed over.
    SearchCollection::forEachResult(
        SearchCollection::toPassages(hits), order, SearchFilterResultMode::WORD, 0,
        [&seen] { return seen.size() < 4; },
        [&seen](const std::shared_ptr<Document>& document, Range range) {
            seen.emplace_back(document.get(), range.getStart());
        });
    // The two memos stand here in the order they were created; the checks below compare them
    // crosswise.
    const std::vector<std::pair<const Document*, int>> expected{
        {m_other.get(), 0}, {m_other.get(), 4}, {m_textMemo.get(), 5}, {m_impuls.get(), 7}};
    // The memos of T1 come before T1's own hit: the later memo first.
    EXPECT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0], expected[0]);
    EXPECT_EQ(seen[1], expected[1]);
    EXPECT_EQ(seen[2], expected[3]);
    EXPECT_EQ(seen[3], expected[2]);
}

TEST_F(SearchCollectionTest, TheMemoOfAnAutocodedSearchRecordsTermOptionsRangeAndUnit)
{
    SearchFilterData record;
    record.searchTerm = L"abc";
    record.caseSensitive = true;
    record.wholeWord = true;
    record.resultMode = SearchFilterResultMode::WORD;
    // The options follow the term directly, together in one pair of brackets, and an empty scope
    // is written as the whole project.
    EXPECT_EQ(SearchFilterEditorController::createMemoText(record),
              L"Search term: abc(case-sensitive, only whole words)\nRange: Whole project\n"
              L"Results as: Word");

    record.caseSensitive = false;
    record.scope.setTexts({m_text, m_other});
    record.scope.setCodes({m_code});
    record.resultMode = SearchFilterResultMode::PARAGRAPH;
    // With case sensitivity off, the bracket keeps the remaining option. Each scope entry is
    // followed by "; ", the last one too, texts come before codes, and a code is named by its path
    // rather than its bare name.
    EXPECT_EQ(SearchFilterEditorController::createMemoText(record),
              L"Search term: abc(only whole words)\nRange: T1; T2; " + m_code->getPath() +
                  L"; \nResults as: Paragraph");

    // Groups alone count as the whole project; the word range comes from the preference.
    mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, 3);
    // No unit is set here, so the record keeps its default, the word count. That is why the text
    // ends in "+/- 3 words".
    SearchFilterData groups;
    groups.searchTerm = L"x";
    groups.scope.setGroups({m_group});
    EXPECT_EQ(SearchFilterEditorController::createMemoText(groups),
              L"Search term: x\nRange: Whole project\nResults as: +/- 3 words");
    // The preferences are shared by all tests of the process, so the value is put back to the 10
    // the others start from.
    mainPrefs->ChangePref(PREFID_SEARCHRESULT_WORDRANGE, 10);
}

}  // namespace

// Checks how neighbouring results are cut against each other. A widened range loses the part that
// earlier ranges of its document have covered, so [14,21) after [8,15) comes as [15,21), and a
// range that is covered completely, like the second [0,7) of T2, does not come at all.
TEST_F(SearchCollectionTest, WidenedResultsComeWithoutWhatTheRangesBeforeThemCoverAlready)
{
    // Hits in "x abc y z abc w abc q r s t u v abc" with one word on each side: [0,7), [8,15),
    // [14,21), [30,35); in "abc abc" [0,7) twice. The passage list and the hits give the same; an
    // abort keeps what the passages before it gave.
    auto dense = text(L"T3", L"x abc y z abc w abc q r s t u v abc");
    auto order = SearchCollection::createSortOrder({dense, m_other}, {}, m_project);
    order.reverse();
    const auto hits = SearchCollection::findHits({}, m_project, L"abc", 0);
    using Seen = std::vector<std::pair<const Document*, Range>>;
    // Runs one of the two overloads and collects what it hands over. A negative number of passages
    // means no limit; otherwise the run may go on for that many questions and is then refused.
    const auto run = [&](SearchFilterResultMode unit, int words, int passages, bool fromList) {
        Seen seen;
        int asked = 0;
        const auto proceed = [&] { return passages < 0 || asked++ < passages; };
        const auto add = [&seen](const std::shared_ptr<Document>& document, Range range) {
            seen.emplace_back(document.get(), range);
        };
        // Both overloads get the same order, unit and callbacks, so a difference in the result can
        // come from the form of the input alone.
        if (fromList) {
            SearchCollection::forEachResult(SearchCollection::toPassages(hits), order, unit, words,
                                            proceed, add);
        } else {
            SearchCollection::forEachResult(hits, order, unit, words, proceed, add);
        }
        return seen;
    };
    const Document* t3 = dense.get();
    const Document* t2 = m_other.get();
    for (const bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "passages" : "hits");
        const Seen oneWord = run(SearchFilterResultMode::WORD_COUNT, 1, -1, fromList);
        // The memos and the other documents of the project follow after T3 and T2, so the size is
        // a lower bound and the comparison takes the first five. The assertion has to come first,
        // as the slice needs five elements.
        ASSERT_GE(oneWord.size(), 5U);
        EXPECT_EQ(Seen(oneWord.begin(), oneWord.begin() + 5), (Seen{{t3, Range(0, 7)},
                                                                    {t3, Range(8, 7)},
                                                                    {t3, Range(15, 6)},
                                                                    {t3, Range(30, 5)},
                                                                    {t2, Range(0, 7)}}));
        const Seen exact = run(SearchFilterResultMode::WORD, 0, -1, fromList);
        ASSERT_GE(exact.size(), 6U);
        // T3 fills the places 0 to 3 with its four hits, so T2 begins at 4. Without widening its
        // two hits do not touch, and neither is trimmed or dropped.
        EXPECT_EQ(exact[4], std::make_pair(t2, Range(0, 3)));
        EXPECT_EQ(exact[5], std::make_pair(t2, Range(4, 3))) << "a blank between: both whole";
        // Stopping after two passages leaves the first two results exactly as in the full run.
        EXPECT_EQ(run(SearchFilterResultMode::WORD_COUNT, 1, 2, fromList),
                  (Seen{{t3, Range(0, 7)}, {t3, Range(8, 7)}}));
    }
}

TEST_F(SearchCollectionTest, HitsOfADocumentInSeveralOrUnsortedListsComeAsTheirPassagesDo)
{
    // A document's hits in two lists (as ranged entries give them), one list out of position
    // order, and documents in an order the display order turns round: the hits are handed over
    // as the passages made of them are.
    auto dense = text(L"T3", L"x abc y z abc w abc q r s t u v abc");
    auto order = SearchCollection::createSortOrder({dense, m_other}, {}, m_project);
    order.reverse();
    using Seen = std::vector<std::pair<const Document*, Range>>;
    struct Case {
        const char* name;
        SearchCollection::Hits hits;
    };
    // The hits are written by hand, so the lists can have shapes a plain search would not give.
    // Range(2, 1), for example, lies inside the first "abc" of T2 and overlaps the hit at 0 from
    // another list.
    const Case cases[] = {
        {"one list per document",
         {{m_text, {Range(4, 3)}}, {dense, {Range(2, 3), Range(10, 3), Range(16, 3)}}}},
        {"a document in two lists",
         {{dense, {Range(16, 3), Range(32, 3)}},
          {m_other, {Range(0, 3)}},
          {dense, {Range(2, 3), Range(10, 3)}}}},
        {"a list out of order",
         {{dense, {Range(32, 3), Range(2, 3), Range(16, 3)}}, {m_other, {Range(4, 3)}}}},
        {"the two at once",
         {{m_other, {Range(4, 3), Range(0, 3)}},
          {dense, {Range(10, 3)}},
          {m_other, {Range(2, 1)}},
          {m_textMemo, {Range(5, 3)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each shape runs with each unit, since trimming against earlier ranges depends on the
        // order inside a document, and a wrong order would show most easily once the ranges are
        // widened.
        for (const auto unit : {SearchFilterResultMode::WORD, SearchFilterResultMode::WORD_COUNT,
                                SearchFilterResultMode::PARAGRAPH}) {
            SCOPED_TRACE(static_cast<int>(unit));
            const auto run = [&](bool fromList) {
                Seen seen;
                const auto add = [&seen](const std::shared_ptr<Document>& document, Range range) {
                    seen.emplace_back(document.get(), range);
                };
                if (fromList) {
                    // The empty callback in place of the question means that nothing stops the
                    // run.
                    SearchCollection::forEachResult(SearchCollection::toPassages(c.hits), order,
                                                    unit, 1, {}, add);
                } else {
                    SearchCollection::forEachResult(c.hits, order, unit, 1, {}, add);
                }
                return seen;
            };
            // The run over the passage list is the yardstick for the other two. It must not be
            // empty, or three empty results would pass as equal.
            const Seen expected = run(true);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(run(false), expected);
            // Emptying the lists on the way keeps what is handed over, and in which order.
            SearchCollection::Hits released = c.hits;
            Seen seen;
            SearchCollection::forEachResultReleasing(
                released, order, unit, 1, {},
                [&seen](const std::shared_ptr<Document>& document, Range range) {
                    seen.emplace_back(document.get(), range);
                });
            EXPECT_EQ(seen, expected);
            // After a full run every list is empty, yet the entries themselves remain, so the
            // documents can still be read from the released hits.
            EXPECT_EQ(SearchCollection::countHits(released), 0);
            EXPECT_EQ(released.size(), c.hits.size()) << "the documents stay";
        }
    }
}

TEST_F(SearchCollectionTest, AStoppedReleasingRunKeepsTheHitsItDidNotHandOver)
{
    // T3's four hits come first in the display order, then T2's two: a document's list is
    // kept whole until all of it is handed over, and emptied then.
    auto dense = text(L"T3", L"x abc y z abc w abc q r s t u v abc");
    auto order = SearchCollection::createSortOrder({dense, m_other}, {}, m_project);
    order.reverse();
    const SearchCollection::Hits hits{
        {m_other, {Range(0, 3), Range(4, 3)}},
        {dense, {Range(2, 3), Range(10, 3), Range(16, 3), Range(32, 3)}}};
    struct Case {
        int passages;
        std::size_t otherLeft;
        std::size_t denseLeft;
    };
    // The columns are the passages allowed, then the hits left in T2 and in T3. After 3 passages
    // T3 still has all 4 hits; the fourth completes it and empties its list. With 5, T2 has handed
    // over one hit but keeps both, and with 6 it is emptied as well.
    const Case cases[] = {{1, 2, 4}, {3, 2, 4}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passages);
        SearchCollection::Hits released = hits;
        int asked = 0;
        int handed = 0;
        SearchCollection::forEachResultReleasing(
            released, order, SearchFilterResultMode::WORD, 0, [&] { return asked++ < c.passages; },
            [&handed](const std::shared_ptr<Document>&, Range) { ++handed; });
        // There are six hits, none touching another, so each permitted question leads to exactly
        // one passage.
        EXPECT_EQ(handed, std::min(c.passages, 6));
        ASSERT_EQ(released.size(), 2U);
        // The front entry is T2, because the released hits keep the order they were listed in,
        // although T3 is handed over first.
        EXPECT_EQ(released.front().second.size(), c.otherLeft);
        EXPECT_EQ(released.back().second.size(), c.denseLeft);
    }
}
