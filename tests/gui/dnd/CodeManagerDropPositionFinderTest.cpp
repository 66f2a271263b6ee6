// The code system's drop rules on a canvas of real code rows: refused no-op and cyclic moves,
// outdents, first children, the depth limit and the insertion line.
#include "gui/dnd/CodeManagerDropPositionFinder.h"
#include "gui/dnd/DropPositionUtil.h"

#include "data/Code.h"
#include "data/Project.h"
#include "gui/painted/rows/PaintedCode.h"

#include "DropListCanvas.h"
#include "gui/painted/rows/ProjectFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// Where in a row the mouse is: its horizontal distance from the start of the row's label and
/// the upper or lower half.
struct Spot {
    int dx = 0;
    bool upper = false;
};

/// A code system on a canvas: each code's row in pre-order, indented by level.
class CodeDropTest : public ::testing::Test {
protected:
    /// Adds a code under the parent (by name; the top level for an empty name).
    void code(const std::string& name, const std::string& parent = "")
    {
        m_codes[name] = m_project.addCode(std::wstring(name.begin(), name.end()),
                                          parent.empty() ? nullptr : m_codes.at(parent));
    }

    /// Lays out one row per code of the tree, in pre-order.
    void showTree()
    {
        for (const auto& top : m_project.m_project->getRootCode()->getChildren()) {
            addRows(top);
        }
        ASSERT_TRUE(m_list.show());
    }

    std::optional<DropPosition> drop(const std::string& dragged, const std::string& over, Spot spot)
    {
        PaintedCode* row = m_rows.at(over);
        const wxRect rect = m_list.rectOf(row);
        const int labelStart = rect.x + static_cast<int>(row->getLevel()) * INDENT +
                               row->getScalableCollapsibleWidth();
        const wxPoint pos(labelStart + spot.dx,
                          spot.upper ? rect.y + rect.height / 4 : rect.y + rect.height * 3 / 4);
        return m_finder.findDropPositionFor(DropListCanvas::dragOf(m_codes.at(dragged)),
                                            m_list.client(pos), wxDragMove);
    }

    std::shared_ptr<Code> root() const { return m_project.m_project->getRootCode(); }

    static constexpr int INDENT = 20;

    ProjectFixture m_project;
    IndentedEntityStyles m_rowStyles;
    DropListCanvas m_list;
    CodeManagerDropPositionFinder m_finder{m_list.canvas()};
    std::map<std::string, std::shared_ptr<Code>> m_codes;
    std::map<std::string, PaintedCode*> m_rows;

private:
    void addRows(const std::shared_ptr<Code>& code)
    {
        auto* row = new PaintedCode(&m_rowStyles, code, false);
        row->setWithLevelIndent(true);
        row->setWithCollapsible(true);
        row->updateLevel();
        const std::wstring name = code->getName();
        m_rows[std::string(name.begin(), name.end())] = m_list.add(row, code->getId());
        for (const auto& child : code->getChildren()) {
            addRows(child);
        }
    }
};

/// A tree of three levels with siblings, and a chain four levels deep.
class CodeTreeDropTest : public CodeDropTest {
protected:
    void SetUp() override
    {
        code("A");
        code("A1", "A");
        code("A1a", "A1");
        code("A2", "A");
        code("B");
        code("B1", "B");
        code("C");
        code("D");
        code("D1", "D");
        code("D2", "D1");
        code("D3", "D2");
        showTree();
    }
};

struct Case {
    const char* name;
    const char* dragged;
    const char* over;
    Spot spot;
    bool accepted;
    const char* parent = "";  // empty: the root code
    int index = 0;
    int level = 0;
    RelativePosition relative = RelativePosition::AFTER;
};

}  // namespace

TEST_F(CodeTreeDropTest, PlacesOrRefusesTheDraggedCode)
{
    const Case cases[] = {
        {"upper half of the next sibling", "A1", "A2", {0, true}, false},
        {"lower half of the previous sibling", "A2", "A1", {0, false}, false},
        {"before the previous sibling",
         "A2",
         "A1",
         {0, true},
         true,
         "A",
         0,
         1,
         RelativePosition::BEFORE},
        {"after a code of another parent", "B1", "A2", {0, false}, true, "A", 2, 1},
        {"index counted after removal", "A", "C", {0, false}, true, "", 2, 0},
        {"into the own subtree", "A", "A1a", {0, false}, false},
        {"beside the own child", "A", "A1", {0, true}, false},
        {"own row, upper half", "A1a", "A1a", {0, true}, false},
        {"own row, lower half", "A1a", "A1a", {0, false}, false},
        {"own row, outdented after the former parent", "A1a", "A1a", {-11, true}, true, "A", 1, 1},
        {"outdent back to the own place", "A1", "A1a", {-11, false}, false},
        {"outdent out of the own subtree", "A1", "A1a", {-21, false}, true, "", 1, 0},
        {"top-level row never outdents",
         "C",
         "B",
         {-100, true},
         true,
         "",
         1,
         0,
         RelativePosition::BEFORE},
        {"outdent by 11 px: one level", "C", "D3", {-11, false}, true, "D1", 1, 2},
        {"outdent by 20 px: two levels", "C", "D3", {-20, false}, true, "D", 1, 1},
        {"outdent by 30 px: three levels", "C", "D3", {-30, true}, true, "", 3, 0},
        {"outdent never beyond the row's level", "C", "D3", {-90, false}, true, "", 3, 0},
        {"61 px right, lower half: first child", "C", "B1", {61, false}, true, "B1", 0, 2},
        {"60 px right stays a sibling", "C", "B1", {60, false}, true, "B", 1, 1},
        {"61 px right, upper half stays a sibling",
         "C",
         "B1",
         {61, true},
         true,
         "B",
         0,
         1,
         RelativePosition::BEFORE},
        {"first child of the own child", "A", "A1", {61, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto position = drop(c.dragged, c.over, c.spot);
        ASSERT_EQ(position.has_value(), c.accepted);
        if (!position) {
            continue;
        }
        const auto data = position->getTargetData<CodeDropTargetData>();
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->parent, *c.parent == '\0' ? root() : m_codes.at(c.parent));
        EXPECT_EQ(data->index, c.index);
        EXPECT_EQ(data->level, c.level);
        EXPECT_EQ(position->getRelativeToNeighbor(), c.relative);
        PaintedCode* row = m_rows.at(c.over);
        EXPECT_EQ(position->getDropArea().getPainted(), row);
        EXPECT_EQ(position->getNeighbor().getPainted(), row);
        // The line starts at the new level's label start.
        EXPECT_EQ(position->getIndicatorPos().x,
                  m_list.rectOf(row).x + c.level * INDENT + row->getScalableCollapsibleWidth());
    }
}

TEST_F(CodeTreeDropTest, InsertionLineStaysInsideTheCanvas)
{
    const int thickness = DropPositionUtil::lineThickness(m_list.canvas());
    const auto top = drop("B", "A", {0, true});
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->getRelativeToNeighbor(), RelativePosition::BEFORE);
    EXPECT_EQ(top->getIndicatorPos().y, 0);

    const auto middle = drop("C", "B", {0, true});
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->getIndicatorPos().y, m_list.rectOf(m_rows.at("B")).y - thickness - 1);

    const auto bottom = drop("A", "D3", {0, false});
    ASSERT_TRUE(bottom.has_value());
    const wxRect& spanning = m_list.canvas()->getSpanningRect();
    EXPECT_LE(bottom->getIndicatorPos().y + thickness, spanning.y + spanning.height - 1);
    EXPECT_GE(bottom->getIndicatorPos().y, m_list.rectOf(m_rows.at("D3")).y);
}

TEST_F(CodeTreeDropTest, RefusesDragsThatAreNoLiveCode)
{
    const wxRect rect = m_list.rectOf(m_rows.at("B"));
    const wxPoint client = m_list.client(rect.GetPosition() + wxPoint(40, rect.height / 4));
    // The text of the project, a code that is gone, and no datum at all.
    EXPECT_FALSE(
        m_finder.findDropPositionFor(DropListCanvas::dragOf(m_project.m_text), client, wxDragMove));
    std::weak_ptr<Code> gone;
    {
        auto code = Code::create(L"gone", m_project.m_project);
        gone = code;
        EXPECT_TRUE(m_finder.findDropPositionFor(DropListCanvas::dragOf(code), client, wxDragMove));
    }
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(m_finder.findDropPositionFor(DropDragContext(), client, wxDragMove));
    // A drag result other than copy or move finds no drop area.
    EXPECT_FALSE(
        m_finder.findDropPositionFor(DropListCanvas::dragOf(m_codes.at("C")), client, wxDragLink));
}

/// A chain of eight levels beside two top-level codes, one with a child.
class DeepCodeDropTest : public CodeDropTest {
protected:
    void SetUp() override
    {
        code("S0");
        for (int i = 1; i < 8; ++i) {
            code("S" + std::to_string(i), "S" + std::to_string(i - 1));
        }
        code("X");
        code("X1", "X");
        code("Y");
        showTree();
        ASSERT_EQ(m_codes.at("S0")->getHeight(), 7);
        ASSERT_EQ(m_project.m_project->getMaxCodeDepth(), 8);
    }
};

TEST_F(DeepCodeDropTest, ASubtreeOfHeightSevenFitsOnlyAtTheTopLevel)
{
    const auto top = drop("S0", "Y", {0, false});
    ASSERT_TRUE(top.has_value());
    const auto data = top->getTargetData<CodeDropTargetData>();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->parent, root());
    EXPECT_EQ(data->index, 2);
    EXPECT_EQ(data->level, 0);

    EXPECT_FALSE(drop("S0", "X1", {0, true}).has_value());
    EXPECT_FALSE(drop("S0", "X1", {0, false}).has_value());
    // Far right in a top-level row's lower half it cannot become the first child either; it
    // goes after the row instead.
    const auto besideX = drop("S0", "X", {61, false});
    ASSERT_TRUE(besideX.has_value());
    EXPECT_EQ(besideX->getTargetData<CodeDropTargetData>()->parent, root());
    EXPECT_EQ(besideX->getTargetData<CodeDropTargetData>()->level, 0);
}
