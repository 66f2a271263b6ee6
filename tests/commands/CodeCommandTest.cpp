/*
 * Drives the commands on codes (create, delete, recolour, rename, move, merge) through execute,
 * undo and redo on a real project. The fixture makes the project, its root code and one text of 26
 * letters to put codings on. Helpers build a small code tree by running commands themselves, so
 * the building steps lie on the same stack below the command under test, and one undo takes back
 * just that command. Most checks compare the string from tree(), taken before the command, with
 * the one after undo.
 */
#include "commands/CodeCommand.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class CodeCommandTest : public ::testing::Test {
protected:
    // The body may use m_project and m_root already, because their default initialisers run before
    // it. The stack is made just when the project has none yet, so an existing one is not
    // replaced.
    CodeCommandTest()
    {
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
        DocumentCommand::createNewTextCommand(L"t", L"abcdefghijklmnopqrstuvwxyz", {}, nullptr,
                                              m_project)
            ->execute();
        // Relies on the text being the newest document, so nothing may create another document
        // between the execute above and this line.
        m_text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }

    // The default index of -1 appends: codes made as "before", "P", "after" stand in that order.
    // Leaving the index out of createNewCodeCommand puts the new code first instead, so the two
    // are not interchangeable.
    std::shared_ptr<Code> newCode(const std::shared_ptr<Code>& parent, const std::wstring& name,
                                  int index = -1)
    {
        auto command = CodeCommand::createNewCodeCommand(name, parent, index);
        command->execute();
        return command->getCreatedCode();
    }

    // The second number is a length, not an end: (2, 3) covers the letters 2, 3 and 4. Start plus
    // length has to stay within the 26 letters of the text.
    void code(const std::shared_ptr<Code>& code, int start, int length)
    {
        PassageCommand::executeNewCoding(m_text, Range(start, length), code);
    }

    void memo(const std::shared_ptr<Code>& owner, const std::wstring& text)
    {
        DocumentCommand::createNewMemoCommand(owner, text, {0})->execute();
    }

    /// The tree below `code` with ids, colours, codings and memos, one code per line.
    static void describe(const std::shared_ptr<Code>& code, int depth, std::wostringstream& out)
    {
        // The id goes into the line beside the name, so an undo that rebuilt an equal-looking code
        // with a new id would not match the earlier string.
        out << std::wstring(depth, L' ') << code->getName() << L"#" << code->getId() << L" "
            << code->getColourString().c_str() << L" codings:";
        // The registry keeps its own order; the ranges are what counts.
        std::vector<std::pair<int, int>> ranges;
        for (const auto& coding : PassageRegistry::getCodings(code)) {
            ranges.emplace_back(coding->getRange().getStart(), coding->getRange().getLength());
        }
        // Pairs sort by start and then by length, which makes two descriptions equal whenever the
        // ranges are. Memos and children are not sorted, so their order does count.
        std::sort(ranges.begin(), ranges.end());
        for (const auto& [start, length] : ranges) {
            out << L" " << start << L"+" << length;
        }
        out << L" memos:";
        for (const auto& memo : code->getMemos(TypeFilter<Memo>())) {
            out << L" [" << memo->getContent() << L"]";
        }
        out << L"\n";
        for (const auto& child : code->getChildren()) {
            describe(child, depth + 1, out);
        }
    }

    std::wstring tree() const
    {
        std::wostringstream out;
        describe(m_project->getRootCode(), 0, out);
        return out.str();
    }

    // A space follows each name, the last one too, so the expected strings end in a space. A code
    // without children gives an empty string.
    static std::wstring childNames(const std::shared_ptr<Code>& code)
    {
        std::wstring result;
        for (const auto& child : code->getChildren()) {
            result += child->getName() + L" ";
        }
        return result;
    }

    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    // The order of declaration matters here: m_root is initialised from m_project, which must
    // therefore stand above it.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Code> m_root = m_project->getRootCode();
    std::shared_ptr<Text> m_text;
};

}  // namespace

TEST_F(CodeCommandTest, NewCodeWithoutIndexComesFirstAndRedoKeepsTheObject)
{
    newCode(m_root, L"old");
    auto command = CodeCommand::createNewCodeCommand(L"new", m_root);
    command->execute();
    auto created = command->getCreatedCode();
    EXPECT_EQ(childNames(m_root), L"new old ");
    EXPECT_EQ(CodeRegistry::getRecent(), created);
    undo();
    EXPECT_EQ(childNames(m_root), L"old ");
    // `created` keeps the object alive after the undo, so this lookup fails because the code left
    // the registry, not because it was freed.
    EXPECT_EQ(CodeRegistry::getCode(created.get()), nullptr);
    redo();
    // Compares pointers, not names: a redo that built a second code called "new" would fail here,
    // and so would later commands that refer to the first object.
    EXPECT_EQ(m_root->getChild(0), created);
    EXPECT_EQ(CodeRegistry::getCode(created.get()), created);
}

TEST_F(CodeCommandTest, DeleteSubtreeWithCodingsAndMemosAndRestore)
{
    newCode(m_root, L"before");
    auto parent = newCode(m_root, L"P");
    newCode(m_root, L"after");
    auto first = newCode(parent, L"x");
    auto second = newCode(parent, L"y");
    auto grandChild = newCode(second, L"y1");
    // Codings go on three levels of the subtree and memos on two, so the delete has to reach below
    // the code it is given and the undo has to bring back more than the codes.
    code(parent, 0, 2);
    code(first, 2, 3);
    code(second, 5, 2);
    code(grandChild, 10, 2);
    memo(first, L"about x");
    memo(second, L"about y");
    memo(parent, L"about P");
    const std::wstring before = tree();

    CodeCommand::createDeleteCodeCommand(parent)->execute();
    EXPECT_EQ(childNames(m_root), L"before after ");
    EXPECT_TRUE(PassageRegistry::getCodings(first).empty());
    EXPECT_TRUE(PassageRegistry::getCodings(grandChild).empty());
    EXPECT_EQ(CodeRegistry::getCode(grandChild.get()), nullptr);
    EXPECT_TRUE(DocumentRegistry::getAllMemos(m_project).size() <= 2u);

    // One undo restores codes, codings and memos together. Repeating it after the redo shows that
    // the restored subtree can be deleted and brought back again.
    undo();
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(CodeRegistry::getCode(grandChild.get()), grandChild);
    redo();
    EXPECT_EQ(childNames(m_root), L"before after ");
    undo();
    EXPECT_EQ(tree(), before);
}

TEST_F(CodeCommandTest, RecolourSubtreeUndoesEveryOldColour)
{
    auto parent = newCode(m_root, L"P");
    auto child = newCode(parent, L"c");
    auto grandChild = newCode(child, L"g");
    // The codes below P get colours of their own, so an undo that put one remembered colour on the
    // whole subtree would not give back the earlier tree.
    child->setColour(CodeColour(1, 2, 3));
    grandChild->setColour(CodeColour(4, 5, 6));
    const std::wstring before = tree();
    CodeCommand::createChangeCodeColorCommand(parent, CodeColour(200, 0, 0), true)->execute();
    for (const auto& code : {parent, child, grandChild}) {
        EXPECT_EQ(code->getColour(), CodeColour(200, 0, 0));
    }
    undo();
    EXPECT_EQ(tree(), before);

    // A default-constructed colour leaves the subtree as it is, even with the flag that takes in
    // the descendants.
    CodeCommand::createChangeCodeColorCommand(parent, CodeColour(), true)->execute();
    EXPECT_EQ(tree(), before);
}

TEST_F(CodeCommandTest, RenameAndMoveUndo)
{
    auto a = newCode(m_root, L"a");
    auto b = newCode(m_root, L"b");
    auto c = newCode(a, L"c1");
    newCode(a, L"c2");
    CodeCommand::createRenameCodeCommand(c, L"renamed")->execute();
    EXPECT_EQ(c->getName(), L"renamed");
    undo();
    EXPECT_EQ(c->getName(), L"c1");

    // With b1 already in place, index 0 can be told from appending: c has to come before it. The
    // undo must likewise put c back at its old index in a, before c2, and not at the end.
    newCode(b, L"b1");
    CodeCommand::createMoveCodeCommand(c, b, 0)->execute();
    EXPECT_EQ(childNames(b), L"c1 b1 ");
    EXPECT_EQ(c->getParent().lock(), b);
    undo();
    EXPECT_EQ(childNames(a), L"c1 c2 ");
    EXPECT_EQ(childNames(b), L"b1 ");
    EXPECT_EQ(c->getParent().lock(), a);
}

TEST_F(CodeCommandTest, MergeCodesAndUndoRedo)
{
    newCode(m_root, L"before");
    auto a = newCode(m_root, L"A");
    auto b = newCode(m_root, L"B");
    a->setColour(CodeColour(10, 20, 30));
    b->setColour(CodeColour(90, 90, 90));
    // The child name y occurs under both codes, x just under A and z just under B. Merging joins
    // the children of the same name, so M gets x, y, z and not four children.
    auto ax = newCode(a, L"x");
    auto ay = newCode(a, L"y");
    auto by = newCode(b, L"y");
    auto bz = newCode(b, L"z");
    // A covers letters 0 to 2 and B covers 2 to 4, which join to 0+5, while 20+2 lies apart and
    // stays. For the two y codes, 8 to 9 and 9 to 11 join to 8+4.
    code(a, 0, 3);
    code(b, 2, 3);
    code(b, 20, 2);
    code(ay, 8, 2);
    code(by, 9, 3);
    memo(a, L"memo A");
    memo(b, L"memo B");
    memo(by, L"memo By");
    const std::wstring before = tree();

    auto merge = CodeCommand::createMergeCodesCommand(L"M", a, b);
    merge->execute();
    auto merged = merge->getCreatedCode();
    ASSERT_TRUE(merged);
    EXPECT_EQ(childNames(m_root), L"before M ");
    // The colour comes from the first code passed to the command, here A with 10, 20, 30.
    EXPECT_EQ(merged->getColour(), CodeColour(10, 20, 30));
    EXPECT_EQ(childNames(merged), L"x y z ");
    EXPECT_EQ(CodeRegistry::getCode(a.get()), nullptr);
    EXPECT_EQ(CodeRegistry::getCode(b.get()), nullptr);
    // The touching codings of A and B became one coding of M.
    std::wstring ranges;
    for (const auto& coding : PassageRegistry::getCodings(merged)) {
        ranges += std::to_wstring(coding->getRange().getStart()) + L"+" +
                  std::to_wstring(coding->getRange().getLength()) + L" ";
    }
    EXPECT_TRUE(ranges == L"0+5 20+2 " || ranges == L"20+2 0+5 ") << ranges;
    auto mergedY = merged->getChild(1);
    ASSERT_EQ(PassageRegistry::getCodings(mergedY).size(), 1u);
    EXPECT_EQ(PassageRegistry::getCodings(mergedY).front()->getRange(), Range(8, 4));
    // The memos of A and B become one memo that holds both texts. The y code of A had no memo, so
    // the merged y carries just the one from B.
    ASSERT_EQ(merged->getMemos(TypeFilter<Memo>()).size(), 1u);
    const std::wstring memo = merged->getMemos(TypeFilter<Memo>()).front()->getContent();
    EXPECT_NE(memo.find(L"memo A"), std::wstring::npos);
    EXPECT_NE(memo.find(L"memo B"), std::wstring::npos);
    EXPECT_EQ(mergedY->getMemos(TypeFilter<Memo>()).size(), 1u);

    undo();
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(CodeRegistry::getCode(merged.get()), nullptr);

    redo();
    EXPECT_EQ(childNames(m_root), L"before M ");
    // Index 1 is where A stood, after "before". The pointer must be the same as after the first
    // execute.
    EXPECT_EQ(m_root->getChild(1), merged);
    EXPECT_EQ(childNames(merged), L"x y z ");
    undo();
    EXPECT_EQ(tree(), before);
}

TEST_F(CodeCommandTest, MergingACodeWithItsAncestorTakesTheAncestorsPlaceInEitherOrder)
{
    // Placed where the inner code stood, the merged code would end up inside the subtree that
    // moves into it: its own ancestor, and every walk up the tree would never end.
    for (const bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner code first" : "outer code first");
        auto outer = newCode(m_root, L"A");
        auto middle = newCode(outer, L"B");
        auto inner = newCode(middle, L"C");
        newCode(inner, L"D");
        const std::wstring before = tree();

        auto merge = innerFirst ? CodeCommand::createMergeCodesCommand(L"M", inner, outer)
                                : CodeCommand::createMergeCodesCommand(L"M", outer, inner);
        merge->execute();
        const auto merged = merge->getCreatedCode();
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->getParent(0).lock(), m_root);
        // A code is its own descendant just when the parent links form a circle, so this catches
        // the endless walk described above.
        EXPECT_FALSE(merged->isDescendantOf(merged));
        // The children of the first code passed come first. C gives D, and A gives B, which stays
        // although C below it was merged away: D B with C first, B D with A first.
        EXPECT_EQ(childNames(merged), innerFirst ? L"D B " : L"B D ");
        undo();
        EXPECT_EQ(tree(), before);
        // Empties the root again, so the second round starts from the same tree as the first.
        CodeCommand::createDeleteCodeCommand(outer)->execute();
    }
}
