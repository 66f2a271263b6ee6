#pragma once

#include "gui/scaling/BaseSize.h"
#include "gui/scaling/ScalingSupport.h"

#include <utility>
#include <vector>

// The one rule that turns a base value into a screen value: each number times the factor,
// rounded half away from zero, except -1 (the GUI library's default), which stays -1. Texts are
// not changed.
int scale(int value, double factor);
wxSize scale(const wxSize& value, double factor);
wxPoint scale(const wxPoint& value, double factor);
wxRect scale(const wxRect& value, double factor);
wxString scale(const wxString& value, double factor);

/// A registry of scaled values. Each registered BaseSize gets a cell, a value on the heap that
/// the registry owns and keeps at the scaled value of its base for the current factor and element
/// style; holders keep the raw pointer to the cell and read it directly. A cell's address never
/// changes while it is registered. Cells are freed when the registry is destroyed, by
/// `clearSizes(true)` and by `removeScalableSize(cell, true)`; holders never free them and must
/// not read them after the registry is gone.
///
/// Instantiated for int, wxSize, wxPoint, wxRect and wxString. Main thread only.
template <typename T> class ScalingSizes : public virtual ScalingSupport {
public:
    ScalingSizes() = default;
    /// Takes over the other's factor and element style but no cells.
    ScalingSizes(const ScalingSizes& other) : ScalingSupport(other) {}
    ScalingSizes& operator=(const ScalingSizes&) = delete;
    ~ScalingSizes() override;

    /// Registers a copy of `base` and returns its new cell, already holding the scaled value.
    virtual T* addScalableSize(const BaseSize<T>& base);
    /// Replaces the base of `cell` and rescales the cell. A cell that is not registered is left
    /// alone.
    virtual void updateScalableSize(T* cell, const BaseSize<T>& base);
    /// Unregisters `cell` (freeing it when `destroy` is true), keeping the order of the others.
    /// A cell that is not registered is neither touched nor freed.
    virtual void removeScalableSize(T* cell, bool destroy);

    /// Stores the (limited) factor and the element style, then recomputes every cell in the order
    /// of registration, whether or not anything changed.
    void scale(double factor, ElementStyle style) override;
    /// The scaled value of `base` for the current factor and element style; registers nothing.
    T scale(const BaseSize<T>& base) const;

    /// The base registered for `cell`, valid until the entries next change. For a cell that is
    /// not registered an error is logged and a shared zero base without per-style values is
    /// returned (callers must not change it).
    const BaseSize<T>& getBase(const T* cell) const;

    int countScalableSizes() const { return static_cast<int>(m_entries.size()); }
    void reserve(int n) { m_entries.reserve(n > 0 ? static_cast<std::size_t>(n) : 0U); }
    /// Forgets every entry; frees the cells too when `destroy` is true.
    void clearSizes(bool destroy);

private:
    std::vector<std::pair<T*, BaseSize<T>>> m_entries;
};

extern template class ScalingSizes<int>;
extern template class ScalingSizes<wxSize>;
extern template class ScalingSizes<wxPoint>;
extern template class ScalingSizes<wxRect>;
extern template class ScalingSizes<wxString>;
