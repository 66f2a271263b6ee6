#pragma once

#include "gui/painted/LayoutSupport.h"
#include "gui/painted/PaintedSizerItem.h"

#include <optional>
#include <unordered_map>
#include <vector>

class Painted;
class PaintedPanel;

/// The base of every sizer of a painted tree: an ordered list of items (painted elements,
/// panels, nested sizers) with their last layout results. Subclasses place the items in
/// `useLayout`; the base keeps the registry by id, the parent chain and owner panel through
/// which changes mark the tree dirty, the exposed-scope counts, the disposal of removed items,
/// deep copies and the collection of the subtree's scopes. Holds its items by plain pointers and
/// deletes none of them: deletion goes through `dispose`. Main thread only.
class PaintedSizer : public LayoutSupport {
public:
    using Items = std::vector<PaintedSizerItem>;
    using iterator = Items::iterator;

    PaintedSizer();
    explicit PaintedSizer(int expectedItemCount);
    /// Uses the given (shared) record.
    PaintedSizer(Styles* styles, int expectedItemCount);
    /// A deep copy: every item's object is cloned and held by the copy.
    PaintedSizer(const PaintedSizer& other);
    ~PaintedSizer() override;

    PGFItemType getType() const override { return PGFItemType::SIZER; }
    PaintedSizer* clone() const override;

    /// Dispatches on the object's type; other types add nothing.
    void add(LayoutSupport* object);
    virtual void addPainted(Painted* painted);
    virtual void addPanel(PaintedPanel* panel);
    virtual void addSizer(PaintedSizer* sizer);
    /// In front of `position`; return the new item's position (`end()` for an unknown type).
    iterator insert(iterator position, LayoutSupport* object);
    virtual iterator insertPainted(iterator position, Painted* painted);
    virtual iterator insertPanel(iterator position, PaintedPanel* panel);
    virtual iterator insertSizer(iterator position, PaintedSizer* sizer);
    void addChild(PaintedSizer* sizer);

    /// Removes the item, keeps its object for this sizer's disposal; returns the next position.
    iterator erase(iterator position);
    /// Erases the first item referring to `object`; false when there is none.
    bool remove(LayoutSupport* object);
    void pop_back();
    /// Forgets all items without disposing them; the caller owns or disposes their objects.
    void clear();

    /// Moves item `index` in front of the item that was at `target`; false without change when
    /// out of range or nothing would move.
    bool moveItem(std::size_t index, std::size_t target);
    /// Moves `count` items from `first` in front of the item that was at `target`.
    bool moveRange(std::size_t first, std::size_t count, std::size_t target);

    iterator begin() { return m_sizerItems.begin(); }
    iterator end() { return m_sizerItems.end(); }
    std::size_t size() const { return m_sizerItems.size(); }
    bool isEmpty() const { return m_sizerItems.empty(); }
    Items& getSizerItems() { return m_sizerItems; }
    const Items& getSizerItems() const { return m_sizerItems; }
    /// A copy of the last item; the sizer must not be empty.
    PaintedSizerItem back() const { return m_sizerItems.back(); }
    std::optional<PaintedSizerItem> findSizerItem(LayoutSupport* object) const;
    /// The referenced panel, sizer or the layout part of the painted element; null when empty.
    static LayoutSupport* getPrimaryLayoutReference(const PaintedSizerItem& item);

    PaintedPanel* getOwnerPanel() const { return m_ownerPanel; }
    PaintedSizer* getParent() const { return m_parent; }
    void setParent(PaintedSizer* parent) { m_parent = parent; }
    /// Sets the owner of this sizer and of all nested sizers.
    void setOwnerPanel(PaintedPanel* panel);
    const std::vector<PaintedSizer*>& getChildren() const { return m_children; }
    void setExpectedItemCount(int count, bool shrink);

    static std::unordered_map<int, PaintedSizer*>& sizers();
    static std::optional<PaintedSizer*> findById(int id);

    /// Sets the flag and, when it was clear, marks the parent sizer or else the owner panel.
    void markDirty() override;
    /// Empties every item's result; with `recursive` nested sizers too.
    void clearLayout(bool recursive);
    /// Appends the exposed scopes of the whole subtree, moved by `offset`.
    void collect(std::vector<PaintedScope>& scopes, const wxPoint& offset) const;
    void collect(std::vector<PaintedScope>& scopes) const { collect(scopes, wxPoint(0, 0)); }
    void dispose(std::vector<LayoutSupport*>& out) override;

protected:
    void useGlobalDefineInnerScopes() override;
    void addExposedScopes(LayoutResult& result) override;

    /// Lays out the item's object through its layout template and returns the result.
    LayoutResult layoutItem(const PaintedSizerItem& item, double scale, ElementStyle elementStyle,
                            wxDC* dc, const Boundaries& outer, const Boundaries& inner,
                            LayoutMode mode) const;
    /// The item's object, when it is displayed.
    static LayoutSupport* displayedObject(const PaintedSizerItem& item);
    /// The item's object when it is displayed; a hidden one gets an invalid result and a clear
    /// dirty flag and, like an empty reference, gives null.
    static LayoutSupport* flowingObject(PaintedSizerItem& item);

private:
    void initialise(int expectedItemCount);
    /// Common part of the add and insert operations: marks the object as held and counts its
    /// scopes.
    void adopt(LayoutSupport* object);
    template <class T> iterator insertItem(iterator position, T* object);

    std::vector<LayoutSupport*> m_pendingDisposals;
    Items m_sizerItems;
    PaintedSizer* m_parent = nullptr;
    PaintedPanel* m_ownerPanel = nullptr;
    std::vector<PaintedSizer*> m_children;
    int m_expectedItemCount = 50;
};
