// The drop rules of the groups, texts, text substitutions and AI dialogs panels on canvases of
// real rows.
#include "gui/dnd/AIDialogManagerDropPositionFinder.h"
#include "gui/dnd/DropPositionUtil.h"
#include "gui/dnd/GroupLayout.h"
#include "gui/dnd/GroupManagerDropPositionFinder.h"
#include "gui/dnd/MnemonicManagerDropPositionFinder.h"
#include "gui/dnd/TextManagerDropPositionFinder.h"

#include "data/AIDialog.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"

#include "DropListCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

/// Where in a row the mouse is.
enum Half { UPPER, LOWER };

/// A list of rows named by the test, each showing an item of one project.
class PanelDropTest : public ::testing::Test {
protected:
    // Files the new text under its name in m_items, where drag() looks it up. No row is added, so
    // the text can also stand for one outside the canvas, as T9 does.
    std::shared_ptr<Text> text(const std::string& name)
    {
        auto created =
            DocumentRegistry::createText(std::wstring(name.begin(), name.end()), m_project);
        DocumentRegistry::insert(created, -1, m_project, false);
        m_items[name] = created;
        return created;
    }

    // Rows stand on the canvas in the order of these calls, so a group or text must be added
    // before its members. The test keeps a plain pointer for identity checks and never deletes the
    // row.
    template <class Row, class Item>
    Row* row(const std::string& name, const std::shared_ptr<Item>& item)
    {
        Row* added = m_list.add(new Row(&m_rowStyles, item, false), item->getId());
        m_rows[name] = added;
        return added;
    }

    /// The client point in the upper or lower half of the named row.
    wxPoint at(const std::string& name, Half half) const
    {
        // Quarter heights keep the point clear of the centre line and the borders: a row at y 40
        // with height 20 gives 45 or 55, with the centre at 50.
        const wxRect rect = m_list.rectOf(m_rows.at(name));
        return m_list.client(wxPoint(rect.x + rect.width / 2, half == UPPER
                                                                  ? rect.y + rect.height / 4
                                                                  : rect.y + rect.height * 3 / 4));
    }

    // A null handle is enough for groups, texts and speakers. A member of a group needs its row as
    // the handle, since the finder gets the group from it.
    DropDragContext drag(const std::string& name, LayoutSupport* handle = nullptr) const
    {
        return DropListCanvas::dragOf(m_items.at(name), handle);
    }

    /// Checks an accepted position's neighbour and side.
    void expectNextTo(const std::optional<DropPosition>& position, const std::string& neighbor,
                      RelativePosition relative) const
    {
        // Leaves this helper when there is no position, so the dereferences below never meet an
        // empty optional.
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(position->getNeighbor().getPainted(), m_rows.at(neighbor));
        EXPECT_EQ(position->getRelativeToNeighbor(), relative);
        EXPECT_TRUE(position->getDropArea().hasSizer());
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    // Declared before m_list because the rows are given its address: members are destroyed in
    // reverse order, so the styles outlast the canvas.
    IndentedEntityStyles m_rowStyles;
    DropListCanvas m_list;
    std::map<std::string, std::shared_ptr<Memoable>> m_items;
    std::map<std::string, Painted*> m_rows;
};

/// Groups G1 (T1, T2, T3), G2 (T4) and G3 (T5, the AI dialog D1), each followed by its members.
class GroupDropTest : public PanelDropTest {
protected:
    void SetUp() override
    {
        const std::map<std::string, std::vector<std::string>> members = {
            {"G1", {"T1", "T2", "T3"}}, {"G2", {"T4"}}, {"G3", {"T5", "D1"}}};
        // The map yields its keys in sorted order, so the rows from the top are G1, T1, T2, T3,
        // G2, T4, G3, T5, D1. A group named G10 would land before G2.
        for (const auto& [name, memberNames] : members) {
            auto group = GroupRegistry::create(name, m_project, -1, false);
            m_items[name] = group;
            row<PaintedGroup>(name, group);
            for (const std::string& member : memberNames) {
                std::shared_ptr<Groupable> item;
                if (member[0] == 'D') {
                    auto dialog = AIDialogRegistry::create(L"dialog", m_project, -1, false);
                    m_items[member] = dialog;
                    row<PaintedAIDialog>(member, dialog);
                    item = dialog;
                } else {
                    auto created = text(member);
                    row<PaintedText>(member, created);
                    item = created;
                }
                group->add(item);
            }
        }
        // at() reads row rectangles, so the list is shown after the last row is added and before a
        // test asks for a point.
        ASSERT_TRUE(m_list.show());
    }

    std::optional<DropPosition> dropGroup(const std::string& group, const std::string& over,
                                          Half half)
    {
        return m_finder.findDropPositionFor(drag(group), at(over, half), wxDragMove);
    }
    std::optional<DropPosition> dropMember(const std::string& member, const std::string& over,
                                           Half half)
    {
        return m_finder.findDropPositionFor(drag(member, m_rows.at(member)), at(over, half),
                                            wxDragMove);
    }

    // Built before SetUp adds any row, so the rows have to be read when a search runs.
    GroupManagerDropPositionFinder m_finder{m_list.canvas()};
};

}  // namespace

// The id lookup gives the last group above the row it is asked about. That row itself does not
// count, so G2 yields G1, and G1, with no group above it, yields -1.
TEST_F(GroupDropTest, LayoutLookupsFollowTheRowsFromTheTop)
{
    Q7Canvas* canvas = m_list.canvas();
    const auto id = [this](const std::string& name) { return m_rows.at(name)->getId(); };
    const auto groupId = [this](const std::string& name) { return m_items.at(name)->getId(); };
    EXPECT_EQ(GroupLayout::findGroupBusinessIdInLayout(canvas, id("T2")), groupId("G1"));
    EXPECT_EQ(GroupLayout::findGroupBusinessIdInLayout(canvas, id("G2")), groupId("G1"));
    EXPECT_EQ(GroupLayout::findGroupBusinessIdInLayout(canvas, id("G1")), -1);
    EXPECT_EQ(GroupLayout::findGroupBusinessIdInLayout(canvas, id("D1")), groupId("G3"));
    // No row is expected to have the id -5, so the last group, G3, remains as the answer. The
    // parent lookup differs: it gives null for an unknown row.
    EXPECT_EQ(GroupLayout::findGroupBusinessIdInLayout(canvas, -5), groupId("G3"));
    EXPECT_EQ(GroupLayout::findParentGroupInLayout(canvas, id("T4")), m_items.at("G2"));
    EXPECT_EQ(GroupLayout::findParentGroupInLayout(canvas, id("G1")), nullptr);
    EXPECT_EQ(GroupLayout::findParentGroupInLayout(canvas, -5), nullptr);
}

// A group is dropped against whole blocks, each a group row with its members. With rows of equal
// height h, T1's upper quarter is at 1.25h in G1's block of 4h, above the centre at 2h, hence
// BEFORE.
TEST_F(GroupDropTest, GroupsMoveAmongGroupsWithTheirMembers)
{
    // The upper half of G1's first member lies in the upper half of G1's block.
    const auto beforeG1 = dropGroup("G2", "T1", UPPER);
    expectNextTo(beforeG1, "G1", RelativePosition::BEFORE);
    const wxRect g1 = m_list.rectOf(m_rows.at("G1"));
    EXPECT_EQ(beforeG1->getNeighbor().getRect().GetBottom(),
              m_list.rectOf(m_rows.at("T3")).GetBottom());
    EXPECT_EQ(beforeG1->getIndicatorPos(), wxPoint(g1.x, 0));

    // Over its own row the group is measured against the next group: no change.
    EXPECT_FALSE(dropGroup("G1", "G1", UPPER).has_value());
    // T3 belongs to G1's block, yet G2 is the neighbour. With equal rows of height h the point is
    // at 3.75h: 1.75h from the centre of G1's block (2h), but 1.25h from that of G2's block (5h).
    expectNextTo(dropGroup("G3", "T3", LOWER), "G2", RelativePosition::BEFORE);
    expectNextTo(dropGroup("G1", "D1", LOWER), "G3", RelativePosition::AFTER);
    // G2 itself is left out, which makes G1 the neighbour. After G1 is where G2 already stands, so
    // there is no position.
    EXPECT_FALSE(dropGroup("G2", "T3", LOWER).has_value());
}

// Only other members of the dragged item's own group are candidates, wherever the mouse is. Before
// T2 is where T1 already stands, so that drop is refused; T4 lies below the whole group and leads
// to its last member, T3.
TEST_F(GroupDropTest, MembersMoveWithinTheirGroup)
{
    expectNextTo(dropMember("T1", "T3", LOWER), "T3", RelativePosition::AFTER);
    EXPECT_FALSE(dropMember("T1", "T2", UPPER).has_value());
    // A member of another group is never the neighbour.
    expectNextTo(dropMember("T1", "T4", UPPER), "T3", RelativePosition::AFTER);
    // G2 has a single member.
    EXPECT_FALSE(dropMember("T4", "T4", LOWER).has_value());
    expectNextTo(dropMember("D1", "T5", UPPER), "T5", RelativePosition::BEFORE);
    // Without a drag handle the group is unknown.
    EXPECT_FALSE(m_finder.findDropPositionFor(drag("T1"), at("T3", LOWER), wxDragMove));
}

TEST_F(GroupDropTest, ATextFromTheTextsPanelMeetsTheLastGroupsMembers)
{
    auto outside = text("T9");
    // This row is never added to the canvas, so the search for its group does not meet it and ends
    // at the last group, G3, as for the id -5 above.
    PaintedText handle(&m_rowStyles, outside, false);
    const auto position =
        m_finder.findDropPositionFor(drag("T9", &handle), at("T5", UPPER), wxDragMove);
    expectNextTo(position, "T5", RelativePosition::BEFORE);
    // Over a member of another group it still goes among the last group's members.
    expectNextTo(m_finder.findDropPositionFor(drag("T9", &handle), at("T1", UPPER), wxDragMove),
                 "T5", RelativePosition::BEFORE);
}

namespace {

/// Texts T1 (speakers P1, P2), T2 (P3), T3 and T4, each followed by its speakers.
class TextDropTest : public PanelDropTest {
protected:
    void SetUp() override
    {
        const std::map<std::string, std::vector<std::string>> speakers = {
            {"T1", {"P1", "P2"}}, {"T2", {"P3"}}, {"T3", {}}, {"T4", {}}};
        for (const auto& [name, persons] : speakers) {
            auto created = text(name);
            row<PaintedText>(name, created);
            for (const std::string& person : persons) {
                auto speaker = std::make_shared<Person>(std::wstring(person.begin(), person.end()),
                                                        created, m_project);
                PersonRegistry::insert(speaker, created, -1, false);
                m_items[person] = speaker;
                row<PaintedPerson>(person, speaker);
            }
        }
        ASSERT_TRUE(m_list.show());
    }

    std::optional<DropPosition> drop(const std::string& dragged, const std::string& over, Half half)
    {
        return m_finder.findDropPositionFor(drag(dragged), at(over, half), wxDragMove);
    }

    TextManagerDropPositionFinder m_finder{m_list.canvas()};
};

}  // namespace

// A text and its speakers form one block, as a group and its members do. T1 over its own row is
// measured against T2, and before T2 changes nothing; T2 over P2's lower half would go after T1,
// where it already is.
TEST_F(TextDropTest, TextsMoveWithTheirSpeakers)
{
    const auto beforeT1 = drop("T2", "P1", UPPER);
    expectNextTo(beforeT1, "T1", RelativePosition::BEFORE);
    EXPECT_EQ(beforeT1->getNeighbor().getRect().GetBottom(),
              m_list.rectOf(m_rows.at("P2")).GetBottom());
    expectNextTo(drop("T3", "P2", LOWER), "T2", RelativePosition::BEFORE);
    EXPECT_FALSE(drop("T1", "T1", UPPER).has_value());
    EXPECT_FALSE(drop("T2", "P2", LOWER).has_value());

    // A disabled text row is no neighbour, though its centre is nearest.
    m_rows.at("T2")->setEnabled(false);
    expectNextTo(drop("T4", "P3", UPPER), "T3", RelativePosition::BEFORE);
}

// P1 over P3 still ends after P2, because the speakers of another text are not candidates. P2
// after P1 is the present order and gives no position.
TEST_F(TextDropTest, SpeakersMoveAmongTheSpeakersOfTheirText)
{
    expectNextTo(drop("P1", "P2", LOWER), "P2", RelativePosition::AFTER);
    EXPECT_FALSE(drop("P2", "P1", LOWER).has_value());
    expectNextTo(drop("P1", "P3", UPPER), "P2", RelativePosition::AFTER);
    // T2 has one speaker.
    EXPECT_FALSE(drop("P3", "P2", UPPER).has_value());
    // A disabled speaker row may be the neighbour.
    m_rows.at("P2")->setEnabled(false);
    expectNextTo(drop("P1", "P2", LOWER), "P2", RelativePosition::AFTER);
}

namespace {

/// A flat list of four rows of one kind.
class FlatListDropTest : public PanelDropTest {
protected:
    // Each finder is called through its own type, found by a cast at run time. The pointer cast
    // gives null for the dialog finder; the reference cast throws std::bad_cast for any third
    // kind.
    std::optional<DropPosition> dropOver(CanvasDropPositionFinder& finder,
                                         const DropDragContext& drag, const std::string& over,
                                         Half half)
    {
        if (auto* mnemonics = dynamic_cast<MnemonicManagerDropPositionFinder*>(&finder)) {
            return mnemonics->findDropPositionFor(drag, at(over, half), wxDragMove);
        }
        return dynamic_cast<AIDialogManagerDropPositionFinder&>(finder).findDropPositionFor(
            drag, at(over, half), wxDragMove);
    }
};

DropDragContext substitution(int id)
{
    DropDragContext drag;
    drag.internalData = id;
    return drag;
}

}  // namespace

TEST_F(FlatListDropTest, TextSubstitutionsMoveByTheirId)
{
    for (int id = 1; id <= 4; ++id) {
        m_rows["M" + std::to_string(id)] = m_list.add(new PaintedMnemonic(&m_rowStyles, id), id);
    }
    ASSERT_TRUE(m_list.show());
    MnemonicManagerDropPositionFinder finder(m_list.canvas());
    const int thickness = DropPositionUtil::lineThickness(m_list.canvas());

    // Before M3 and after M1 are both where M2 already stands.
    EXPECT_FALSE(dropOver(finder, substitution(2), "M3", UPPER).has_value());
    EXPECT_FALSE(dropOver(finder, substitution(2), "M1", LOWER).has_value());
    const auto before = dropOver(finder, substitution(2), "M4", UPPER);
    expectNextTo(before, "M4", RelativePosition::BEFORE);
    // Here the line before a row starts at the row's own top left corner; for dialogs it lies one
    // line thickness higher.
    EXPECT_EQ(before->getIndicatorPos(), m_list.rectOf(m_rows.at("M4")).GetTopLeft());
    const auto after = dropOver(finder, substitution(2), "M4", LOWER);
    expectNextTo(after, "M4", RelativePosition::AFTER);
    const wxRect& spanning = m_list.canvas()->getSpanningRect();
    // After the last row the line is kept inside the spanning rectangle: with y 0, height 80 and
    // thickness 2 it sits at 78, not at 80.
    EXPECT_EQ(after->getIndicatorPos().y, spanning.y + spanning.height - thickness);

    // Without a datum every row may be the neighbour; a datum of another kind is refused.
    expectNextTo(dropOver(finder, DropDragContext(), "M2", UPPER), "M2", RelativePosition::BEFORE);
    // The new local hides the fixture's method of the same name even in its own initialiser, so
    // this-> is needed.
    auto text = this->text("T");
    EXPECT_FALSE(dropOver(finder, DropListCanvas::dragOf(text), "M2", UPPER).has_value());
}

TEST_F(FlatListDropTest, TheDraggedRowAloneOffersNoPosition)
{
    m_rows["M2"] = m_list.add(new PaintedMnemonic(&m_rowStyles, 2), 2);
    ASSERT_TRUE(m_list.show());
    MnemonicManagerDropPositionFinder finder(m_list.canvas());
    EXPECT_FALSE(dropOver(finder, substitution(2), "M2", UPPER).has_value());
}

TEST_F(FlatListDropTest, AIDialogsMoveAmongDialogs)
{
    for (const std::string name : {"D1", "D2", "D3"}) {
        auto dialog = AIDialogRegistry::create(L"dialog", m_project, -1, false);
        m_items[name] = dialog;
        row<PaintedAIDialog>(name, dialog);
    }
    ASSERT_TRUE(m_list.show());
    AIDialogManagerDropPositionFinder finder(m_list.canvas());
    EXPECT_FALSE(dropOver(finder, drag("D1"), "D2", UPPER).has_value());
    const auto position = dropOver(finder, drag("D1"), "D3", UPPER);
    expectNextTo(position, "D3", RelativePosition::BEFORE);
    const wxRect d3 = m_list.rectOf(m_rows.at("D3"));
    EXPECT_EQ(position->getIndicatorPos(),
              wxPoint(d3.x, d3.y - DropPositionUtil::lineThickness(m_list.canvas())));

    // A dialog deleted during the drag finds no position.
    auto gone = AIDialogRegistry::create(L"gone", m_project, -1, false);
    // The context is made while the dialog still exists. The dialog is not in m_items, whose
    // shared pointer would keep it alive, so the reset below gives up the test's own reference.
    const DropDragContext goneDrag = DropListCanvas::dragOf(gone);
    AIDialogRegistry::remove(gone);
    gone.reset();
    EXPECT_FALSE(dropOver(finder, goneDrag, "D3", UPPER).has_value());
}

// Either side of D3 would be a real move for D9, so the refusal comes from the place of the line.
// With D3 at y 40 and a thickness of 2, the line before it would start at 38, above a view that
// starts at 40.
TEST_F(FlatListDropTest, ALineOutsideTheVisibleAreaIsRefused)
{
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "D" + std::to_string(i);
        auto dialog = AIDialogRegistry::create(L"dialog", m_project, -1, false);
        m_items[name] = dialog;
        row<PaintedAIDialog>(name, dialog);
    }
    ASSERT_TRUE(m_list.show());
    // The view starts exactly at D3's top: a line above D3 cannot be seen.
    const wxRect d3 = m_list.rectOf(m_rows.at("D3"));
    // The view can start at D3's top only if more than a client height of content follows: with
    // d3.y 40 and a client height of 100, the content must exceed 140.
    ASSERT_GT(m_list.canvas()->getScrollSize().y, d3.y + m_list.canvas()->GetClientSize().y);
    m_list.canvas()->scroll(d3.y);
    ASSERT_EQ(m_list.canvas()->getVisibleArea().y, d3.y);
    AIDialogManagerDropPositionFinder finder(m_list.canvas());
    EXPECT_FALSE(dropOver(finder, drag("D9"), "D3", UPPER).has_value());
    expectNextTo(dropOver(finder, drag("D9"), "D3", LOWER), "D3", RelativePosition::AFTER);
}
