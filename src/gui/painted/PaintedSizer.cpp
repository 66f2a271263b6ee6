/*
 * Keeps an ordered list of elements, panels and nested sizers and the links that belong to it: the
 * sizer id in the objects, the parent and owner panel of nested sizers, and the recursive scope
 * count. Insertion sets these up and removal takes them back, and both mark the sizer dirty, which
 * travels up to the owner panel. After a layout, collect turns the items' results into scopes in
 * the panel's coordinates. Erased objects wait in a pending list until dispose hands them on
 * together with the rest.
 */
#include "gui/painted/PaintedSizer.h"

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedPanel.h"

#include <algorithm>

// The new item is built from the cloned object alone. It does not take over the layout result, so
// the copy has to be laid out before its scopes can be collected.
PaintedSizerItem PaintedSizerItem::cloneReferences() const
{
    if (Painted* painted = m_reference.getPainted()) {
        return PaintedSizerItem(painted->clone());
    }
    if (PaintedPanel* panel = m_reference.getPanel()) {
        return PaintedSizerItem(panel->clone());
    }
    if (PaintedSizer* sizer = m_reference.getSizer()) {
        return PaintedSizerItem(sizer->clone());
    }
    return PaintedSizerItem(static_cast<Painted*>(nullptr));
}

PaintedSizer::PaintedSizer()
{
    initialise(50);
}

PaintedSizer::PaintedSizer(int expectedItemCount)
{
    initialise(expectedItemCount);
}

PaintedSizer::PaintedSizer(Styles* styles, int expectedItemCount) : LayoutSupport(styles)
{
    initialise(expectedItemCount);
}

// The parent and owner panel are not copied: the clone stands alone until it is inserted into a
// sizer or set on a panel. Items are cloned in their original order, on which PaintedPanel::clone
// relies to pair panels.
PaintedSizer::PaintedSizer(const PaintedSizer& other)
    : TypedObjectBase(other), LayoutSupport(other), m_expectedItemCount(other.m_expectedItemCount)
{
    setTag(pgfTypeBit(PGF_BIT_SIZER), PGF_SET_SIZER);
    // The copy is registered under its own id, and its objects get that id too, so that they lead
    // to the copy and not to the original.
    sizers()[getId()] = this;
    m_sizerItems.reserve(std::max(other.m_sizerItems.size(),
                                  static_cast<std::size_t>(std::max(m_expectedItemCount, 0))));
    for (const PaintedSizerItem& item : other.m_sizerItems) {
        PaintedSizerItem copy = item.cloneReferences();
        if (LayoutSupport* object = getPrimaryLayoutReference(copy)) {
            object->setSizerId(getId());
        }
        if (PaintedSizer* sizer = copy.getReference().getSizer()) {
            addChild(sizer);
        }
        m_sizerItems.push_back(std::move(copy));
    }
}

PaintedSizer::~PaintedSizer()
{
    // The registry holds plain pointers, so findById must not find this sizer any longer.
    sizers().erase(getId());
    // Nested sizers and the parent may be deleted in any order from a disposal list.
    for (PaintedSizer* child : m_children) {
        child->m_parent = nullptr;
    }
    if (m_parent != nullptr) {
        std::erase(m_parent->m_children, this);
    }
}

void PaintedSizer::initialise(int expectedItemCount)
{
    m_expectedItemCount = expectedItemCount;
    // A negative count would become an enormous size after the cast, so it is raised to 0.
    m_sizerItems.reserve(static_cast<std::size_t>(std::max(expectedItemCount, 0)));
    setTag(pgfTypeBit(PGF_BIT_SIZER), PGF_SET_SIZER);
    sizers()[getId()] = this;
    // By default a sizer offers no scope of its own, and the recursive count then comes from its
    // items.
    setExposeFullScope(false);
    setMaxExposedScopeCount(0);
}

PaintedSizer* PaintedSizer::clone() const
{
    return new PaintedSizer(*this);
}

// A static inside the function exists from the first call on, whichever sizer is constructed
// first.
std::unordered_map<int, PaintedSizer*>& PaintedSizer::sizers()
{
    static std::unordered_map<int, PaintedSizer*> registry;
    return registry;
}

std::optional<PaintedSizer*> PaintedSizer::findById(int id)
{
    const auto& registry = sizers();
    const auto found = registry.find(id);
    if (found == registry.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Gives the common base of whatever the item refers to, or null for an empty reference, which
// callers have to test.
LayoutSupport* PaintedSizer::getPrimaryLayoutReference(const PaintedSizerItem& item)
{
    const LayoutReference& reference = item.getReference();
    switch (reference.getKind()) {
    case LayoutReference::PAINTED:
        return reference.getPainted();
    case LayoutReference::PANEL:
        return reference.getPanel();
    case LayoutReference::SIZER:
        return reference.getSizer();
    default:
        return nullptr;
    }
}

LayoutSupport* PaintedSizer::displayedObject(const PaintedSizerItem& item)
{
    LayoutSupport* object = getPrimaryLayoutReference(item);
    return object != nullptr && object->isDisplayed() ? object : nullptr;
}

LayoutSupport* PaintedSizer::flowingObject(PaintedSizerItem& item)
{
    LayoutSupport* object = getPrimaryLayoutReference(item);
    if (object != nullptr && !object->isDisplayed()) {
        // An invalid result keeps collect from using an element's old place if it is shown again
        // before the next layout.
        item.getLayoutResult().setValid(false);
        // A hidden object is not laid out, so its flag would stay set. In panels and sizers a set
        // flag ends markDirty early, and later changes would not reach the tree above.
        object->clearDirty();
        return nullptr;
    }
    return object;
}

LayoutResult PaintedSizer::layoutItem(const PaintedSizerItem& item, double scale,
                                      ElementStyle elementStyle, wxDC* dc, const Boundaries& outer,
                                      const Boundaries& inner, LayoutMode mode) const
{
    // The item must refer to an object; there is no test for an empty reference here.
    return getPrimaryLayoutReference(item)->layout(scale, elementStyle, dc, outer, inner, mode);
}

void PaintedSizer::adopt(LayoutSupport* object)
{
    object->setSizerId(getId());
}

// Shared by the typed inserts, which have ruled out null. The insertion may move the items to new
// storage, so callers must go on with the returned iterator, which points to the new item.
template <class T> PaintedSizer::iterator PaintedSizer::insertItem(iterator position, T* object)
{
    adopt(object);
    // Only nested sizers need the parent link. The test is made at compile time because addChild
    // accepts nothing but sizers.
    if constexpr (std::is_same_v<T, PaintedSizer>) {
        addChild(object);
    }
    position = m_sizerItems.insert(position, PaintedSizerItem(object));
    addRecursiveMaxExposedScopeCountDelta(object->getRecursiveMaxExposedScopeCount());
    markDirty();
    return position;
}

void PaintedSizer::add(LayoutSupport* object)
{
    insert(end(), object);
}

void PaintedSizer::addPainted(Painted* painted)
{
    insertItem(end(), painted);
}

void PaintedSizer::addPanel(PaintedPanel* panel)
{
    insertItem(end(), panel);
}

void PaintedSizer::addSizer(PaintedSizer* sizer)
{
    insertItem(end(), sizer);
}

// Returning end() means that nothing was inserted, as a successful insertion returns the place of
// the new item.
PaintedSizer::iterator PaintedSizer::insert(iterator position, LayoutSupport* object)
{
    if (object == nullptr) {
        return end();
    }
    switch (object->getType()) {
    case PGFItemType::PANEL:
        return insertPanel(position, static_cast<PaintedPanel*>(object));
    case PGFItemType::PAINTED:
        // This cast can give null, which insertPainted answers with end().
        return insertPainted(position, dynamic_cast<Painted*>(object));
    case PGFItemType::SIZER:
        return insertSizer(position, static_cast<PaintedSizer*>(object));
    default:
        return end();
    }
}

PaintedSizer::iterator PaintedSizer::insertPainted(iterator position, Painted* painted)
{
    return painted == nullptr ? end() : insertItem(position, painted);
}

PaintedSizer::iterator PaintedSizer::insertPanel(iterator position, PaintedPanel* panel)
{
    return panel == nullptr ? end() : insertItem(position, panel);
}

PaintedSizer::iterator PaintedSizer::insertSizer(iterator position, PaintedSizer* sizer)
{
    return sizer == nullptr ? end() : insertItem(position, sizer);
}

void PaintedSizer::addChild(PaintedSizer* sizer)
{
    m_children.push_back(sizer);
    sizer->m_parent = this;
    sizer->setOwnerPanel(m_ownerPanel);
}

// The panel is passed down the whole sizer tree, so nested sizers at any depth know it.
void PaintedSizer::setOwnerPanel(PaintedPanel* panel)
{
    m_ownerPanel = panel;
    for (PaintedSizer* child : m_children) {
        child->setOwnerPanel(panel);
    }
}

// The position must point to an item, not to end(). Iterators from before the call are not to be
// used; the returned one points to the item after the erased one.
PaintedSizer::iterator PaintedSizer::erase(iterator position)
{
    if (LayoutSupport* object = getPrimaryLayoutReference(*position)) {
        // The object's share is subtracted while the object still reports it, before it is
        // disposed. Widening comes before the minus sign so that the value is a proper negative
        // number.
        addRecursiveMaxExposedScopeCountDelta(
            -std::int64_t{object->getRecursiveMaxExposedScopeCount()});
        object->setSizerId(-1);
        if (PaintedSizer* sizer = position->getReference().getSizer()) {
            const auto child = std::find(m_children.rbegin(), m_children.rend(), sizer);
            if (child != m_children.rend()) {
                // A reverse iterator's base lies one element further on. For B in [A, B, C],
                // next(child) stands on A and its base is B, the element to erase.
                m_children.erase(std::next(child).base());
            }
            // A removed sizer must not reach this tree any more.
            sizer->m_parent = nullptr;
            sizer->setOwnerPanel(nullptr);
        }
        // What the object hands over is kept here and passed on by this sizer's own dispose, so it
        // is not deleted during the erase.
        object->dispose(m_pendingDisposals);
    }
    position = m_sizerItems.erase(position);
    markDirty();
    return position;
}

bool PaintedSizer::remove(LayoutSupport* object)
{
    for (auto it = begin(); it != end(); ++it) {
        if (object != nullptr && getPrimaryLayoutReference(*it) == object) {
            // Erasing invalidates the loop's iterator, so the search ends with the first match.
            erase(it);
            return true;
        }
    }
    return false;
}

void PaintedSizer::pop_back()
{
    if (!m_sizerItems.empty()) {
        erase(std::prev(end()));
    }
}

// Unlike erase, this does not dispose the objects: they are let go and remain the caller's
// concern. Objects already waiting for disposal stay in the pending list.
void PaintedSizer::clear()
{
    const bool hadItems = !m_sizerItems.empty();
    // Forgotten objects must not reach this sizer any more.
    for (const PaintedSizerItem& item : m_sizerItems) {
        if (LayoutSupport* object = getPrimaryLayoutReference(item)) {
            object->setSizerId(-1);
        }
    }
    for (PaintedSizer* child : m_children) {
        child->m_parent = nullptr;
        child->setOwnerPanel(nullptr);
    }
    m_sizerItems.clear();
    m_children.clear();
    // The difference removes the items' share and leaves the sizer's own: with 1 of its own and 8
    // in total the delta is -7.
    addRecursiveMaxExposedScopeCountDelta(std::int64_t{getMaxExposedScopeCount()} -
                                          getRecursiveMaxExposedScopeCount());
    if (hadItems) {
        markDirty();
    }
}

// The target is a gap counted before the move. In [A, B, C, D], moving index 0 to 3 gives [B, C,
// A, D], and index 3 to 1 gives [A, D, B, C]. The gaps on both sides of the item change nothing
// and return false.
bool PaintedSizer::moveItem(std::size_t index, std::size_t target)
{
    const std::size_t count = m_sizerItems.size();
    if (index >= count || target > count || target == index || target == index + 1) {
        return false;
    }
    const auto first = m_sizerItems.begin();
    if (target > index) {
        std::rotate(first + index, first + index + 1, first + target);
    } else {
        std::rotate(first + target, first + index, first + index + 1);
    }
    markDirty();
    return true;
}

// Works like moveItem for a block. In [A, B, C, D, E], first 1 and count 2 with target 5 give [A,
// D, E, B, C], with target 0 [B, C, A, D, E]. A target within the block or at its edges returns
// false.
bool PaintedSizer::moveRange(std::size_t first, std::size_t count, std::size_t target)
{
    const std::size_t total = m_sizerItems.size();
    if (count == 0 || first >= total || first + count > total || target > total ||
        (target >= first && target <= first + count)) {
        return false;
    }
    const auto items = m_sizerItems.begin();
    if (target < first) {
        std::rotate(items + target, items + first, items + first + count);
    } else {
        std::rotate(items + first, items + first + count, items + target);
    }
    markDirty();
    return true;
}

// Returns a copy of the item, so changes to it do not reach the sizer.
std::optional<PaintedSizerItem> PaintedSizer::findSizerItem(LayoutSupport* object) const
{
    for (const PaintedSizerItem& item : m_sizerItems) {
        if (object != nullptr && getPrimaryLayoutReference(item) == object) {
            return item;
        }
    }
    return std::nullopt;
}

void PaintedSizer::setExpectedItemCount(int count, bool shrink)
{
    m_expectedItemCount = count;
    const auto reserved = static_cast<std::size_t>(std::max(count, 0));
    m_sizerItems.reserve(reserved);
    m_pendingDisposals.reserve(reserved);
    if (shrink) {
        m_sizerItems.shrink_to_fit();
        m_pendingDisposals.shrink_to_fit();
    }
}

void PaintedSizer::markDirty()
{
    const bool wasDirty = isDirty();
    LayoutSupport::markDirty();
    if (wasDirty) {
        return;
    }
    // A nested sizer knows its owner panel too but tells its parent first; going straight to the
    // panel would leave the sizers in between clean.
    if (m_parent != nullptr) {
        m_parent->markDirty();
    } else if (m_ownerPanel != nullptr) {
        m_ownerPanel->markDirty();
    }
}

// Results of nested panels' contents are not touched here; PaintedPanel::clearLayout reaches them
// through its children.
void PaintedSizer::clearLayout(bool recursive)
{
    for (PaintedSizerItem& item : m_sizerItems) {
        item.setLayoutResult(LayoutResult());
        if (recursive) {
            if (PaintedSizer* sizer = item.getReference().getSizer()) {
                sizer->clearLayout(true);
            }
        }
    }
}

void PaintedSizer::collect(std::vector<PaintedScope>& scopes, const wxPoint& offset) const
{
    for (const PaintedSizerItem& item : m_sizerItems) {
        const LayoutSupport* object = displayedObject(item);
        const LayoutResult& result = item.getLayoutResult();
        // Hidden objects are left out. The validity test concerns painted elements only, so panels
        // and sizers go on with whatever scopes their result holds.
        if (object == nullptr || (item.getReference().hasPainted() && !result.isValid())) {
            continue;
        }
        const wxPoint at = offset + result.getPosition();
        if (PaintedPanel* panel = item.getReference().getPanel()) {
            // Queries convert coordinates with this position, so a nested panel has to follow the
            // place collected here. Its contents are not added, as it keeps them in its own tree.
            panel->setPosition(at);
        }
        for (const PaintedScope& scope : result.getScopes()) {
            const wxRect& rect = scope.getRect();
            if (rect.x == -1 || rect.y == -1 || rect.width <= 0 || rect.height <= 0) {
                continue;
            }
            scopes.push_back(scope);
            scopes.back().addOffset(at);
        }
        if (const PaintedSizer* sizer = item.getReference().getSizer()) {
            const Boundaries& inner = result.getInnerBoundaries();
            // The items of a nested sizer are placed relative to its inner area: a result at (10,
            // 20) with inner offset (3, 4) puts their origin at (13, 24).
            sizer->collect(scopes, at + wxPoint(inner.x, inner.y));
        }
    }
}

// The objects of the items come first, then those erased earlier, and the sizer itself last. The
// list only gathers pointers, so the children can still be reached below to cut their links.
void PaintedSizer::dispose(std::vector<LayoutSupport*>& out)
{
    for (const PaintedSizerItem& item : m_sizerItems) {
        if (LayoutSupport* object = getPrimaryLayoutReference(item)) {
            object->dispose(out);
        }
    }
    out.insert(out.end(), m_pendingDisposals.begin(), m_pendingDisposals.end());
    m_pendingDisposals.clear();
    // A nested sizer that is not disposable stays alive without this tree above it.
    for (PaintedSizer* child : m_children) {
        child->m_parent = nullptr;
        child->setOwnerPanel(nullptr);
    }
    m_children.clear();
    m_sizerItems.clear();
    m_sizerItems.reserve(static_cast<std::size_t>(std::max(m_expectedItemCount, 0)));
    // Without items only the sizer's own scope count may remain, as in clear.
    addRecursiveMaxExposedScopeCountDelta(std::int64_t{getMaxExposedScopeCount()} -
                                          getRecursiveMaxExposedScopeCount());
    LayoutSupport::dispose(out);
}

void PaintedSizer::useGlobalDefineInnerScopes()
{
    LayoutSupport::useGlobalDefineInnerScopes();
    getFullScope()->setDropTarget(true);
}

void PaintedSizer::addExposedScopes(LayoutResult& result)
{
    forEachExposedScope([this, &result](InnerScope* scope) {
        const Boundaries& inner = result.getInnerBoundaries();
        // The full scope follows the inner area of the layout. If that area is empty, the scope
        // keeps the rectangle it had.
        if (scope->getId() == SCOPE_FULL && inner.width > 0 && inner.height > 0) {
            scope->setRect(inner);
        }
        result.addScope(this, scope->getRect(), scope->getId());
    });
}
