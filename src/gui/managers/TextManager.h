#pragma once

#include "commands/CommandEvent.h"
#include "data/DocumentRegistryObserver.h"
#include "data/PersonRegistry.h"
#include "data/RelativePosition.h"
#include "gui/component/DataTransceiver.h"
#include "gui/managers/Manager.h"
#include "gui/managers/TextManagerActionObserveable.h"
#include "gui/painted/PaintedScope.h"

#include <memory>
#include <optional>
#include <vector>

class Command;
class Memoable;
class DropTarget;
struct DropTargetActionSlotData;
class PaintedPerson;
class PaintedText;
class Person;
class PersonEditDlg;
struct Q7ButtonActionSlotData;
class Text;
class TextEditDlg;
class wxCommandEvent;

/// The data record of the text list panel.
struct TextManagerData {
    /// Every text of the active project in project order; one row each.
    std::vector<std::shared_ptr<Text>> texts;
    /// The selected texts in selecting order; no text twice.
    std::vector<std::weak_ptr<Text>> selectedTexts;
};

/// The state record of the text list panel.
struct TextManagerState {
    /// The texts whose person rows are shown.
    std::vector<std::weak_ptr<Text>> expandedTexts;
    /// The person of the last click on a person row.
    std::weak_ptr<Person> clickedPerson;
    /// The person `newPerson` made, only while PERSON_ADDED is announced.
    std::weak_ptr<Person> addedPerson;
    /// `TextManagerMode` bits.
    int mode = 0;
    /// Whether a click on the selected text may deselect it.
    bool deselectAllowed = true;
};

/// The side panel of the active project's texts: one row per text, below a text its person rows
/// (the speakers) while it is expanded, each of the first ten persons tagged with its hotkey. The
/// panel keeps a selection of texts and turns clicks into selection changes and announcements
/// (`TextManagerAction`) by its mode bits; the wiring controllers listen and call back, the panel
/// never calls an editor or a view. It creates texts and persons, removes and reorders them and
/// merges persons by drag and drop; every data change is one undo step and nothing asks. Rows
/// follow the document and person registries; a text import rebuilds once at its end. One panel
/// per process, made by `create`; main thread only.
class TextManager : public Manager,
                    public TextManagerActionObserveable,
                    public DataTransceiver<TextManagerData, TextManagerState>,
                    public CommandObserver,
                    public DocumentRegistryObserver {
public:
    static constexpr int WINDOW_ID = 347;
    /// The undo context of a text import.
    static constexpr int IMPORT_CONTEXT = 14;
    /// Head menu ids (handled by the main window).
    static constexpr int MENU_IMPORT_TEXTS = 226;
    static constexpr int MENU_NEW_TEXT = 283;
    static constexpr int MENU_LOAD_MEDIA = 231;
    /// Text options menu ids.
    static constexpr int MENU_EDIT = 339;
    static constexpr int MENU_NEW_PERSON = 294;
    static constexpr int MENU_COMMENT = 348;
    static constexpr int MENU_EXPORT_DOCX = 343;
    static constexpr int MENU_EXPORT_SRT = 344;
    static constexpr int MENU_SEPARATOR = 259;
    static constexpr int MENU_REMOVE_PERSONS = 290;
    static constexpr int MENU_DELETE = 338;

    /// The panel in the left-hand column of `parent`; edit dialogs open to its right.
    static TextManager* create(wxWindow* parent, int id, const wxPoint& position,
                               const wxSize& size);
    ~TextManager() override;

    // Filling.
    void updateModelAndLayout() override;
    void layoutCanvas() override;
    void clear() override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    // Selection and modes.
    void select(const std::shared_ptr<Text>& text);
    void selectFirst();
    bool deselect(const std::shared_ptr<Text>& text) { return doSelect(text, false); }
    bool isSelected(const std::shared_ptr<Text>& text) const;
    std::vector<std::weak_ptr<Text>> getSelections() const { return data.selectedTexts; }
    /// The click rule of a single (`doubleClick` false) or double click on a text row.
    void selectTextByMode(const std::weak_ptr<Text>& text, bool doubleClick);
    bool doSelect(const std::shared_ptr<Text>& text, bool on);
    bool doDeselectAll() override;
    bool updateSelectInLayout() override;
    using Manager::updateSelectInLayout;
    TextManagerData getData() override { return data; }
    /// Takes the data's selection unless it holds the same texts (in any order).
    void setData(TextManagerData newData) override;
    TextManagerState getState() const { return state; }
    void setDeselectAllowed(bool allowed) { state.deselectAllowed = allowed; }
    void enableSingleSelection();
    void enableMutliSelection();
    void disableSelection();
    void enableMode(int bits, bool on);
    void disableMode(int bits) { enableMode(bits, false); }
    bool isInMode(int bits) const { return (state.mode & bits) == bits; }
    int getMode() const { return state.mode; }
    void notifyTextSelection();
    void notifyOpenText() { notifyTextManagerAction(TextManagerAction::OPEN_TEXT); }

    // Expansion.
    void expand(const std::shared_ptr<Text>& text, bool expanded);
    bool doExpand(const std::shared_ptr<Text>& text, bool expanded);
    bool isExpanded(const std::shared_ptr<Text>& text) const;
    void setAllTextsExpanded(bool expanded);
    bool expandInLayout(bool expanded);
    bool expandInLayout(int id, bool expanded);
    bool updateExpandInLayout();
    void updateExpandAllToggle();

    // Queries.
    std::shared_ptr<Text> getLastClickedText() const;
    std::weak_ptr<Person> getClickedPerson() const { return state.clickedPerson; }
    std::weak_ptr<Person> getAddedPerson() const { return state.addedPerson; }
    TextEditDlg* getTextEditDlg();
    PersonEditDlg* getPersonEditDlg();
    /// The hotkey label of person n (1 to 10); empty otherwise.
    static wxString getKeyTag(int n);
    /// The hotkey id of person n (1 to 10; "PERSON_1" to "PERSON_10"); empty otherwise.
    static wxString getPersonHotkeyId(int n);

    // Operations.
    /// A new text in the active project (one undo step with its memo, media link and default
    /// persons); empty when none was created.
    std::shared_ptr<Text> newText(bool select, bool showEditDlg, const wxString& mediaPath);
    /// `n` numbered persons for the text, grouped with `group` into its undo step.
    void addPersons(Command* group, const std::shared_ptr<Text>& text, int n);
    void addPersons(const std::shared_ptr<Text>& text, int n);
    void newPerson(const std::shared_ptr<Text>& text);
    /// Removes every person of the text as one undo step.
    void removePersons(const std::shared_ptr<Text>& text);
    void deleteText(const std::shared_ptr<Text>& text);
    void editText(const std::shared_ptr<Text>& text);
    void addAsPin(const std::shared_ptr<Text>& text);
    void showTextEditDlg(const std::shared_ptr<Text>& text, const wxPoint& at);
    void showPersonEditDlg(const std::shared_ptr<Person>& person, const wxPoint& at);
    /// Opens the options menu of the text at the screen rectangle of its more button.
    void openTextMenu(const std::shared_ptr<Text>& text, const wxRect& buttonRect);
    void onToolBarEvent(wxCommandEvent& event);

    // Drag and drop.
    /// Puts the FUSION button on the person row at the virtual point when `dragged` may merge
    /// with that person; whether it was placed.
    bool showFusionToolBarAt(const wxPoint& virtualPos, const std::shared_ptr<Person>& dragged);
    /// Merges `dragged` into `target` (one undo step) and opens the person edit dialog at the
    /// screen y; false when they may not merge.
    bool fusionPersons(const std::shared_ptr<Person>& target,
                       const std::shared_ptr<Person>& dragged, int screenY);
    /// Moves a dragged text or person before (BEFORE) or after (AFTER) the neighbour row's
    /// item; false for any other pairing, the same item, or persons of different texts.
    bool moveItem(const std::shared_ptr<Memoable>& dragged,
                  const std::shared_ptr<Memoable>& neighbour, RelativePosition position);

    // Parts, for the wiring and for tests.
    PaintedText* findTextRow(int textId) const;
    PaintedPerson* findPersonRow(int personId) const;
    PaintedToolBar* getPersonToolBar() const { return m_personToolBar; }
    PaintedToolBar* getFusionToolBar() const { return m_fusionToolBar; }
    Q7Button* getExpandAllToggle() const { return m_expandAllToggle; }
    Q7MenuPopup* getTextMenuPopup() const { return m_textMenuPopup; }
    DropTarget* getDropTarget() const { return m_dropTarget; }
    bool isImportRunning() const { return m_importRunning; }

    // Registry and command hooks.
    void onCommandEvent(CommandEvent* event) override;
    void afterCreateDocument(Document* document) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    void afterMoveDocument(Document* document) override;

protected:
    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void useCreateToolBars() override;
    bool useDisableToolBars() override;
    void useCreateEditDlg() override;
    void useCreateMenuPopup() override;
    void useCreateDropTarget() override;
    void useAddHeadButtons(wxBoxSizer* headSizer) override;
    void defineStyles() override;
    bool useOnPaintedEntered(const PaintedScope& scope) override;

private:
    TextManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    void addTextRows(const std::shared_ptr<Text>& text);
    void refreshKeyTags();
    void relayoutDirty();
    std::shared_ptr<Text> textOf(int id) const;
    std::shared_ptr<Person> personOf(int id) const;
    int editDialogY(const PaintedScope& scope, const Q7ManagerDialog* dialog) const;
    /// Selects again, while nothing is selected, the texts whose selection a deletion took that
    /// are listed again (an undone deletion, a redone import), so that the text view shows the
    /// text back in place of its start card.
    void restoreSelectionLostToDeletion();

    SlotResult onClickOnEntity(Q7CanvasActionSlotData data);
    SlotResult onExpandAllToggle(Q7ButtonActionSlotData data);
    SlotResult onPersonUpdate(PersonActionData data);
    SlotResult onPersonModified(PersonActionData data);
    SlotResult onInternalDataAccepted(DropTargetActionSlotData data);
    SlotResult onDropFinished(DropTargetActionSlotData data);
    SlotResult onDropTargetLeft(DropTargetActionSlotData data);

    Styles* m_personStyles = nullptr;
    PersonEditDlg* m_personEditDlg = nullptr;
    PaintedToolBar* m_personToolBar = nullptr;
    PaintedToolBar* m_fusionToolBar = nullptr;
    Q7Button* m_expandAllToggle = nullptr;
    Q7MenuPopup* m_textMenuPopup = nullptr;
    DropTarget* m_dropTarget = nullptr;
    int m_lastClickedTextId = -1;
    PaintedScope m_lastClickScope;
    bool m_importRunning = false;
    std::shared_ptr<Text> m_pendingImportedText;
    /// Selected texts that a deletion deselected, in the order of their deletion.
    std::vector<std::weak_ptr<Text>> m_selectionLostToDeletion;
    bool m_registered = false;
    std::vector<boost::signals2::scoped_connection> m_personConnections;
};
