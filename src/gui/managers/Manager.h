#pragma once

#include "data/ProjectRegistryObserver.h"
#include "gui/dnd/DropSourceId.h"
#include "gui/ppi/PPISupport.h"
#include "settings/PreferenceObserver.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/panel.h>

#include <algorithm>
#include <memory>
#include <vector>

class DnDActionObserveable;
struct DnDActionSlotData;
class Painted;
class PaintedBoxSizer;
class PaintedScope;
class PaintedToolBar;
class Q7Button;
class Q7Canvas;
struct Q7CanvasActionSlotData;
class Q7CanvasPanel;
class Q7ExtendedLabel;
class Q7ManagerDialog;
class Q7MenuPopup;
class Styles;
class wxBoxSizer;
class wxMouseEvent;

/// The base of every side panel: a head (title, hover head buttons, one always visible head
/// button whose tool tip names a hotkey), a painted canvas with one row per entity between
/// optional content above and below, a hover tool bar moved onto the row under the pointer, and
/// hooks through which the subclass adds its menu, edit dialog, drop target and drop source.
/// The base knows no entity kind. A subclass's `create` constructs it, sets alignment and
/// background, and runs its component steps, whose `createComponents` starts with
/// `createManagerComponents`. Everything runs on the main thread.
class Manager : public wxPanel,
                public PPISupport,
                public PreferenceObserver,
                public ProjectRegistryObserver {
public:
    /// A hover head button with the five opacities it had when it was registered.
    struct HeadButtonOpacity {
        Q7Button* button = nullptr;
        int normal = 100;
        int disabled = 100;
        int focused = 100;
        int hovered = 100;
        int selected = 100;
    };

    /// `name` is the window name and the title shown in the head; `maxLinesPrefKey` may be
    /// empty.
    Manager(wxWindow* parent, int id, DropSourceId dropSourceId, const wxString& maxLinesPrefKey,
            const wxPoint& position, const wxSize& size, const wxString& name);
    ~Manager() override;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Refills the panel from the active project and lays it out.
    virtual void initManager();
    /// Clears the panel when `clearForNewProject` is set.
    void beforeClearRegistries(Project* project) override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    /// Empties the rows and the model.
    virtual void clear() = 0;
    /// Rebuilds the model and the rows.
    virtual void updateModelAndLayout() = 0;
    /// Brings the rows' selected states in line with the model; whether a row changed.
    virtual bool updateSelectInLayout() = 0;
    /// Sets every row (and the tool bar) to `selected`; whether anything changed.
    virtual bool updateSelectInLayout(bool selected);
    /// Sets the first row with the business id; false when none or no entity row. Without a
    /// tool bar, true whenever the row is found.
    virtual bool updateSelectInLayout(int businessId, bool selected);
    /// Deselects everything; whether the selection held anything.
    virtual bool doDeselectAll() = 0;
    /// Refills the root sizer and lays the canvas out.
    virtual void layoutCanvas() = 0;
    /// Whether the element is an entity row.
    virtual bool isEntity(Painted* painted) const;
    virtual void updateHeadHotkey();

    // Building; called by the subclass's `createComponents`.
    void createManagerComponents();

    // Head.
    /// Registers the panel as the hotkey's observer so that the tool tip follows its key.
    void setHeadHotkey(const wxString& hotkeyId);
    void setHeadHotkeyToolTip(const wxString& text);
    /// The stored text, with the hotkey's key label in brackets when there is a hotkey; nothing
    /// when the text is empty.
    void setHeadHotkeyToolTip(wxWindow* window);
    /// `button` must already be a child of the head panel.
    void addHoverHeadButton(Q7Button* button);
    void setHeadButtonsVisible(bool visible);
    bool areHeadButtonsVisible() const { return m_headButtonsVisible; }
    void initHeadHoverButtons() { setHeadButtonsVisible(false); }
    bool isMouseOverHeadPanel() const;

    // Hover tool bar.
    /// Places `bar` at the right end of the scope's row, vertically centred (clamped at 0),
    /// with the row's business id and selected state; false for a scope that is no entity row
    /// or a bar outside any (non-empty) sizer. `canvas` null: the panel's canvas.
    bool enableToolBar(const PaintedScope& scope, PaintedToolBar* bar, Q7Canvas* canvas);
    /// Hides the tool bars and clears the overlay when one changed.
    void disableToolBars();

    // Rows.
    int findIndexInLayout(int businessId) const;
    /// Scrolls the rows as little as needed for the laid-out `row` to lie wholly in sight (its
    /// top when it is taller than the view), so that a new row is seen where the user names it;
    /// false when the row is not laid out (null, or hidden in a collapsed parent).
    bool revealRow(Painted* row);
    void setExpectedItemCount(int count);
    void addEntityLabel(Painted* row);

    // Edit dialog.
    /// Places the dialog at `at` (any coordinate -1: beside the panel, its anchor level with
    /// the head button) and opens it; the dialog's close action.
    int showEditDlg(Q7ManagerDialog* dialog, const wxPoint& at);
    int showEditDlg(const wxPoint& at);
    /// The screen x of an edit dialog beside the panel.
    int getEditDialogX(const Q7ManagerDialog* dialog) const;

    // Lines.
    /// The int preference of the max-lines key; at least 1.
    int determineMaxLines() const;
    void updateLines();
    int getMaxLines() const { return m_maxLines; }

    void setClearForNewProject(bool clear) { m_clearForNewProject = clear; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    void setDlgAlignment(int alignment) { m_dlgAlignment = alignment; }
    int getDlgAlignment() const { return m_dlgAlignment; }

    Q7Canvas* getCanvas() const { return m_canvas; }
    Q7CanvasPanel* getCanvasPanel() const { return m_canvasPanel; }
    Q7Button* getHeadButton() const { return m_headButton; }
    wxPanel* getHeadPanel() const { return m_headPanel; }
    Q7ExtendedLabel* getHeadLabel() const { return m_headLabel; }
    PaintedToolBar* getToolBar() const { return m_toolBar; }
    PaintedBoxSizer* getRootSizer() const { return m_rootSizer; }
    /// The edit dialog once built (null before its first use, see `editDlg`).
    Q7ManagerDialog* getEditDlg() const { return m_editDlg; }
    Q7MenuPopup* getMenuPopup() const { return m_menuPopup; }
    DropSourceId getDropSourceId() const { return m_dropSourceId; }
    void createToolBars() { useCreateToolBars(); }

protected:
    /// Whether the weak selection `list` holds the item with `id` (expired entries hold none).
    template <class T> static bool listHolds(const std::vector<std::weak_ptr<T>>& list, int id)
    {
        return std::any_of(list.begin(), list.end(), [id](const std::weak_ptr<T>& entry) {
            const auto locked = entry.lock();
            return locked && locked->getId() == id;
        });
    }
    /// Adds `item` to or removes it from the weak selection `list` (matched by id), marks its
    /// row and repaints the rows when a mark changed; whether the list changed.
    template <class T>
    bool selectInList(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item,
                      bool select)
    {
        if (!item) {
            return false;
        }
        const int id = item->getId();
        const auto found = std::find_if(list.begin(), list.end(), [id](const auto& entry) {
            const auto locked = entry.lock();
            return locked && locked->getId() == id;
        });
        bool changed = false;
        if (select && found == list.end()) {
            list.push_back(item);
            changed = true;
        } else if (!select && found != list.end()) {
            list.erase(found);
            changed = true;
        }
        if (Manager::updateSelectInLayout(id, select)) {
            refreshRows();
        }
        return changed;
    }
    /// Empties the selection `list`, unmarks every row and repaints when a mark changed; whether
    /// the list held anything.
    template <class T> bool deselectAllInList(std::vector<std::weak_ptr<T>>& list)
    {
        if (list.empty()) {
            return false;
        }
        list.clear();
        if (Manager::updateSelectInLayout(false)) {
            refreshRows();
        }
        return true;
    }
    /// Repaints the rows after their selection marks changed.
    virtual void refreshRows();

    virtual void useCreateToolBars() {}
    /// Disables the tool bar; whether its state changed.
    virtual bool useDisableToolBars();
    /// Builds the edit dialog into `m_editDlg`; `editDlg` calls it at the dialog's first use.
    virtual void useCreateEditDlg() {}
    /// The edit dialog, built at its first use: the panels of the main window are built at
    /// every start, while their edit dialogs open in few sessions, and building them all took a
    /// tenth of the main window's construction. Null for a panel without one.
    Q7ManagerDialog* editDlg();
    virtual void useCreateMenuPopup() {}
    virtual void useCreateDropTarget() {}
    /// An entity drop source factory for the panel's drop source id.
    virtual void useSetDropSourceFactory();
    virtual void useAddHeadButtons(wxBoxSizer* /*headSizer*/) {}
    virtual void useAddContentAboveCanvas(wxBoxSizer* /*content*/) {}
    virtual void useAddContentBelowCanvas(wxBoxSizer* /*content*/) {}
    virtual void defineStyles();
    virtual bool useOnPaintedEntered(const PaintedScope& scope);
    /// With `leaves`, the hover tool bar leaves the name of the row it shows on in sight: the
    /// row cuts its name to the room left of the bar (names told apart by their ends).
    void setToolBarLeavesNameInSight(bool leaves) { m_toolBarLeavesName = leaves; }

    void createHead();
    void createCanvasPanel();
    void layoutComponents();

    void onHeadMouseEntered(wxMouseEvent& event);
    void onHeadMouseLeft(wxMouseEvent& event);
    SlotResult onInternalDraggingStarted(DnDActionSlotData data);
    SlotResult onPaintedEntered(Q7CanvasActionSlotData data);
    SlotResult onPaintedLeft(Q7CanvasActionSlotData data);

    bool m_clearForNewProject = true;
    bool m_headButtonsVisible = true;
    std::vector<HeadButtonOpacity> m_hoverHeadButtons;
    Q7ManagerDialog* m_editDlg = nullptr;
    wxPanel* m_headPanel = nullptr;
    Q7Button* m_headButton = nullptr;
    Q7ExtendedLabel* m_headLabel = nullptr;
    Q7MenuPopup* m_menuPopup = nullptr;
    PaintedToolBar* m_toolBar = nullptr;
    Q7CanvasPanel* m_canvasPanel = nullptr;
    Q7Canvas* m_canvas = nullptr;
    PaintedBoxSizer* m_rootSizer = nullptr;
    Styles* m_entityStyles = nullptr;
    Styles* m_toolBarSizerStyles = nullptr;
    Styles* m_toolBarStyles = nullptr;
    Styles* m_toolBarButtonStyles = nullptr;
    DropSourceId m_dropSourceId;
    wxString m_maxLinesPrefKey;
    wxString m_headHotkeyToolTip;
    wxString m_headHotkeyId;
    int m_maxLines;
    int m_alignment = 0;
    int m_dlgAlignment = wxALIGN_RIGHT;

private:
    bool m_toolBarLeavesName = false;
    bool m_registeredAsProjectObserver = false;
    bool m_connectedToDnD = false;
};
