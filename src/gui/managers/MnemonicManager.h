#pragma once

#include "data/Mnemonics.h"
#include "gui/component/Component.h"
#include "gui/managers/Manager.h"

#include <array>
#include <functional>
#include <optional>

class DropTarget;
struct DropTargetActionSlotData;
class MnemonicEditDlg;
class PaintedMnemonic;
class PaintedOption;
class wxCommandEvent;

/// The data and state records of the text substitution panel (nothing the panel uses).
struct MnemonicManagerData {};
struct MnemonicManagerState {};

/// The side panel of the text substitutions: one row per entry of the process-wide
/// `Mnemonics` list (abbreviation and replacement text), rows alternating white and gray, a
/// hover tool bar to edit and delete, drag and drop to reorder, and a menu with a new entry,
/// import, export, the built-in presets and clearing. Every change is a `MnemonicCommand`, one
/// undo step; deleting asks nothing. A preset, an import or a clear first offers to export a list
/// with unsaved changes. The list is not project data: project changes leave the panel alone.
/// One panel per process; main thread only.
class MnemonicManager : public Manager,
                        public Component<MnemonicManagerData, MnemonicManagerState> {
public:
    /// Menu ids.
    static constexpr int MENU_CLEAR = 262;
    static constexpr int MENU_PRESET_AUTOCORRECTION_DE = 264;
    static constexpr int MENU_PRESET_MARVIK_TOSH = 266;
    static constexpr int MENU_PRESET_ZEDIDAZOZ = 269;
    static constexpr int MENU_EXPORT = 272;
    static constexpr int MENU_IMPORT = 273;
    static constexpr int MENU_NEW = 274;
    /// The extension the export writes and the import accepts (in any letter case).
    static constexpr const char* FILE_EXTENSION = "qSubstitutions";

    /// How the panel talks to the user; tests replace it.
    struct UserDialogs {
        /// Asks a yes/no question; true for yes.
        std::function<bool(const wxString& text)> ask;
        /// Tells the user about a failure.
        std::function<void(const wxString& text)> tell;
    };

    /// The panel in the right-hand column of `parent`, its edit dialog opening to the left.
    static MnemonicManager* create(wxWindow* parent);
    ~MnemonicManager() override;

    void clear() override;
    void updateModelAndLayout() override;
    bool updateSelectInLayout() override { return false; }
    bool doDeselectAll() override { return false; }
    void layoutCanvas() override;
    bool isEntity(Painted* painted) const override;
    void updateHeadHotkey() override;

    /// Adds an entry with an empty abbreviation and `text` (one undo step) and opens the edit
    /// dialog for it at `at` (`wxDefaultPosition`: beside the head).
    void newMnemonic(const wxString& text, const wxPoint& at);
    /// Runs the menu command of the event's id; other ids do nothing.
    void onMenuButton(wxCommandEvent& event);
    /// The unsaved-changes question, then replaces the list by the preset; false when the user
    /// chose to export and then cancelled or the export failed, or when the preset is unreadable.
    bool importPreset(const std::string& presetJson);
    /// Replaces the list by the file's entries; false for another extension or an unreadable
    /// file (the list is then unchanged).
    bool importMnemonics(const wxString& path);
    /// The export dialog and writing; false when cancelled or when writing failed (the user is
    /// told, and the list keeps its unsaved-changes flag).
    bool exportMnemonics();
    /// The folder of the last import or export dialog.
    wxString getLastPath() const;
    /// Stores the chosen path's folder as the last folder; nothing for an empty folder.
    void setLastPath(const wxString& chosenPath);

    /// Replaces the way the panel asks and tells; returns the previous one. The file dialogs run
    /// through `Files::run`.
    UserDialogs setUserDialogs(UserDialogs dialogs);
    /// The provider of the replacement text of a new entry from the menu (the editor selection's
    /// text once the editor join exists; empty until then). Returns the previous provider.
    std::function<wxString()> setReplacementProvider(std::function<wxString()> provider);

    MnemonicEditDlg* getMnemonicEditDlg();
    PaintedMnemonic* findRow(int id) const;
    /// The two row looks: 0 white (even rows), 1 gray (odd rows).
    Styles* getRowStyles(int index) const
    {
        return m_rowStyles.at(static_cast<std::size_t>(index));
    }
    PaintedOption* getNewMenuItem() const { return m_newMenuItem; }
    DropTarget* getDropTarget() const { return m_dropTarget; }
    /// Moves the dragged entry next to the neighbour row; false for the same or a missing row.
    bool handleDrop(int draggedId, int neighbourId, RelativePosition position);

protected:
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    void useCreateEditDlg() override;
    void useCreateMenuPopup() override;
    void useCreateDropTarget() override;
    void useSetDropSourceFactory() override;
    void defineStyles() override;
    bool useOnPaintedEntered(const PaintedScope& scope) override;

private:
    explicit MnemonicManager(wxWindow* parent);

    /// The unsaved-changes question; false when the user chose to export and it did not happen.
    bool offerExportOfChanges();
    /// The import (`save` false) or export dialog in the last folder: the chosen path, none
    /// when cancelled.
    std::optional<wxString> chooseFile(bool save);
    void updateStyles();
    void scrollToMnemonic(int id);
    SlotResult onMnemonicClick(Q7CanvasActionSlotData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);
    SlotResult onListRebuilt(MnemonicsActionSlotData data);
    SlotResult onListAdded(MnemonicsActionSlotData data);
    SlotResult onListChanged(MnemonicsActionSlotData data);

    std::array<Styles*, 2> m_rowStyles{};
    PaintedOption* m_newMenuItem = nullptr;
    DropTarget* m_dropTarget = nullptr;
    UserDialogs m_dialogs;
    std::function<wxString()> m_replacement;
    std::vector<boost::signals2::scoped_connection> m_listConnections;
};
