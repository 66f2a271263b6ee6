/*
 * Holds one selected text, group, AI dialog or code, and three toggles for its codings, memos and
 * comments. New records pass through applyFilterData(), which picks the first added item or
 * empties the selection; refresh() then adapts the toggles and the item's row and announces the
 * change. The setters for one kind replace just their list in the current record, so the
 * comparison sees what that kind changed. Observer callbacks empty the filter before its item is
 * deleted and redraw or announce other changes. They go by the weak m_selectedObject, which must
 * change together with data.filterData.
 */
#include "gui/filters/SummaryFilter.h"

#include "gui/utils/GuiUtils.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7Label.h"
#include "gui/filters/FilterManagerControllers.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// Falls back to the key itself while no language preferences exist, so a label is never without
// text.
wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

/// The selectable items of a record in their order: its left items, then its codes.
std::vector<std::weak_ptr<Memoable>> itemsOf(const FilterData& data)
{
    std::vector<std::weak_ptr<Memoable>> items(data.getTextAndGroups().begin(),
                                               data.getTextAndGroups().end());
    for (const auto& code : data.getCodes(false)) {
        // A code that has expired becomes an empty weak pointer here, and under sameItem() all
        // empty pointers count as the same item.
        items.push_back(std::weak_ptr<Memoable>(code.lock()));
    }
    return items;
}

// Compares owners and not addresses: two weak pointers are the same item when neither orders
// before the other. This needs no lock and still works after the object has died.
bool sameItem(const std::weak_ptr<Memoable>& a, const std::weak_ptr<Memoable>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

bool denotedBy(const std::vector<std::weak_ptr<Memoable>>& list,
               const std::weak_ptr<Memoable>& item)
{
    return std::any_of(list.begin(), list.end(),
                       [&item](const auto& entry) { return sameItem(entry, item); });
}

// True for either of the project's two memo codes. A code without a project is treated as an
// ordinary one.
bool isMemoCode(const Code& code)
{
    const auto project = code.getProject();
    return project &&
           (project->getMemoCode().get() == &code || project->getAIMemoCode().get() == &code);
}

}  // namespace

// The way to build the filter: the creation steps run after the constructor has finished, when
// virtual calls reach this class's own methods.
SummaryFilter* SummaryFilter::create(wxWindow* parent)
{
    auto* filter = new SummaryFilter(parent);
    filter->runCreationSteps();
    filter->updatePPI();
    return filter;
}

SummaryFilter::SummaryFilter(wxWindow* parent)
    : wxPanel(parent, WINDOW_ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
}

// Undoes connectComponents() step by step. Without this the registries and controllers would go on
// calling a filter that is gone.
SummaryFilter::~SummaryFilter()
{
    // A filter whose connecting never finished skips the whole block.
    if (!m_connected) {
        return;
    }
    // The casts name the same base class as at registration. With several bases each has its own
    // address, so another one might not be recognised as the registered object.
    CodeRegistry::deregisterObserver(static_cast<CodeRegistryObserver&>(*this));
    DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
    GroupRegistry::deregisterObserver(static_cast<GroupRegistryObserver&>(*this));
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &SummaryFilter::beforeDeleteAIDialog, this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                         &SummaryFilter::afterModifyAIDialog, this);
    TextFilterManagerController::getInstance()->removeFilter(
        static_cast<TextFilterDataInterface*>(this));
    CodeFilterManagerController::getInstance()->removeFilter(
        static_cast<CodeFilterDataInterface*>(this));
    GroupFilterManagerController::getInstance()->removeFilter(
        static_cast<GroupFilterDataInterface*>(this));
    AIDialogFilterManagerController::getInstance()->removeFilter(
        static_cast<AIDialogFilterDataInterface*>(this));
}

void SummaryFilter::createComponents()
{
    SetBackgroundColour(EDITOR_FILTER_BG);
    const auto toggle = [this](int id, const char* key) {
        Q7Button* button =
            Q7Button::createLabelButton(this, id, text(key), THEME_LIGHT_LABEL_BUTTON);
        button->enableToggleButton(true);
        button->setBestSizeAsMinSize(true);
        button->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
        button->getStyles()->setFont(FONT_10);
        return button;
    };
    m_codingsButton = toggle(CODINGS_BUTTON_ID, "SUMMARY_CODINGS_BUT");
    m_memosButton = toggle(MEMOS_BUTTON_ID, "SUMMARY_MEMOS_BUT");
    m_commentsButton = toggle(COMMENTS_BUTTON_ID, "SUMMARY_COMMENTS_BUT");
    // The buttons start from the values in data, so the first picture agrees with what the filter
    // reports.
    m_codingsButton->setSelected(data.showCodings);
    m_memosButton->setSelected(data.showMemos);
    m_commentsButton->setSelected(data.showComments);

    auto* entity = new EntityStyles(THEME_DARK_ENTITY);
    entity->setExpand(true);
    entity->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_entityStyles = addStyles(entity);
    auto* group = new GroupStyles(THEME_DARK_ENTITY);
    group->setExpand(true);
    group->setScaledStandardHeight(ITEM_HEIGHT_BASE);
    m_groupStyles = addStyles(group);

    m_canvas = new Q7Canvas(this, wxID_ANY, wxTAB_TRAVERSAL, wxEmptyString, true);
    m_canvas->SetBackgroundColour(GetBackgroundColour());
    m_canvas->setVirtualToClientSize(true);
    m_canvas->setInnerLayoutHeightWins(true);
    m_canvas->setInnerLayoutWidthWins(false);
    // Makes the close box of the row clickable; onSelectedObjectClick() checks for the same id.
    m_canvas->addOneClickScope(ENTITY_SCOPE_CLOSE);
    // Just a first root sizer: updateSelectedObjectCanvas() puts a new one in its place each time
    // it runs.
    m_canvas->setSizer(PaintedBoxSizer::create(1, wxHORIZONTAL));

    auto* showLabel = new Q7Label(this, text("SHOW"), true);
    showLabel->setFont(FONT_12);
    auto* fromLabel = new Q7Label(this, text("FROM"), true);
    fromLabel->setFont(FONT_12);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_codingsButton);
    addScalableSpacer(buttons, BUTTON_SPACE_BASE);
    buttons->Add(m_memosButton);
    addScalableSpacer(buttons, BUTTON_SPACE_BASE);
    buttons->Add(m_commentsButton);
    const int labelMargin = FILTER_LABEL_MARGIN_BOTTOM_BASE.getStandard();
    auto* show = new wxBoxSizer(wxVERTICAL);
    show->Add(showLabel, 0, wxEXPAND | wxBOTTOM, labelMargin);
    show->Add(buttons, 0, wxBOTTOM, 5);
    auto* from = new wxBoxSizer(wxVERTICAL);
    from->Add(fromLabel, 0, wxEXPAND | wxBOTTOM, labelMargin);
    from->Add(m_canvas, 0, wxEXPAND | wxBOTTOM, 5);
    const int padding = FILTER_PADDING_TOP_BOTTOM_BASE.getStandard();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(sizer, FILTER_PADDING_LEFT_RIGHT_BASE);
    // The two halves share the width evenly through the equal proportion of 1: toggles on the
    // left, the selected item on the right.
    sizer->Add(show, 1, wxEXPAND | wxTOP | wxBOTTOM, padding);
    addScalableSpacer(sizer, FILTER_PADDING_LEFT_RIGHT_BASE);
    sizer->Add(from, 1, wxEXPAND | wxTOP | wxBOTTOM, padding);
    addScalableSpacer(sizer, FILTER_PADDING_LEFT_RIGHT_BASE);
    SetSizer(sizer);
    m_canvas->SetMinSize(wxSize(-1, ITEM_HEIGHT_BASE.getStandard()));
    // Nothing is selected yet. refresh() shows the canvas as soon as an item is held.
    m_canvas->Hide();
}

// Each registration made here has its counterpart in the destructor, so a new observer or
// controller has to be added in both places.
void SummaryFilter::connectComponents()
{
    for (const int id : {MEMOS_BUTTON_ID, CODINGS_BUTTON_ID, COMMENTS_BUTTON_ID}) {
        Bind(wxEVT_BUTTON, &SummaryFilter::onButton, this, id);
    }
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                    &SummaryFilter::onSelectedObjectClick, this);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this), true);
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*this), true);
    const Subscription active = Subscription::forActive(true);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &SummaryFilter::beforeDeleteAIDialog, this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED, &SummaryFilter::afterModifyAIDialog,
                                      this, active);
    TextFilterManagerController::getInstance()->addFilter(
        static_cast<TextFilterDataInterface*>(this));
    CodeFilterManagerController::getInstance()->addFilter(
        static_cast<CodeFilterDataInterface*>(this));
    GroupFilterManagerController::getInstance()->addFilter(
        static_cast<GroupFilterDataInterface*>(this));
    AIDialogFilterManagerController::getInstance()->addFilter(
        static_cast<AIDialogFilterDataInterface*>(this));
    // Set last, as the destructor takes it to mean that all registrations above were made.
    m_connected = true;
}

// Compares the new record with the held one and returns true when the selection was replaced or
// emptied. In that case refresh() has already run; after false the selection is untouched, though
// showMemos may have changed.
bool SummaryFilter::applyFilterData(const FilterData& newData)
{
    const auto fresh = itemsOf(newData);
    const auto held = itemsOf(data.filterData);
    std::vector<std::weak_ptr<Memoable>> added;
    // Collects what the new record adds. When text A is held and the record has A, text B and code
    // C, the list is B, C; B becomes the selection, and A and C are dropped.
    for (const auto& item : fresh) {
        if (!denotedBy(held, item)) {
            added.push_back(item);
        }
    }
    if (!added.empty()) {
        const auto first = added.front().lock();
        if (first) {
            FilterData next;
            bool fits = true;
            bool memoCode = false;
            if (auto text = std::dynamic_pointer_cast<Text>(first)) {
                next.setTexts({text});
            } else if (auto group = std::dynamic_pointer_cast<Group>(first)) {
                next.setGroups({group});
            } else if (auto dialog = std::dynamic_pointer_cast<AIDialog>(first)) {
                next.setAIDialogs({dialog});
            } else if (auto code = std::dynamic_pointer_cast<Code>(first)) {
                next.setCodes({code});
                memoCode = isMemoCode(*code);
            } else {
                fits = false;
            }
            // Data and m_selectedObject are both set before refresh(), which reads the object and
            // notifies listeners that may read the data.
            if (fits) {
                data.filterData = next;
                // A memo code switches the memos on whatever the user chose. m_memosChoice keeps
                // that choice apart, so that it returns when another item is selected.
                data.showMemos = m_memosChoice || memoCode;
                m_selectedObject = first;
                refresh();
                return true;
            }
        }
        data.showMemos = m_memosChoice;
        return false;
    }
    // Reached when nothing was added. The selection is emptied if the held item is missing from
    // the new record, while a record that still names it changes nothing.
    const bool removed = std::any_of(
        held.begin(), held.end(), [&fresh](const auto& item) { return !denotedBy(fresh, item); });
    data.showMemos = m_memosChoice;
    if (!removed) {
        return false;
    }
    data.filterData = FilterData();
    m_selectedObject.reset();
    refresh();
    return true;
}

// Fits everything visible to the selected item and then sends FILTER_CHANGED. An expired object
// counts as no selection.
void SummaryFilter::refresh()
{
    const auto object = m_selectedObject.lock();
    const auto code = std::dynamic_pointer_cast<Code>(object);
    const bool memoCode = code && isMemoCode(*code);
    m_canvas->Show(object != nullptr);
    bool showComments = true;
    const char* commentsLabel = nullptr;
    if (!object) {
        commentsLabel = "SUMMARY_COMMENTS_BUT";
    } else if (code) {
        // For a code the comments are those of its subcodes, so the toggle goes when there are
        // none. Memo codes have no comments toggle and, further down, no codings toggle either.
        if (memoCode || code->getChildCount() == 0) {
            showComments = false;
        } else {
            commentsLabel = "SUMMARY_SUBCODE_COMMENTS_BUT";
        }
    } else if (std::dynamic_pointer_cast<Group>(object)) {
        commentsLabel = "SUMMARY_GROUP_COMMENTS_BUT";
    } else {
        // Texts and AI dialogs land here: they have no comments toggle. Hiding it does not change
        // data.showComments, so the setting is back with the next item that offers it.
        showComments = false;
    }
    if (commentsLabel != nullptr) {
        m_commentsButton->setLabel(text(commentsLabel), FONT_3, wxNullColour);
    }
    m_commentsButton->Show(showComments);
    m_codingsButton->Show(!memoCode);
    m_memosButton->Show();
    updateButtons();
    updateSizes();
    // The row is laid out at the canvas's new width.
    Layout();
    updateSelectedObjectCanvas();
    // The canvas asks for its row's height only now: the filter and the view around it make
    // room for it.
    m_canvas->InvalidateBestSize();
    GuiUtils::ReLayoutParent(m_canvas, 3);
    // The setters follow with sendSelectionSignals(), which sends FILTER_CHANGED again, so
    // listeners can get it twice for one change of selection.
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

// Carries data over to the buttons, never the other way; onButton() does the reverse. It is needed
// after applyFilterData(), which can change showMemos on its own.
void SummaryFilter::updateButtons()
{
    m_commentsButton->setSelected(data.showComments);
    m_codingsButton->setSelected(data.showCodings);
    m_memosButton->setSelected(data.showMemos);
}

// Redraws just the row and sends nothing, which also makes it fit for a mere change of name.
// Without a live object the canvas is left empty.
void SummaryFilter::updateSelectedObjectCanvas()
{
    m_canvas->clear();
    auto* root = PaintedBoxSizer::create(1, wxHORIZONTAL);
    m_canvas->setSizer(root);
    if (const auto object = m_selectedObject.lock()) {
        Painted* row = nullptr;
        if (auto text = std::dynamic_pointer_cast<Text>(object)) {
            row = new PaintedText(m_entityStyles, text, true);
        } else if (auto group = std::dynamic_pointer_cast<Group>(object)) {
            row = new PaintedGroup(m_groupStyles, group, true);
        } else if (auto dialog = std::dynamic_pointer_cast<AIDialog>(object)) {
            row = new PaintedAIDialog(m_entityStyles, dialog, true);
        } else if (auto code = std::dynamic_pointer_cast<Code>(object)) {
            const auto project = code->getProject();
            if (project && project->getAIMemoCode() == code) {
                row = new PaintedAIMemoCode(m_entityStyles, code, true);
            } else {
                row = new PaintedCode(m_entityStyles, code, true);
            }
        }
        // An object of none of the four kinds leaves row null, and the canvas stays without a row.
        if (row != nullptr) {
            root->addPainted(row);
        }
    }
    m_canvas->layout(false, LayoutMode::Force);
    m_canvas->refresh();
}

// The signals for single kinds go out first and the general FILTER_CHANGED last. They are sent for
// all kinds and not just the affected one, since a new selection of one kind pushes out an item of
// another.
void SummaryFilter::sendSelectionSignals(bool withAIDialogs)
{
    notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
    notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
    notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
    if (withAIDialogs) {
        notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
    }
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

// Silent when the record changes nothing, so controllers may pass the same selection repeatedly
// without setting off signals.
void SummaryFilter::setFilterData(FilterData newData)
{
    if (applyFilterData(newData)) {
        updateButtons();
        sendSelectionSignals(true);
    }
}

// Unlike setFilterData() this sends signals even when nothing changed, but leaves out the one for
// AI dialogs. Just the filter record is taken from newData: its three toggle values are ignored,
// so passing an empty SummaryFilterData clears the selection and keeps the user's toggles.
void SummaryFilter::setData(SummaryFilterData newData)
{
    applyFilterData(newData.filterData);
    updateButtons();
    sendSelectionSignals(false);
}

void SummaryFilter::setTextFilterData(TextFilterData texts)
{
    // Starting from the current record keeps the other kinds in the comparison. When code K is
    // held, a list with text T gives a record of T and K, in which T is new and replaces K; an
    // empty text list leaves K selected.
    FilterData next = getFilterData();
    next.setTexts(texts.texts);
    setFilterData(std::move(next));
}

void SummaryFilter::setCodeFilterData(CodeFilterData codes)
{
    FilterData next = getFilterData();
    next.setCodes(codes.codes);
    setFilterData(std::move(next));
}

CodeFilterData SummaryFilter::getCodeFilterData() const
{
    CodeFilterData codes;
    codes.codes = data.filterData.getCodes(false);
    codes.withSubcodes = data.filterData.getWithSubcodes();
    return codes;
}

void SummaryFilter::setGroupFilterData(GroupFilterData groups)
{
    FilterData next = getFilterData();
    next.setGroups(groups.groups);
    setFilterData(std::move(next));
}

void SummaryFilter::setAIDialogFilterData(AIDialogFilterData dialogs)
{
    FilterData next = getFilterData();
    next.setAIDialogs(dialogs.aiDialogs);
    setFilterData(std::move(next));
}

void SummaryFilter::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CODINGS_BUTTON_ID:
        data.showCodings = m_codingsButton->isSelected();
        break;
    case MEMOS_BUTTON_ID:
        data.showMemos = m_memosButton->isSelected();
        // Remembers the user's own choice, as opposed to the value that a memo code forces in
        // applyFilterData().
        m_memosChoice = data.showMemos;
        break;
    case COMMENTS_BUTTON_ID:
        data.showComments = m_commentsButton->isSelected();
        break;
    default:
        return;
    }
    // Without a selection there is nothing to recompute. The toggle's value is stored all the same
    // and holds for the next item.
    if (!data.filterData.empty()) {
        notifyFilterAction(FilterAction::FILTER_CHANGED);
    }
}

SlotResult SummaryFilter::onSelectedObjectClick(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = m_canvas->getLeftClickScope();
    // Clicks beside the close box do nothing here. Passing an empty record keeps the toggles as
    // they are.
    if (scope.hasPainted() && scope.getId() == ENTITY_SCOPE_CLOSE) {
        setData(SummaryFilterData());
    }
    return SlotResult::NEXT_SLOT;
}

void SummaryFilter::afterCreateCode(Code* code)
{
    const auto selected = std::dynamic_pointer_cast<Code>(m_selectedObject.lock());
    // A first subcode makes the comments toggle appear, so the selected code has to be looked at
    // afresh.
    if (selected && code != nullptr && code->isDescendantOf(selected.get())) {
        refresh();
    }
}

void SummaryFilter::afterUpdateCode(Code*, Code::Property)
{
    // The changed code is not compared with the selected one: any code update while a code is
    // selected has the row and the number of subcodes read again.
    if (std::dynamic_pointer_cast<Code>(m_selectedObject.lock())) {
        refresh();
    }
}

void SummaryFilter::beforeDeleteCode(Code* code)
{
    const auto selected = std::dynamic_pointer_cast<Code>(m_selectedObject.lock());
    if (!selected || code == nullptr) {
        return;
    }
    if (selected.get() == code) {
        // Lets go of the code while it still exists, so that listeners do not meet a selection
        // that is half deleted.
        setData(SummaryFilterData());
    } else if (code->isDescendantOf(selected.get())) {
        // The subcode is still in the tree at this point and still counts as a child. The flag
        // asks afterDeleteCode() for a second refresh, once the number of children is right.
        m_subcodeDeletePending = true;
        refresh();
    }
}

void SummaryFilter::afterDeleteCode(Code*)
{
    if (m_subcodeDeletePending) {
        m_subcodeDeletePending = false;
        // The deleted subcode has left the tree now: the comments toggle may go.
        refresh();
    }
}

void SummaryFilter::afterUpdateDocument(DocumentChangeEvent event)
{
    const auto text = std::dynamic_pointer_cast<Text>(m_selectedObject.lock());
    // Just the title shows in the row, so other properties are ignored. The selection stays the
    // same, hence no FILTER_CHANGED.
    if (event.getProperty() == DocumentProperty::TITLE && text &&
        event.getDocument() == static_cast<Document*>(text.get())) {
        updateSelectedObjectCanvas();
        Layout();
    }
}

void SummaryFilter::beforeDeleteDocument(Document* document)
{
    const auto text = std::dynamic_pointer_cast<Text>(m_selectedObject.lock());
    // Compared as Document pointers, because the registry hands over the base class.
    if (text && document == static_cast<Document*>(text.get())) {
        setData(SummaryFilterData());
    }
}

void SummaryFilter::afterMoveDocument(Document* document)
{
    const auto object = m_selectedObject.lock();
    // A selected text is left out here; for a group, code or AI dialog the move is announced, so
    // that listeners can rebuild what they show.
    if (document != nullptr && document->getDocType() == 1 && object &&
        !std::dynamic_pointer_cast<Text>(object)) {
        notifyFilterAction(FilterAction::FILTER_CHANGED);
    }
}

void SummaryFilter::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    const auto selected = std::dynamic_pointer_cast<Group>(m_selectedObject.lock());
    // An expired group locks to null and cannot equal the selected one, which is known to be set.
    if (selected && selected == group.lock()) {
        setData(SummaryFilterData());
    }
}

void SummaryFilter::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    const auto selected = std::dynamic_pointer_cast<Group>(m_selectedObject.lock());
    if (!selected) {
        return;
    }
    // A new name needs just a redrawn row, while a change of members alters what the summary
    // covers and has to be announced. The second case does not compare the group, so it reacts to
    // member changes in other groups too.
    if (property == Group::NAME && selected == group.lock()) {
        updateSelectedObjectCanvas();
        Layout();
    } else if (property == Group::MEMBERS) {
        notifyFilterAction(FilterAction::FILTER_CHANGED);
    }
}

SlotResult SummaryFilter::beforeDeleteAIDialog(AIDialogActionData action)
{
    const auto selected = std::dynamic_pointer_cast<AIDialog>(m_selectedObject.lock());
    // The active project is checked here as well, and a notice without an item is passed over.
    if (action.item && action.item->getProject() == Project::getActiveProject() && selected &&
        selected == action.item) {
        setData(SummaryFilterData());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SummaryFilter::afterModifyAIDialog(AIDialogActionData action)
{
    const auto selected = std::dynamic_pointer_cast<AIDialog>(m_selectedObject.lock());
    if (action.item && action.item->getProject() == Project::getActiveProject() && selected &&
        selected == action.item) {
        // Redraws the row in place, without FILTER_CHANGED, as the same dialog stays selected.
        updateSelectedObjectCanvas();
    }
    return SlotResult::NEXT_SLOT;
}
