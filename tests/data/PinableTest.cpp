/*
 * Checks how Pinable values compare and which kind each one reports. The tests draw their
 * documents, codes and other items from one shared fixture, so comparisons by object identity give
 * the same answer wherever an item is used. Two tests run tables of cases through loops, and the
 * last follows a single value through copy, move and assignment. Values that hold nothing get
 * their own cases, because they are expected to differ even from themselves.
 */
#include "data/Pinable.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// text and twin have the same title, and code and sameName the same name, yet each is a separate
// object. A comparison by name would call these pairs equal, so they show that identity decides.
struct Items {
    std::shared_ptr<Text> text = std::make_shared<Text>(L"t", NullProject::getShPtr());
    std::shared_ptr<Text> twin = std::make_shared<Text>(L"t", NullProject::getShPtr());
    std::shared_ptr<Code> code = std::make_shared<Code>(L"c");
    std::shared_ptr<Code> sameName = std::make_shared<Code>(L"c");
    std::shared_ptr<Group> group = std::make_shared<Group>(L"g");
    std::shared_ptr<AIDialog> dialog = std::make_shared<AIDialog>(L"d");
    std::shared_ptr<AIMetaInfo> info =
        std::make_shared<AIMetaInfo>(1, "n", "m", "v", "0.5", NullProject::getShPtr());
    TableFilterData filter;
};

Items& items()
{
    // Built on the first call and kept for the rest of the run, so all tests see the same objects.
    // A test that changed one of them would affect the tests after it.
    static Items shared;
    return shared;
}

struct EqualityCase {
    const char* what;
    Pinable a;
    Pinable b;
    bool equal;
};

}  // namespace

TEST(PinableTest, EqualityByIdentityRangeAndCell)
{
    Items& i = items();
    const TableCell cell(Calculation::ABSOLUTE_FREQUENCY, i.text, i.code, i.filter);
    // The range cases change one part at a time: (2, 5) against (3, 5), then against (2, 4), then
    // the same numbers in another document. The equal cell is built anew from the same arguments,
    // so its contents must decide and not its address.
    const std::vector<EqualityCase> cases{
        {"same code", Pinable(i.code), Pinable(i.code), true},
        {"codes of one name", Pinable(i.code), Pinable(i.sameName), false},
        {"same text", Pinable(i.text), Pinable(i.text), true},
        {"texts of one title", Pinable(i.text), Pinable(i.twin), false},
        {"same group", Pinable(i.group), Pinable(i.group), true},
        {"same dialog", Pinable(i.dialog), Pinable(i.dialog), true},
        {"same meta information", Pinable(i.info), Pinable(i.info), true},
        {"same range", Pinable(DocRange(i.text, Range(2, 5))),
         Pinable(DocRange(i.text, Range(2, 5))), true},
        {"other start", Pinable(DocRange(i.text, Range(2, 5))),
         Pinable(DocRange(i.text, Range(3, 5))), false},
        {"other length", Pinable(DocRange(i.text, Range(2, 5))),
         Pinable(DocRange(i.text, Range(2, 4))), false},
        {"other document", Pinable(DocRange(i.text, Range(2, 5))),
         Pinable(DocRange(i.twin, Range(2, 5))), false},
        {"empty passage with itself", Pinable(DocRange()), Pinable(DocRange()), false},
        {"equal cells", Pinable(cell),
         Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, i.text, i.code, i.filter)), true},
        {"cells of other calculations", Pinable(cell),
         Pinable(TableCell(Calculation::INTERSECTION, i.text, i.code, i.filter)), false},
        {"cells without items", Pinable(TableCell()), Pinable(TableCell()), false},
        {"text and its comment's passage", Pinable(i.text), Pinable(DocRange(i.text, Range(0, 1))),
         false},
        {"text and a cell of it", Pinable(i.text), Pinable(cell), false},
        {"memoable text and text", Pinable(std::shared_ptr<Memoable>(i.text)), Pinable(i.text),
         true},
        {"memoable dialog and dialog", Pinable(std::shared_ptr<Memoable>(i.dialog)),
         Pinable(i.dialog), true},
    };
    // Both operand orders are tried, since in the mixed cases a comparison could look only at the
    // kind of its left side.
    for (const EqualityCase& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (reversed)";
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
}

TEST(PinableTest, EachConstructorHandlesExactlyItsKind)
{
    Items& i = items();
    const TableCell cell(Calculation::ABSOLUTE_FREQUENCY, i.group, i.code, i.filter);
    // The order of these calls defines the kind numbers in the table below; reordering them means
    // renumbering the cases.
    const auto kinds = [](const Pinable& p) {
        return std::vector<bool>{p.handlesText(),      p.handlesCode(),     p.handlesGroup(),
                                 p.handlesAIDialog(),  p.handlesDocRange(), p.handlesTableCell(),
                                 p.handlesAIMetaInfo()};
    };
    const std::vector<std::pair<Pinable, int>> cases{
        {Pinable(i.text), 0},
        {Pinable(i.code), 1},
        {Pinable(i.group), 2},
        {Pinable(i.dialog), 3},
        {Pinable(DocRange(i.text, Range(0, 1))), 4},
        {Pinable(cell), 5},
        {Pinable(i.info), 6},
        {Pinable(std::shared_ptr<Memoable>(i.group)), 2},
    };
    for (const auto& [pinable, kind] : cases) {
        // Comparing the whole vector also catches a value that claims a second kind: for kind 4
        // only the fifth entry may be true.
        std::vector<bool> expected(7, false);
        expected[static_cast<std::size_t>(kind)] = true;
        EXPECT_EQ(kinds(pinable), expected) << "kind " << kind;
        EXPECT_TRUE(pinable.handlesAny());
    }
    for (const Pinable& none :
         {Pinable(DocRange()), Pinable(TableCell()), Pinable(std::shared_ptr<Code>()),
          Pinable(std::shared_ptr<Memoable>())}) {
        EXPECT_EQ(kinds(none), std::vector<bool>(7, false));
        EXPECT_FALSE(none.handlesAny());
        // Both operands are the same object, so a shortcut in the comparison that treats equal
        // addresses as equal values would fail here.
        EXPECT_NE(none, none) << "a value of no kind equals nothing, not even itself";
    }
}

TEST(PinableTest, CopiesAndMovesCompareEqualToTheSource)
{
    Items& i = items();
    // Row and column are distinct codes of one name, so the pointer check on the row item below
    // would notice if they were swapped.
    const Pinable cell(TableCell(Calculation::PERCENTAGES_PER_TEXT, i.code, i.sameName, i.filter));
    Pinable copy = cell;
    EXPECT_EQ(copy, cell);
    const Pinable moved = std::move(copy);
    EXPECT_EQ(moved, cell);
    EXPECT_EQ(moved.getTableCell().getRowItem()->getCode(), i.code);

    Pinable range(DocRange(i.text, Range(1, 2)));
    // Assigning a value of another kind must replace the old one entirely, leaving no trace of the
    // range.
    range = Pinable(i.info);
    EXPECT_EQ(range, Pinable(i.info));
    EXPECT_FALSE(range.handlesDocRange());
}
