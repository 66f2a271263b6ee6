/*
 * Keeps a list of pins as painted rows in a scrolling popup. The rows are the store themselves:
 * each entry's sizer carries a PinableUserData with the item and its view state, and lookups,
 * pushes and removals work on the canvas's root sizer. Adding or removing rows ends in refit,
 * which lays them out and sizes the popup again. Clicks arrive in onItem, which closes a row,
 * toggles its tack or announces a selection. The data registries report changed items, which can
 * lead to a refit, and items about to be deleted, whose rows are dropped.
 */
#include "gui/pinboard/PinPopup.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/MetaInfoRegistry.h"
#include "data/Subscription.h"
#include "data/TableCell.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/pinboard/PinEntityFactory.h"
#include "gui/pinboard/PinableUserData.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

namespace {

// The look of every row in the popup; the factory compares against the same number to give table
// selections their popup form.
constexpr Theme POPUP_ENTRY_THEME = 39;

// Null for an item that is no sizer as well as for a sizer with no user data or data of another
// class, so callers can pass over such items.
PinableUserData* dataOf(const PaintedSizerItem& item)
{
    PaintedSizer* sizer = item.getReference().getSizer();
    return sizer != nullptr ? dynamic_cast<PinableUserData*>(sizer->getUserData()) : nullptr;
}

/// Whether the pinned thing is, or is about, the item about to go.
bool concerns(const Pinable& pinable, const Document* document)
{
    if (document == nullptr) {
        return false;
    }
    // Compared as Document pointers, because the document about to go arrives as its base type and
    // may be no text at all.
    if (pinable.handlesText() && static_cast<const Document*>(pinable.getTxt().get()) == document) {
        return true;
    }
    if (pinable.handlesDocRange() && pinable.getDocRange().getDocument().get() == document) {
        return true;
    }
    const auto* text = dynamic_cast<const Text*>(document);
    return text != nullptr && pinable.handlesTableCell() &&
           pinable.getTableCell().isAssociatedWith(text);
}

}  // namespace

PinPopupActionObserveable::PinPopupActionObserveable()
    : RegistryActionObserveable<PinPopupAction, PinPopupActionSlotData>(2)
{
}

void PinPopupActionObserveable::notifyPinPopupAction(PinPopupAction action)
{
    notify(action, PinPopupActionSlotData{this});
}

PinPopup::PinPopup(wxTopLevelWindow* parent) : Q7PopupWindow(this, parent, wxID_ANY)
{
    setBackgroundColour(DIALOG_BG_CLR);
    wxPanel* content = getContentPanel();
    m_canvas = new Q7OptionCanvas(content, wxID_ANY, wxTAB_TRAVERSAL, wxEmptyString, true);
    m_canvas->SetBackgroundColour(DIALOG_BG_CLR);
    m_canvas->setAutoLayout(false);
    m_canvas->setScalableMaxItems(BaseSize<int>(8).xsmall(12));
    m_canvas->setVirtualToClientWidth(true);
    auto* rows = PaintedBoxSizer::create(10, wxVERTICAL);
    rows->getStyles()->setScaledSpace(FILTER_ITEM_SPACE_BASE);
    m_canvas->setSizer(rows);

    m_scrollBar = new ScrollBar(content, wxID_ANY);
    m_scrollBar->setScrollObject(m_canvas, true);
    m_scrollBar->addAsScrollElement();
    m_scrollBar->setReserveSpace(false);
    m_scrollBar->SetBackgroundColour(DIALOG_BG_CLR);
    m_canvas->setVScrollBar(m_scrollBar);

    getStyles()->setScaledWidth(TABLE_BASE_WITH + 2 * DIALOG_PADDING_SMALL_BASE);
    m_scrollBar->setWidth(SCROLLBAR_DEFAULT_PICKER_WIDTH + DIALOG_PADDING_SMALL_BASE,
                          SCROLLBAR_DEFAULT_PICKER_WIDTH);
    m_scrollBar->setAlignment(wxALIGN_RIGHT);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, DIALOG_PADDING_SMALL_BASE);
    row->Add(m_canvas, 1, wxEXPAND);
    row->Add(m_scrollBar, 0, wxEXPAND);
    addScalableSpacer(row, DIALOG_PADDING_SMALL_BASE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(column, DIALOG_PADDING_SMALL_BASE);
    column->Add(row, 1, wxEXPAND);
    addScalableSpacer(column, DIALOG_PADDING_SMALL_BASE);
    content->SetSizer(column);

    content->Bind(wxEVT_SCROLLBAR, &PinPopup::onVScrollEvent, this, m_scrollBar->GetId());
    m_canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &PinPopup::onItem, this);
    updatePPI();

    // Registered now that the canvas and its root sizer exist, since the handlers go straight to
    // root() and refit(). Each cast picks the one observer base that the registry deals with.
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this), true);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*this), true);
    const Subscription active = Subscription::forActive(true);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &PinPopup::beforeDeleteAIDialog, this, active);
    MetaInfoRegistry::actions.connect(MetaInfoAction::BEFORE_DELETE,
                                      &PinPopup::beforeDeleteMetaInfo, this, active);
    setAutoCloseOnClick(true, true);
}

PinPopup::~PinPopup()
{
    // Undoes the connections and registrations of the constructor, so that no registry calls into
    // a popup that is gone.
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &PinPopup::beforeDeleteAIDialog, this);
    MetaInfoRegistry::actions.disconnect(MetaInfoAction::BEFORE_DELETE,
                                         &PinPopup::beforeDeleteMetaInfo, this);
    DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
    CodeRegistry::deregisterObserver(static_cast<CodeRegistryObserver&>(*this));
    GroupRegistry::deregisterObserver(static_cast<GroupRegistryObserver&>(*this));
    // The canvas has to let go of the scroll bar before the delete, or it would be left with a
    // pointer to freed memory.
    m_canvas->setVScrollBar(nullptr);
    m_scrollBar->removeAsScrollElement();
    delete m_scrollBar;
}

PaintedBoxSizer* PinPopup::root() const
{
    // The cast holds because the constructor sets a PaintedBoxSizer and nothing in this class
    // replaces it.
    return static_cast<PaintedBoxSizer*>(m_canvas->getSizer());
}

PaintedSizer* PinPopup::buildEntry(const Pinable& pinable, const PinViewState& state) const
{
    PaintedSizer* entry = PinEntityFactory::createPinEntity(pinable, POPUP_ENTRY_THEME);
    // createPinEntity attaches a PinableUserData to whatever it builds, so the cast needs no
    // check. The new entry has an empty view state and an unpinned tack; both are brought in line
    // with `state` here.
    static_cast<PinableUserData*>(entry->getUserData())->getViewState() = state;
    PinEntityFactory::updatePinStateIcon(entry, state.pinned);
    return entry;
}

void PinPopup::refit()
{
    // The rows are laid out for the fixed width first, so that the best size below reflects their
    // new height.
    m_canvas->reLayout(getStyles()->getScaledWidth());
    const wxSize best = GetBestSize();
    // With size flags 0 a coordinate of -1 keeps the popup's position, so just width and height
    // change.
    SetSize(-1, -1, best.x, best.y, 0);
}

void PinPopup::forgetLastSelected(const Pinable& pinable)
{
    // The remembered choice is dropped only if it is the pinable being removed; the choice of
    // another row survives.
    if (m_lastSelected && *m_lastSelected == pinable) {
        m_lastSelected.reset();
    }
}

void PinPopup::pushPin(const Pinable& pinable, const PinViewState& state)
{
    // handlesAny() keeps out an empty pinable, which the factory would otherwise treat as meta
    // information.
    if (contains(pinable) || !pinable.handlesAny()) {
        return;
    }
    root()->addSizer(buildEntry(pinable, state));
    refit();
}

std::pair<Pinable, PinViewState> PinPopup::popPin()
{
    // An empty list has no element before end(), hence the rule that the popup must not be empty.
    auto last = std::prev(root()->end());
    const PinableUserData* data = dataOf(*last);
    // Copied before the erase, as `data` belongs to the row that is taken out.
    std::pair<Pinable, PinViewState> result{data->getPinable(), data->getViewState()};
    root()->erase(last);
    refit();
    return result;
}

void PinPopup::replacePin(const Pinable& old, const Pinable& replacement, const PinViewState& state)
{
    const std::size_t index = findPinable(old);
    if (index == size()) {
        return;
    }
    // erase returns the position behind the removed row, so inserting there gives the new row the
    // old index. With three rows and index 1, the third row moves up to 1 and the insertion pushes
    // it back to 2.
    auto position = root()->erase(root()->begin() + static_cast<std::ptrdiff_t>(index));
    root()->insertSizer(position, buildEntry(replacement, state));
    refit();
}

void PinPopup::removePin(const std::function<bool(const Pinable&)>& predicate)
{
    // A deleted item may stand behind several entries (its comment and table cells about it).
    removeEntries([&](const PinableUserData& data) { return predicate(data.getPinable()); });
}

void PinPopup::removeUnpinned()
{
    removeEntries([](const PinableUserData& data) { return !data.getViewState().pinned; });
}

void PinPopup::removeEntries(const std::function<bool(const PinableUserData&)>& predicate)
{
    bool removed = false;
    for (auto it = root()->begin(); it != root()->end();) {
        const PinableUserData* data = dataOf(*it);
        if (data != nullptr && predicate(*data)) {
            // Comes before the erase, because the pinable is read from the row's own data.
            forgetLastSelected(data->getPinable());
            // erase already yields the next position; advancing here too would skip a row.
            it = root()->erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // One refit after the loop covers any number of removed rows, and none is done when nothing
    // matched.
    if (removed) {
        refit();
    }
}

// Announces nothing and does not hide the popup; LAST_REMOVED comes from the close box in onItem.
void PinPopup::clear()
{
    while (!root()->isEmpty()) {
        root()->pop_back();
    }
    m_lastSelected.reset();
    refit();
}

bool PinPopup::isEmpty() const
{
    return root()->isEmpty();
}

std::size_t PinPopup::size() const
{
    return root()->size();
}

std::size_t PinPopup::findPinable(const Pinable& pinable) const
{
    std::size_t index = 0;
    for (const PaintedSizerItem& item : root()->getSizerItems()) {
        const PinableUserData* data = dataOf(item);
        if (data != nullptr && data->getPinable() == pinable) {
            return index;
        }
        // An item without data is counted too, so the index stays valid for getEntry() and for
        // begin() + index.
        ++index;
    }
    return index;
}

bool PinPopup::contains(const Pinable& pinable) const
{
    return findPinable(pinable) != size();
}

PaintedSizer* PinPopup::getEntry(std::size_t index) const
{
    return index < size() ? root()->getSizerItems()[index].getReference().getSizer() : nullptr;
}

std::optional<PinViewState> PinPopup::getViewState(const Pinable& pinable) const
{
    const std::size_t index = findPinable(pinable);
    if (index == size()) {
        return std::nullopt;
    }
    // findPinable matches only items in which dataOf found a PinableUserData, so neither the entry
    // nor its data can be null here.
    return static_cast<PinableUserData*>(getEntry(index)->getUserData())->getViewState();
}

void PinPopup::setViewState(const Pinable& pinable, const PinViewState& state)
{
    const std::size_t index = findPinable(pinable);
    if (index != size()) {
        static_cast<PinableUserData*>(getEntry(index)->getUserData())->getViewState() = state;
    }
}

std::vector<Pinable> PinPopup::getPinables() const
{
    std::vector<Pinable> pinables;
    for (const PaintedSizerItem& item : root()->getSizerItems()) {
        if (const PinableUserData* data = dataOf(item)) {
            pinables.push_back(data->getPinable());
        }
    }
    return pinables;
}

std::optional<Pinable> PinPopup::highlight(const Pinable& pinable, bool on)
{
    // Stays empty when the pinable has no row, and also when the highlight is switched off.
    std::optional<Pinable> result;
    const std::size_t index = findPinable(pinable);
    if (index != size()) {
        PaintedSizer* entry = getEntry(index);
        for (const PaintedSizerItem& item : entry->getSizerItems()) {
            Painted* painted = item.getReference().getPainted();
            if (painted == nullptr) {
                continue;
            }
            painted->setHighlighted(on);
            painted->markDirty();
            if (on) {
                // Scrolls to the row's bottom edge: a row at y 60 with height 20 gives 60 + 20 - 1
                // = 79, its last line. Taking the highlight off leaves the scroll position alone.
                const LayoutResult& layout = root()->getSizerItems()[index].getLayoutResult();
                const Boundaries bounds = layout.getClientBoundaries();
                m_scrollBar->setScrollPosition(bounds.GetY() + bounds.GetHeight() - 1, 10);
                result = pinable;
            }
        }
    }
    m_canvas->refresh();
    return result;
}

SlotResult PinPopup::onItem(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = m_canvas->getLeftClickScope();
    Painted* painted = scope.getPainted();
    if (scope.isEmpty() || painted == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The way from the clicked element to its entry leads through the sizer containing it; that
    // sizer's user data identifies the pin.
    const std::optional<PaintedSizer*> entry = painted->getContainingSizer();
    auto* data = entry ? dynamic_cast<PinableUserData*>((*entry)->getUserData()) : nullptr;
    if (data == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // A copy, since the close branch erases the row that holds the original.
    const Pinable pinable = data->getPinable();
    if (scope.getId() == ENTITY_SCOPE_CLOSE) {
        forgetLastSelected(pinable);
        const std::size_t index = findPinable(pinable);
        if (index != size()) {
            root()->erase(root()->begin() + static_cast<std::ptrdiff_t>(index));
        }
        refit();
        if (isEmpty()) {
            // Listeners are told while the popup has not been hidden yet; hiding follows.
            notifyPinPopupAction(PinPopupAction::LAST_REMOVED);
            Show(false);
        }
    } else if (scope.getId() == PIN_SCOPE_TACK) {
        // The flip is made in the row's own view state, so getViewState() and popPin() pass it on;
        // the icon and the repaint follow from it.
        data->getViewState().pinned = !data->getViewState().pinned;
        PinEntityFactory::updatePinStateIcon(*entry, data->getViewState().pinned);
        painted->markDirty();
        m_canvas->refresh();
    } else {
        // Stored before the signal, because the slots receive just the popup as source and can ask
        // getLastSelectedPinable() for the row.
        m_lastSelected = pinable;
        notifyPinPopupAction(PinPopupAction::ON_ITEM_SELECT);
    }
    return SlotResult::NEXT_SLOT;
}

void PinPopup::onVScrollEvent(wxCommandEvent& event)
{
    m_canvas->scroll(event.GetInt());
}

void PinPopup::updateSizes()
{
    // The base updates its sizes first, since refit() works with the scaled width.
    Q7PopupWindow::updateSizes();
    refit();
}

void PinPopup::afterUpdateCode(Code*, Code::Property)
{
    refit();
}

void PinPopup::beforeDeleteCode(Code* code)
{
    removePin([code](const Pinable& pinable) {
        return (pinable.handlesCode() && pinable.getCode().get() == code) ||
               (pinable.handlesTableCell() && pinable.getTableCell().isAssociatedWith(code));
    });
}

void PinPopup::afterUpdateDocument(DocumentChangeEvent)
{
    // Every keystroke in a text changes its document: without entries nothing shown changes.
    if (!isEmpty()) {
        refit();
    }
}

void PinPopup::beforeDeleteDocument(Document* document)
{
    removePin([document](const Pinable& pinable) { return concerns(pinable, document); });
}

void PinPopup::afterUpdateGroup(std::weak_ptr<Group>, Group::Property)
{
    refit();
}

void PinPopup::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    const std::shared_ptr<Group> locked = group.lock();
    // An expired group gives no pointer to compare with, so no row is removed.
    if (!locked) {
        return;
    }
    removePin([&locked](const Pinable& pinable) {
        return (pinable.handlesGroup() && pinable.getGrp() == locked) ||
               (pinable.handlesTableCell() &&
                pinable.getTableCell().isAssociatedWith(locked.get()));
    });
}

SlotResult PinPopup::beforeDeleteAIDialog(AIDialogActionData data)
{
    if (data.item) {
        removePin([&data](const Pinable& pinable) {
            return (pinable.handlesAIDialog() && pinable.getAIDialog() == data.item) ||
                   (pinable.handlesTableCell() &&
                    pinable.getTableCell().isAssociatedWith(data.item));
        });
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PinPopup::beforeDeleteMetaInfo(MetaInfoActionData data)
{
    if (data.item) {
        removePin([&data](const Pinable& pinable) {
            // What counts is the identity of the object, compared through the MetaInfo base that
            // the event carries. Table cells are not asked here, unlike in the handlers for the
            // other kinds.
            return pinable.handlesAIMetaInfo() &&
                   std::static_pointer_cast<MetaInfo>(pinable.getAIMetaInfo()) == data.item;
        });
    }
    return SlotResult::NEXT_SLOT;
}
