#pragma once

#include "gui/painted/LayoutResult.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedPanel.h"

#include <wx/defs.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class PPISupport;

/// A row or a column of items of equal pitch, as one layout item: the header entities or the
/// totals of an analysis table. A table of all codes has thousands of them, of which a view
/// shows a few dozen: the strip makes an item's elements through its factory, and lays them out
/// as a box sizer of the given orientation and gap would, only when the item is painted, hit or
/// asked for. The first item gives the pitch of all (every item has the size of its first one
/// along the strip); across the strip every item takes the room the canvas gives when the first
/// one does, else (or without a limit across) the strip makes and measures all items to find
/// the largest, as the sizer would.
///
/// Each item's elements stand in one slot, the first ones of a box sizer's sequence: an element
/// of overlay position lies on the next one. A move changes the order of the items, not their
/// elements. Created elements live as long as the strip, so that the canvas's hover and click
/// records stay valid; an element being dragged when the strip is disposed is handed to the
/// disposal instead. The strip answers for its panel once `attachTo` was called
/// and until it is disposed. Main thread only.
class PaintedStrip : public Painted, public PanelScopeSource {
public:
    /// The new elements (owned by the strip) of the item at a position of the first order.
    using Factory = std::function<std::vector<Painted*>(int item)>;

    /// `gapStyles` (not owned) give the scaled space between two slots.
    PaintedStrip(wxOrientation orientation, int count, Styles* gapStyles, Factory factory);
    ~PaintedStrip() override;
    PaintedStrip(const PaintedStrip&) = delete;
    PaintedStrip& operator=(const PaintedStrip&) = delete;

    /// Answers the queries of `panel`, whose coordinates the strip's place is given in; elements
    /// laid out outside a layout pass measure in the silent context of `measuring` (none: no
    /// context).
    void attachTo(PaintedPanel* panel, PPISupport* measuring);
    void dispose(std::vector<LayoutSupport*>& out) override;

    int getCount() const { return static_cast<int>(m_order.size()); }
    /// The item shown in each slot.
    const std::vector<int>& getOrder() const { return m_order; }
    /// The elements in a slot, made on first use; empty outside the strip.
    const std::vector<Painted*>& elementsAt(int slot);
    /// The first element in a slot, or null.
    Painted* firstAt(int slot);
    /// The elements made so far.
    std::size_t getCreatedElementCount() const { return m_itemOf.size(); }
    /// Moves the item in `slot` in front of the one that was in `target`, as
    /// `PaintedSizer::moveItem` does; false without change when out of range or nothing moves.
    bool moveItem(int slot, int target);

    // Hit-testing and painting for the panel, in its coordinates.
    void findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out) override;
    void findAtPos(const wxPoint& point, std::vector<PaintedScope>& out) override;
    void findNearCandidates(const wxPoint& point, std::vector<PaintedScope>& out, int k) override;
    std::optional<PaintedScope> findScope(const PaintedScope& scope) override;
    wxRect getSpanningRect() const override;

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useHandlePosition(const wxPoint& position) override;
    void useDraw(const InnerScope&) override {}

private:
    struct Element {
        std::unique_ptr<Painted> painted;
        LayoutResult result;
    };
    struct Made {
        std::vector<Element> elements;
        /// The elements as the callers see them.
        std::vector<Painted*> view;
        bool laidOut = false;
    };

    bool horizontal() const { return m_orientation == wxHORIZONTAL; }
    int mainOf(const wxRect& rect) const { return horizontal() ? rect.x : rect.y; }
    int mainSizeOf(const wxSize& size) const { return horizontal() ? size.x : size.y; }
    int crossSizeOf(const wxSize& size) const { return horizontal() ? size.y : size.x; }
    Boundaries box(int main, int mainSize, int crossSize) const;

    Made& make(int item);
    static bool expands(const Made& made);
    /// Lays the elements of `item` out in `slot` with the present geometry; `dc` may be null
    /// outside a layout, then the canvas's measuring context is taken.
    void layoutItem(int item, int slot, wxDC* dc);
    /// The main size of the item's advancing elements and their largest cross size.
    std::pair<int, int> placeElements(Made& made, int mainStart, wxDC* dc, int crossLimit);
    /// The first and last slot whose extent meets [low, high] along the strip.
    std::pair<int, int> slotsMeeting(int low, int high) const;
    void appendScopes(int slot, const wxRect* clip, const wxPoint* at,
                      std::vector<PaintedScope>& out);
    void detach();

    wxOrientation m_orientation;
    Styles* m_gapStyles;
    Factory m_factory;
    PaintedPanel* m_panel = nullptr;
    PPISupport* m_measuring = nullptr;
    std::vector<int> m_order;
    std::vector<int> m_slotOf;
    std::vector<std::unique_ptr<Made>> m_made;
    std::unordered_map<const Painted*, int> m_itemOf;
    const std::vector<Painted*> m_none;

    bool m_measured = false;
    double m_scale = 1.0;
    ElementStyle m_elementStyle = ELEMENT_STYLE_NORMAL;
    wxPoint m_origin{0, 0};
    int m_crossLimit = -1;
    int m_pitch = 0;
    int m_crossExtent = 0;
    /// The room across that expanding elements take when the first item did not fill the limit.
    int m_expandTo = -1;
};
