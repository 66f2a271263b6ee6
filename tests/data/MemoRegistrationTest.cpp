/*
 * Tests that a registered memo can still be found and removed after its owner has changed to a
 * text of another project. Two projects get one text each, and two memos are registered in the
 * first. One memo is then moved to the other project's text, so that the project it reports and
 * the project that lists it differ.
 */
#include "data/DocumentRegistry.h"

#include "data/Memo.h"
#include "data/PassageSteps.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Compares pointers, so only this very memo counts, not one with equal content.
bool lists(const std::shared_ptr<Project>& project, const std::shared_ptr<Memo>& memo)
{
    const auto memos = DocumentRegistry::getAllMemos(project);
    return std::find(memos.begin(), memos.end(), memo) != memos.end();
}

}  // namespace

// A memo reports the project of its owner. When the owner belongs to another project than the
// one the memo was registered in, the registry must still find the memo where it is listed.
TEST(MemoRegistrationTest, MemoOfAnOwnerInAnotherProjectIsFoundAndRemoved)
{
    auto home = ProjectRegistry::create();
    auto away = ProjectRegistry::create();
    auto homeText = DocumentRegistry::createText(L"H", L"home", {0}, home);
    DocumentRegistry::insert(homeText, -1, home, false);
    auto awayText = DocumentRegistry::createText(L"A", L"away", {0}, away);
    DocumentRegistry::insert(awayText, -1, away, false);

    auto memo = DocumentRegistry::createMemo(homeText, L"note", {0});
    PassageSteps::moveMemo(memo, homeText, -1);
    DocumentRegistry::insert(memo, -1, home, false);
    auto second = DocumentRegistry::createMemo(homeText, L"other", {0});
    DocumentRegistry::insert(second, -1, home, false);
    ASSERT_TRUE(lists(home, memo));

    // Changes the owner but not the registration: the memo now reports away and is still listed in
    // home.
    PassageSteps::moveMemo(memo, awayText, -1);
    ASSERT_EQ(memo->getProject(), away);
    EXPECT_EQ(DocumentRegistry::getDocument(memo.get()), memo);
    EXPECT_GE(DocumentRegistry::getIndex(memo), 0);
    // The second memo is listed in home only, so finding it as successor shows that the search
    // uses the list the memo really stands in.
    EXPECT_EQ(DocumentRegistry::getSuccessor(memo), second);

    DocumentRegistry::remove(memo);
    EXPECT_FALSE(lists(home, memo));
    EXPECT_FALSE(lists(away, memo));
    EXPECT_EQ(DocumentRegistry::getDocument(memo.get()), nullptr);
    // Removing the moved memo must not take its neighbour along.
    EXPECT_TRUE(lists(home, second));

    ProjectRegistry::remove(away);
    ProjectRegistry::remove(home);
}
