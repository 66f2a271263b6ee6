#pragma once

#include "data/AIDialog.h"
#include "gui/component/DataTransceiver.h"
#include "gui/managers/AIDialogManagerActionObserveable.h"
#include "gui/managers/Manager.h"
#include "gui/painted/PaintedScope.h"
#include "utils/Range.h"
#include "utils/SafeCallAfter.h"

#include <memory>
#include <optional>
#include <vector>

class AIDialogEditDlg;
class DropTarget;
class PaintedAIDialog;
struct DropTargetActionSlotData;
struct FeatureActionSlotData;
struct Q7ButtonActionSlotData;
struct ServiceStatusEventData;
class Text;
class wxCommandEvent;

/// The data record of the AI dialogs panel.
struct AIDialogManagerData {
    /// One row per AI dialog of the active project, in registry order.
    std::vector<std::shared_ptr<AIDialog>> dialogs;
    /// The selected dialogs in selecting order; an entry whose dialog is gone is ignored.
    std::vector<std::weak_ptr<AIDialog>> selection;
};

/// The state record of the AI dialogs panel.
struct AIDialogManagerState {
    /// `AIDialogManagerMode` bits.
    int mode = 0;
};

/// What the panel needs of the editor wiring, which lives above it: the check whether the
/// active editor's selection may become a dialog, and the wiring's join with the panel. Without
/// an installed join the head button stays disabled and nothing answers NEW_AIDIALOG.
class AIDialogManagerJoin {
public:
    virtual ~AIDialogManagerJoin() = default;
    virtual bool canCreateDialogFromSelection() const = 0;
    /// The panel joins (`manager`) while it connects its parts and leaves (null) when it goes.
    virtual void setDialogManager(class AIDialogManager* manager) = 0;
};

/// The side panel of the active project's AI dialogs: one row per dialog in registry order. The
/// panel keeps a selection and turns clicks into selection changes and announcements
/// (`AIDialogManagerAction`) by its mode bits; the wiring listens and calls back. Its head
/// button asks the editor wiring for a dialog on the selected passage; the button is enabled
/// only while that selection qualifies and shown only while the AI dialog feature is on. Rows
/// are edited, pinned, exported, deleted and reordered by drag and drop; every data change is
/// one undo step and nothing asks. One panel per process, made by `create`; main thread only
/// (service status changes from workers are deferred to it).
class AIDialogManager : public Manager,
                        public AIDialogManagerActionObserveable,
                        public DataTransceiver<AIDialogManagerData, AIDialogManagerState> {
public:
    /// Popup menu ids.
    static constexpr int MENU_DELETE = 106;
    static constexpr int MENU_EDIT = 107;
    static constexpr int MENU_EXPORT = 110;
    static constexpr int MENU_COMMENT = 113;
    static constexpr int MENU_SEPARATOR = 259;
    /// Undo contexts of a new dialog and of a deletion.
    static constexpr int NEW_DIALOG_CONTEXT = 3;
    static constexpr int DELETE_CONTEXT = 17;

    static AIDialogManager* create(wxWindow* parent, int id, const wxPoint& position,
                                   const wxSize& size);
    ~AIDialogManager() override;

    /// Installs the editor wiring's join (null: none) and returns the previous one.
    static AIDialogManagerJoin* setJoin(AIDialogManagerJoin* join);

    // Filling.
    void updateModelAndLayout() override;
    void layoutCanvas() override;
    void clear() override;
    /// The dialog's row, appended; its name is cut in the middle where it is too long.
    PaintedAIDialog* addEntityLabel(const std::shared_ptr<AIDialog>& dialog);
    using Manager::addEntityLabel;

    // Modes and selection.
    void enableMutliSelection();
    void enableSingleSelection();
    void disableSelection();
    void setDeselectAllowed(bool allowed);
    void enableMode(int bits, bool on);
    void disableMode(int bits) { enableMode(bits, false); }
    bool isInMode(int bits) const { return (state.mode & bits) == bits; }
    int getMode() const { return state.mode; }
    AIDialogManagerData getData() override { return data; }
    /// Takes the data's selection unless it holds the same dialogs (in any order).
    void setData(AIDialogManagerData newData) override;
    /// The click rule of a single (`open` false) or double click on a row.
    void selectDialogByMode(const std::weak_ptr<AIDialog>& dialog, bool open);
    bool doSelect(const std::shared_ptr<AIDialog>& dialog, bool select);
    bool deselect(const std::shared_ptr<AIDialog>& dialog) { return doSelect(dialog, false); }
    bool isSelected(const std::shared_ptr<AIDialog>& dialog) const;
    std::vector<std::weak_ptr<AIDialog>>::const_iterator findSelectedEntity(int id) const;
    bool doDeselectAll() override;

protected:
    void refreshRows() override;

public:
    bool updateSelectInLayout() override;
    using Manager::updateSelectInLayout;
    void notifySelection() { notifyAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG); }
    void notifyOpenAIDialog() { notifyAIDialogManagerAction(AIDialogManagerAction::OPEN_AIDIALOG); }
    bool notifyDialogClick(const std::weak_ptr<AIDialog>& dialog);
    /// The last clicked dialog while it exists and is registered.
    std::shared_ptr<AIDialog> getLastClickedDialog() const;

    // Head button.
    void updateDialogFromSelectionButtonState();
    /// Whether the last status check got the AI dialog service's maintenance answer.
    static bool isAIDialogMaintenance();
    void updateHeadHotkey() override;

    // Dialogs.
    /// A new dialog on `range` of `text` with its empty memo, as one undo step; the name made
    /// unique in the project ("AI_DIALOG_UNNAMED" when empty).
    std::shared_ptr<AIDialog> createDialog(const wxString& name, const std::shared_ptr<Text>& text,
                                           const Range& range);
    /// `createDialog`; unless `silent`, also opens the edit dialog on it.
    std::shared_ptr<AIDialog> newDialog(const wxString& name, const std::shared_ptr<Text>& text,
                                        const Range& range, bool silent);
    void deleteDialog(const std::shared_ptr<AIDialog>& dialog) const;
    void editDialog(const std::shared_ptr<AIDialog>& dialog);
    int showDialogEditDlg(const std::shared_ptr<AIDialog>& dialog, const wxPoint& at,
                          bool jumpToDialog);
    AIDialogEditDlg* getDialogEditDlg();
    void addAsPin(const std::shared_ptr<AIDialog>& dialog) const;
    void onMenuButton(wxCommandEvent& event);
    /// Executes a finished drop; whether a move ran.
    bool handleDropData(const DropTarget* target);

    /// Applies the rows' five colours to `styles`.
    static Styles* adaptColors(Styles* styles);
    DropTarget* getDropTarget() const { return m_dropTarget; }

protected:
    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    void useCreateEditDlg() override;
    void useCreateMenuPopup() override;
    void useCreateDropTarget() override;
    void defineStyles() override;

private:
    AIDialogManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    void disconnectComponents();
    void refreshHeadButton();
    void openMoreMenu(const PaintedScope& scope);
    bool isActive(const std::shared_ptr<AIDialog>& dialog) const;

    SlotResult onClickOnEntity(Q7CanvasActionSlotData data);
    SlotResult onClickOnNewDialog(Q7ButtonActionSlotData data);
    SlotResult afterCreateAIDialog(AIDialogActionData data);
    SlotResult afterUpdateAIDialog(AIDialogActionData data);
    SlotResult beforeDeleteAIDialog(AIDialogActionData data);
    SlotResult afterMoveAIDialog(AIDialogActionData data);
    SlotResult onFeature(FeatureActionSlotData data);
    SlotResult onServiceStatusChanged(ServiceStatusEventData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);

    int m_lastClickedDialogId = -1;
    PaintedScope m_lastClickScope;
    std::shared_ptr<AIDialog> m_lastClickedDialog;
    DropTarget* m_dropTarget = nullptr;
    bool m_connected = false;
    SafeCallGuard m_guard;
};
