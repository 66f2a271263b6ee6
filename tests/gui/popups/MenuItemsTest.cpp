/*
 * Exercises the element list behind a menu: which separator lines show, how operations find their
 * targets by id, and who deletes the elements. Each test fills a list with rows that count their
 * own deletion, applies an operation and mostly compares the whole list as a short text. The
 * separator cases depend on an order of calls: build the list, let updateSeparators decide which
 * lines show, then take the text. The deletion counter lives outside the rows, so it can still be
 * read when they are gone.
 */
#include "gui/popups/MenuItems.h"

#include "gui/painted/PaintedArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A row that counts its deletions.
class CountedRow : public PaintedArea {
public:
    // The counter is borrowed, so it must outlive the row. The id is set here because the
    // operations under test find their rows by it.
    CountedRow(int id, int* deletions) : m_deletions(deletions) { setBusinessId(id); }
    ~CountedRow() override { ++*m_deletions; }

private:
    int* m_deletions;
};

/// The list as text: "r<id>" for a row, "-" for a separator, lower case shown, in brackets
/// hidden.
std::string describe(const MenuItems& items)
{
    std::string text;
    // The cast tells a line from a row, so a separator's id never reaches the text. A shown row 1
    // followed by a hidden separator 9 gives "r1 (-) ", with a space after the last element too.
    for (LayoutSupport* element : items.elements()) {
        std::string part = dynamic_cast<MenuSeparator*>(element) != nullptr
                               ? "-"
                               : "r" + std::to_string(element->getBusinessId());
        text += element->isDisplayed() ? part : "(" + part + ")";
        text += ' ';
    }
    return text;
}

/// A menu list with rows that count their deletions.
struct Menu {
    CountedRow* row(int id) { return new CountedRow(id, &deletions); }

    // Must stay declared before the list: members are destroyed in reverse order, so rows deleted
    // along with the list still find a live counter.
    int deletions = 0;
    MenuItems items{wxColour(210, 210, 210)};
};

class MenuItemsTest : public ::testing::Test, protected Menu {};

TEST_F(MenuItemsTest, SeparatorRulesAtOpening)
{
    struct Case {
        // The builders are plain function pointers, so the lambdas below cannot capture anything
        // and get their menu as an argument.
        const char* name;
        void (*build)(Menu&);
        const char* expected;
    };
    const Case cases[] = {
        {"addSeparator on an empty menu adds nothing",
         [](Menu& t) {
             t.items.addSeparator(9);
             t.items.append(t.row(1));
         },
         "r1 "},
        {"prependSeparator on an empty menu adds one, a leading line stays",
         [](Menu& t) {
             t.items.prependSeparator(9);
             t.items.append(t.row(1));
         },
         "- r1 "},
        {"a separator that ends the menu is hidden",
         [](Menu& t) {
             t.items.append(t.row(1));
             t.items.addSeparator(9);
         },
         "r1 (-) "},
        {"only the last of two adjacent separators at the end is hidden",
         [](Menu& t) {
             t.items.append(t.row(1));
             t.items.addSeparator(9);
             t.items.addSeparator(9);
         },
         "r1 - (-) "},
        {"adjacent separators between rows stay",
         [](Menu& t) {
             t.items.append(t.row(1));
             t.items.addSeparator(9);
             t.items.addSeparator(9);
             t.items.append(t.row(2));
         },
         "r1 - - r2 "},
        {"a separator before hidden rows at the end counts as the end",
         [](Menu& t) {
             t.items.append(t.row(1));
             t.items.addSeparator(9);
             t.items.append(t.row(2));
             // With row 2 hidden, the separator is the last element on display, although it is not
             // the last in the list.
             t.items.setShown(2, false);
         },
         "r1 (-) (r2) "},
        {"a separator hidden by its id shows again at the opening",
         [](Menu& t) {
             t.items.append(t.row(1));
             t.items.addSeparator(9);
             t.items.append(t.row(2));
             // Hiding a line by id lasts only until updateSeparators, which decides anew from the
             // line's position: a shown row follows, so it comes back.
             t.items.setShown(9, false);
         },
         "r1 - r2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new menu for each case keeps the elements of one case out of the next.
        Menu fresh;
        c.build(fresh);
        fresh.items.updateSeparators();
        EXPECT_EQ(describe(fresh.items), c.expected);
    }
}

TEST_F(MenuItemsTest, TrailingSeparatorShowsAgainOnceRowsFollowIt)
{
    items.append(row(1));
    items.addSeparator(9);
    items.updateSeparators();
    EXPECT_EQ(describe(items), "r1 (-) ");
    items.append(row(2));
    items.updateSeparators();
    EXPECT_EQ(describe(items), "r1 - r2 ");
}

TEST_F(MenuItemsTest, SeparatorNeverTakesTheFocus)
{
    items.append(row(1));
    items.addSeparator(9);
    const auto* separator = dynamic_cast<MenuSeparator*>(items.elements().back());
    ASSERT_NE(separator, nullptr);
    EXPECT_FALSE(separator->isInteractive());
    EXPECT_EQ(separator->getBusinessId(), 9);
    EXPECT_FALSE(separator->isDisposable());
}

TEST_F(MenuItemsTest, OperationsByIdActOnEveryElementWithTheId)
{
    CountedRow* a = row(7);
    // Two rows share id 7 with row 8 between them, so an operation that stopped at the first match
    // would fail the checks below.
    CountedRow* b = row(7);
    CountedRow* other = row(8);
    items.append(a);
    items.append(other);
    items.append(b);

    items.setToolTip(7, "tip");
    EXPECT_EQ(a->getToolTip(), "tip");
    EXPECT_EQ(b->getToolTip(), "tip");
    EXPECT_EQ(other->getToolTip(), "");

    // The focus goes to the second row 7, which shows that the loss of focus also reaches matches
    // after the first.
    b->setFocused(true);
    items.setEnabled(7, false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->isFocused()) << "a disabled row keeps no focus";
    EXPECT_TRUE(other->isEnabled());

    other->setFocused(true);
    items.setShown(8, false);
    EXPECT_FALSE(other->isDisplayed());
    EXPECT_FALSE(other->isFocused()) << "a hidden row keeps no focus";

    items.remove(7);
    // The removal itself deletes both rows while the list is still alive. Row 8 remains, still
    // hidden by the step before.
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(describe(items), "(r8) ");
}

TEST_F(MenuItemsTest, RemovingAnUnknownIdChangesNothing)
{
    items.append(row(1));
    items.append(row(2));
    items.remove(3);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(describe(items), "r1 r2 ");
}

TEST_F(MenuItemsTest, OwnsItsElements)
{
    {
        // The inner scope ends the life of this list before the counter is read, so the two
        // deletions can only come from its destructor.
        MenuItems owner{wxColour(210, 210, 210)};
        owner.append(row(1));
        owner.prepend(row(2));
        // A null element is ignored: the text below holds just the two rows, with the prepended
        // one first.
        owner.append(nullptr);
        EXPECT_FALSE(owner.elements().front()->isDisposable());
        EXPECT_EQ(describe(owner), "r2 r1 ");
    }
    EXPECT_EQ(deletions, 2);
}

}  // namespace
