#pragma once

#include "gui/painted/PaintedArea.h"

#include <wx/colour.h>

#include <functional>
#include <list>

class LayoutSupport;
class Painted;

/// The thin line between groups of menu rows: the full width, 1 pixel high (scaled), 5 above and
/// 5 below; it never takes the keyboard focus and ignores clicks.
class MenuSeparator : public PaintedArea {
public:
    MenuSeparator(int id, const wxColour& colour);
    MenuSeparator(const MenuSeparator& other);

    MenuSeparator* clone() const override;
};

/// The rows and separators of a popup menu in display order. The list owns every element it
/// holds (not disposable, so a canvas showing them never deletes them) and deletes them when
/// they are removed and in its destructor. Operations by id act on every painted element with
/// that business id; sizers and panels are never found by id. Main thread only.
class MenuItems {
public:
    explicit MenuItems(const wxColour& separatorColour);
    ~MenuItems();
    MenuItems(const MenuItems&) = delete;
    MenuItems& operator=(const MenuItems&) = delete;

    /// Takes ownership; null is ignored.
    void append(LayoutSupport* element);
    void prepend(LayoutSupport* element);
    /// Appends a separator only when the list holds at least one element.
    void addSeparator(int id);
    /// Puts a separator in front, also into an empty list.
    void prependSeparator(int id);

    /// Calls `function` for every painted element with the business id, in list order.
    void forEachWithId(int id, const std::function<void(Painted&)>& function) const;
    void setToolTip(int id, const wxString& text);
    /// Disabling also takes the keyboard focus from the element.
    void setEnabled(int id, bool enable);
    /// A hidden element takes no room; hiding also takes the keyboard focus from it.
    void setShown(int id, bool show);
    /// Takes the elements with the id out and deletes them; the caller must have taken them off
    /// any canvas first.
    void remove(int id);

    /// No element keeps the keyboard focus.
    void clearFocus();
    /// Shows every separator, then hides the last shown element when it is a separator, so the
    /// menu never ends with a line. A leading separator and adjacent ones stay.
    void updateSeparators();

    const std::list<LayoutSupport*>& elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }

private:
    void adopt(LayoutSupport* element);

    wxColour m_separatorColour;
    std::list<LayoutSupport*> m_elements;
};
