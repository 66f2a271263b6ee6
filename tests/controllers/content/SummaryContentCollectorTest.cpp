/*
 * Checks which passages and memos a summary shows for a selected text, code or group, depending on
 * the toggles for codings, memos and comments. The fixture makes a project active and offers
 * helpers that build texts, memos, comments, codings and codes, plus others that turn a selection
 * into filter data. Results are compared as object addresses in display order, with a memo shown
 * in whole standing for itself. Much of the testing concerns what must stay out: duplicates, memos
 * of empty comments, AI impulses and codings already visible inside a whole memo.
 */
#include "controllers/content/SummaryContentCollector.h"

#include "controllers/content/CollectionUtils.h"
#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class SummaryContentCollectorTest : public ::testing::Test {
protected:
    SummaryContentCollectorTest()
    {
        // Tests run with this project as the active one; the destructor puts the earlier one back
        // before it removes this one.
        Project::setActiveProject(m_project);
        m_text = text(L"T");
        m_code = Code::create(L"A", m_project);
    }
    ~SummaryContentCollectorTest() override
    {
        AIDialogRegistry::clear(m_project);
        Project::setActiveProject(m_previous);
        ProjectRegistry::remove(m_project);
    }

    std::shared_ptr<Text> text(const std::wstring& name)
    {
        // Sixty characters give room for the ranges used below, the furthest of which ends at 45.
        auto created = DocumentRegistry::createText(name, std::wstring(60, L'x'), {0}, m_project);
        DocumentRegistry::insert(created, -1, m_project, false);
        return created;
    }
    // Accepts whatever can own memos, so the tests use it for comments, codes, texts and dialogs.
    // Calling it again adds another memo to the owner and does not replace the first.
    static std::shared_ptr<Memo> memoOf(const std::shared_ptr<Memoable>& owner,
                                        const std::wstring& content = L"memo text",
                                        std::vector<int> paraStarts = {0})
    {
        auto memo = DocumentRegistry::createMemo(owner, content, std::move(paraStarts));
        owner->insertMemo(memo, -1);
        return memo;
    }
    // An impulse is also handled as a memo but is created differently, which lets the tests check
    // that the two kinds are told apart.
    static std::shared_ptr<Memo> impulsOf(const std::shared_ptr<Memoable>& owner)
    {
        auto impuls = DocumentRegistry::createImpuls(owner, L"an answer", {0});
        owner->insertMemo(impuls, -1);
        return impuls;
    }
    // Without a code the registry creates a comment; the helper below passes one and gets a
    // coding.
    static std::shared_ptr<Comment> comment(const std::shared_ptr<Document>& doc, Range range)
    {
        auto created = PassageRegistry::create(doc, range);
        PassageRegistry::insert(created, false);
        return created;
    }
    static std::shared_ptr<Coding> code(const std::shared_ptr<Document>& doc, Range range,
                                        const std::shared_ptr<Code>& code)
    {
        auto coding = PassageRegistry::create(doc, range, code);
        PassageRegistry::insert(coding, false);
        return coding;
    }
    std::shared_ptr<Code> child(const std::shared_ptr<Code>& parent, const std::wstring& name)
    {
        auto created = Code::create(name, m_project);
        CodeRegistry::insert(created);
        // The link is set in both directions: the parent lists the child, and the child knows its
        // parent.
        parent->addChild(created, -1);
        created->setParent(parent);
        return created;
    }

    static SummaryFilterData select(FilterData filter, bool codings, bool memos, bool comments)
    {
        SummaryFilterData data;
        data.filterData = std::move(filter);
        data.showCodings = codings;
        data.showMemos = memos;
        data.showComments = comments;
        return data;
    }
    template <class T> static FilterData texts(std::initializer_list<std::shared_ptr<T>> items)
    {
        FilterData filter;
        filter.setTexts(FilterData::Texts(items.begin(), items.end()));
        return filter;
    }
    static FilterData codes(const std::shared_ptr<Code>& selected)
    {
        FilterData filter;
        filter.setCodes({selected});
        return filter;
    }

    /// What the passages show: a coding as itself, a memo range as its memo.
    static std::vector<const void*> shown(const SummaryContentCollector::Content& content)
    {
        std::vector<const void*> out;
        for (const auto& passage : content.passages) {
            if (dynamic_cast<const DocRange*>(passage.get()) != nullptr) {
                // A memo range must run from 0 over the full content. A shorter one would
                // otherwise be reported as its memo and go unnoticed.
                EXPECT_EQ(passage->getStart(), 0);
                EXPECT_EQ(passage->getLength(),
                          static_cast<int>(passage->getDocument()->getContent().size()));
                out.push_back(passage->getDocument().get());
            } else {
                out.push_back(passage.get());
            }
        }
        return out;
    }

    // Declared before the new project, so it is read first and still names the project that was
    // active earlier.
    std::shared_ptr<Project> m_previous = Project::getActiveProject();
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Code> m_code;
    SummaryContentCollector m_collector;
};

}  // namespace

TEST_F(SummaryContentCollectorTest, TextMemosAreThePlainMemosOfCommentsWithLength)
{
    // This comment has a plain memo and an impulse, and only the plain one is expected. The memo
    // of the zero-length comment at 30 and the coding stay out as well.
    auto first = comment(m_text, Range(0, 5));
    auto firstMemo = memoOf(first);
    impulsOf(first);
    auto second = comment(m_text, Range(20, 5));
    auto secondMemo = memoOf(second);
    memoOf(comment(m_text, Range(30, 0)));
    code(m_text, Range(0, 3), m_code);

    const auto content = m_collector.collect(select(texts({m_text}), false, true, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{firstMemo.get(), secondMemo.get()}));
}

TEST_F(SummaryContentCollectorTest, WholeMemoAndCodingInsideItMeetOnce)
{
    auto noted = comment(m_text, Range(0, 5));
    auto memo = memoOf(noted);
    auto inMemo = code(memo, Range(0, 4), m_code);
    auto inText = code(m_text, Range(10, 5), m_code);

    // The coding inside the memo is shown with the whole memo, not beside it.
    auto content = m_collector.collect(select(texts({m_text}), true, true, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{inText.get(), memo.get()}));
    // Codings in AI impulses count too.
    auto answer = impulsOf(noted);
    auto inImpuls = code(answer, Range(0, 2), m_code);
    content = m_collector.collect(select(texts({m_text}), true, true, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{inText.get(), inImpuls.get(), memo.get()}));
    PassageRegistry::remove(inImpuls);
    // Without the memos the coding inside it stands alone.
    content = m_collector.collect(select(texts({m_text}), true, false, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{inText.get(), inMemo.get()}));

    // A coding over the whole memo stays, and the memo's own range goes.
    PassageRegistry::remove(inMemo);
    // Now two entries cover the whole memo, the coding and the memo's own range. One is enough,
    // and the coding is the one kept.
    auto wholeCoding = code(memo, Range(0, static_cast<int>(memo->getContent().size())), m_code);
    content = m_collector.collect(select(texts({m_text}), true, true, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{inText.get(), wholeCoding.get()}));
}

TEST_F(SummaryContentCollectorTest, CodeMemosComeFromCommentsThatIntersectItsCodings)
{
    auto first = code(m_text, Range(0, 10), m_code);
    auto second = code(m_text, Range(20, 10), m_code);
    // The comment [5, 25) overlaps both codings, [0, 10) and [20, 30). Its memo is therefore
    // listed twice in the memos, once for each coding, but appears once among the passages.
    auto both = comment(m_text, Range(5, 20));
    auto memo = memoOf(both);
    // Touching a coding is not intersecting it.
    memoOf(comment(m_text, Range(30, 5)));
    memoOf(comment(m_text, Range(40, 5)));

    const auto content = m_collector.collect(select(codes(m_code), true, true, false));
    EXPECT_EQ(content.memos, (std::list<std::shared_ptr<Memo>>{memo, memo}));
    EXPECT_EQ(shown(content), (std::vector<const void*>{first.get(), second.get(), memo.get()}));
}

TEST_F(SummaryContentCollectorTest, SubcodeCommentsAreTheDescendantsMemosInPreOrder)
{
    auto top = child(m_project->getRootCode(), L"top");
    auto a = child(top, L"a");
    auto a1 = child(a, L"a1");
    auto b = child(top, L"b");
    memoOf(top, L"own memo");
    auto aMemo = memoOf(a);
    auto a1Memo = memoOf(a1);
    // Consists of spaces around a paragraph separator, so a memo counts as blank even when it has
    // two paragraphs.
    memoOf(b, L"  \u2029 ", {0, 3});
    auto bMemo = memoOf(b);
    impulsOf(b);
    code(m_text, Range(0, 5), top);
    code(m_text, Range(10, 5), a);

    // Only the comments toggle is on, so the codings of top and a stay out. The impulse of b is
    // missing too, while its second, filled memo is shown.
    const auto content = m_collector.collect(select(codes(top), false, false, true));
    // The blank memo of a descendant is dropped; the code's own memo never comes in.
    EXPECT_EQ(shown(content), (std::vector<const void*>{aMemo.get(), a1Memo.get(), bMemo.get()}));

    // The blank memo of a comment is kept.
    auto blank = memoOf(comment(m_text, Range(0, 5)), L"   ");
    const auto withBlank = m_collector.collect(select(texts({m_text}), false, true, false));
    EXPECT_EQ(shown(withBlank), (std::vector<const void*>{blank.get()}));
}

TEST_F(SummaryContentCollectorTest, MemoPseudoCodesCollectAcrossTheProject)
{
    auto other = text(L"U");
    auto plainMemo = memoOf(comment(m_text, Range(0, 5)));
    auto otherMemo = memoOf(comment(other, Range(0, 5)));
    // The comment has no length, so its memo is missing from the expected lists.
    memoOf(comment(other, Range(10, 0)));
    auto ai = PassageRegistry::createAIComment(other, Range(20, 5));
    PassageRegistry::insert(ai, false);
    auto aiMemo = memoOf(ai);
    auto aiImpuls = impulsOf(ai);

    struct Case {
        std::shared_ptr<Code> code;
        std::vector<std::shared_ptr<Memo>> expected;
    };
    // The plain memo of an AI comment belongs to both pseudo-codes. The impulse belongs to the AI
    // one alone.
    const std::vector<Case> cases{
        {m_project->getMemoCode(), {plainMemo, otherMemo, aiMemo}},
        {m_project->getAIMemoCode(), {aiMemo, aiImpuls}},
    };
    for (const Case& c : cases) {
        const auto content = m_collector.collect(select(codes(c.code), false, true, false));
        std::vector<const void*> expected;
        for (const auto& memo : c.expected) {
            expected.push_back(memo.get());
        }
        auto actual = shown(content);
        // Sorting both sides leaves the order open here: the test checks which memos are
        // collected, not their sequence.
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected) << c.code->getName();
    }
}

TEST_F(SummaryContentCollectorTest, GroupWithTextAndDialogCollectsBoth)
{
    auto dialog = AIDialogRegistry::create(L"d", m_project, -1, false);
    auto original = std::static_pointer_cast<Document>(dialog->getOriginal());
    auto dialogText = std::static_pointer_cast<Document>(dialog->getDialogText());
    // Both dialog documents get content first, so that the codings created on them below have
    // characters to cover.
    original->insertText(0, L"quoted text");
    dialogText->insertText(0, L"the conversation");
    auto inText = code(m_text, Range(0, 5), m_code);
    auto inOriginal = code(original, Range(0, 6), m_code);
    auto inDialogText = code(dialogText, Range(0, 3), m_code);
    // Codings inside a dialog's own memo count as part of the dialog.
    auto inDialogMemo = code(memoOf(dialog, L"dialog memo"), Range(0, 6), m_code);
    auto textMemo = memoOf(m_text, L"text memo");
    auto dialogMemoComment = memoOf(dialog, L"second dialog memo");

    auto group = GroupRegistry::create(L"G", m_project, -1, false);
    group->add(std::static_pointer_cast<Groupable>(m_text));
    group->add(std::static_pointer_cast<Groupable>(dialog));
    // The memo hangs on a comment within the text, not on the group. It comes in through the memos
    // toggle, while the members' own memos come in through the comments toggle.
    auto groupComment = memoOf(comment(m_text, Range(30, 5)), L"group comment");

    FilterData filter;
    filter.setGroups({group});
    auto content = m_collector.collect(select(filter, true, false, false));
    EXPECT_EQ(shown(content), (std::vector<const void*>{inText.get(), inOriginal.get(),
                                                        inDialogText.get(), inDialogMemo.get()}));

    // The group's comments are the plain memos of its members.
    content = m_collector.collect(select(filter, false, true, true));
    EXPECT_EQ(shown(content), (std::vector<const void*>{groupComment.get(), textMemo.get(),
                                                        inDialogMemo->getDocument().get(),
                                                        dialogMemoComment.get()}));
}

TEST_F(SummaryContentCollectorTest, OnlyTheSelectedObjectCounts)
{
    auto inText = code(m_text, Range(0, 5), m_code);
    // Carries the same code but lies in another text, so it must stay out although its code is
    // selected too.
    code(text(L"U"), Range(0, 5), m_code);
    FilterData both = texts({m_text});
    both.setCodes({m_code});
    EXPECT_EQ(shown(m_collector.collect(select(both, true, false, false))),
              (std::vector<const void*>{inText.get()}));

    // Nothing selected, every toggle off, or a selected object that is gone: nothing shown.
    EXPECT_TRUE(m_collector.collect(select(FilterData(), true, true, true)).passages.empty());
    EXPECT_TRUE(m_collector.collect(select(both, false, false, false)).passages.empty());
    // The handle is released after the filter was built, so the collector meets a selection whose
    // object no longer exists and must return empty lists.
    auto gone = std::make_shared<Text>(L"V", m_project);
    FilterData expired = texts({gone});
    gone.reset();
    const auto content = m_collector.collect(select(expired, true, true, true));
    EXPECT_TRUE(content.passages.empty());
    EXPECT_TRUE(content.memos.empty());
}

TEST(ContentCollectionUtilsTest, WholeDocumentsKeepTheirFirstWholeEntry)
{
    // Entries as (document, covers whole).
    using Entry = std::pair<std::shared_ptr<int>, bool>;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    // For a, the first entry that covers the whole stays and its other four-entry companions go,
    // including the partial one before it. For b no entry covers the whole, so both remain in
    // their places.
    std::list<Entry> list{{a, false}, {b, false}, {a, true}, {a, true}, {a, false}, {b, false}};
    CollectionUtils::removeEntriesInsideWholeDocuments(
        list, [](const Entry& e) -> const std::shared_ptr<int>& { return e.first; },
        [](const Entry& e) { return e.second; });
    EXPECT_EQ(list, (std::list<Entry>{{b, false}, {a, true}, {b, false}}));
}
