/*
 * Holds the elements of a menu in an owning list and changes them by business id. Elements enter
 * through `append` or `prepend`, which mark them as not disposable, and are deleted by `remove` or
 * the destructor. Tool tip, enabling and showing share `forEachWithId`, whose cast to `Painted`
 * passes over other elements. No other method here calls `updateSeparators`, so the caller runs it
 * after changing which elements are present or shown.
 */
#include "gui/popups/MenuItems.h"

#include "gui/painted/LayoutSupport.h"
#include "gui/painted/Painted.h"
#include "gui/styles/Styles.h"

#include <iterator>

// The width of -1 is left to the layout and `setExpand` stretches the line. With its margins it
// takes 5 + 1 + 5 = 11 pixels of height at scale 1.
MenuSeparator::MenuSeparator(int id, const wxColour& colour)
    : PaintedArea(BaseSize<wxSize>(wxSize(-1, 1)), colour)
{
    getStyles()->setScaledMarginTop(BaseSize<int>(5)).setScaledMarginBottom(BaseSize<int>(5));
    getStyles()->setExpand(true);
    setBusinessId(id);
    setInteractive(false);
}

// `TypedObjectBase` is a virtual base, so the most derived class must initialise it; the
// initialiser in `PaintedArea` is ignored here.
MenuSeparator::MenuSeparator(const MenuSeparator& other)
    : TypedObjectBase(other), PaintedArea(other)
{
}

MenuSeparator* MenuSeparator::clone() const
{
    return new MenuSeparator(*this);
}

MenuItems::MenuItems(const wxColour& separatorColour) : m_separatorColour(separatorColour)
{
}

MenuItems::~MenuItems()
{
    for (LayoutSupport* element : m_elements) {
        delete element;
    }
}

// Expects a non-null element; `append` and `prepend` check that first.
void MenuItems::adopt(LayoutSupport* element)
{
    element->setDisposable(false);
}

void MenuItems::append(LayoutSupport* element)
{
    if (element != nullptr) {
        adopt(element);
        m_elements.push_back(element);
    }
}

void MenuItems::prepend(LayoutSupport* element)
{
    if (element != nullptr) {
        adopt(element);
        m_elements.push_front(element);
    }
}

void MenuItems::addSeparator(int id)
{
    if (!m_elements.empty()) {
        append(new MenuSeparator(id, m_separatorColour));
    }
}

void MenuItems::prependSeparator(int id)
{
    prepend(new MenuSeparator(id, m_separatorColour));
}

void MenuItems::forEachWithId(int id, const std::function<void(Painted&)>& function) const
{
    for (LayoutSupport* element : m_elements) {
        auto* painted = dynamic_cast<Painted*>(element);
        if (painted != nullptr && painted->getBusinessId() == id) {
            function(*painted);
        }
    }
}

void MenuItems::setToolTip(int id, const wxString& text)
{
    forEachWithId(id, [&text](Painted& painted) { painted.setToolTip(text); });
}

void MenuItems::setEnabled(int id, bool enable)
{
    forEachWithId(id, [enable](Painted& painted) {
        painted.setEnabled(enable);
        // Enabling does not give the focus back.
        if (!enable) {
            painted.setFocused(false);
        }
    });
}

void MenuItems::setShown(int id, bool show)
{
    forEachWithId(id, [show](Painted& painted) {
        painted.setDisplay(show);
        if (!show) {
            painted.setFocused(false);
        }
    });
}

void MenuItems::remove(int id)
{
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        auto* painted = dynamic_cast<Painted*>(*it);
        if (painted != nullptr && painted->getBusinessId() == id) {
            delete painted;
            // `erase` returns the following position, so the walk goes on and takes out further
            // elements with the same id. The list stores plain pointers, so erasing does not
            // delete a second time.
            it = m_elements.erase(it);
        } else {
            ++it;
        }
    }
}

void MenuItems::clearFocus()
{
    for (LayoutSupport* element : m_elements) {
        if (auto* painted = dynamic_cast<Painted*>(element)) {
            painted->setFocused(false);
        }
    }
}

void MenuItems::updateSeparators()
{
    // Starts from a clean state: a separator hidden by an earlier call may now have shown elements
    // after it.
    for (LayoutSupport* element : m_elements) {
        if (dynamic_cast<MenuSeparator*>(element) != nullptr) {
            element->setDisplay(true);
        }
    }
    // Walks from the end to the last shown element. With a row, a separator and a hidden row, the
    // hidden row is skipped and the separator is hidden.
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if ((*it)->isDisplayed()) {
            if (dynamic_cast<MenuSeparator*>(*it) != nullptr) {
                (*it)->setDisplay(false);
            }
            return;
        }
    }
}
