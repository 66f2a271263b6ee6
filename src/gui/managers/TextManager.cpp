// The text list panel: building, filling, selection, clicks, expansion and observation.
#include "gui/managers/TextManager.h"

#include "commands/CommandRegistry.h"
#include "commands/PersonCommand.h"
#include "commands/StoppableWork.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DataItem.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollBar.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManagerMode.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

#include <algorithm>
#include <array>

namespace {

// Falls back to the key itself while languagePrefs is null, so labels can be asked for before the
// language preferences exist.
wxString textManagerText(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : key;
}

// Slot 0 belongs to person 1, so callers subtract one from a person's number and must keep it
// within 1 to 10 themselves. The array holds pointers to the global ids and is built at the first
// call.
const std::array<const wxString*, 10>& personHotkeyIds()
{
    static const std::array<const wxString*, 10> ids{
        &KEYID_PERSON_1, &KEYID_PERSON_2, &KEYID_PERSON_3, &KEYID_PERSON_4, &KEYID_PERSON_5,
        &KEYID_PERSON_6, &KEYID_PERSON_7, &KEYID_PERSON_8, &KEYID_PERSON_9, &KEYID_PERSON_10};
    return ids;
}

// Compares by id, not by address. An expired entry or a null text equals nothing, so two expired
// entries are not the same text either.
bool sameText(const std::weak_ptr<Text>& a, const std::shared_ptr<Text>& b)
{
    const auto locked = a.lock();
    return locked && b && locked->getId() == b->getId();
}

}  // namespace

// Builds in two phases: the creation steps run only once the constructor has returned and the
// object is a complete TextManager. The background colour is set before them because the rows take
// it as their parent colour in addTextRows.
TextManager* TextManager::create(wxWindow* parent, int id, const wxPoint& position,
                                 const wxSize& size)
{
    auto* manager = new TextManager(parent, id, position, size);
    manager->SetBackgroundColour(TEXT_MANAGER_BG_CLR);
    manager->runCreationSteps();
    manager->updatePPI();
    return manager;
}

// Sets plain state only; the controls come from the creation steps that create() runs. With
// deselectAllowed on, a single click on a selected text can unselect it, see selectTextByMode.
TextManager::TextManager(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : Manager(parent, id, DropSourceId(7), PREFID_LINES_TEXTS, position, size,
              textManagerText("TEXT_MANAGER_LABEL"))
{
    state.mode = TextManagerMode::DEFAULT;
    state.deselectAllowed = true;
}

// The person connections go first, so that no person event calls into a panel being torn down.
// m_registered is set in connectComponents, so a panel that never got that far skips the
// deregistration. The person dialog is a window of its own and is ended with Destroy(), as
// wxWidgets wants for top-level windows, not with delete.
TextManager::~TextManager()
{
    m_personConnections.clear();
    if (m_registered) {
        DocumentRegistry::deregisterObserver(*this);
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
        HotkeyManager::getInstance()->deregisterObserver(this);
    }
    if (m_personEditDlg != nullptr) {
        m_personEditDlg->Destroy();
        m_personEditDlg = nullptr;
    }
    m_pendingImportedText.reset();
}

void TextManager::createComponents()
{
    createManagerComponents();
    m_canvas->addOneClickScope(ENTITY_SCOPE_COLLAPSE);
    m_canvas->addOneClickScope(MORE_SCOPE_ID);
    m_canvas->addOneClickScope(NEW_PERSON_SCOPE_ID);
    m_canvasPanel->getVScrollBar()->setAutoScrollMaxDistanceBottom(
        MANAGER_PADDING_TOP_BOTTOM_BASE.getStandard());
}

// The dialog's parent is resolved from this panel rather than being the panel itself, since a
// TextEditDlg takes a top-level window.
void TextManager::useCreateEditDlg()
{
    m_editDlg = new TextEditDlg(Q7DialogBase::resolveDialogParent(this));
}

TextEditDlg* TextManager::getTextEditDlg()
{
    return dynamic_cast<TextEditDlg*>(editDlg());
}

PersonEditDlg* TextManager::getPersonEditDlg()
{
    // Built at its first use, as the text's dialog is.
    if (m_personEditDlg == nullptr) {
        m_personEditDlg = new PersonEditDlg(Q7DialogBase::resolveDialogParent(this));
    }
    return m_personEditDlg;
}

// The toggle's selected state means that no text is expanded, as updateExpandAllToggle sets it.
// The plain image and the first of each pair of texts therefore offer collapsing, the toggle image
// and the second offer expanding. Keep these pairs in step with that method and onExpandAllToggle.
void TextManager::useAddHeadButtons(wxBoxSizer* headSizer)
{
    m_expandAllToggle = Q7Button::createImageButton(
        m_headPanel, wxID_ANY, ImageResources::COLLAPSE_ALL_WHITE, MANAGER_PLUS_BUTTON_SIZE_BASE);
    m_expandAllToggle->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
    m_expandAllToggle->setToggleImg(ImageResources::EXPAND_ALL_WHITE);
    m_expandAllToggle->enableToggleButton(true);
    m_expandAllToggle->setToggleToolTips(textManagerText("COLLAPSE_ALL_TEXTS"),
                                         textManagerText("EXPAND_ALL_TEXTS"));
    m_expandAllToggle->setToggleAccessibilityTexts(textManagerText("COLLAPSE_ALL_TEXTS"),
                                                   textManagerText("EXPAND_ALL_TEXTS"));
    addScalableBorderItem(headSizer->Add(m_expandAllToggle, 0, wxRIGHT, 0), FILTER_ITEM_SPACE_BASE);
    addHoverHeadButton(m_expandAllToggle);
}

// The base runs first because the entity styles are only adjusted here, not created; what the base
// sets for the same properties is overridden by the lines below.
void TextManager::defineStyles()
{
    Manager::defineStyles();
    m_entityStyles->setScaledIndent(INDENT_BASE);
    m_entityStyles->setBackgroundColor(TEXT_MANAGER_BG_CLR);
    m_entityStyles->setBackgroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_BG_CLR);
    m_entityStyles->setBackgroundColorDragging(BUTTON_INNER_CLR_ON_DARK_BG);
    m_entityStyles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
    m_entityStyles->setForegroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR);
    m_entityStyles->setForegroundColorDisabled(TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR);

    m_personStyles = addStyles(new Styles());
    m_personStyles->setExpand(true);
    m_personStyles->setScaledStandardHeight(BaseSize<int>(32));
    m_personStyles->setScaledPaddingLeftRight(MANAGER_ENTITY_PADDING_LEFT_RIGHT);
    m_personStyles->setFont(FONT_10);
    m_personStyles->setScaledIndent(INDENT_BASE);
    m_personStyles->setBackgroundColor(TEXT_MANAGER_BG_CLR);
    m_personStyles->setBackgroundColorSelected(TEXT_MANAGER_PERSONLABEL_SELECTED_BG_CLR);
    m_personStyles->setBackgroundColorDragging(BUTTON_INNER_CLR_ON_DARK_BG);
    m_personStyles->setForegroundColor(TEXT_MANAGER_PERSONLABEL_TEXT_CLR);
    m_personStyles->setForegroundColorSelected(TEXT_MANAGER_PERSONLABEL_SELECTED_TEXT_CLR);
    m_personStyles->setForegroundColorDisabled(TEXT_MANAGER_PERSONLABEL_DISABLED_TEXT_CLR);
    m_personStyles->setDragHandleType(3);

    // The hover tool bar and its buttons get the same colours as the text rows, plain, selected
    // and disabled. A colour changed for the text rows has to be changed here too.
    for (Styles* styles : {m_toolBarStyles, m_toolBarButtonStyles}) {
        styles->setBackgroundColor(TEXT_MANAGER_BG_CLR);
        styles->setBackgroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_BG_CLR);
        styles->setForegroundColor(TEXT_MANAGER_TEXTLABEL_TEXT_CLR);
        styles->setForegroundColorSelected(TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR);
        styles->setForegroundColorDisabled(TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR);
    }
}

// Observes all ten person hotkeys, since the person rows show their labels as tags, and the
// preference that onPreferenceEvent answers by adding persons.
void TextManager::initComponents()
{
    setHeadHotkey(KEYID_NEW_TEXT);
    setHeadHotkeyToolTip(textManagerText("NEW_TEXT"));
    for (const wxString* id : personHotkeyIds()) {
        HotkeyManager::getInstance()->registerObserver(this, *id);
    }
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_PERSON_ON_ENTER);
    }
}

// Document and command events are subscribed with one and the same subscription to the active
// project. The person actions have no such filter, so onPersonUpdate compares the project itself.
// The toggle must already have been made by useAddHeadButtons, as it is used here without a null
// check.
void TextManager::connectComponents()
{
    const Subscription active = Subscription::forActive(true);
    DocumentRegistry::enregisterObserver(*this, active);
    // The cast picks the CommandObserver base among the several observer bases of this class; the
    // destructor uses the same cast to deregister.
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), active);
    m_registered = true;
    m_expandAllToggle->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                             &TextManager::onExpandAllToggle, this);
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &TextManager::onClickOnEntity,
                                    this);
    // These three change which person rows exist or their order, so they share a handler that
    // refills the list. MODIFIED leaves the set of rows alone and gets a handler that touches one
    // row.
    for (const PersonAction action :
         {PersonAction::CREATED, PersonAction::DELETED, PersonAction::MOVED}) {
        m_personConnections.emplace_back(
            PersonRegistry::actions.connect(action, &TextManager::onPersonUpdate, this));
    }
    m_personConnections.emplace_back(PersonRegistry::actions.connect(
        PersonAction::MODIFIED, &TextManager::onPersonModified, this));
    for (const int id :
         {MENU_EDIT, MENU_DELETE, MENU_COMMENT, MENU_NEW_PERSON, MENU_REMOVE_PERSONS}) {
        Bind(wxEVT_BUTTON, &TextManager::onToolBarEvent, this, id);
    }
}

// Filling.

void TextManager::updateModelAndLayout()
{
    // Rereads the texts from the registry and rebuilds each row. The scroll position is taken
    // before and put back after, because layoutCanvas empties the canvas in between. Without an
    // active project the list ends up empty. wxWidgets counts nested Freeze calls, so the inner
    // pair in layoutCanvas does not thaw the panel early.
    m_canvasPanel->Freeze();
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    data.texts.clear();
    if (const auto project = Project::getActiveProject()) {
        for (const auto& text : DocumentRegistry::getAllTexts(project)) {
            data.texts.push_back(text);
        }
    }
    // An estimate made before the rows exist: 20 texts give 3 * 20 + 100 = 160 items. Person rows
    // count as items as well as text rows, hence more than one per text.
    setExpectedItemCount(3 * static_cast<int>(data.texts.size()) + 100);
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
    m_canvasPanel->Thaw();
}

// Rebuilds the rows from data.texts without asking the registry, which beforeDeleteDocument
// depends on. The order matters: the tool bars are switched off before the rows they belong to go
// away, and new rows start collapsed, so the expansion is applied before the layout measures them.
// The selection is then restored from the data, as the new rows know nothing of it.
void TextManager::layoutCanvas()
{
    m_canvasPanel->Freeze();
    disableToolBars();
    m_canvas->clear();
    for (const auto& text : data.texts) {
        addTextRows(text);
    }
    updateExpandInLayout();
    updateExpandAllToggle();
    m_canvas->layout(true, LayoutMode::Force);
    updateSelectInLayout();
    // The rows under a resting pointer have been replaced, so a motion event is pushed to have the
    // hover state worked out again.
    m_canvas->pushMouseMotionEvent();
    Refresh();
    m_canvasPanel->Thaw();
}

// Adds the text's row and right after it one row per person, in one flat list. expandInLayout and
// refreshKeyTags find a text's persons by this order alone, so nothing may be put between them.
// Person rows start hidden under a collapsed text row; a text without persons gets no collapsible
// state.
void TextManager::addTextRows(const std::shared_ptr<Text>& text)
{
    auto* row = new PaintedText(m_entityStyles, text, false);
    row->setBusinessId(text->getId());
    row->setMaxLines(static_cast<unsigned>(m_maxLines));
    row->setParentColour(GetBackgroundColour());
    row->setWithCollapsible(true);
    addEntityLabel(row);
    if (!PersonRegistry::hasPersons(text)) {
        return;
    }
    row->setCollapsible(true);
    row->setCollapsed(true);
    // Counts from 1 again for each text, so the first person of every text carries the tag of the
    // first person hotkey. From the eleventh person on the tag is empty.
    int n = 1;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        auto* personRow = new PaintedPerson(m_personStyles, person, false);
        personRow->setBusinessId(person->getId());
        personRow->setParentColour(GetBackgroundColour());
        personRow->setWithLevelIndent(true);
        personRow->setWithCollapsible(true);
        personRow->setDisplay(false);
        personRow->setTagAlignment(wxALIGN_RIGHT);
        personRow->setTag(getKeyTag(n++));
        addEntityLabel(personRow);
    }
}

// Drops the rows together with the selection, the expansion and the memory of selections lost to
// deletion, so nothing of the former content comes back with the next fill. Listeners get RESET
// instead of a selection event.
void TextManager::clear()
{
    disableToolBars();
    m_canvas->clear();
    m_canvas->refresh();
    data.selectedTexts.clear();
    data.texts.clear();
    state.expandedTexts.clear();
    m_selectionLostToDeletion.clear();
    notifyTextManagerAction(TextManagerAction::RESET);
}

// Takes the person's number from 1 to 10 and returns an empty string outside it; 3 gives the id in
// slot 2, KEYID_PERSON_3.
wxString TextManager::getPersonHotkeyId(int n)
{
    if (n < 1 || n > 10) {
        return wxString();
    }
    return *personHotkeyIds()[static_cast<std::size_t>(n - 1)];
}

// Same range as getPersonHotkeyId, but returns the label the hotkey manager has for the id, which
// is why refreshKeyTags has to run after a hotkey changes.
wxString TextManager::getKeyTag(int n)
{
    if (n < 1 || n > 10) {
        return wxString();
    }
    return HotkeyManager::getInstance()->getLabel(
        *personHotkeyIds()[static_cast<std::size_t>(n - 1)]);
}

// Renumbers the tags in place, without rebuilding the rows. Any item that is not a person row sets
// the counter back to 1: text, person, person, text, person gives the persons 1, 2 and 1, the same
// numbers as addTextRows.
void TextManager::refreshKeyTags()
{
    int counter = 1;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedPerson*>(item.getReference().getPainted())) {
            row->setTag(getKeyTag(counter++));
            row->markDirty();
        } else {
            counter = 1;
        }
    }
    m_canvas->reLayout(LayoutMode::Force);
    m_canvas->refresh();
}

// Null when the text has no row. Look the row up again after layoutCanvas instead of keeping the
// pointer, since that call clears the canvas and makes new rows.
PaintedText* TextManager::findTextRow(int textId) const
{
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        auto* row = dynamic_cast<PaintedText*>(item.getReference().getPainted());
        if (row != nullptr && row->getBusinessId() == textId) {
            return row;
        }
    }
    return nullptr;
}

// Also finds the hidden rows of a collapsed text, as they stay in the sizer. The same limit on
// keeping the pointer holds as for findTextRow.
PaintedPerson* TextManager::findPersonRow(int personId) const
{
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        auto* row = dynamic_cast<PaintedPerson*>(item.getReference().getPainted());
        if (row != nullptr && row->getBusinessId() == personId) {
            return row;
        }
    }
    return nullptr;
}

// Ids are looked up among all data items, so the cast is what rejects the id of a person.
// onClickOnEntity relies on that null to go on to personOf. The registry then turns the raw
// pointer into the shared one.
std::shared_ptr<Text> TextManager::textOf(int id) const
{
    auto* item = dynamic_cast<Text*>(DataItem::findById(id));
    if (item == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(item));
}

// The lookup by id yields a raw pointer only, so the parent's persons are searched for the shared
// pointer to that same object. Null when the id is not a person's or the parent no longer lists
// it.
std::shared_ptr<Person> TextManager::personOf(int id) const
{
    auto* item = dynamic_cast<Person*>(DataItem::findById(id));
    if (item == nullptr) {
        return nullptr;
    }
    for (const auto& person : PersonRegistry::getPersons(item->getLockedParent())) {
        if (person.get() == item) {
            return person;
        }
    }
    return nullptr;
}

// Only the id is remembered, so each call resolves it afresh and the click does not keep the text
// alive.
std::shared_ptr<Text> TextManager::getLastClickedText() const
{
    return textOf(m_lastClickedTextId);
}

// Selection.

void TextManager::notifyTextSelection()
{
    notifyTextManagerAction(TextManagerAction::SELECT_TEXT);
}

bool TextManager::isSelected(const std::shared_ptr<Text>& text) const
{
    return text && listHolds(data.selectedTexts, text->getId());
}

bool TextManager::doSelect(const std::shared_ptr<Text>& text, bool on)
{
    return selectInList(data.selectedTexts, text, on);
}

bool TextManager::doDeselectAll()
{
    return deselectAllInList(data.selectedTexts);
}

// Brings the rows in line with data.selectedTexts; person rows are never shown as selected. Each
// setter stands left of the || so that it runs for every row even after the first change.
bool TextManager::updateSelectInLayout()
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        if (auto* row = dynamic_cast<PaintedText*>(item.getReference().getPainted())) {
            changed = row->setSelected(isSelected(row->getText().lock())) || changed;
        } else if (auto* person = dynamic_cast<PaintedPerson*>(item.getReference().getPainted())) {
            changed = person->setSelected(false) || changed;
        }
    }
    return changed;
}

// An unselected text replaces the selection, except that a single click in multi selection adds to
// it. With selection off, the click just empties it. A selected text is unselected by a single
// click, while a double click leaves it selected. Listeners are told even when nothing changed,
// for instance after a double click on a selected text.
void TextManager::selectTextByMode(const std::weak_ptr<Text>& weak, bool doubleClick)
{
    const auto text = weak.lock();
    if (!text) {
        return;
    }
    const bool choosing =
        (state.mode & (TextManagerMode::SINGLE_SELECTION | TextManagerMode::MULTI_SELECTION)) != 0;
    if (!isSelected(text)) {
        if (!isInMode(TextManagerMode::MULTI_SELECTION) || doubleClick) {
            doDeselectAll();
        }
        if (!isInMode(TextManagerMode::SELECTION_OFF) && choosing) {
            doSelect(text, true);
        }
    } else if (choosing && !doubleClick) {
        // Leaves without notifying: the click would have unselected the text, and that is not
        // allowed.
        if (!state.deselectAllowed) {
            return;
        }
        doSelect(text, false);
    }
    notifyTextSelection();
}

// Selects from code, after announcing that the text is to be opened. Only single selection mode
// clears the former selection, otherwise the text is added to it. Unlike selectTextByMode it does
// not unselect a text that is already selected.
void TextManager::select(const std::shared_ptr<Text>& text)
{
    notifyOpenText();
    if (isInMode(TextManagerMode::SINGLE_SELECTION)) {
        doDeselectAll();
    }
    doSelect(text, true);
    notifyTextSelection();
    m_canvas->refresh();
}

void TextManager::selectFirst()
{
    if (!data.texts.empty()) {
        select(data.texts.front());
    }
}

// Takes over the selection only; the other members of newData are ignored. The selections are
// compared regardless of order, so {A, B} over {B, A} returns early and sends no event. Comparing
// the sizes and looking in one direction is enough as long as neither list holds duplicates.
void TextManager::setData(TextManagerData newData)
{
    const auto contains = [](const std::vector<std::weak_ptr<Text>>& list,
                             const std::weak_ptr<Text>& wanted) {
        const auto locked = wanted.lock();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& entry) { return entry.lock() == locked; });
    };
    const auto& current = data.selectedTexts;
    bool equal = current.size() == newData.selectedTexts.size();
    for (std::size_t i = 0; equal && i < newData.selectedTexts.size(); ++i) {
        equal = contains(current, newData.selectedTexts[i]);
    }
    if (equal) {
        return;
    }
    // Listeners hear of the new selection even when no row changed, for example when a selected
    // text has no row here; only the repaint depends on the rows.
    data.selectedTexts = newData.selectedTexts;
    const bool changed = updateSelectInLayout();
    notifyTextSelection();
    if (changed) {
        m_canvas->refresh();
    }
}

// Clears the lowest three bits before setting the new mode, so that modes do not pile up; higher
// bits stay. In binary, 11010 & ~7 leaves 11000. The two methods below do the same.
void TextManager::enableSingleSelection()
{
    state.mode = (state.mode & ~7) | TextManagerMode::SINGLE_SELECTION;
}

void TextManager::enableMutliSelection()
{
    state.mode = (state.mode & ~7) | TextManagerMode::MULTI_SELECTION;
}

void TextManager::disableSelection()
{
    state.mode = (state.mode & ~7) | TextManagerMode::SELECTION_OFF;
}

// Sets or clears just the given bits and does not remove a competing selection mode. Use the three
// methods above to switch between those.
void TextManager::enableMode(int bits, bool on)
{
    state.mode = on ? (state.mode | bits) : (state.mode & ~bits);
}

// Clicks.

int TextManager::editDialogY(const PaintedScope& scope, const Q7ManagerDialog* dialog) const
{
    // Aims at the vertical middle of the clicked scope: a scope at y 100 with height 32 gives 116
    // on the canvas, which is converted to screen coordinates and then moved up by the dialog's
    // own offset.
    const wxRect& rect = scope.getRect();
    return m_canvas->virtualToScreenPos(wxPoint(rect.x, rect.y + rect.height / 2)).y -
           dialog->getDefaultPositionOffset();
}

// Resolves the clicked row's id first as a text, then as a person, and acts on the scope that was
// hit. Every path returns NEXT_SLOT, so other slots of the click still run. The parameter hides
// the member called data in this method, so the list's own data is reached only through the
// methods called.
SlotResult TextManager::onClickOnEntity(Q7CanvasActionSlotData data)
{
    if (data.source != static_cast<Q7CanvasActionObserveable*>(m_canvas)) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope scope = m_canvas->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    const int id = scope.getPainted()->getBusinessId();
    if (const auto text = textOf(id)) {
        // Stored before the switch, so that whatever an action below triggers can already ask for
        // the clicked text. Clicks on persons leave both values as they were.
        m_lastClickedTextId = id;
        m_lastClickScope = scope;
        switch (scope.getId()) {
        case ENTITY_SCOPE_MAIN: {
            const int clicks = m_canvas->getLastClickCount();
            if (clicks == 1 && isInMode(TextManagerMode::CLICK_SELECTS)) {
                selectTextByMode(text, false);
            } else if (clicks == 2 && isInMode(TextManagerMode::DOUBLE_CLICK_OPENS)) {
                notifyOpenText();
                selectTextByMode(text, true);
            }
            break;
        }
        case ENTITY_SCOPE_COLLAPSE:
            // The row's collapsed state is passed as the wanted expansion: a collapsed row gives
            // true and opens, an open one gives false and closes.
            if (PaintedText* row = findTextRow(id);
                row != nullptr && doExpand(text, row->isCollapsed())) {
                relayoutDirty();
            }
            updateExpandAllToggle();
            break;
        case MORE_SCOPE_ID:
            openTextMenu(text, wxRect(m_canvas->virtualToScreenPos(scope.getRect().GetPosition()),
                                      scope.getRect().GetSize()));
            break;
        case NEW_PERSON_SCOPE_ID:
            newPerson(text);
            break;
        case PIN_SCOPE_ID:
            addAsPin(text);
            break;
        default:
            break;
        }
    } else if (const auto person = personOf(id)) {
        switch (scope.getId()) {
        case ENTITY_SCOPE_MAIN:
            // Set before the notification, which carries only the action, so that listeners can
            // read the person from the state.
            state.clickedPerson = person;
            notifyTextManagerAction(TextManagerAction::PERSON_CLICKED);
            break;
        case DELETE_SCOPE_ID:
            // The deletion takes the person's speaker range off every turn.
            runStoppableWork(person->getProject(), languageString("PERSONS_CHANGE_RUNNING"),
                             [&person](LongWork&) {
                                 PersonCommand::executeDeletePerson(
                                     person, PersonRegistry::getDocument(person));
                             });
            break;
        case EDIT_SCOPE_ID:
            if (getPersonEditDlg() != nullptr) {
                showPersonEditDlg(person, wxPoint(getEditDialogX(getPersonEditDlg()),
                                                  editDialogY(scope, getPersonEditDlg())));
            }
            break;
        default:
            break;
        }
    }
    return SlotResult::NEXT_SLOT;
}

// Expansion.

void TextManager::relayoutDirty()
{
    m_canvas->reLayout(LayoutMode::DirtyOnly);
    m_canvas->refresh();
}

// Asks the remembered state, not the rows, and so also answers for a text whose row has not been
// made yet, as onCommandEvent needs.
bool TextManager::isExpanded(const std::shared_ptr<Text>& text) const
{
    return std::any_of(state.expandedTexts.begin(), state.expandedTexts.end(),
                       [&](const auto& entry) { return sameText(entry, text); });
}

// Opens or closes one text in the rows only; state.expandedTexts is the caller's business. Returns
// false when there is no such row, when it is not collapsible, or when it is already as wanted: an
// open row has isCollapsed() false, which differs from expanded true.
bool TextManager::expandInLayout(int id, bool expanded)
{
    const auto& items = m_rootSizer->getSizerItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = dynamic_cast<PaintedText*>(items[i].getReference().getPainted());
        if (row == nullptr || row->getBusinessId() != id) {
            continue;
        }
        if (!row->isCollapsible() || row->isCollapsed() != expanded) {
            return false;
        }
        bool changed = row->setCollapsed(!expanded);
        // The persons of this text are the unbroken run of person rows after it; the next text row
        // ends the run.
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            auto* person = dynamic_cast<PaintedPerson*>(items[j].getReference().getPainted());
            if (person == nullptr) {
                break;
            }
            changed = person->setDisplay(expanded) || changed;
        }
        return changed;
    }
    return false;
}

// Applies one state to all rows, without regard to state.expandedTexts. Again the setters come
// before the || so that no row is skipped.
bool TextManager::expandInLayout(bool expanded)
{
    bool changed = false;
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        Painted* painted = item.getReference().getPainted();
        if (auto* row = dynamic_cast<PaintedText*>(painted)) {
            changed = row->setCollapsed(!expanded) || changed;
        } else if (auto* person = dynamic_cast<PaintedPerson*>(painted)) {
            changed = person->setDisplay(expanded) || changed;
        }
    }
    return changed;
}

// Closes everything and then opens the remembered texts. The result says that some row was touched
// on the way, so it can be true although the rows end up as they began.
bool TextManager::updateExpandInLayout()
{
    bool changed = expandInLayout(false);
    for (const auto& entry : state.expandedTexts) {
        if (const auto text = entry.lock()) {
            changed = expandInLayout(text->getId(), true) || changed;
        }
    }
    return changed;
}

// Updates the remembered state and then the rows, but leaves the relayout to the caller. The
// result speaks of the rows, not the state: a text without persons is remembered as expanded yet
// returns false, and opens at a later rebuild once it has persons.
bool TextManager::doExpand(const std::shared_ptr<Text>& text, bool expanded)
{
    if (!text) {
        return false;
    }
    auto& list = state.expandedTexts;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const auto& entry) { return sameText(entry, text); });
    if (expanded && found == list.end()) {
        list.push_back(text);
        return expandInLayout(text->getId(), true);
    }
    if (!expanded && found != list.end()) {
        list.erase(found);
        return expandInLayout(text->getId(), false);
    }
    return false;
}

void TextManager::expand(const std::shared_ptr<Text>& text, bool expanded)
{
    if (doExpand(text, expanded)) {
        relayoutDirty();
    }
    updateExpandAllToggle();
}

// Selected means nothing is open. Expanded texts without persons do not count, since there is
// nothing to collapse, and an empty list counts as collapsed. Does nothing while the head button
// has not been made.
void TextManager::updateExpandAllToggle()
{
    if (m_expandAllToggle == nullptr) {
        return;
    }
    bool anyExpanded = false;
    for (const auto& entry : state.expandedTexts) {
        const auto text = entry.lock();
        anyExpanded = anyExpanded || (text && PersonRegistry::hasPersons(text));
    }
    m_expandAllToggle->setSelected(data.texts.empty() || !anyExpanded);
}

// Replaces the remembered state in one go and lets updateExpandInLayout carry it to the rows. Only
// texts with persons are remembered. Collapsing shortens the list, so the view goes back to the
// top.
void TextManager::setAllTextsExpanded(bool expanded)
{
    Freeze();
    state.expandedTexts.clear();
    if (expanded) {
        for (const auto& text : data.texts) {
            if (PersonRegistry::hasPersons(text)) {
                state.expandedTexts.push_back(text);
            }
        }
    }
    if (updateExpandInLayout()) {
        relayoutDirty();
    }
    if (!expanded) {
        m_canvasPanel->scroll(wxPoint(0, 0));
    }
    updateExpandAllToggle();
    Refresh();
    Thaw();
}

SlotResult TextManager::onExpandAllToggle(Q7ButtonActionSlotData)
{
    // A selected toggle stands for everything collapsed, so an unselected one asks for expansion.
    setAllTextsExpanded(!m_expandAllToggle->isSelected());
    return SlotResult::NEXT_SLOT;
}

// Observation.

void TextManager::afterCreateDocument(Document* document)
{
    // Only type 1 documents concern this list, here and in the other document handlers; they are
    // the ones cast to Text.
    if (document == nullptr || document->getDocType() != 1) {
        return;
    }
    // While an import runs, the new text is only remembered and onCommandEvent rebuilds the list
    // once at the end. The shared pointer comes from the registry's most recent document, if that
    // is this one. With several texts in one import the last one stays remembered.
    if (m_importRunning) {
        const auto recent = DocumentRegistry::getRecent();
        if (recent.get() == document) {
            m_pendingImportedText = std::dynamic_pointer_cast<Text>(recent);
        }
        return;
    }
    // The rebuild has to come first, as the new text has no row to reveal before it.
    updateModelAndLayout();
    revealRow(findTextRow(document->getId()));
    notifyTextSelection();
    restoreSelectionLostToDeletion();
}

// Selects a deleted text again once it is back in the list, as after an undo. Does nothing while
// any text is selected, so a choice made in the meantime is kept. Entries whose text no longer
// exists are dropped first.
void TextManager::restoreSelectionLostToDeletion()
{
    std::erase_if(m_selectionLostToDeletion,
                  [](const std::weak_ptr<Text>& lost) { return lost.expired(); });
    if (!data.selectedTexts.empty() || m_selectionLostToDeletion.empty()) {
        return;
    }
    // The text deleted last was the one shown last.
    for (auto lost = m_selectionLostToDeletion.rbegin(); lost != m_selectionLostToDeletion.rend();
         ++lost) {
        const std::shared_ptr<Text> text = lost->lock();
        if (std::find(data.texts.begin(), data.texts.end(), text) != data.texts.end()) {
            // A reverse iterator's base() is one past its element, so the next one's base() is the
            // element itself: for rbegin() that is end() - 1. The erase invalidates the loop's
            // iterators, which is harmless only because the method returns right after.
            m_selectionLostToDeletion.erase(std::next(lost).base());
            select(text);
            return;
        }
    }
}

// Only a new title matters to the row. The layout is forced because a longer or shorter title can
// change the row's number of lines and move all rows below.
void TextManager::afterUpdateDocument(DocumentChangeEvent event)
{
    Document* document = event.getDocument();
    if (m_importRunning || document == nullptr || document->getDocType() != 1 ||
        event.getProperty() != DocumentProperty::TITLE) {
        return;
    }
    if (PaintedText* row = findTextRow(document->getId())) {
        row->markDirty();
    }
    m_canvas->reLayout(LayoutMode::Force);
    m_canvas->refresh();
}

// Runs while the document is still registered, so its shared pointer can be had. For the same
// reason the text is taken out of data.texts by hand: updateModelAndLayout would read it back from
// the registry. A selected text is noted for restoreSelectionLostToDeletion. Its expansion is
// forgotten, so it comes back collapsed.
void TextManager::beforeDeleteDocument(Document* document)
{
    if (document == nullptr || document->getDocType() != 1) {
        return;
    }
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document));
    if (!text) {
        return;
    }
    if (doSelect(text, false)) {
        m_selectionLostToDeletion.push_back(text);
        notifyTextSelection();
    }
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    const auto found = std::find(data.texts.begin(), data.texts.end(), text);
    if (found == data.texts.end()) {
        return;
    }
    data.texts.erase(found);
    std::erase_if(state.expandedTexts, [&](const auto& entry) { return sameText(entry, text); });
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
}

// The order of the texts comes from the registry, so it is read again in full.
void TextManager::afterMoveDocument(Document* document)
{
    if (document != nullptr && document->getDocType() == 1) {
        updateModelAndLayout();
    }
}

// Brackets an import: from its start the document and person handlers hold back their rebuilds,
// and at the end one rebuild covers them all. If no text was created, only a lost selection may
// need restoring.
void TextManager::onCommandEvent(CommandEvent* event)
{
    if (event->getEventType() == CommandEventType::CONTEXT_START &&
        event->getContext() == IMPORT_CONTEXT) {
        m_importRunning = true;
        return;
    }
    if (event->getEventType() != CommandEventType::CONTEXT_END || !m_importRunning) {
        return;
    }
    m_importRunning = false;
    if (!m_pendingImportedText) {
        restoreSelectionLostToDeletion();
        return;
    }
    // The imported text is to open with its persons visible. It has to be in the state before the
    // rebuild, which reads the expansion from there.
    if (PersonRegistry::hasPersons(m_pendingImportedText) && !isExpanded(m_pendingImportedText)) {
        state.expandedTexts.push_back(m_pendingImportedText);
    }
    // The id is kept because the pointer is released before the rebuild, and the new row is looked
    // up by it.
    const int imported = m_pendingImportedText->getId();
    m_pendingImportedText.reset();
    updateModelAndLayout();
    revealRow(findTextRow(imported));
    restoreSelectionLostToDeletion();
}

// Person actions arrive for every project, so those of other projects are filtered out here, as
// are those during an import, whose end rebuilds the list anyway when it created a text.
SlotResult TextManager::onPersonUpdate(PersonActionData data)
{
    const auto document = data.document.lock();
    if (!m_importRunning && document && document->getProject() == Project::getActiveProject()) {
        updateModelAndLayout();
    }
    return SlotResult::NEXT_SLOT;
}

// Needs no project check: a person that is not in this list has no row to be found. The selection,
// expansion and other rows stay as they are.
SlotResult TextManager::onPersonModified(PersonActionData data)
{
    if (data.person) {
        if (PaintedPerson* row = findPersonRow(data.person->getId())) {
            row->markDirty();
            m_canvas->reLayout(LayoutMode::Force);
            m_canvas->refresh();
        }
    }
    return SlotResult::NEXT_SLOT;
}

// Switching the preference on in transcription mode fills the one selected text up to two persons:
// none gives 2 - 0 = 2 new ones, one gives 1, two or more give none. Nothing is added when no text
// or several are selected. Other keys starting with PERSON_ renew the tags on the person rows.
void TextManager::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    Manager::onPreferenceEvent(key, type);
    if (key == PREFID_PERSON_ON_ENTER) {
        if (mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_PERSON_ON_ENTER) &&
            GlobalModeHolder::get() == GlobalMode::TRANSCRIPTION &&
            data.selectedTexts.size() == 1) {
            if (const auto text = data.selectedTexts.front().lock()) {
                const int n = static_cast<int>(PersonRegistry::getPersons(text).size());
                if (n < 2) {
                    addPersons(text, 2 - n);
                }
            }
        }
    } else if (key.StartsWith("PERSON_")) {
        refreshKeyTags();
    }
}

// Hover tool bars.

bool TextManager::useOnPaintedEntered(const PaintedScope& scope)
{
    // Text rows get the base's tool bar handling, person rows their own bar. False for anything
    // else, which shows no bar.
    Painted* row = scope.getPainted();
    if (dynamic_cast<PaintedText*>(row) != nullptr) {
        return Manager::useOnPaintedEntered(scope);
    }
    if (dynamic_cast<PaintedPerson*>(row) != nullptr) {
        return enableToolBar(scope, m_personToolBar, m_canvas);
    }
    return false;
}

// The bars may not have been made yet, hence the null check. In the return the base call stands
// first, so its bars are switched off even when changed is already true.
bool TextManager::useDisableToolBars()
{
    bool changed = false;
    for (PaintedToolBar* bar : {m_personToolBar, m_fusionToolBar}) {
        if (bar != nullptr) {
            changed = bar->setEnabled(false) || changed;
        }
    }
    return Manager::useDisableToolBars() || changed;
}
