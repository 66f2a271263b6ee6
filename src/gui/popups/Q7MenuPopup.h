#pragma once

#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/painted/Q7CanvasActionObserveable.h"
#include "gui/popups/MenuItems.h"
#include "gui/scaling/BaseSize.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <memory>

class DropDownOption;
class LayoutSupport;
class Painted;
class PaintedOption;
class Q7ImageResource;
class Q7OptionPanel;
class wxEvtHandler;
class wxKeyEvent;

/// The context and tool menu: a borderless popup whose rows are painted options on one option
/// list, with thin separators between groups. The menu never interprets the row ids: choosing a
/// row with the mouse or the keys (Up, Down, Tab, Shift+Tab move the focus, wrapping around and
/// skipping separators and disabled rows; Return chooses) closes the menu with OK and then
/// queues a `wxEVT_BUTTON` with the row's id to the event handler given at construction, so the
/// handler runs after the menu closed. Escape, an outside click and the other popup rules close
/// it without an event.
///
/// Built once by its owner and opened again and again; rows keep their state between openings.
/// The menu owns every row and separator. Ids need not be unique: every operation by id acts on
/// all painted elements with it. At most 15 rows show at once; more scroll. A menu that would
/// reach beyond the screen it opens on opens upwards when there is more room above, and shows
/// what fits with the rest to scroll; it never reaches past the screen's sides. The menu takes
/// the keyboard focus when it shows. Main thread only.
class Q7MenuPopup : public Q7PopupWindow {
public:
    /// `eventHandler` receives the chosen ids; it is not owned and must outlive the menu.
    Q7MenuPopup(wxTopLevelWindow* parent, wxEvtHandler* eventHandler);
    ~Q7MenuPopup() override;

    /// Appends a row without image; the caller may restyle the returned row.
    virtual PaintedOption* addMenuItem(const wxString& text, const int& id,
                                       wxString tooltip = wxEmptyString);
    /// A row with the image at the size of the manager tool popups' buttons.
    virtual PaintedOption* addMenuItem(const wxString& text, Q7ImageResource* image, const int& id,
                                       wxString tooltip = wxEmptyString);
    virtual PaintedOption* addMenuItem(const wxString& text, Q7ImageResource* image,
                                       const BaseSize<wxSize>& imageSize, const int& id,
                                       wxString tooltip = wxEmptyString);
    virtual void prependMenuItem(const wxString& text, const int& id,
                                 wxString tooltip = wxEmptyString);
    /// Adds a row of the caller's own kind and takes ownership; null is ignored.
    virtual void addLayoutSupport(LayoutSupport* element);
    virtual void setToolTip(const int& id, const wxString& text);
    /// Appends a separator, but only when the menu holds an element already.
    virtual void addSeparator(int id = -1);
    /// Puts a separator in front, also into an empty menu.
    virtual void prependSeparator(int id = -1);
    /// Removes and deletes the elements with the id.
    virtual void removeMenuItems(const int& id);

    /// A disabled row is drawn greyed, takes no click and never gets the keyboard focus.
    void enableItem(const int& id, bool enable);
    /// A hidden row takes no room.
    void showItem(const int& id, bool show);

    Q7OptionPanel* getOptionPanel() const { return m_optionPanel; }
    const MenuItems& getMenuItems() const { return m_menuItems; }
    int getMaxVisibleItems() const { return m_maxVisibleItems; }

protected:
    virtual void createComponents();
    virtual void connectComponents();
    virtual void initComponents();
    virtual void layoutComponents();
    /// Closes the menu with OK, then queues the row's id to the event handler.
    virtual void executeMenuItem(Painted* row);
    virtual SlotResult onCanvasClick(Q7CanvasActionSlotData data);

    void onCharHook(wxKeyEvent& event) override;
    void beforeOpen() override;
    void afterPlacement(const wxRect& anchor) override;

    void updateSeparators();
    /// Fills the option list anew from the menu's elements, in their order.
    void rebuildCanvas();
    wxEvtHandler* getEventHandler() const { return m_eventHandler; }
    /// A new row showing `option` (kept alive by the row and its copies).
    PaintedOption* createRow(std::shared_ptr<DropDownOption> option, int id,
                             const wxString& tooltip);
    /// Puts an element of the caller's own kind in front and takes ownership.
    void prependLayoutSupport(LayoutSupport* element);

private:
    void refreshPanel();
    /// Lays the rows out for the menu's width (the widest row's without one) and fits the
    /// window around them.
    void layoutRows();
    /// Limits the rows to the window height given (none for a negative one) and fits the
    /// window; returns the new window height.
    int limitHeight(int windowHeight);

    Q7OptionPanel* m_optionPanel = nullptr;
    wxColour m_separatorColour;
    int m_maxVisibleItems = 15;
    MenuItems m_menuItems;
    wxEvtHandler* m_eventHandler;
    /// The window's height with every row shown, measured at each opening.
    int m_naturalHeight = -1;
    int m_heightAroundRows = 0;
};
