/*
 * Tests Code by itself: child lists, tree queries, colours, shortened paths, the reserved codes
 * and hashing. The local add() hangs a code in the tree directly, without CodeRegistry, so the
 * tree is checked apart from the registry's list. A child or ancestor that does not exist is
 * expected to come back as the shared NullCode.
 */
#include "data/Code.h"

#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/ReservedCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Given as a code point, the dash does not depend on the encoding of the source. With its blanks
// it counts as three characters in the path lengths below.
const std::wstring SEP = std::wstring(L" ") + wchar_t(0x2014) + L" ";
const std::wstring ELLIPSIS(1, wchar_t(0x2026));

class CodeTest : public ::testing::Test {
protected:
    std::shared_ptr<Code> add(const std::shared_ptr<Code>& parent, const std::wstring& name,
                              int index = -1)
    {
        // create() merely notes the parent; the code enters the parent's list with addChild().
        auto code = Code::create(name, parent);
        parent->addChild(code, index);
        return code;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Code> m_root = m_project->getRootCode();
};

}  // namespace

TEST_F(CodeTest, Children)
{
    auto a = add(m_root, L"A");
    auto b = add(m_root, L"B");
    auto first = add(m_root, L"First", 0);
    auto appended = add(m_root, L"End", m_root->getChildCount());
    EXPECT_EQ(m_root->getChildren(), (std::vector<std::shared_ptr<Code>>{first, a, b, appended}));
    EXPECT_EQ(m_root->getChild(-1), NullCode::getShPtr());
    EXPECT_EQ(m_root->getChild(m_root->getChildCount()), NullCode::getShPtr());
    // Two children may share a name, and the lookup by name answers the first of them.
    auto twin = add(m_root, L"A");
    EXPECT_EQ(m_root->getChild(L"A"), a);
    EXPECT_EQ(m_root->getChild(L"a"), NullCode::getShPtr());
    // The result is the index the child had: First, A, B puts B at 2. Once it is gone the answer
    // is -1.
    EXPECT_EQ(m_root->eraseChild(b), 2);
    EXPECT_EQ(m_root->eraseChild(b), -1);
    EXPECT_EQ(a->getProject(), m_project);
    EXPECT_EQ(m_project->getCodes().size(), 4u);
    (void)twin;
}

TEST_F(CodeTest, TreeShape)
{
    auto top = add(m_root, L"Top");
    auto child = add(top, L"Child");
    EXPECT_EQ(m_root->getDepth(), 0);
    EXPECT_EQ(top->getDepth(), 1);
    EXPECT_EQ(child->getDepth(), 2);
    EXPECT_EQ(child->getHeight(), 0);
    EXPECT_EQ(m_root->getHeight(), 2);
    EXPECT_TRUE(top->isDescendantOf(m_root));
    EXPECT_FALSE(top->isDescendantOf(top));
    EXPECT_TRUE(child->isDescendantOf(m_root.get()));
    // getParent(1) skips one level and answers the grandparent; above the root that is NullCode.
    EXPECT_EQ(child->getParent(1).lock(), m_root);
    EXPECT_EQ(top->getParent(1).lock(), NullCode::getShPtr());
    auto second = add(top, L"Second");
    // Positions count from 1, and the root appears neither in the coordinate nor in the id path.
    EXPECT_EQ(second->getCoordinate(), (std::list<int>{1, 2}));
    EXPECT_EQ(second->getReverseIdPath(), (std::list<int>{second->getId(), top->getId()}));
    const auto descendants = m_root->getDescendants();
    EXPECT_EQ(std::vector<std::shared_ptr<Code>>(descendants.begin(), descendants.end()),
              (std::vector<std::shared_ptr<Code>>{top, child, second}));
    m_root->clear();
    EXPECT_FALSE(m_root->hasChildren());
    // top has lost its child as well, so clear() reaches below the direct children.
    EXPECT_FALSE(top->hasChildren());
}

TEST_F(CodeTest, Colours)
{
    auto parent = add(m_root, L"P");
    parent->setColour("#FF0000");
    EXPECT_EQ(parent->getColourString(), "#FF0000");
    EXPECT_EQ(Code::create(L"red child", parent)->getColour(), parent->getColour());
    EXPECT_EQ(Code(L"alone").getColour(), CodeColour::DEFAULT);
    EXPECT_EQ(CodeColour::fromString("rgb(4, 75, 155)"), CodeColour::DEFAULT);
    EXPECT_EQ(CodeColour::fromString("#f00"), CodeColour(255, 0, 0));
    parent->setColour("no colour");
    EXPECT_FALSE(parent->getColour().isOk());
    auto child = add(parent, L"c");
    child->setColour(CodeColour(1, 2, 3));
    // The red child was not added to the tree, so c is the sole child. The parent's own colour is
    // ignored here but counts for sameColorTree().
    EXPECT_TRUE(parent->allChildsHaveColour(CodeColour(1, 2, 3)));
    EXPECT_FALSE(parent->sameColorTree());
}

TEST_F(CodeTest, PathsAndSnippedPaths)
{
    auto a = add(m_root, L"A");
    auto berlin = add(a, L"Berlin");
    auto cologne = add(berlin, L"Cologne");
    EXPECT_EQ(cologne->getPath(), L"A" + SEP + L"Berlin" + SEP + L"Cologne");
    EXPECT_EQ(cologne->getDirectory(), L"A" + SEP + L"Berlin");
    EXPECT_EQ(a->getDirectory(), L"");
    EXPECT_EQ(cologne->getSnippedPath(20), cologne->getPath());
    // The full path has 1 + 3 + 6 + 3 + 7 = 20 characters. To fit 18, Berlin shrinks to three
    // letters and the ellipsis: 1 + 3 + 4 + 3 + 7 = 18. At 11 the directory is dropped altogether.
    EXPECT_EQ(cologne->getSnippedPath(18), L"A" + SEP + L"Ber" + ELLIPSIS + SEP + L"Cologne");
    EXPECT_EQ(cologne->getSnippedPath(18).size(), 18u);
    EXPECT_EQ(cologne->getSnippedPath(11), L"Cologne");
    auto long_ = add(m_root, L"Alphabetical");
    // A name that is too long by itself is cut: nine letters and the ellipsis make 10.
    EXPECT_EQ(long_->getSnippedPath(10), L"Alphabeti" + ELLIPSIS);
}

TEST_F(CodeTest, ReservedCodes)
{
    EXPECT_EQ(NullCode::getShPtr().get(), NullCode::getShPtr().get());
    auto null = NullCode::getShPtr();
    // NullCode is one shared object, so it has to ignore changes, or an edit in one place would
    // show up everywhere.
    null->addMemo(std::make_shared<Memo>());
    EXPECT_FALSE(null->hasMemos());
    null->setName(L"other");
    EXPECT_EQ(null->getName(), L"NullCode");
    auto memoCode = m_project->getMemoCode();
    memoCode->setName(L"Memos");
    EXPECT_EQ(memoCode->getPath(), L"Memos");
    for (const auto& special : {null, memoCode, m_project->getAIMemoCode()}) {
        EXPECT_FALSE(special->isDescendantOf(m_root));
        EXPECT_EQ(special->getIndexOfChild(m_root), -1);
        EXPECT_EQ(special->getColour(), CodeColour::NULL_CODE);
    }
    // This object was given no project, so equal hashes show that the name decides and not the
    // project.
    AllMemoCode sameName;
    sameName.setName(L"Memos");
    EXPECT_EQ(memoCode->hashCode(), sameName.hashCode());
}

TEST_F(CodeTest, HashFollowsTreePlace)
{
    auto a = add(m_root, L"A");
    auto b = add(m_root, L"B");
    auto x = add(a, L"X");
    auto y = add(b, L"X");
    // Both codes are called X, so the difference has to come from their parents.
    EXPECT_NE(x->hashCode(), y->hashCode());
    EXPECT_EQ(x->hashCode(), x->hashCode());
}
