// The drop indicators painted by a canvas: insertion lines placed from the finders' positions,
// kept inside the canvas, and tool-bar buttons highlighted exactly where they lie.
#include "gui/dnd/CodeManagerDropPositionFinder.h"
#include "gui/dnd/DefaultCanvasDropPositionFinder.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/dnd/LineDropIndicators.h"
#include "gui/dnd/PanelDropIndicators.h"

#include "data/Code.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"

#include "DropListCanvas.h"
#include "gui/painted/rows/ProjectFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

/// The smallest rectangle holding every pixel of the colour; empty when there is none.
wxRect pixelsOf(const wxImage& image, const wxColour& colour)
{
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Only exact matches count, so a pixel blended with its background would fall outside
            // the box.
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue()) {
                // The first match starts the box and later ones stretch it: pixels at (3,4) and
                // (7,4) give x 3, y 4, width 5, height 1.
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

/// The rectangle in which two pictures differ; empty when they are the same.
wxRect difference(const wxImage& a, const wxImage& b)
{
    wxRect box;
    // The size of the first picture bounds the scan, so the second must be at least as large; the
    // tests compare paintings of one canvas at one size.
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y)) {
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

/// Top-level codes A, B (with child B1) and C in a code system list, and a "FUSION" button.
class DropIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string name : {"A", "B", "C"}) {
            m_codes[name] = m_project.addCode(std::wstring(name.begin(), name.end()));
        }
        // B must already be in the map, because it is passed as the parent of B1.
        m_codes["B1"] = m_project.addCode(L"B1", m_codes.at("B"));
        // This is the order of the rows in the list, so A lies at the top and B1 directly below B.
        for (const std::string name : {"A", "B", "B1", "C"}) {
            // The list takes ownership of the row; m_rows only borrows the pointer for later
            // lookups.
            auto* row = new PaintedCode(&m_rowStyles, m_codes.at(name), false);
            row->setWithLevelIndent(true);
            row->updateLevel();
            m_rows[name] = m_list.add(row, m_codes.at(name)->getId());
        }
        // Added last, so the button ends the list; the test of the spanning rectangle relies on
        // that.
        m_fusion =
            m_list.add(new PaintedButton(SCOPE_FUSION_BUTTON, "Merge", "", THEME_LABEL_BUTTON), -1);
        // Scopes are looked up as laid out, so the rows must all be added before this and no
        // position may be asked for earlier.
        ASSERT_TRUE(m_list.show());
        m_thickness = DropPositionUtil::lineThickness(m_list.canvas());
    }

    /// The code system's position for a drag over the upper or lower quarter of a row.
    DropPosition codeDrop(const std::string& dragged, const std::string& over, bool upper)
    {
        // Row rectangles are in virtual coordinates, while the finder is given a client point,
        // hence the conversion below. For a row at y 40 with height 20 the pointer goes to y 45 or
        // 55.
        const wxRect rect = m_list.rectOf(m_rows.at(over));
        const wxPoint pos(rect.x + rect.width / 2,
                          upper ? rect.y + rect.height / 4 : rect.y + rect.height * 3 / 4);
        CodeManagerDropPositionFinder finder(m_list.canvas());
        const auto position = finder.findDropPositionFor(
            DropListCanvas::dragOf(m_codes.at(dragged)), m_list.client(pos), wxDragMove);
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // position is recorded as a failure and an empty one is handed on.
        EXPECT_TRUE(position.has_value());
        return position.value_or(DropPosition());
    }

    /// A drop onto the "FUSION" button.
    DropPosition fusionDrop() const
    {
        const auto scope = m_list.canvas()->getPaintedPanel().findScope(
            PaintedScope(m_fusion, wxRect(), SCOPE_FUSION_BUTTON));
        EXPECT_TRUE(scope.has_value());
        // The button itself is the drop area; there is no neighbour and no line position, which
        // leaves the highlight as the only thing to show.
        return DropPosition(scope->getRect().GetPosition(), *scope, PaintedScope(),
                            RelativePosition::ONTO, wxDefaultPosition);
    }

    /// A drop into the list next to the row, the line placed as the list finders place it.
    DropPosition listDrop(const std::string& neighbor, RelativePosition relative)
    {
        const PaintedScope row = m_list.scopeOf(m_rows.at(neighbor));
        DefaultCanvasDropPositionFinder finder(m_list.canvas());
        const auto area = finder.findDropArea(row.getRect().GetPosition(), wxDragMove);
        EXPECT_TRUE(area && area->hasSizer());
        // The line position is worked out here from the row and the relation, and falls back to
        // wxDefaultPosition when there is none.
        const auto line = DropPositionUtil::linePosition(m_list.canvas(), row.getRect(), relative,
                                                         DropPositionUtil::LineStyle::BETWEEN);
        return DropPosition(row.getRect().GetPosition(), area.value_or(PaintedScope()), row,
                            relative, line.value_or(wxDefaultPosition));
    }

    // Each call paints the canvas anew, so the result reflects the indicator's latest update. It
    // holds only as long as nothing else on the canvas is painted in this orange.
    wxRect line() const { return pixelsOf(m_list.paint(), Q7_ORANGE); }

    ProjectFixture m_project;
    // Declared before m_list so that it is destroyed after it: the rows in the list point to these
    // styles.
    IndentedEntityStyles m_rowStyles;
    DropListCanvas m_list;
    std::map<std::string, std::shared_ptr<Code>> m_codes;
    std::map<std::string, PaintedCode*> m_rows;
    PaintedButton* m_fusion = nullptr;
    int m_thickness = 0;
};

}  // namespace

TEST_F(DropIndicatorTest, CodeSystemLineRunsFromTheNewLevelToTheRowsEnd)
{
    CodeManagerDropIndicator indicator(m_list.canvas());
    // Proves that the rows and the button contain no orange of their own, without which the later
    // checks would mean nothing.
    ASSERT_TRUE(line().IsEmpty());

    const DropPosition beforeB = codeDrop("C", "B", true);
    indicator.updateIndicator(beforeB, wxDragMove);
    const wxRect b = m_list.rectOf(m_rows.at("B"));
    // GetRight is the last column inside the row, so the width comes out one pixel short of it:
    // from x 20 in a row spanning 0 to 599 the width is 579 and the line ends at 598.
    EXPECT_EQ(line(), wxRect(beforeB.getIndicatorPos(),
                             wxSize(b.GetRight() - beforeB.getIndicatorPos().x, m_thickness)));

    // As B's first child the line starts one indent further right.
    const wxRect b1 = m_list.rectOf(m_rows.at("B1"));
    const DropPosition firstChild = [&] {
        CodeManagerDropPositionFinder finder(m_list.canvas());
        return *finder.findDropPositionFor(
            DropListCanvas::dragOf(m_codes.at("C")),
            m_list.client(wxPoint(b1.x + 20 + m_rows.at("B1")->getScalableCollapsibleWidth() + 61,
                                  b1.y + b1.height * 3 / 4)),
            wxDragMove);
    }();
    // The pointer's x selects the level, so this must hold before the line's start is compared
    // with two indents below.
    ASSERT_EQ(firstChild.getTargetData<CodeDropTargetData>()->level, 2);
    indicator.updateIndicator(firstChild, wxDragMove);
    // With b1.x 0 and a collapsible width of 16 the line starts at 40 + 16 = 56, although the
    // pointer was at 20 + 16 + 61 = 97: the start follows the level, not the pointer.
    EXPECT_EQ(line().x, b1.x + 2 * 20 + m_rows.at("B1")->getScalableCollapsibleWidth());

    // The top row's line in its upper half stays inside the canvas.
    indicator.updateIndicator(codeDrop("B", "A", true), wxDragMove);
    EXPECT_EQ(line().y, 0);

    indicator.stopIndicator();
    EXPECT_TRUE(line().IsEmpty());
}

TEST_F(DropIndicatorTest, PositionsWithoutNeighbourDrawNoLine)
{
    // The drop area and the line position are both given, so the empty neighbour is the only
    // reason for the line to stay away.
    const DropPosition withoutNeighbor(wxPoint(5, 5), m_list.scopeOf(m_rows.at("B")),
                                       PaintedScope(), RelativePosition::AFTER, wxPoint(0, 10));
    CodeManagerLineDropIndicator code(m_list.canvas());
    MnemonicManagerDropIndicator substitutions(m_list.canvas());
    TextManagerLineDropIndicator texts(m_list.canvas());
    for (DropIndicator* indicator :
         {static_cast<DropIndicator*>(&code), static_cast<DropIndicator*>(&substitutions),
          static_cast<DropIndicator*>(&texts)}) {
        indicator->updateIndicator(withoutNeighbor, wxDragMove);
        // Checked after each update, so that one indicator's line cannot be hidden by the next
        // one's update.
        EXPECT_TRUE(line().IsEmpty());
    }
}

TEST_F(DropIndicatorTest, AButtonThatTakesTheDropIsHighlightedInPlace)
{
    CodeManagerDropIndicator indicator(m_list.canvas());
    const wxImage plain = m_list.paint();
    indicator.updateIndicator(fusionDrop(), wxDragMove);
    // The comparison with the plain picture finds the highlight without assuming its colour.
    const wxRect changed = difference(plain, m_list.paint());
    const wxRect button = fusionDrop().getDropArea().getRect();
    // An empty difference would mean that nothing was highlighted at all, so this is checked apart
    // from the place.
    EXPECT_FALSE(changed.IsEmpty());
    EXPECT_TRUE(button.Contains(changed))
        << changed.x << "," << changed.y << " in " << button.x << "," << button.y;

    // Moving off the button into the list shows the line instead.
    indicator.updateIndicator(codeDrop("C", "B", true), wxDragMove);
    EXPECT_FALSE(line().IsEmpty());
    // The line at row B lies above the button, so the box of changes reaches the button only if
    // some of the highlight is still there.
    EXPECT_FALSE(difference(plain, m_list.paint()).Intersects(button));
}

TEST_F(DropIndicatorTest, GroupsPanelShowsTheLineOnlyForItsOwnGroups)
{
    PaintedButton add(SCOPE_ADD_BUTTON, "Add", "", THEME_LABEL_BUTTON);
    GroupManagerDropIndicator indicator(m_list.canvas(), nullptr);
    DropDragContext text = DropListCanvas::dragOf(m_codes.at("A"), m_rows.at("A"));
    text.sourceId = 7;
    DropDragContext group = text;
    // The two contexts share item and handle and differ only in the source id, so that id alone
    // decides between the results below.
    group.sourceId = 3;
    const DropPosition inList = listDrop("B", RelativePosition::BEFORE);
    const wxImage plain = m_list.paint();

    indicator.updateIndicatorFor(group, inList, wxDragMove);
    EXPECT_FALSE(line().IsEmpty());
    // The group's line is still showing at this point, so the refused drag must also remove it.
    indicator.updateIndicatorFor(text, inList, wxDragMove);
    EXPECT_TRUE(line().IsEmpty());
    // A text does not highlight "FUSION"; a group does.
    indicator.updateIndicatorFor(text, fusionDrop(), wxDragMove);
    EXPECT_TRUE(difference(plain, m_list.paint()).IsEmpty());
    indicator.updateIndicatorFor(group, fusionDrop(), wxDragMove);
    EXPECT_FALSE(difference(plain, m_list.paint()).IsEmpty());
    // Without a drag handle nothing shows.
    DropDragContext handleless = group;
    // The source id stays the one accepted above, and the button is still highlighted from the
    // last update, so the missing handle must both prevent the line and clear the highlight.
    handleless.dragHandle = nullptr;
    indicator.updateIndicatorFor(handleless, inList, wxDragMove);
    EXPECT_TRUE(difference(plain, m_list.paint()).IsEmpty());
}

TEST_F(DropIndicatorTest, ListLineStaysInsideTheSpanningRectangle)
{
    LineDropIndicator indicator(m_list.canvas());
    const PaintedScope area = listDrop("B", RelativePosition::BEFORE).getDropArea();
    ASSERT_TRUE(area.hasSizer());
    const PaintedScope top = m_list.scopeOf(m_rows.at("A"));
    // Both positions in this test carry wxDefaultPosition, yet the lines land at opposite ends:
    // they are placed from the neighbour's rectangle and the relation.
    indicator.updateIndicator(
        DropPosition(wxPoint(1, 1), area, top, RelativePosition::BEFORE, wxDefaultPosition),
        wxDragMove);
    EXPECT_EQ(line(), wxRect(top.getRect().x, 0, top.getRect().width, m_thickness));

    const PaintedScope bottom = fusionDrop().getDropArea();
    indicator.updateIndicator(
        DropPosition(wxPoint(1, 1), area, bottom, RelativePosition::AFTER, wxDefaultPosition),
        wxDragMove);
    const wxRect& spanning = m_list.canvas()->getSpanningRect();
    // Makes sure that the button really touches the lower edge; otherwise the next check would not
    // test the limit.
    EXPECT_EQ(spanning.GetBottom(), bottom.getRect().GetBottom());
    // The whole thickness fits inside: with a bottom row of pixels at 99 and a thickness of 2, the
    // line covers 98 and 99.
    EXPECT_EQ(line().GetBottom(), spanning.GetBottom());
    EXPECT_EQ(line().width, bottom.getRect().width);
}
