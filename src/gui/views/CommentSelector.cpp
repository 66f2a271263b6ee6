/*
 * Shows memos as a row of tabs, puts those beyond MAX_TABS into an overflow popup and offers a
 * button that creates an AI impulse. setData brings in the memos, m_tabs keeps their order and the
 * selection, and reLayout rebuilds the painted rows from m_tabs. A changed selection is announced
 * as COMMENT_SELECTED, an emptied selector as CLEARED. Changes to documents, codes, groups and AI
 * dialogs lead to a rebuild when the changed item owns one of the memos. The popup's rows may be
 * made late: m_popupStale marks that fillPopup still has to build them.
 */
#include "gui/views/CommentSelector.h"

#include "commands/Command.h"
#include "commands/DocumentCommand.h"
#include "data/CodeRegistry.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentUtils.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7Button.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/rows/PaintedComment.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/CommentPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/ai/AIQueryClient.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

#include <algorithm>
#include <wx/toplevel.h>
#include <wx/wupdlock.h>

namespace {

const BaseSize<wxSize> COMMENT_SELECTOR_ICON_SIZE(wxSize(20, 20));

// Compares without regard to order: {m1, m2} and {m2, m1} are the same set, while {m1, m2} and
// {m1, m2, m3} already differ in size. Each list is expected to name a memo once, since only sizes
// and membership are compared.
bool commentSelectorSameSet(const std::vector<std::weak_ptr<Memo>>& a,
                            const std::vector<std::weak_ptr<Memo>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    const CommentTabOrder::MemoSet members = CommentTabOrder::liveMembers(b);
    return std::all_of(a.begin(), a.end(), [&](const auto& entry) {
        return CommentTabOrder::contains(members, entry);
    });
}

}  // namespace

// The way to get a usable selector: the constructor alone leaves the canvas, buttons and popup
// unmade, and other methods, the destructor included, use them without a null check.
CommentSelector* CommentSelector::create(wxWindow* parent, int id)
{
    auto* selector = new CommentSelector(parent, id);
    selector->runCreationSteps();
    selector->updatePPI();
    return selector;
}

CommentSelector::CommentSelector(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(this, new Styles())
{
    SetBackgroundColour(COMMENT_SELECTOR_BG_CLR);
}

// Takes back the registrations made in connectComponents, since the registries and the feature
// controller live on and would call into a destroyed panel. An observer added there needs its
// counterpart here.
CommentSelector::~CommentSelector()
{
    DocumentRegistry::deregisterObserver(*this);
    CodeRegistry::deregisterObserver(*this);
    GroupRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                         &CommentSelector::onAIDialogModified, this);
    FeatureController* features = FeatureController::getInstance();
    features->disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &CommentSelector::onFeature,
                                      this);
    features->disconnectFeatureAction(FeatureAction::FEATURE_DISABLED, &CommentSelector::onFeature,
                                      this);
    // The popup is made with the top-level window, not with this panel, so it is destroyed
    // explicitly instead of being left to the panel's children.
    m_popup->Destroy();
}

void CommentSelector::createComponents()
{
    m_tabCanvas = new Q7Canvas(this, wxID_ANY, 0, "Tabs in comment selector", true);
    m_tabCanvas->SetBackgroundColour(COMMENT_SELECTOR_BG_CLR);
    m_overflowButton = Q7Button::createImageButton(this, OVERFLOW_ID, ImageResources::DOTS_WHITE,
                                                   COMMENT_SELECTOR_ICON_SIZE);
    m_popup = new CommentPopup(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)),
                               m_overflowButton);
    // Lets reLayout leave a closed popup empty: its rows are built just before it opens.
    m_popup->setBeforeOpenFiller([this] { fillPopup(); });
    m_impulseButton = Q7Button::createImageLabelButton(
        this, IMPULSE_ID, languageString("AI_TEXT_IMPULS"), THEME_COMMENT_SELECTOR_BUTTON,
        ImageResources::PLUS_WHITE, COMMENT_SELECTOR_ICON_SIZE);
    m_impulseButton->setLabelToImage(wxLEFT);
    layoutComponents();
}

void CommentSelector::layoutComponents()
{
    for (Q7Button* button : {m_overflowButton, m_impulseButton}) {
        button->setImageSize(COMMENTAREA_KEBAP_BUTTON_SIZE);
        button->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
        // Both buttons start hidden; setData shows them once the memos call for it.
        button->Hide();
    }
    m_itemHeight = addScalableSize(ITEM_HEIGHT_BASE);
    auto* tabs = PaintedBoxSizer::create(20, wxHORIZONTAL);
    tabs->getStyles()->setScaledSpace(BaseSize<int>(4).xsmall(2));
    m_tabCanvas->setSizer(tabs);
    m_tabCanvas->setVirtualToClientWidth(true);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_tabCanvas, 1, wxEXPAND);
    sizer->Add(m_impulseButton, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(m_overflowButton, 0, wxALIGN_CENTER_VERTICAL);
    SetSizer(sizer);
    addScalablePanel(m_tabCanvas, toWxBaseSize(BaseSize<int>(-1), ITEM_HEIGHT_BASE));
}

void CommentSelector::connectComponents()
{
    m_tabCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &CommentSelector::onTabClick,
                                       this);
    m_popup->getCanvas()->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                                &CommentSelector::onOverflowClick, this);
    m_impulseButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                           &CommentSelector::onImpulsePressed, this);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &CommentSelector::onFeature,
                                   this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &CommentSelector::onFeature,
                                   this);
    const Subscription active = Subscription::forActive(true);
    DocumentRegistry::enregisterObserver(*this, active);
    CodeRegistry::enregisterObserver(*this, active);
    GroupRegistry::enregisterObserver(*this, active);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED,
                                      &CommentSelector::onAIDialogModified, this, active);
}

// Rebuilds the tabs if `owner` owns one of the memos. The cast to const void* yields the address
// of the complete object, so a Code* and a Memoable* to the same object compare equal even where
// their base parts lie at different addresses. Callers must therefore pass a pointer cast in the
// same way; it is compared and never dereferenced.
void CommentSelector::relabelIfOwner(const void* owner)
{
    const bool owns = std::any_of(data.memos.begin(), data.memos.end(), [owner](const auto& memo) {
        const std::shared_ptr<Memoable> memoOwner = CommentTabOrder::ownerOf(memo);
        return memoOwner && dynamic_cast<const void*>(memoOwner.get()) == owner;
    });
    if (owns) {
        reLayout();
    }
}

void CommentSelector::afterUpdateDocument(DocumentChangeEvent event)
{
    // Changes to other document properties are ignored, which spares a rebuild of all rows.
    if (event.getProperty() == DocumentProperty::TITLE && event.getDocument() != nullptr) {
        relabelIfOwner(dynamic_cast<const void*>(event.getDocument()));
    }
}

void CommentSelector::afterUpdateCode(Code* code, Code::Property property)
{
    if (code != nullptr && (property == Code::COLOUR || property == Code::NAME)) {
        relabelIfOwner(dynamic_cast<const void*>(code));
    }
}

void CommentSelector::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    // Locked for the whole call, so the group cannot die between the check and the comparison of
    // its address.
    const std::shared_ptr<Group> locked = group.lock();
    if (locked && property == Group::NAME) {
        relabelIfOwner(dynamic_cast<const void*>(locked.get()));
    }
}

SlotResult CommentSelector::onAIDialogModified(AIDialogActionData actionData)
{
    if (actionData.item) {
        relabelIfOwner(dynamic_cast<const void*>(actionData.item.get()));
    }
    return SlotResult::NEXT_SLOT;
}

// A width of -1 leaves the width to the surrounding sizer. Before layoutComponents has run there
// is no scaled height yet, so the unscaled standard one is returned.
wxSize CommentSelector::DoGetBestSize() const
{
    return wxSize(-1, m_itemHeight != nullptr ? *m_itemHeight : ITEM_HEIGHT_BASE.getStandard());
}

// Replaces the memos. The same set in another order returns at once, which keeps the tab order and
// the selection and announces nothing; this also holds for an empty set given to an already empty
// selector.
void CommentSelector::setData(CommentSelectorData newData)
{
    if (commentSelectorSameSet(newData.memos, data.memos)) {
        return;
    }
    wxWindowUpdateLocker freeze(this);
    // Set before anything is announced, so slots that run from here on meet the new memos.
    data = newData;
    m_tabCanvas->clear();
    m_popup->clear();
    // With no memos left, clear() announces CLEARED, and the method returns before
    // impulseAllowedFor, which reads the first memo.
    if (data.memos.empty()) {
        clear();
        showButton(m_impulseButton, false);
        showButton(m_overflowButton, false);
        Layout();
        Refresh();
        return;
    }
    if (m_tabs.update(data.memos)) {
        notifyCommentSelectorAction(CommentSelectorAction::COMMENT_SELECTED);
    }
    if (showButton(m_impulseButton, impulseAllowedFor(data.memos))) {
        Layout();
    }
    // Must come before reLayout, which gives every row the proportion chosen here.
    updateProportionAndLayout();
    reLayout();
}

// Expects at least one memo, as it takes the owner from the first. The button is allowed when all
// memos belong to one Text that has no AI impulse yet: two memos of text A pass this test, one of
// A and one of B do not. A first memo whose owner is gone fails at the cast.
bool CommentSelector::impulseAllowedFor(const std::vector<std::weak_ptr<Memo>>& memos) const
{
    if (!m_showImpulse ||
        !FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_COMMENT_IMPULSE)) {
        return false;
    }
    const std::shared_ptr<Memoable> owner = CommentTabOrder::ownerOf(memos.front());
    const auto text = std::dynamic_pointer_cast<Text>(owner);
    if (text == nullptr) {
        return false;
    }
    for (const auto& memo : memos) {
        if (CommentTabOrder::ownerOf(memo) != owner) {
            return false;
        }
    }
    return !text->hasMemos(TypeFilter<Memo>::exact(DataItemType::AI_IMPULS));
}

// Returns whether the visibility changed, so that callers lay out again only when a button has
// appeared or gone.
bool CommentSelector::showButton(Q7Button* button, bool show)
{
    if (button->IsShown() == show) {
        return false;
    }
    button->Show(show);
    return true;
}

// Derives the row's shape from the number of listed memos. A single tab gets proportion 0 and
// keeps its own width; with two, both get 1 and share the row equally. The overflow button appears
// from MAX_TABS + 1 memos on.
void CommentSelector::updateProportionAndLayout()
{
    const std::size_t count = m_tabs.getOrder().size();
    m_tabProportion = count == 1 ? 0 : 1;
    m_tabCanvas->setInnerLayoutWidthWins(count == 1);
    if (showButton(m_overflowButton, count > static_cast<std::size_t>(MAX_TABS))) {
        Layout();
    }
}

// `show` is a wish: the button stays hidden while m_showImpulse is off or the feature is disabled.
void CommentSelector::updateImpulsButton(bool show)
{
    const bool visible =
        show && m_showImpulse &&
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::AI_COMMENT_IMPULSE);
    if (showButton(m_impulseButton, visible)) {
        Layout();
    }
}

// Announces and rebuilds only if m_tabs reports a change, so picking the selected memo again costs
// nothing unless m_tabs counts it as one. Pass moveToFront for a memo from the popup, which would
// have no tab at its old position.
void CommentSelector::select(const std::weak_ptr<Memo>& memo, bool moveToFront)
{
    if (m_tabs.select(memo, moveToFront)) {
        notifyCommentSelectorAction(CommentSelectorAction::COMMENT_SELECTED);
        reLayout();
    }
}

void CommentSelector::clear()
{
    m_tabs.clear();
    // Emptied too, so that a later setData with the same memos counts as a change and builds the
    // tabs again.
    data.memos.clear();
    m_tabCanvas->clear();
    m_popup->clear();
    Refresh();
    notifyCommentSelectorAction(CommentSelectorAction::CLEARED);
}

// Discards all rows and builds them anew from m_tabs; no row pointer from before the call may be
// kept. Updates are frozen until the method returns, which hides the empty state in between.
void CommentSelector::reLayout()
{
    wxWindowUpdateLocker freeze(this);
    m_tabCanvas->clear();
    m_popup->clear();
    auto* tabs = PaintedBoxSizer::create(20, wxHORIZONTAL);
    tabs->getStyles()->setScaledSpace(BaseSize<int>(4).xsmall(2));
    m_tabCanvas->setSizer(tabs);
    const std::shared_ptr<Memo> selected = m_tabs.getSelection().lock();
    int index = 0;
    for (const auto& entry : m_tabs.getOrder()) {
        // Counts positions in the order, including memos that have died. If the first of them is
        // dead, the row shows one tab fewer instead of pulling one up from the popup. fillPopup
        // counts the same way, so no live memo is listed twice or left out.
        if (index++ >= MAX_TABS) {
            break;
        }
        const std::shared_ptr<Memo> memo = entry.lock();
        if (memo == nullptr) {
            continue;
        }
        const bool impulse = CommentTabOrder::isImpulse(*memo);
        {
            auto* row = new PaintedComment(memo, impulse, THEME_LIGHT_ENTITY);
            // The theme is applied on the first layout; applied now, it no longer overrides the
            // tab's own font and colours.
            row->applyThemeOnce();
            row->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE).setProportion(m_tabProportion);
            row->getStyles()->setFont(FONT_1);
            // Without a live selection the rows keep the colours of their theme.
            if (selected != nullptr) {
                const bool isSelected = memo == selected;
                // Selection is tested first: an unselected impulse looks like any other tab, and
                // its own background appears once it is selected.
                row->getStyles()->setBackgroundColor(!isSelected ? COMMENT_SELECTOR_TAB_CLR
                                                     : impulse
                                                         ? AI_TEXT_IMPULS_BG_CLR
                                                         : COMMENT_SELECTOR_TAB_SELECTED_BG_CLR);
                row->getStyles()->setForegroundColor(isSelected ? COMMENT_LABEL_CLR_SELECTED
                                                                : COMMENT_LABEL_CLR);
            }
            tabs->addPainted(row);
        }
    }
    m_tabCanvas->layout(false, LayoutMode::Force);
    m_tabCanvas->refresh();
    // Must be set before fillPopup is called below, which would otherwise return at once and leave
    // the popup empty.
    m_popupStale = true;
    // Signed on purpose: with fewer memos than MAX_TABS the difference is negative and counts as
    // few rows, where unsigned arithmetic would wrap to a huge number. Up to EAGER_POPUP_ROWS
    // overflow rows are built right away, and a visible popup is refilled whatever its length.
    const auto listed = static_cast<std::ptrdiff_t>(m_tabs.getOrder().size());
    if (m_popup->IsShown() || listed - MAX_TABS <= EAGER_POPUP_ROWS) {
        fillPopup();
    }
    // A closed list is laid out when it opens: with the memos of a table of thousands of codes
    // it holds thousands of rows.
    if (m_popup->IsShown()) {
        m_popup->relayout();
    }
}

// Builds the popup's rows at most once per reLayout. Both reLayout and the popup's opening call
// it, and the flag turns the second call into a no-op.
void CommentSelector::fillPopup()
{
    if (!m_popupStale) {
        return;
    }
    m_popupStale = false;
    m_popup->clear();
    auto* rows = PaintedBoxSizer::create(10, wxVERTICAL);
    m_popup->getCanvas()->setSizer(rows);
    int index = 0;
    for (const auto& entry : m_tabs.getOrder()) {
        // Skips the positions that the tab row covers, dead memos included, in step with the count
        // in reLayout.
        if (index++ < MAX_TABS) {
            continue;
        }
        const std::shared_ptr<Memo> memo = entry.lock();
        if (memo == nullptr) {
            continue;
        }
        auto* row = new PaintedComment(memo, CommentTabOrder::isImpulse(*memo), THEME_DARK_ENTITY);
        row->applyThemeOnce();
        row->getStyles()->setScaledHeight(ITEM_HEIGHT_BASE);
        row->setShortLabel(true);
        rows->addPainted(row);
    }
}

// The click scope names the painted row and the part of it that was hit. Clicks beside the rows,
// on something other than a comment row or on a memo that has died in the meantime are ignored.
SlotResult CommentSelector::onTabClick(Q7CanvasActionSlotData)
{
    const PaintedScope scope = m_tabCanvas->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    auto* row = dynamic_cast<PaintedComment*>(scope.getPainted());
    const std::shared_ptr<Memo> memo = row != nullptr ? row->getComment().lock() : nullptr;
    if (memo == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Closing a tab deletes its memo through a command; the tabs are not changed here. A click on
    // the main part selects without moving, so the tab stays under the mouse.
    if (scope.getId() == ENTITY_SCOPE_CLOSE) {
        DocumentCommand::createDeleteDocumentCommand(memo)->execute();
    } else if (scope.getId() == ENTITY_SCOPE_MAIN) {
        select(memo, false);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CommentSelector::onOverflowClick(Q7CanvasActionSlotData)
{
    const PaintedScope scope = m_popup->getCanvas()->getLeftClickScope();
    if (scope.isEmpty() || !scope.hasPainted()) {
        return SlotResult::NEXT_SLOT;
    }
    if (auto* row = dynamic_cast<PaintedComment*>(scope.getPainted())) {
        // Deferred: the popup's canvas is rebuilt by the pick.
        const std::weak_ptr<Memo> memo = row->getComment();
        // The memo is held weakly, so the waiting call does not keep a deleted one alive. It is
        // moved to the front because at its old position, beyond MAX_TABS, it would be selected
        // without getting a tab.
        CallAfter([this, memo] { select(memo, true); });
    }
    return SlotResult::NEXT_SLOT;
}

// Creates an impulse for the text behind the memos and sends the text's content as a query for it.
// The first memo with a live owner decides; if that owner is not a Text, nothing happens.
SlotResult CommentSelector::onImpulsePressed(Q7ButtonActionSlotData)
{
    std::shared_ptr<Memoable> owner;
    for (const auto& entry : data.memos) {
        if ((owner = CommentTabOrder::ownerOf(entry)) != nullptr) {
            break;
        }
    }
    const auto text = std::dynamic_pointer_cast<Text>(owner);
    if (text == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    DocumentCommand::createNewImpulsCommand(text)->execute();
    // The command's result is not used here; the new impulse is looked up as the most recent
    // document. The check of its tag keeps the query from going to a document of another kind.
    const std::shared_ptr<Document> recent = DocumentRegistry::getRecent();
    if (recent != nullptr && recent->getTagValue() == DataItemType::AI_IMPULS) {
        // Shows the busy cursor until the end of this block, so it covers both the building of the
        // query and the call that sends it.
        wxBusyCursor busy;
        const std::wstring query =
            DocumentUtils::transform(text->getPlainContent()).toAIQuery(1).result();
        AIQueryClient::getInstance()->sendQuery(recent, query, false);
    }
    return SlotResult::NEXT_SLOT;
}

// The event's own data is not read; the controller names the feature concerned. Passing true suits
// enabling and disabling alike, because updateImpulsButton asks for the feature's current state
// and hides the button when it is off.
SlotResult CommentSelector::onFeature(FeatureActionSlotData)
{
    const FeatureId feature = FeatureController::getInstance()->getLastUsedFeature();
    if (feature == FeatureId::AI_SHORT_IMPULSE_CREATE || feature == FeatureId::AI_COMMENT_IMPULSE) {
        updateImpulsButton(true);
    }
    return SlotResult::NEXT_SLOT;
}
