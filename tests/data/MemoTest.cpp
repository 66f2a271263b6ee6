/*
 * Tests memos, AI impulses and the owners they hang on. The first tests use a minimal owner to
 * check list order and how memos and impulses are told apart in a shared list. The later ones
 * cover cloning, the project a memo takes from its owner, and the reference string, which depends
 * on the kind of owner. An owner has to be kept alive by the test, because its memos do not do so.
 */
#include "data/Memo.h"

#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Memoable.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/ReservedCodes.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Supplies just the two functions needed to create an owner, so the list behaviour is tested
// without a text or code around it.
class Owner : public Memoable {
public:
    int hashCode() const override { return 1; }
    std::wstring toString() const override { return L"owner"; }
};

using Memos = std::vector<std::shared_ptr<Memo>>;

// Copies the result into a vector so that it can be compared with a literal list.
Memos list(const Memoable& owner)
{
    const auto all = owner.getMemos(TypeFilter<Memo>());
    return Memos(all.begin(), all.end());
}

}  // namespace

TEST(MemoableTest, InsertCountsPositionsWithoutTheMemo)
{
    auto owner = std::make_shared<Owner>();
    auto a = std::make_shared<Memo>(owner);
    auto m = std::make_shared<Memo>(owner);
    auto b = std::make_shared<Memo>(owner);
    owner->addMemo(a);
    owner->addMemo(m);
    owner->addMemo(b);
    owner->insertMemo(m, 0);
    EXPECT_EQ(list(*owner), (Memos{m, a, b}));
    // The index counts the list without the moved memo. Taking m out leaves a and b, so 2 is the
    // end and gives a, b, m.
    owner->insertMemo(m, 2);
    EXPECT_EQ(list(*owner), (Memos{a, b, m}));
    owner->insertMemo(m, 0);
    // An index beyond the end appends, and so does the negative one below. Moving m back to the
    // front before each call makes the append visible.
    owner->insertMemo(m, 7);
    EXPECT_EQ(list(*owner), (Memos{a, b, m}));
    owner->insertMemo(m, 0);
    owner->insertMemo(m, -5);
    EXPECT_EQ(list(*owner), (Memos{a, b, m}));
    owner->insertMemo(m, 0);
    // Adding a memo that is already listed neither moves nor duplicates it.
    owner->addMemo(m);
    EXPECT_EQ(list(*owner), (Memos{m, a, b}));
    EXPECT_EQ(owner->indexOfMemo(b), 2);
    // Null is ignored, and the count stays at three.
    owner->insertMemo(nullptr, 0);
    EXPECT_EQ(list(*owner).size(), 3u);
}

TEST(MemoableTest, MemosAndImpulsesApart)
{
    auto owner = std::make_shared<Owner>();
    auto impuls = std::make_shared<AIImpuls>(owner);
    owner->addMemo(impuls);
    EXPECT_TRUE(owner->hasMemos());
    // Called without a filter, the memo list leaves impulses out, although hasMemos counts them.
    EXPECT_TRUE(owner->getMemos().empty());
    EXPECT_EQ(owner->getFirstMemo(), nullptr);
    EXPECT_EQ(owner->getFirstImpuls(), impuls);
    // Clears plain memos only; the impulse stays.
    owner->clearMemos();
    EXPECT_EQ(owner->getImpulses().size(), 1u);
    auto memo = std::make_shared<Memo>(owner);
    owner->addMemo(memo);
    // Filtering by the MEMO type also matches the impulse, hence two.
    EXPECT_EQ(owner->getMemos(TypeFilter<Memo>::of(DataItemType::MEMO)).size(), 2u);
    EXPECT_TRUE(owner->hasMemo(static_cast<const Document*>(memo.get())));
    // The counterpart: the impulse goes and the plain memo stays.
    owner->clearImpulses();
    EXPECT_EQ(list(*owner), Memos{memo});
    owner->removeMemo(memo);
    EXPECT_FALSE(owner->hasMemos());
}

TEST(MemoTest, CopiesAndOwners)
{
    auto project = ProjectRegistry::create();
    auto owner = std::make_shared<Owner>();
    owner->setProject(project);
    auto memo = std::make_shared<Memo>(owner, std::vector<std::wstring>{L"a", L"b"});
    memo->addStyling(Range(0, 1), Style::BOLD);
    EXPECT_TRUE(memo->isOwnedMemo());
    EXPECT_FALSE(Memo().isOwnedMemo());
    EXPECT_EQ(memo->getProject(), project);
    const auto copy = memo->clone(owner);
    // A clone is a new item with its own id, but takes over the content and the styled ranges.
    EXPECT_NE(copy->getId(), memo->getId());
    EXPECT_EQ(copy->getContent(), memo->getContent());
    EXPECT_EQ(copy->getStyles().getStyleRanges(Style::BOLD), std::vector<Range>{Range(0, 1)});
    auto impuls = std::make_shared<AIImpuls>(owner, L"x", std::vector<int>{0});
    // Cloning keeps the concrete kind, so an impulse does not turn into a plain memo.
    EXPECT_EQ(impuls->clone(owner)->getTagValue(), DataItemType::AI_IMPULS);
    EXPECT_FALSE(impuls->allowsUserTextEditing());
    EXPECT_EQ(impuls->getDocType(), 2);
    EXPECT_FALSE(memo->allowsMemoCreation());
    // Releases the last owner reference. The project still exists, but the memo reached it through
    // its owner and now falls back to the null project and an empty reference.
    owner.reset();
    EXPECT_EQ(memo->getProject(), NullProject::getShPtr());
    EXPECT_EQ(memo->getReferenceString(Range(0, 1)), L"");
}

TEST(MemoTest, ReferenceStringsByOwner)
{
    auto project = ProjectRegistry::create();
    auto text = std::make_shared<Text>(L"Interview", project);
    auto textMemo = std::make_shared<Memo>(text, L"x", std::vector<int>{0});
    EXPECT_EQ(textMemo->getReferenceString(Range(0, 1)), L": Interview");
    auto memoCode = project->getMemoCode();
    // The project's memo code is referenced by its quoted name without a colon, unlike the
    // ordinary code further down, which gives ": C".
    memoCode->setName(L"Memos");
    auto codeMemo = std::make_shared<Memo>(memoCode);
    EXPECT_EQ(codeMemo->getReferenceString(Range(0, 0)), L" 'Memos'");
    auto code = Code::create(L"C", project->getRootCode());
    project->getRootCode()->addChild(code, -1);
    auto plainCodeMemo = std::make_shared<Memo>(code);
    EXPECT_EQ(plainCodeMemo->getReferenceString(Range(0, 0)), L": C");
}
