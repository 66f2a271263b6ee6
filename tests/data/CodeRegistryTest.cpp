/*
 * Exercises CodeRegistry: creating, removing, clearing and looking up codes, and the order in
 * which observers hear of it. The recording observer registers in its constructor and deregisters
 * in its destructor, so a test can build its tree through the silent add() first and then declare
 * the observer to capture just the step under test. A code can stand in the tree of its project,
 * in the registry's list or in both, and several tests put one in a single place to tell the two
 * apart.
 */
#include "data/CodeRegistry.h"

#include "data/Code.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/ReservedCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Writes every hook it receives as one line, so that order and arguments can be compared.
class CodeRecordingObserver : public CodeRegistryObserver {
public:
    explicit CodeRecordingObserver(bool onlyActive = false)
    {
        // With onlyActive set, changes in a project that is not the active one are not reported
        // here.
        CodeRegistry::enregisterObserver(*this, onlyActive);
    }
    ~CodeRecordingObserver() override { CodeRegistry::deregisterObserver(*this); }

    void afterCreateCode(Code* code) override { log.push_back(L"create " + code->getName()); }
    void afterUpdateCode(Code* code, Code::Property property) override
    {
        // The property is written as its number; in the expected logs 4 appears when a code gains
        // or loses a child.
        log.push_back(L"update " + code->getName() + L" " + std::to_wstring(property));
    }
    void beforeDeleteCode(Code* code) override { log.push_back(L"before " + code->getName()); }
    void afterDeleteCode(Code* code) override { log.push_back(L"after " + code->getName()); }

    std::vector<std::wstring> log;
};

class CodeRegistryTest : public ::testing::Test {
protected:
    // The new code is fetched as the recent one after create() has made it. The last argument,
    // false, keeps observers quiet, and -1 appends the code to its parent.
    std::shared_ptr<Code> add(const std::shared_ptr<Code>& parent, const std::wstring& name)
    {
        CodeRegistry::create(parent, name, -1, false);
        return CodeRegistry::getRecent();
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Code> m_root = m_project->getRootCode();
};

std::vector<std::wstring> names(const std::vector<std::shared_ptr<Code>>& codes)
{
    std::vector<std::wstring> result;
    for (const auto& code : codes) {
        result.push_back(code->getName());
    }
    return result;
}

}  // namespace

TEST_F(CodeRegistryTest, TestTitleCountsAmongDirectChildrenOnly)
{
    struct Case {
        std::vector<std::wstring> children;
        std::wstring expected;
    };
    // The second case fills the gap between Topic and Topic_2, the third goes on after Topic_1,
    // and the last shows that upper and lower case count as different names.
    const Case cases[] = {
        {{}, L"Topic"},
        {{L"Topic", L"Topic_2"}, L"Topic_1"},
        {{L"Topic", L"Topic_1"}, L"Topic_2"},
        {{L"topic"}, L"Topic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        // A new parent in each round keeps the children of one case out of the next, although the
        // parents pile up under the same root.
        auto parent = add(m_root, L"parent");
        for (const auto& child : c.children) {
            add(parent, child);
        }
        // A namesake elsewhere in the tree does not count.
        add(m_root, L"Topic");
        EXPECT_EQ(CodeRegistry::testTitle(L"Topic", parent), c.expected);
    }
}

TEST_F(CodeRegistryTest, CreateNotifiesTheCodeThenItsParent)
{
    auto parent = add(m_root, L"parent");
    add(parent, L"old");
    CodeRecordingObserver observer;
    // Index 0 puts the new code in front of old, and true lets the observer hear about it.
    CodeRegistry::create(parent, L"new", 0, true);
    auto code = CodeRegistry::getRecent();
    EXPECT_EQ(code->getName(), L"new");
    EXPECT_EQ(parent->getChild(0), code);
    EXPECT_EQ(code->getParent().lock(), parent);
    EXPECT_EQ(code->getProject(), m_project);
    EXPECT_EQ(observer.log, (std::vector<std::wstring>{L"create new", L"update parent 4"}));
}

TEST_F(CodeRegistryTest, RemoveTakesTheSubtreeDepthFirst)
{
    auto parent = add(m_root, L"P");
    auto code = add(parent, L"C");
    auto first = add(code, L"x");
    auto second = add(code, L"y");
    CodeRecordingObserver observer;
    CodeRegistry::remove(code);
    // For one code the order is before, update of its parent, after, and the children are finished
    // before their parent begins. C is updated twice because x and y leave it one at a time.
    EXPECT_EQ(observer.log, (std::vector<std::wstring>{L"before x", L"update C 4", L"after x",
                                                       L"before y", L"update C 4", L"after y",
                                                       L"before C", L"update P 4", L"after C"}));
    EXPECT_EQ(parent->getChildCount(), 0);
    EXPECT_EQ(names(CodeRegistry::getAllCodes(m_project)), std::vector<std::wstring>{L"P"});
    // Removed codes keep their parent references, so that a restore can find their place.
    EXPECT_EQ(first->getParent().lock(), code);
    EXPECT_EQ(code->getParent().lock(), parent);
}

TEST_F(CodeRegistryTest, BeforeDeleteSeesTheCodeStillInPlace)
{
    // Where an observer finds a code when told it is about to go: its index in its parent.
    struct PlaceObserver : CodeRegistryObserver {
        PlaceObserver() { CodeRegistry::enregisterObserver(*this, false); }
        ~PlaceObserver() override { CodeRegistry::deregisterObserver(*this); }
        void beforeDeleteCode(Code* code) override
        {
            // Without a parent the entry reads -2, which stays distinct from the -1 that
            // getIndexOfChild() answers for a code it does not find.
            const std::shared_ptr<Code> parent = code->getParent().lock();
            seen.push_back(code->getName() + L" " +
                           std::to_wstring(parent ? parent->getIndexOfChild(code) : -2));
        }
        std::vector<std::wstring> seen;
    };
    auto parent = add(m_root, L"P");
    add(parent, L"first");
    auto code = add(parent, L"C");
    add(code, L"x");
    PlaceObserver observer;
    CodeRegistry::remove(code);
    // x is at 0 within C, and C is at 1 behind first, so both calls came while the code was still
    // in its parent's list.
    EXPECT_EQ(observer.seen, (std::vector<std::wstring>{L"x 0", L"C 1"}));
    EXPECT_EQ(names(parent->getChildren()), std::vector<std::wstring>{L"first"});
}

TEST_F(CodeRegistryTest, RemoveOfAnUnlistedCodeSendsNothing)
{
    auto parent = add(m_root, L"P");
    // Neither create() on Code nor addChild() lists the code in the registry, so remove() does not
    // know it and leaves it in the tree, as the child count at the end shows.
    auto stray = Code::create(L"stray", parent);
    parent->addChild(stray, -1);
    CodeRecordingObserver observer;
    CodeRegistry::remove(stray);
    CodeRegistry::remove(nullptr);
    // A code of a project the registry has never seen.
    auto otherProject = ProjectRegistry::create();
    CodeRegistry::remove(Code::create(L"foreign", otherProject));
    EXPECT_TRUE(observer.log.empty());
    EXPECT_EQ(parent->getChildCount(), 1);
}

TEST_F(CodeRegistryTest, RemovingTheRecentCodeForgetsIt)
{
    auto parent = add(m_root, L"P");
    auto child = add(parent, L"child");
    ASSERT_EQ(CodeRegistry::getRecent(), child);
    // The recent code is the child and not the one passed in, so it has to be forgotten as part of
    // the subtree.
    CodeRegistry::remove(parent);
    EXPECT_EQ(CodeRegistry::getRecent(), nullptr);

    auto kept = add(m_root, L"kept");
    auto other = add(m_root, L"other");
    CodeRegistry::setRecent(kept);
    // Removing a code other than the recent one must leave the recent one set.
    CodeRegistry::remove(other);
    EXPECT_EQ(CodeRegistry::getRecent(), kept);
}

TEST_F(CodeRegistryTest, GetCodeAnswersTheHeldReference)
{
    auto code = add(m_root, L"c");
    // getCode() turns a raw pointer into the shared one that is already held. Null gives NullCode
    // and the project's reserved codes are found too, but an unlisted code gives nullptr, so
    // callers have two different answers to handle.
    EXPECT_EQ(CodeRegistry::getCode(code.get()), code);
    EXPECT_EQ(CodeRegistry::getCode(nullptr), NullCode::getShPtr());
    EXPECT_EQ(CodeRegistry::getCode(m_project->getMemoCode().get()), m_project->getMemoCode());
    EXPECT_EQ(CodeRegistry::getCode(m_project->getAIMemoCode().get()), m_project->getAIMemoCode());
    auto stray = Code::create(L"stray", m_root);
    EXPECT_EQ(CodeRegistry::getCode(stray.get()), nullptr);
    // The temporary code lives until the end of the full expression, so its raw pointer is valid
    // during the call.
    EXPECT_EQ(CodeRegistry::getCode(Code::create(L"x", ProjectRegistry::create()).get()), nullptr);
}

TEST_F(CodeRegistryTest, ActiveOnlyObserverHearsNothingAboutOtherProjects)
{
    CodeRecordingObserver activeOnly(true);
    CodeRecordingObserver all(false);
    add(m_root, L"quiet");
    CodeRegistry::create(m_root, L"loud", -1, true);
    EXPECT_TRUE(activeOnly.log.empty());
    // quiet was added without notification; the two entries are the creation of loud and the
    // update of its parent.
    EXPECT_EQ(all.log.size(), 2u);
}

TEST_F(CodeRegistryTest, ComplementByNameGoesLevelByLevel)
{
    auto a = add(m_root, L"A");
    auto ax = add(a, L"x");
    auto b = add(m_root, L"B");
    auto otherA = Code::create(L"A", m_project);
    auto otherX = Code::create(L"x", otherA);
    otherA->addChild(otherX, -1);
    auto otherY = Code::create(L"y", otherA);
    otherA->addChild(otherY, -1);
    // A has a partner of the same name, so the comparison goes down to its children, where x is
    // matched as well. y exists on the other side alone and does not count, which leaves B.
    EXPECT_EQ(CodeRegistry::codeComplementByName({a, b}, {otherA}),
              (std::set<std::shared_ptr<Code>>{b}));

    // Now the x below A has no partner, so it joins B in the result although A itself is still
    // matched.
    otherA->eraseChild(otherX);
    EXPECT_EQ(CodeRegistry::codeComplementByName({a, b}, {otherA}),
              (std::set<std::shared_ptr<Code>>{ax, b}));
}

TEST_F(CodeRegistryTest, ClearNotifiesAndBulkClearIsSilent)
{
    auto first = add(m_root, L"first");
    add(m_root, L"second");
    // Created with a project instead of a parent, loose is listed in the registry but does not
    // hang under the root.
    CodeRegistry::create(L"loose", m_project, false);
    auto loose = CodeRegistry::getRecent();
    m_project->getMemoCode()->addMemo(std::make_shared<Memo>(m_project->getMemoCode()));
    {
        CodeRecordingObserver observer;
        CodeRegistry::clear(m_project);
        // clear() takes the root's children from last to first. It also empties the memo code, but
        // leaves loose in the list.
        EXPECT_EQ(observer.log,
                  (std::vector<std::wstring>{L"before second", L"update Codes 4", L"after second",
                                             L"before first", L"update Codes 4", L"after first"}));
    }
    EXPECT_EQ(m_root->getChildCount(), 0);
    EXPECT_FALSE(m_project->getMemoCode()->hasMemos());
    EXPECT_EQ(CodeRegistry::getAllCodes(m_project), std::vector<std::shared_ptr<Code>>{loose});

    add(m_root, L"again");
    CodeRecordingObserver observer;
    // bulkClear() goes further than clear(): it drops loose and the recent code too, without a
    // single hook call.
    CodeRegistry::bulkClear(m_project);
    EXPECT_TRUE(observer.log.empty());
    EXPECT_EQ(CodeRegistry::getRecent(), nullptr);
    EXPECT_TRUE(CodeRegistry::getAllCodes(m_project).empty());
    EXPECT_EQ(m_root->getChildCount(), 0);
}

TEST_F(CodeRegistryTest, RemovalTakesEveryEntryOfACodeAndKeepsTheOthersInOrder)
{
    auto a = add(m_root, L"a");
    auto b = add(m_root, L"b");
    // Listed a second time, after b: the list keeps duplicates.
    CodeRegistry::insert(a);
    auto c = add(m_root, L"c");
    // The list is now a, b, a, c. Both entries of a must go, while b and c keep their order.
    CodeRegistry::remove(a);
    EXPECT_EQ(names(CodeRegistry::getAllCodes(m_project)), (std::vector<std::wstring>{L"b", L"c"}));
    EXPECT_EQ(CodeRegistry::getCode(a.get()), nullptr);
    EXPECT_EQ(CodeRegistry::getCode(b.get()), b);
    auto d = add(m_root, L"d");
    CodeRegistry::remove(c);
    // Tree and list have to agree after removals mixed with additions: a and c are gone, and d
    // stands behind b.
    EXPECT_EQ(m_root->getChildren(), (std::vector<std::shared_ptr<Code>>{b, d}));

    // A child the registry never listed still leaves the tree when the whole project is cleared.
    m_root->addChild(Code::create(L"stray", m_project), 1);
    CodeRegistry::clear(m_project);
    EXPECT_EQ(m_root->getChildCount(), 0);
    EXPECT_TRUE(CodeRegistry::getAllCodes(m_project).empty());
}
