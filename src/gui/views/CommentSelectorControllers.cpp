/*
 * Fills a comment selector from a filter and shows the picked memo in the comment editor. A filter
 * change, or a memo created or deleted at one of the filter's items, makes the first controller
 * collect all memos anew and hand the whole list to the selector. The selector's signals drive the
 * second controller: it files the caret and scroll position under the owner shown so far, loads
 * the picked memo and restores the place kept for its owner. The comment area holds these places
 * and names the current owner, so it must be told of a new owner only after the old place was
 * saved.
 */
#include "gui/views/CommentSelectorControllers.h"

#include "data/Code.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/TypeFilter.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "gui/views/CommentArea.h"

#include <algorithm>

namespace {

/// The plain memos and AI impulses of an item, in its own order.
void appendCommentsOf(const std::shared_ptr<Memoable>& owner, std::vector<std::weak_ptr<Memo>>& out)
{
    if (owner == nullptr) {
        return;
    }
    // Plain memos and AI impulses stand in one list; keep its order.
    std::vector<std::shared_ptr<Memo>> both;
    for (const auto& memo : owner->getMemos()) {
        both.push_back(memo);
    }
    for (const auto& impulse : owner->getImpulses()) {
        both.push_back(impulse);
    }
    // The two getters deliver the kinds separately, so the owner's own index brings them back
    // together: memos at 0 and 2 and an impulse at 1 are collected as 0, 2, 1 and sorted to 0, 1,
    // 2.
    std::stable_sort(both.begin(), both.end(), [&](const auto& a, const auto& b) {
        return owner->indexOfMemo(a) < owner->indexOfMemo(b);
    });
    for (const auto& memo : both) {
        // An entry with another tag is left out. `hasOwnerInFilter` makes the same test, so the
        // two have to change together, or a created memo would not match the list.
        const DataItemType type = memo->getTagValue();
        if (type == DataItemType::MEMO || type == DataItemType::AI_IMPULS) {
            out.push_back(memo);
        }
    }
}

}  // namespace

FilterCommentSelectorController::FilterCommentSelectorController()
{
    DocumentRegistry::enregisterObserver(*this, true);
}

FilterCommentSelectorController::~FilterCommentSelectorController()
{
    // Pairs with the registration in the constructor, so that the registry does not call back into
    // a destroyed controller.
    DocumentRegistry::deregisterObserver(*this);
}

void FilterCommentSelectorController::setFilter(FilterDataInterface* filter)
{
    // The cast of a null filter is null too, so in both cases the filter set before stays in use.
    // The selector is not filled here: that waits for FILTER_CHANGED, a memo event or a direct
    // call of `updateCommentSelector`.
    auto* actions = dynamic_cast<FilterActionObserveable*>(filter);
    if (actions == nullptr) {
        return;
    }
    m_filter = filter;
    actions->connectFilterAction(FilterAction::FILTER_CHANGED,
                                 &FilterCommentSelectorController::onFilterChange, this);
}

SlotResult FilterCommentSelectorController::onFilterChange(FilterActionSlotData)
{
    updateCommentSelector();
    return SlotResult::NEXT_SLOT;
}

void FilterCommentSelectorController::updateCommentSelector()
{
    // Filter and selector are set separately, in either order, and signals may arrive before both
    // are there.
    if (m_filter == nullptr || m_selector == nullptr) {
        return;
    }
    const FilterData criteria = m_filter->getFilterData();
    CommentSelectorData list;
    // The filter holds its items weakly; one that is gone locks to null, which `appendCommentsOf`
    // skips.
    for (const auto& item : criteria.getTextAndGroups()) {
        appendCommentsOf(item.lock(), list.memos);
    }
    for (const auto& code : criteria.getCodes(false)) {
        appendCommentsOf(code.lock(), list.memos);
    }
    m_selector->setData(list);
}

void FilterCommentSelectorController::updateIfDocumentHasOwnerInFilter(Document* document)
{
    if (hasOwnerInFilter(document)) {
        updateCommentSelector();
    }
}

bool FilterCommentSelectorController::hasOwnerInFilter(Document* document) const
{
    const auto* memo = dynamic_cast<Memo*>(document);
    if (memo == nullptr || m_filter == nullptr) {
        return false;
    }
    const DataItemType type = memo->getTagValue();
    if (type != DataItemType::MEMO && type != DataItemType::AI_IMPULS) {
        return false;
    }
    // A memo that has already lost its owner cannot be matched any more. This is why a deletion
    // asks beforehand and keeps the answer.
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    if (owner == nullptr) {
        return false;
    }
    const FilterData criteria = m_filter->getFilterData();
    // An expired entry locks to null and cannot match, because the owner is known to be non-null
    // here.
    const auto isOwner = [&](const auto& entry) { return entry.lock() == owner; };
    const auto& left = criteria.getTextAndGroups();
    const auto& codes = criteria.getCodes();
    return std::any_of(left.begin(), left.end(), isOwner) ||
           std::any_of(codes.begin(), codes.end(), [&](const std::weak_ptr<Code>& code) {
               return std::static_pointer_cast<Memoable>(code.lock()) == owner;
           });
}

void FilterCommentSelectorController::afterCreateDocument(Document* document)
{
    updateIfDocumentHasOwnerInFilter(document);
}

void FilterCommentSelectorController::beforeDeleteDocument(Document* document)
{
    // Overwritten at each deletion, also with false, so an answer left from an earlier document
    // does not carry over.
    m_refillAfterDelete = hasOwnerInFilter(document);
}

void FilterCommentSelectorController::afterDeleteDocument(Document* document)
{
    // The delete command detaches a memo from its owner before it leaves the registry: a memo
    // without an owner may have been one of the filter's, so the list is read again.
    const auto* memo = dynamic_cast<Memo*>(document);
    // Being detached does not prove that the memo belonged to the filter; at worst the list is
    // read once more than needed.
    const bool detached = memo != nullptr && memo->getOwner().expired();
    if (m_refillAfterDelete || detached || hasOwnerInFilter(document)) {
        m_refillAfterDelete = false;
        updateCommentSelector();
    }
}

void CommentSelectorEditorController::setCommentSelector(CommentSelector* selector)
{
    // The selector is used at once to connect the signals, so it must not be null, and it should
    // be set once: each call adds three connections.
    m_selector = selector;
    selector->connectCommentSelectorAction(CommentSelectorAction::COMMENT_SELECTED,
                                           &CommentSelectorEditorController::onCommentSelected,
                                           this);
    selector->connectCommentSelectorAction(
        CommentSelectorAction::CLICK, &CommentSelectorEditorController::onCommentSelectorClicked,
        this);
    selector->connectCommentSelectorAction(
        CommentSelectorAction::CLEARED, &CommentSelectorEditorController::onCommentSelectorCleared,
        this);
}

SlotResult CommentSelectorEditorController::onCommentSelected(CommentSelectorActionSlotData)
{
    // The signal carries no memo; the pick is read from the selector, which must have stored its
    // selection before announcing it.
    const std::shared_ptr<Memo> memo =
        m_selector != nullptr ? m_selector->getSelection().lock() : nullptr;
    if (memo == nullptr || m_editor == nullptr || m_area == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Must come before the editor is emptied and before the area learns the new owner: it reads
    // the old caret from the editor and the old owner from the area.
    saveCaretAndScrollPos();
    // The memo follows at once and enables the editor again.
    m_editor->clearForNewContent();
    // Theme and background are set at every pick, since the editor is reused and would otherwise
    // keep the look of the kind shown before.
    const bool impulse = memo->getTagValue() == DataItemType::AI_IMPULS;
    m_editor->applyTheme(impulse ? THEME_AI_IMPULS_EDITOR : THEME_COMMENT_EDITOR);
    m_editor->SetBackgroundColour(impulse ? AI_TEXT_IMPULS_BG_CLR : COMMENT_AREA_BG_CLR);
    m_editor->Refresh();
    m_editor->addText(memo, 0, 0, false, nullptr);
    m_editor->renderAll(true, wxString());
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    // Needs the memo in the editor already, because caret and scroll position refer to its block.
    resetCaretAndScrollPos(owner, memo.get());
    // From here on the area names the new owner, under which the next pick saves the place.
    m_area->setActualMemo(owner);
    return SlotResult::NEXT_SLOT;
}

SlotResult CommentSelectorEditorController::onCommentSelectorClicked(CommentSelectorActionSlotData)
{
    if (m_editor != nullptr) {
        m_editor->SetFocus();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CommentSelectorEditorController::onCommentSelectorCleared(CommentSelectorActionSlotData)
{
    if (m_editor != nullptr) {
        m_editor->clear();
    }
    return SlotResult::NEXT_SLOT;
}

void CommentSelectorEditorController::saveCaretAndScrollPos()
{
    const std::shared_ptr<Memoable> owner = m_area->getActualMemo();
    if (owner == nullptr) {
        return;
    }
    const DocPos caret = m_editor->getCaretPosition();
    // Without a caret the one saved earlier for this owner is kept; the scroll position is saved
    // either way.
    if (caret != DocPos::NULL_POS) {
        m_area->setCaretPos(owner, caret);
    }
    m_area->setScrollPosition(owner, m_editor->getScrollPos());
}

void CommentSelectorEditorController::resetCaretAndScrollPos(const std::shared_ptr<Memoable>& owner,
                                                             Document* shown)
{
    // A view position saved in another memo of the owner has no block here: the top.
    const Editor::ScrollPos scroll = m_area->getScrollPosition(owner);
    if (scroll.document != nullptr && scroll.document == shown) {
        m_editor->scrollToCaret(scroll, 1);
    } else {
        m_editor->scrollTo(0, 1);
    }
    const DocPos caret = m_area->getCaretPos(owner);
    if (caret != DocPos::NULL_POS && caret.getDocument() != nullptr) {
        // The place is the owner's, shared by its memos: it goes into the memo shown now (the
        // editor has no block of another one), never beyond its end.
        Document* target = shown != nullptr ? shown : caret.getDocument().get();
        // A caret saved at 120 in a longer memo of the same owner lands at 45 in a memo of length
        // 45.
        m_editor->setCaretPosition(std::min(caret.getPos(), target->getContentLength()), target,
                                   false);
    } else {
        m_editor->initCaretPosition();
    }
}
