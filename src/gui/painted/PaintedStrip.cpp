/*
 * Lays out a long row or column by giving every slot the same pitch, so that a position along the
 * strip turns into a slot number by division and items can be made late. A layout pass sets the
 * scale, limit, pitch and cross room; until then the panel's queries find nothing. Afterwards a
 * paint or hit query picks its slots, makes and lays out what is missing there, and copies the
 * scopes out, moved by the strip's origin. m_order maps slots to items and m_slotOf items to
 * slots, while the made elements are kept by item, so a move leaves them where they are stored.
 */
#include "gui/painted/PaintedStrip.h"

#include "gui/ppi/PPISupport.h"
#include "gui/styles/Styles.h"

#include <algorithm>
#include <numeric>

namespace {

// Rounds down where C++ division rounds towards zero: -5 by 24 gives -1 here, not 0, since the
// remainder is not zero and the signs differ. A position just before the strip thus falls in slot
// -1 and not in slot 0. b must not be zero; the callers check the pitch first.
int stripFloorDivide(int a, int b)
{
    const int quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

/// The canvas's measuring context for elements laid out outside a layout pass, taken on first
/// use and given back at the end of the query that needed it.
class BorrowedContext {
public:
    BorrowedContext(PPISupport* support, wxDC* given) : m_support(support), m_dc(given) {}
    ~BorrowedContext()
    {
        // A context handed in from outside is not given back, as m_taken is set in get() alone.
        if (m_taken && m_support != nullptr) {
            m_support->deleteSilentDC();
        }
    }
    // A copy would give the same context back a second time.
    BorrowedContext(const BorrowedContext&) = delete;
    BorrowedContext& operator=(const BorrowedContext&) = delete;

    wxDC* get()
    {
        if (m_dc == nullptr && m_support != nullptr) {
            m_dc = m_support->getSilentDc();
            // If the support has no context to give, nothing counts as taken and the next call
            // asks again.
            m_taken = m_dc != nullptr;
        }
        return m_dc;
    }

private:
    PPISupport* m_support;
    wxDC* m_dc;
    bool m_taken = false;
};

}  // namespace

// A negative count makes an empty strip. m_slotOf and m_made take their size from m_order, so
// m_order must stay declared before them in the class. The two index tables start as the identity
// and stay inverse to each other: m_order[m_slotOf[item]] == item.
PaintedStrip::PaintedStrip(wxOrientation orientation, int count, Styles* gapStyles, Factory factory)
    : m_orientation(orientation), m_gapStyles(gapStyles), m_factory(std::move(factory)),
      m_order(static_cast<std::size_t>(std::max(count, 0))), m_slotOf(m_order.size()),
      m_made(m_order.size())
{
    std::iota(m_order.begin(), m_order.end(), 0);
    std::iota(m_slotOf.begin(), m_slotOf.end(), 0);
    // The strip itself is never hit or painted: its elements are.
    setExposeFullScope(false);
}

// Takes the strip out of its panel, which would otherwise go on asking a deleted source. Unless
// the strip was detached before, the panel must still exist here.
PaintedStrip::~PaintedStrip()
{
    detach();
}

// Leaves the former panel first, so that the strip does not answer for two. With a null panel it
// ends up attached to none.
void PaintedStrip::attachTo(PaintedPanel* panel, PPISupport* measuring)
{
    detach();
    m_panel = panel;
    m_measuring = measuring;
    if (m_panel != nullptr) {
        m_panel->setScopeSource(this);
        m_panel->invalidateTree();
    }
}

void PaintedStrip::detach()
{
    // The panel may have been given another source since, and that one must stay.
    if (m_panel != nullptr && m_panel->getScopeSource() == this) {
        m_panel->setScopeSource(nullptr);
    }
    m_panel = nullptr;
    m_measuring = nullptr;
}

void PaintedStrip::dispose(std::vector<LayoutSupport*>& out)
{
    detach();
    // The canvas keeps an element being dragged alive until the drag ends; it cannot keep one
    // that the strip would delete with itself.
    for (auto& made : m_made) {
        if (!made) {
            continue;
        }
        for (Element& element : made->elements) {
            if (element.painted && element.painted->isActiveDragElement()) {
                // The release leaves an entry without an element in made->elements, which is why
                // other methods check for null. The pointer has to leave m_itemOf and the view
                // too, since the strip no longer owns it.
                Painted* dragged = element.painted.release();
                m_itemOf.erase(dragged);
                std::erase(made->view, dragged);
                dragged->dispose(out);
            }
        }
    }
    Painted::dispose(out);
}

// Elements are laid out relative to the strip, and the origin is added when a query answers, so
// moving the strip needs no new layout of its items.
void PaintedStrip::useHandlePosition(const wxPoint& position)
{
    Painted::useHandlePosition(position);
    m_origin = position;
}

// Turns sizes along and across the strip into width and height: in a column, box(48, 20, 100) is x
// 0, y 48, width 100, height 20. A size of -1 passes through as no limit.
Boundaries PaintedStrip::box(int main, int mainSize, int crossSize) const
{
    return horizontal() ? Boundaries(main, 0, mainSize, crossSize)
                        : Boundaries(0, main, crossSize, mainSize);
}

// Asks the factory once per item: an item for which it gives nothing still gets its record and is
// not asked for again. Elements enter the view and m_itemOf together, which useLayout relies on.
// The returned reference stays valid while further items are made, since each record is an
// allocation of its own.
PaintedStrip::Made& PaintedStrip::make(int item)
{
    std::unique_ptr<Made>& made = m_made[static_cast<std::size_t>(item)];
    if (!made) {
        made = std::make_unique<Made>();
        for (Painted* painted : m_factory ? m_factory(item) : std::vector<Painted*>()) {
            if (painted == nullptr) {
                continue;
            }
            made->elements.push_back({std::unique_ptr<Painted>(painted), LayoutResult()});
            made->view.push_back(painted);
            m_itemOf.emplace(painted, item);
        }
    }
    return *made;
}

// Moves on by the length of each element of position 0, with the gap before the next one. Position
// 1 neither advances nor leaves a gap behind it, so the next element starts at the same place.
// With a gap of 4, an element 20 long, an overlay and an element 30 long stand at 0, 24 and 24,
// and the returned length is 54. Elements without styles are left out.
std::pair<int, int> PaintedStrip::placeElements(Made& made, int mainStart, wxDC* dc, int crossLimit)
{
    // As a box sizer places its items one after another without a limit along its axis.
    const int space = m_gapStyles != nullptr ? m_gapStyles->getScaledSpace() : 0;
    const int crossTarget = m_expandTo;
    int main = mainStart;
    int largest = 0;
    bool gap = false;
    for (Element& element : made.elements) {
        if (!element.painted || element.painted->getStyles() == nullptr) {
            continue;
        }
        const Styles& styles = *element.painted->getStyles();
        if (gap) {
            main += space;
        }
        const bool expand = styles.isExpand();
        element.result =
            element.painted->layout(m_scale, m_elementStyle, dc, box(main, -1, crossLimit),
                                    box(main, -1, expand ? crossLimit : -1), LayoutMode::Force);
        const wxSize size = element.result.getOuterBoundaries().GetSize();
        // A second layout widens an expanding element that stayed below the common cross room,
        // keeping the length just measured. While useLayout measures, m_expandTo is -1 and this
        // step is skipped.
        if (expand && crossTarget > 0 && crossSizeOf(size) < crossTarget) {
            const Boundaries widened = box(main, mainSizeOf(size), crossTarget);
            element.result = element.painted->layout(m_scale, m_elementStyle, dc, widened, widened,
                                                     LayoutMode::Force);
        }
        const wxSize placed = element.result.getOuterBoundaries().GetSize();
        const int position = styles.getPosition();
        if (position == 1) {
            gap = false;
        } else if (position == 0) {
            main += mainSizeOf(placed);
            largest = std::max(largest, crossSizeOf(placed));
            gap = true;
        } else {
            gap = true;
        }
    }
    made.laidOut = true;
    return {main - mainStart, largest};
}

bool PaintedStrip::expands(const Made& made)
{
    return std::any_of(made.elements.begin(), made.elements.end(), [](const Element& element) {
        return element.painted && element.painted->getStyles() != nullptr &&
               element.painted->getStyles()->isExpand();
    });
}

// Uses the geometry left by the last useLayout. Before one the pitch is 0 and every slot would
// start at 0, so the queries check m_measured first.
void PaintedStrip::layoutItem(int item, int slot, wxDC* dc)
{
    placeElements(make(item), slot * m_pitch, dc, m_crossLimit);
}

LayoutResult PaintedStrip::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                     Boundaries& outer, Boundaries&, LayoutMode)
{
    // Kept for items made later, which must be laid out with the same scale, style and limit as
    // those made now.
    m_scale = scale;
    m_elementStyle = elementStyle;
    m_crossLimit = crossSizeOf(outer.GetSize());
    m_measured = true;
    const int count = getCount();
    if (count == 0) {
        m_pitch = 0;
        m_crossExtent = 0;
        return LayoutResult(Boundaries(0, 0, 0, 0));
    }
    const int space = m_gapStyles != nullptr ? m_gapStyles->getScaledSpace() : 0;
    // The first item that shows anything measures the pitch. Across, an item given the room as
    // its least size fills it, as all do; where it does not or the room is unlimited, the
    // expanding elements take the largest item's room, which only all items tell.
    m_crossExtent = 0;
    // An old value would widen expanding elements while they are being measured, and the cross
    // room could then not shrink again.
    m_expandTo = -1;
    int measuring = 0;
    std::pair<int, int> first{0, 0};
    // An item of no length, such as one without elements, cannot give the pitch, so the search
    // goes on in slot order and makes each item it tries.
    for (; measuring < count; ++measuring) {
        first =
            placeElements(make(m_order[static_cast<std::size_t>(measuring)]), 0, dc, m_crossLimit);
        if (first.first > 0) {
            break;
        }
    }
    // The least length of 1 keeps the pitch usable as a divisor when no item has a length. Items
    // 20 long with a gap of 4 give a pitch of 24.
    m_pitch = std::max(first.first, 1) + space;
    m_crossExtent = first.second;
    const bool expanding =
        measuring < count && expands(make(m_order[static_cast<std::size_t>(measuring)]));
    // Here every item is made and laid out twice: once for its own cross size, then with the
    // largest as the target. Cross sizes of 80, 120 and 100 give a room of 120, to which the
    // expanding elements of the first and third are widened. Otherwise the measuring item's cross
    // size stands for the whole strip.
    if (expanding && (m_crossLimit == -1 || m_crossExtent < m_crossLimit)) {
        for (int slot = 0; slot < count; ++slot) {
            m_crossExtent =
                std::max(m_crossExtent, placeElements(make(m_order[static_cast<std::size_t>(slot)]),
                                                      slot * m_pitch, dc, m_crossLimit)
                                            .second);
        }
        m_expandTo = m_crossExtent;
        for (int slot = 0; slot < count; ++slot) {
            layoutItem(m_order[static_cast<std::size_t>(slot)], slot, dc);
        }
    } else {
        // The made items in their slots, the one that measured included (it stood in the
        // first).
        for (const auto& [painted, item] : m_itemOf) {
            // m_itemOf has an entry per element, so acting on the first of the view lays an item
            // out once. The view cannot be empty here, as elements enter and leave both together.
            // These items are already made, so the map does not change during the loop.
            const Made& made = *m_made[static_cast<std::size_t>(item)];
            if (made.view.front() == painted) {
                layoutItem(item, m_slotOf[static_cast<std::size_t>(item)], dc);
            }
        }
    }
    // No gap follows the last item: 5 items at a pitch of 24 with a gap of 4 take 116.
    const int mainExtent = count * m_pitch - space;
    return LayoutResult(horizontal() ? Boundaries(0, 0, mainExtent, m_crossExtent)
                                     : Boundaries(0, 0, m_crossExtent, mainExtent));
}

// Before the first layout the elements come back made but not placed. After it, a slot asked for
// the first time is laid out at once, so that findScope can answer for its elements.
const std::vector<Painted*>& PaintedStrip::elementsAt(int slot)
{
    if (slot < 0 || slot >= getCount()) {
        return m_none;
    }
    const int item = m_order[static_cast<std::size_t>(slot)];
    Made& made = make(item);
    if (m_measured && !made.laidOut) {
        BorrowedContext context(m_measuring, nullptr);
        layoutItem(item, slot, context.get());
    }
    return made.view;
}

Painted* PaintedStrip::firstAt(int slot)
{
    const std::vector<Painted*>& elements = elementsAt(slot);
    return elements.empty() ? nullptr : elements.front();
}

// target counts places in the order before the move, from 0 to count; slot and slot + 1 both mean
// where the item already is. In the order 0 1 2 3 4, moving slot 1 to target 4 gives 0 2 3 1 4,
// and moving slot 3 to target 1 gives 0 3 1 2 4. Both change slots 1 to 3, the range from low 1 up
// to but without high 4.
bool PaintedStrip::moveItem(int slot, int target)
{
    const int count = getCount();
    if (slot < 0 || slot >= count || target < 0 || target > count ||
        (target >= slot && target <= slot + 1)) {
        return false;
    }
    const auto first = m_order.begin();
    int low = 0;
    int high = 0;
    if (target < slot) {
        std::rotate(first + target, first + slot, first + slot + 1);
        low = target;
        high = slot + 1;
    } else {
        std::rotate(first + slot, first + slot + 1, first + target);
        low = slot;
        high = target;
    }
    BorrowedContext context(m_measuring, nullptr);
    for (int s = low; s < high; ++s) {
        const int item = m_order[static_cast<std::size_t>(s)];
        m_slotOf[static_cast<std::size_t>(item)] = s;
        const auto& made = m_made[static_cast<std::size_t>(item)];
        // A laid-out item must be placed anew, since its position comes from its slot; the others
        // get theirs when first asked for.
        if (m_measured && made && made->laidOut) {
            layoutItem(item, s, context.get());
        }
    }
    markDirty();
    return true;
}

// Slot s covers s * pitch to s * pitch + size - 1. The first slot is therefore (low - size + 1) /
// pitch rounded up, written as a negated floor, and the last is high / pitch rounded down. With
// pitch 24 and size 20, low 20 and high 23 lie in a gap and give {1, 0}: a first above the last
// means no slot, as {0, -1} does.
std::pair<int, int> PaintedStrip::slotsMeeting(int low, int high) const
{
    const int count = getCount();
    const int space = m_gapStyles != nullptr ? m_gapStyles->getScaledSpace() : 0;
    const int size = m_pitch - space;
    if (!m_measured || count == 0 || m_pitch <= 0 || size <= 0 || high < low) {
        return {0, -1};
    }
    const int first = std::max(0, -stripFloorDivide(-(low - size + 1), m_pitch));
    const int last = std::min(count - 1, stripFloorDivide(high, m_pitch));
    return {first, last};
}

// Copies the item's scopes out in panel coordinates; a null clip or at does not filter. It lays
// nothing out, so callers do that first.
void PaintedStrip::appendScopes(int slot, const wxRect* clip, const wxPoint* at,
                                std::vector<PaintedScope>& out)
{
    const int item = m_order[static_cast<std::size_t>(slot)];
    Made& made = make(item);
    if (!made.laidOut) {
        return;
    }
    for (const Element& element : made.elements) {
        if (!element.painted) {
            continue;
        }
        const wxPoint offset = m_origin + element.result.getPosition();
        for (const PaintedScope& scope : element.result.getScopes()) {
            const wxRect& relative = scope.getRect();
            if (relative.x == -1 || relative.y == -1 || relative.width <= 0 ||
                relative.height <= 0) {
                continue;
            }
            const wxRect placed(relative.GetPosition() + offset, relative.GetSize());
            if ((clip != nullptr && !placed.Intersects(*clip)) ||
                (at != nullptr && !placed.Contains(*at))) {
                continue;
            }
            // The offset goes into the copy. The stored scope stays relative to its element, or
            // each query would move it further.
            out.push_back(scope);
            out.back().addOffset(offset);
        }
    }
}

void PaintedStrip::findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out)
{
    if (!m_measured || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // From panel to strip coordinates, with high inclusive. With the origin at 80, a rectangle
    // from 100 and 50 long covers 20 to 69, which at a pitch of 24 and a gap of 4 meets slots 1
    // and 2.
    const int low = mainOf(rect) - (horizontal() ? m_origin.x : m_origin.y);
    const int high = low + mainSizeOf(rect.GetSize()) - 1;
    const auto [first, last] = slotsMeeting(low, high);
    BorrowedContext context(m_measuring, nullptr);
    for (int slot = first; slot <= last; ++slot) {
        const int item = m_order[static_cast<std::size_t>(slot)];
        Made& made = make(item);
        if (!made.laidOut) {
            layoutItem(item, slot, context.get());
        }
        appendScopes(slot, &rect, nullptr, out);
    }
}

void PaintedStrip::findAtPos(const wxPoint& point, std::vector<PaintedScope>& out)
{
    findIntersecting(wxRect(point, wxSize(1, 1)), out);
}

void PaintedStrip::findNearCandidates(const wxPoint& point, std::vector<PaintedScope>& out, int k)
{
    const int count = getCount();
    if (!m_measured || k <= 0 || count == 0 || m_pitch <= 0) {
        return;
    }
    // The items around the nearest slot.
    const int position = horizontal() ? point.x - m_origin.x : point.y - m_origin.y;
    // Division gives a point in a gap to the slot before it, although the next may be closer: at a
    // pitch of 24, position 23 falls to slot 0, one step from slot 1. Hence the neighbours are
    // taken too. The clamp gives a point beyond either end the outermost slot.
    const int nearest = std::clamp(stripFloorDivide(position, m_pitch), 0, count - 1);
    BorrowedContext context(m_measuring, nullptr);
    for (int slot = std::max(0, nearest - 1); slot <= std::min(count - 1, nearest + 1); ++slot) {
        const int item = m_order[static_cast<std::size_t>(slot)];
        if (!make(item).laidOut) {
            layoutItem(item, slot, context.get());
        }
        // Nothing is filtered or sorted by distance here, and there may be more than k candidates.
        appendScopes(slot, nullptr, nullptr, out);
    }
}

// Gives the present place of a remembered scope, found by its element and id. It makes and lays
// out nothing: an element that is not the strip's, or not yet laid out, has no answer.
std::optional<PaintedScope> PaintedStrip::findScope(const PaintedScope& scope)
{
    if (!scope.hasPainted()) {
        return std::nullopt;
    }
    const auto found = m_itemOf.find(scope.getPainted());
    if (found == m_itemOf.end()) {
        return std::nullopt;
    }
    const Made& made = *m_made[static_cast<std::size_t>(found->second)];
    if (!made.laidOut) {
        return std::nullopt;
    }
    for (const Element& element : made.elements) {
        if (element.painted.get() != scope.getPainted()) {
            continue;
        }
        for (const PaintedScope& stored : element.result.getScopes()) {
            if (stored.getId() == scope.getId()) {
                PaintedScope placed = stored;
                placed.addOffset(m_origin + element.result.getPosition());
                return placed;
            }
        }
    }
    return std::nullopt;
}

// Comes from count and pitch alone, without making an item, and is empty before the first layout.
wxRect PaintedStrip::getSpanningRect() const
{
    const int count = getCount();
    if (!m_measured || count == 0 || m_pitch <= 0 || m_crossExtent <= 0) {
        return wxRect(0, 0, 0, 0);
    }
    const int space = m_gapStyles != nullptr ? m_gapStyles->getScaledSpace() : 0;
    const int mainExtent = count * m_pitch - space;
    return horizontal() ? wxRect(m_origin, wxSize(mainExtent, m_crossExtent))
                        : wxRect(m_origin, wxSize(m_crossExtent, mainExtent));
}
