// The selective filter's criteria, signals and reactions to the project's changes.
#include "gui/filters/SelectiveFilter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/dnd/DropTarget.h"
#include "gui/filters/FilterManagerControllers.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <set>

namespace {

// Compares by address: each live item contributes its pointer and each expired entry contributes
// null, so several expired entries collapse into one element of the set.
template <typename Weak> std::set<void*> identities(const std::list<Weak>& list)
{
    std::set<void*> out;
    for (const auto& weak : list) {
        out.insert(weak.lock().get());
    }
    return out;
}

/// The same items, whatever their order; expired entries count as one "gone" item.
template <typename Weak> bool sameItems(const std::list<Weak>& a, const std::list<Weak>& b)
{
    // The size test is needed because the sets drop repeats: two expired entries against one would
    // both give {null}, and only the lengths 2 and 1 tell them apart.
    return a.size() == b.size() && identities(a) == identities(b);
}

}  // namespace

SelectiveFilter* SelectiveFilter::create(wxWindow* parent, const wxString& name,
                                         DropSourceId sourcesDropSourceId,
                                         DropSourceId codesDropSourceId)
{
    // As a child window the filter is owned by its wxWidgets parent, which deletes it; callers
    // keep the pointer but must not delete it.
    auto* filter = new SelectiveFilter(parent, name, sourcesDropSourceId, codesDropSourceId);
    filter->SetBackgroundColour(EDITOR_FILTER_BG);
    // The steps run on the finished object rather than in the constructor, since they go through
    // the virtual createComponents, connectComponents and initComponents.
    filter->runCreationSteps();
    return filter;
}

// Only stores names and ids. Labels, canvases and buttons stay null until the creation steps have
// run, which is why the constructor is private and create() is the way in.
SelectiveFilter::SelectiveFilter(wxWindow* parent, const wxString& name,
                                 DropSourceId sourcesDropSourceId, DropSourceId codesDropSourceId)
    : wxPanel(parent, PANEL_ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              name),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), m_name(name),
      m_sourcesDropSourceId(sourcesDropSourceId), m_codesDropSourceId(codesDropSourceId)
{
}

SelectiveFilter::~SelectiveFilter()
{
    // The operator options belong to this filter; the drop-down, a child window that goes after
    // it, lets go of them first.
    if (m_operatorDropDown != nullptr) {
        m_operatorDropDown->clear();
    }
    for (DropDownOption* option : m_operatorOptions) {
        delete option;
    }
    // The flag is set as the last act of connectComponents, so a filter that was never wired has
    // nothing to undo. What follows mirrors the registrations made there with controllers,
    // managers and registries; a new one added there needs its counterpart here, or a long-lived
    // sender would call a destroyed filter.
    if (!m_connected) {
        return;
    }
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &SelectiveFilter::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &SelectiveFilter::onFeature,
                                      this);
    // A filter normally lives as long as the program; one that goes earlier (tests, a closed
    // window) must not be called any more.
    TextFilterManagerController::getInstance()->removeFilter(this);
    CodeFilterManagerController::getInstance()->removeFilter(this);
    GroupFilterManagerController::getInstance()->removeFilter(this);
    AIDialogFilterManagerController::getInstance()->removeFilter(this);
    CodeRegistry::deregisterObserver(*this);
    DocumentRegistry::deregisterObserver(*this);
    GroupRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &SelectiveFilter::beforeDeleteAIDialog, this);
}

// Needs createComponents to have run, because the canvases and drop targets are dereferenced
// without a check.
void SelectiveFilter::connectComponents()
{
    for (const int id : {CLEAR_ID, SUBCODES_ID, PASSAGES_AS_CODINGS_ID}) {
        Bind(wxEVT_BUTTON, &SelectiveFilter::onButton, this, id);
    }
    // Bound on the panel by id, not on the control: the drop-down is null while there are fewer
    // than two codes, and command events climb to the parent, so it can come and go without being
    // bound again.
    Bind(wxEVT_TEXT, &SelectiveFilter::onButton, this, OPERATOR_ID);
    TextFilterManagerController::getInstance()->addFilter(this);
    CodeFilterManagerController::getInstance()->addFilter(this);
    GroupFilterManagerController::getInstance()->addFilter(this);
    AIDialogFilterManagerController::getInstance()->addFilter(this);
    m_sourcesCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                           &SelectiveFilter::onLeftCanvasClick, this);
    m_codeCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                        &SelectiveFilter::onCodeCanvasClick, this);
    m_sourcesDropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                                 &SelectiveFilter::onLeftDropFinished, this);
    m_codesDropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                               &SelectiveFilter::onCodeDropFinished, this);
    CodeRegistry::enregisterObserver(*this, true);
    DocumentRegistry::enregisterObserver(*this, true);
    GroupRegistry::enregisterObserver(*this, true);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &SelectiveFilter::beforeDeleteAIDialog, this,
                                      Subscription::forActive(true));
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &SelectiveFilter::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &SelectiveFilter::onFeature,
                                   this);
    m_connected = true;
}

// Signals.

void SelectiveFilter::sendSourceSignals()
{
    // All three kinds are announced even if only one changed, so a listener to group selection
    // also hears of a new text.
    notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
    notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
    notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
}

void SelectiveFilter::sendCodeSignal()
{
    notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
}

void SelectiveFilter::sendChanged()
{
    // Callers send this after the record and the panel are up to date, so a handler that reads the
    // filter back gets the new criteria.
    notifyFilterAction(FilterAction::FILTER_CHANGED);
}

// Activation.

void SelectiveFilter::setActive(bool active)
{
    if (active == state.active) {
        return;
    }
    // Stored before the signal, so a handler that asks isActive() gets the new answer.
    state.active = active;
    notifyFilterAction(active ? FilterAction::ACTIVATE : FilterAction::DEACTIVATE);
}

void SelectiveFilter::enablePassagesAsCodings(bool enable)
{
    if (enable == state.passagesAsCodings) {
        return;
    }
    // The switch affects the button and the layout but is no criterion, so no filter signal goes
    // out.
    state.passagesAsCodings = enable;
    updatePassagesAsCodingsButton();
    reLayout();
}

void SelectiveFilter::enableTextsAsGroup(bool enable)
{
    if (enable == state.textsAsGroup) {
        return;
    }
    state.textsAsGroup = enable;
    reLayout();
}

void SelectiveFilter::setPassagesInFilter(bool passages)
{
    if (passages == state.passagesInFilter) {
        return;
    }
    state.passagesInFilter = passages;
    updatePassagesAsCodingsButton();
}

// Criteria.

void SelectiveFilter::setFilterData(FilterData newData)
{
    if (newData == data) {
        return;
    }
    // The whole record is replaced before the first signal, so a handler of the source signals
    // already finds the new codes too. One call thus gives one FILTER_CHANGED, where setting the
    // slices one by one could give up to four.
    data = newData;
    updateClearButton();
    updateTextCanvas();
    updateCodeCanvases();
    sendSourceSignals();
    sendCodeSignal();
    sendChanged();
}

void SelectiveFilter::setTextFilterData(TextFilterData slice)
{
    // Order does not count here: with [A, B] held, a slice [B, A] returns at once and the held
    // order stays.
    if (sameItems(slice.texts, data.getTexts())) {
        return;
    }
    data.setTexts(slice.texts);
    updateClearButton();
    updateTextCanvas();
    // The hints are refreshed crosswise: a change of sources updates the hint of the codes column,
    // and setCodeFilterData updates that of the sources column.
    updateCodeHintLabelText();
    reLayout();
    sendSourceSignals();
    sendChanged();
}

void SelectiveFilter::setGroupFilterData(GroupFilterData slice)
{
    if (sameItems(slice.groups, data.getGroups())) {
        return;
    }
    data.setGroups(slice.groups);
    updateClearButton();
    updateTextCanvas();
    updateCodeHintLabelText();
    reLayout();
    sendSourceSignals();
    sendChanged();
}

void SelectiveFilter::setAIDialogFilterData(AIDialogFilterData slice)
{
    if (sameItems(slice.aiDialogs, data.getAIDialogs())) {
        return;
    }
    data.setAIDialogs(slice.aiDialogs);
    updateClearButton();
    updateTextCanvas();
    updateCodeHintLabelText();
    reLayout();
    sendSourceSignals();
    sendChanged();
}

// The codes travel with their operator and subcode switch, so handing the slice to another
// filter's setter carries over the complete code condition.
CodeFilterData SelectiveFilter::getCodeFilterData() const
{
    CodeFilterData slice;
    slice.codes = data.getCodes();
    slice.withSubcodes = data.getWithSubcodes();
    slice.codeOperator = data.getCodeOperator();
    return slice;
}

void SelectiveFilter::setCodeFilterData(CodeFilterData slice)
{
    // The same codes are still a change if the operator or the subcode switch differs; going from
    // "or" to "and" over unchanged codes passes this test and is announced.
    if (sameItems(slice.codes, data.getCodes()) && slice.withSubcodes == data.getWithSubcodes() &&
        slice.codeOperator == data.getCodeOperator()) {
        return;
    }
    data.setCodes(slice.codes);
    data.setCodeOperator(slice.codeOperator);
    data.setWithSubcodes(slice.withSubcodes);
    updateClearButton();
    updateCodeCanvases();
    updateTextHintLabelText();
    reLayout();
    sendCodeSignal();
    sendChanged();
}

void SelectiveFilter::clear()
{
    // Traced for two texts and one code: the sources go and are announced, then the code goes with
    // its own signal, and a single FILTER_CHANGED closes the call. With the code alone, only the
    // code signal and FILTER_CHANGED are sent.
    if (data.leftItemsEmpty()) {
        if (data.codesEmpty()) {
            return;
        }
        data.clearCodes();
        updateCodeCanvases();
        sendCodeSignal();
    } else {
        data.clearTexts();
        data.clearGroups();
        data.clearAIDialogs();
        updateTextCanvas();
        sendSourceSignals();
        // The code signal is sent only if there were codes to remove.
        if (!data.codesEmpty()) {
            data.clearCodes();
            updateCodeCanvases();
            sendCodeSignal();
        }
    }
    // The view's reset clears without the button's own refresh: an empty filter shows no
    // "Clear".
    updateClearButton();
    reLayout();
    sendChanged();
}

void SelectiveFilter::update()
{
    updateClearButton();
    updateTextCanvas();
    updateCodeCanvases();
    reLayout();
}

// Registry and feature reactions.

void SelectiveFilter::afterCreateCode(Code* code)
{
    // A new code can matter only through the subcode switch: created below a selected code, it
    // widens what the filter covers although the held list stays the same. Without the switch, or
    // outside the selected branches, nothing is announced.
    if (data.getWithSubcodes() && code != nullptr) {
        for (const auto& weak : data.getCodes()) {
            const auto selected = weak.lock();
            if (selected && code->isDescendantOf(selected.get())) {
                updateCodeCanvases();
                sendCodeSignal();
                sendChanged();
            }
        }
    }
    updateSubCodeButton();
}

void SelectiveFilter::afterUpdateCode(Code* code, Code::Property property)
{
    if (property == Code::CHILDREN) {
        // Children moved in or out change the covered codes only while subcodes are included; the
        // list of selected codes itself is untouched.
        if (data.getWithSubcodes()) {
            updateCodeCanvases();
            sendCodeSignal();
            sendChanged();
        }
        return;
    }
    if (property == Code::COLOUR || property == Code::NAME) {
        for (const auto& weak : data.getCodes()) {
            // A new name or colour changes how a row looks, not what is selected, so a repaint is
            // enough and no signal is sent.
            if (weak.lock().get() == code) {
                m_codeCanvas->Refresh();
                return;
            }
        }
    }
}

void SelectiveFilter::beforeDeleteCode(Code* code)
{
    // Runs while the code still exists, so the pointer can be matched against the held entries.
    // removeCode reports whether the code was held; deleting any other code leaves panel and
    // listeners alone.
    if (data.removeCode(code)) {
        updateCodeCanvases();
        updateTextHintLabelText();
        sendCodeSignal();
        sendChanged();
    }
}

void SelectiveFilter::afterDeleteCode(Code*)
{
    updateSubCodeButton();
}

void SelectiveFilter::beforeDeleteDocument(Document* document)
{
    // The registry turns the raw pointer into a shared one, and the cast gives null for documents
    // that are not texts, which are then ignored.
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document));
    if (text && data.removeText(text)) {
        updateTextCanvas();
        updateCodeHintLabelText();
        reLayout();
        sendSourceSignals();
        sendChanged();
    }
}

void SelectiveFilter::afterMoveDocument(Document* document)
{
    if (document != nullptr && document->getDocType() == 1 && !data.empty()) {
        // The selection is the same and only its order may differ, so FILTER_CHANGED goes out
        // without the source signals; an empty filter stays silent.
        sendChanged();
    }
}

void SelectiveFilter::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    if (data.removeGroup(group)) {
        updateTextCanvas();
        reLayout();
        sendSourceSignals();
        sendChanged();
    }
}

void SelectiveFilter::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    const auto locked = group.lock();
    bool selected = false;
    for (const auto& weak : data.getGroups()) {
        // The check of locked matters: an expired argument and an expired held entry both lock to
        // null and would otherwise count as a match.
        selected = selected || (locked && weak.lock() == locked);
    }
    if (!selected) {
        return;
    }
    if (property == Group::NAME) {
        m_sourcesCanvas->Refresh();
    } else if (property == Group::MEMBERS) {
        // The held groups are unchanged, but the texts they stand for are not, so the count is
        // refreshed and the change is announced like a new selection.
        updateNumberOfSources();
        updatePassagesAsCodingsButton();
        sendSourceSignals();
        sendChanged();
    }
}

SlotResult SelectiveFilter::beforeDeleteAIDialog(AIDialogActionData event)
{
    // The removal comes last in the condition, so a missing item or a dialog of another project
    // never reaches the record.
    if (event.item && event.item->getProject() == Project::getActiveProject() &&
        data.removeAIDialog(event.item)) {
        updateTextCanvas();
        updateCodeHintLabelText();
        reLayout();
        sendSourceSignals();
        sendChanged();
    }
    // Returned in either case, so the slots after this one hear of the deletion too.
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectiveFilter::onFeature(FeatureActionSlotData)
{
    // The signal arrives for any feature, so the controller is asked which one was switched. Only
    // the reading of AI dialogs redraws the source rows; the criteria stay as they are and nothing
    // is sent.
    if (FeatureController::getInstance()->getLastUsedFeature() == FeatureId::AI_DIALOG_READ) {
        updateTextCanvas();
    }
    return SlotResult::NEXT_SLOT;
}
