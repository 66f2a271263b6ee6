/*
 * Converts base values to screen values and keeps registered cells in step with the current factor
 * and style. The numeric conversions all end in the int overload, and the registry picks the base
 * value for the style before calling it. A change of factor or style is stored in the virtual base
 * first and then written into the existing cells.
 */
#include "gui/scaling/ScalingSizes.h"

#include <wx/log.h>

#include <algorithm>

int scale(int value, double factor)
{
    // At factor 2 the default marker would otherwise turn into -2. Other negative values are
    // scaled: -3 at 1.5 gives -4.5 and rounds to -5.
    if (value == -1) {
        return -1;
    }
    return roundHalfAwayFromZero(static_cast<double>(value) * factor);
}

wxSize scale(const wxSize& value, double factor)
{
    return wxSize(scale(value.x, factor), scale(value.y, factor));
}

wxPoint scale(const wxPoint& value, double factor)
{
    return wxPoint(scale(value.x, factor), scale(value.y, factor));
}

wxRect scale(const wxRect& value, double factor)
{
    // Position and extent are rounded separately, so the right edge can shift: x 1 and width 1 at
    // 1.5 give 2 + 2 = 4, not 3.
    return wxRect(scale(value.x, factor), scale(value.y, factor), scale(value.width, factor),
                  scale(value.height, factor));
}

wxString scale(const wxString& value, double)
{
    return value;
}

template <typename T> ScalingSizes<T>::~ScalingSizes()
{
    clearSizes(true);
}

template <typename T> T* ScalingSizes<T>::addScalableSize(const BaseSize<T>& base)
{
    T* cell = new T(scale(base));
    m_entries.emplace_back(cell, base);
    return cell;
}

template <typename T> void ScalingSizes<T>::updateScalableSize(T* cell, const BaseSize<T>& base)
{
    for (auto& entry : m_entries) {
        if (entry.first == cell) {
            entry.second = base;
            *cell = scale(base);
            return;
        }
    }
}

template <typename T> void ScalingSizes<T>::removeScalableSize(T* cell, bool destroy)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [cell](const auto& entry) { return entry.first == cell; });
    if (found == m_entries.end()) {
        return;
    }
    // With `destroy` false the cell lives on and the caller has to free it, as the registry no
    // longer knows it.
    if (destroy) {
        delete found->first;
    }
    m_entries.erase(found);
}

template <typename T> void ScalingSizes<T>::scale(double factor, ElementStyle style)
{
    // Must come first: the conversions below read the limited factor and the style back from the
    // base.
    ScalingSupport::scale(factor, style);
    for (auto& entry : m_entries) {
        *entry.first = scale(entry.second);
    }
}

template <typename T> T ScalingSizes<T>::scale(const BaseSize<T>& base) const
{
    // The qualifier is needed because the member functions of the same name hide the free ones.
    return ::scale(base.get(getElementStyle()), getScaleFactor());
}

template <typename T> const BaseSize<T>& ScalingSizes<T>::getBase(const T* cell) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == cell) {
            return entry.second;
        }
    }
    wxLogError("scalableSize not found. Must be added before update.");
    static const BaseSize<T>* const fallback = new BaseSize<T>(T());
    return *fallback;
}

template <typename T> void ScalingSizes<T>::clearSizes(bool destroy)
{
    if (destroy) {
        for (auto& entry : m_entries) {
            delete entry.first;
        }
    }
    m_entries.clear();
}

// The members are defined in this source file, so a further type needs a line here and its extern
// counterpart in the header.
template class ScalingSizes<int>;
template class ScalingSizes<wxSize>;
template class ScalingSizes<wxPoint>;
template class ScalingSizes<wxRect>;
template class ScalingSizes<wxString>;
