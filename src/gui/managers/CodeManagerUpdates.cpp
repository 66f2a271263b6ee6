// The code system panel: expansion of the tree and live counts, collected per undo step.
#include "gui/managers/CodeManager.h"

#include "commands/CommandEvent.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "gui/controls/Q7Button.h"
#include "gui/managers/CodeSearch.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/wxPGFComponent.h"

#include <algorithm>

bool CodeManager::isCodeExpanded(int id) const
{
    return state.expandedCodeIds.contains(id);
}

// Walks up from the parent, so the code's own expansion does not count. With A > B > C, A
// collapsed and B expanded, C passes B and is hidden by A. An ancestor outside data.codeSet hides
// nothing, and the root code ends the walk. The filter plays no part here.
bool CodeManager::isVisible(const std::shared_ptr<Code>& code) const
{
    if (!code) {
        return false;
    }
    const auto project = code->getProject();
    const auto root = project ? project->getRootCode() : nullptr;
    for (auto parent = code->getParent().lock(); parent && parent != root;
         parent = parent->getParent().lock()) {
        const int id = parent->getId();
        if (!isCodeExpanded(id) && data.codeSet.contains(id)) {
            return false;
        }
        // A code that is its own parent would keep the loop running forever.
        if (parent->getParent().lock() == parent) {
            break;
        }
    }
    return true;
}

// Changes the state before the rows, because expandInLayout asks isVisible, which reads
// expandedCodeIds. The result tells whether a row changed, not whether the state did: under an
// active filter the id is stored while the rows may stay as they are. The relayout is left to the
// caller.
bool CodeManager::doExpand(const std::shared_ptr<Code>& code, bool expanded)
{
    if (!code) {
        return false;
    }
    const int id = code->getId();
    if (isCodeExpanded(id) == expanded) {
        return false;
    }
    if (expanded) {
        state.expandedCodeIds.insert(id);
    } else {
        state.expandedCodeIds.erase(id);
    }
    return expandInLayout(id, expanded);
}

void CodeManager::expand(const std::shared_ptr<Code>& code, bool expanded)
{
    if (doExpand(code, expanded)) {
        relayoutKeepingScroll();
    }
    updateExpandAllToggle();
}

void CodeManager::relayoutKeepingScroll()
{
    m_canvas->reLayout(LayoutMode::DirtyOnly);
    m_canvas->pushMouseMotionEvent();
    m_canvas->refresh();
}

bool CodeManager::expandInLayout(int id, bool expanded)
{
    // Under a filter the rows are hits, not a tree, so the walk over the descendants below does
    // not apply.
    if (isCodeFilterActive()) {
        return updateExpandInLayout();
    }
    const int index = findIndexInLayout(id);
    if (index < 0) {
        return false;
    }
    auto& items = m_rootSizer->getSizerItems();
    auto* row = dynamic_cast<PaintedCode*>(
        items[static_cast<std::size_t>(index)].getReference().getPainted());
    if (row == nullptr || !row->isCollapsible()) {
        return false;
    }
    bool changed = false;
    if (row->setCollapsed(!expanded)) {
        // The count depends on the collapsed state, so it is refreshed whenever that changes.
        row->updateItemCount();
        changed = true;
    }
    const auto code = row->getCode().lock();
    // Relies on the descendants standing directly below their code: the first row that is no
    // descendant ends the walk. Visibility comes from isVisible, so expanding A shows its child B,
    // while the children of a collapsed B stay hidden.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; code && i < items.size(); ++i) {
        auto* next = dynamic_cast<PaintedCode*>(items[i].getReference().getPainted());
        const auto nextCode = next != nullptr ? next->getCode().lock() : nullptr;
        if (!nextCode || !nextCode->isDescendantOf(code)) {
            break;
        }
        // The call stands left of ||; the other way round, the first change would keep the
        // remaining rows from being updated.
        changed = next->setDisplay(isVisible(nextCode)) || changed;
    }
    return changed;
}

// Brings the code rows in line with the filter or the expansion state and returns whether one
// changed; the caller then does the relayout. With a filter no row is collapsible, and a hit shows
// even below a collapsed parent. expandedCodeIds is not touched, so the tree can be restored from
// it once the filter is gone.
bool CodeManager::updateExpandInLayout()
{
    const bool filter = isCodeFilterActive();
    bool changed = false;
    std::vector<std::pair<PaintedCode*, std::shared_ptr<Code>>> rows;
    rows.reserve(m_rootSizer->size());
    for (const PaintedSizerItem& item : m_rootSizer->getSizerItems()) {
        auto* row = dynamic_cast<PaintedCode*>(item.getReference().getPainted());
        const auto code = row != nullptr ? row->getCode().lock() : nullptr;
        if (!code) {
            continue;
        }
        const bool collapsible = !filter && code->hasChildren();
        row->setCollapsible(collapsible);
        if (row->setCollapsed(collapsible && !isCodeExpanded(code->getId()))) {
            row->updateItemCount();
            changed = true;
        }
        rows.emplace_back(row, code);
    }
    if (filter) {
        const CodeSearch search(m_searchText);
        for (auto& [row, code] : rows) {
            changed = row->setDisplay(search.matches(code->getName())) || changed;
        }
    } else {
        for (auto& [row, code] : rows) {
            changed = row->setDisplay(isVisible(code)) || changed;
        }
    }
    return changed;
}

// Rebuilds the set from nothing, entering only codes with children. With a filter active the new
// state is stored, but the rows keep showing the hits.
void CodeManager::setAllCodesExpanded(bool expanded)
{
    m_canvasPanel->Freeze();
    state.expandedCodeIds.clear();
    if (expanded) {
        for (const auto& code : data.codes) {
            if (code->hasChildren()) {
                state.expandedCodeIds.insert(code->getId());
            }
        }
    }
    if (updateExpandInLayout()) {
        m_canvas->reLayout(LayoutMode::DirtyOnly);
    }
    if (!expanded) {
        m_canvasPanel->scroll(wxPoint(0, 0));
    }
    updateExpandAllToggle();
    m_canvas->refresh();
    m_canvasPanel->Thaw();
}

// Selected means that nothing is expanded. Ids of codes without children are ignored, as such rows
// have nothing to open; with no codes at all the toggle is selected.
void CodeManager::updateExpandAllToggle()
{
    if (m_expandAllToggle == nullptr) {
        return;
    }
    const bool noneExpanded = std::none_of(
        data.codes.begin(), data.codes.end(), [this](const std::shared_ptr<Code>& code) {
            return code->hasChildren() && isCodeExpanded(code->getId());
        });
    m_expandAllToggle->setSelected(noneExpanded);
    m_expandAllToggle->Refresh();
}

// A selected toggle asks to collapse everything. setAllCodesExpanded then recomputes the toggle
// from the state, so when no code has children it goes back to selected even after being switched
// off.
SlotResult CodeManager::onExpandAllToggle(Q7ButtonActionSlotData)
{
    setAllCodesExpanded(!m_expandAllToggle->isSelected());
    return SlotResult::NEXT_SLOT;
}

// The two memo rows sit on canvases of their own and are laid out here at once. A row in the tree
// is only marked dirty; delayedUpdateEvaluation lays its canvas out once after all counts.
void CodeManager::updateItemCount(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    const auto refresh = [](PaintedCode* row) {
        row->updateItemCount();
        row->markDirty();
    };
    if (m_memoRow->getBusinessId() == code->getId()) {
        refresh(m_memoRow);
        m_memoCanvas->layout(false, LayoutMode::Force);
        m_memoCanvas->Refresh();
        return;
    }
    if (m_aiMemoRow->getBusinessId() == code->getId()) {
        refresh(m_aiMemoRow);
        m_aiMemoCanvas->layout(false, LayoutMode::Force);
        m_aiMemoCanvas->Refresh();
        return;
    }
    if (PaintedCode* row = findRow(code->getId())) {
        refresh(row);
    }
}

// Collecting the changes of one undo step.

void CodeManager::cacheUpdateInformation(Passage* passage)
{
    if (auto* coding = dynamic_cast<Coding*>(passage)) {
        if (coding->getCode()) {
            m_updateInformation.insert(coding->getCode());
        }
        // A collapsed ancestor shows the total of its subtree.
        for (auto parent = coding->getCode() ? coding->getCode()->getParent().lock() : nullptr;
             parent && parent->getDepth() > 0; parent = parent->getParent().lock()) {
            // An ancestor already in the set brought its own ancestors with it, so the walk can
            // stop. Two codings under sibling codes at depth 3 thus climb the shared codes at
            // depth 2 and 1 once.
            if (!m_updateInformation.insert(parent).second ||
                parent->getParent().lock() == parent) {
                break;
            }
        }
        return;
    }
    const auto project = Project::getActiveProject();
    if (!project) {
        return;
    }
    // Tested before Comment, so that an AI comment reaches both memo rows even if it also passes
    // as a Comment.
    if (dynamic_cast<AIComment*>(passage) != nullptr) {
        m_updateInformation.insert(project->getMemoCode());
        m_updateInformation.insert(project->getAIMemoCode());
    } else if (dynamic_cast<Comment*>(passage) != nullptr) {
        m_updateInformation.insert(project->getMemoCode());
    }
}

// Only memos owned by a comment matter. The owner is read here, so for a deletion this has to run
// while the memo still exists.
void CodeManager::cacheUpdateInformation(Document* document)
{
    auto* memo = dynamic_cast<Memo*>(document);
    const auto project = Project::getActiveProject();
    if (memo == nullptr || !project) {
        return;
    }
    const auto owner = memo->getOwner().lock();
    if (dynamic_cast<AIImpuls*>(memo) != nullptr) {
        if (std::dynamic_pointer_cast<AIComment>(owner)) {
            m_updateInformation.insert(project->getAIMemoCode());
        }
    } else if (std::dynamic_pointer_cast<Comment>(owner)) {
        m_updateInformation.insert(project->getMemoCode());
    }
}

// Does the collected work, or leaves it in the flags and the set while an undo step is open. If 50
// codings are deleted in one step, the 50 calls return at once and CONTEXT_END runs a single
// evaluation.
void CodeManager::delayedUpdateEvaluation()
{
    if (m_inCommandContext) {
        return;
    }
    ++m_updateEvaluations;
    // The model update comes before the counts, so that these go to the rows that exist
    // afterwards. It also takes the place of a pending relayout.
    if (m_modelUpdatePending) {
        updateModelAndLayout();
    } else if (m_relayoutPending) {
        // A rename can turn a row into a hit or out of one, so the filter runs again before the
        // relayout.
        if (isCodeFilterActive()) {
            updateExpandInLayout();
        }
        m_canvas->reLayout(LayoutMode::Force);
    }
    bool rowsChanged = false;
    for (const auto& code : m_updateInformation) {
        updateItemCount(code);
        rowsChanged = true;
    }
    m_modelUpdatePending = false;
    m_relayoutPending = false;
    m_updateInformation.clear();
    if (rowsChanged) {
        m_canvas->reLayout(LayoutMode::DirtyOnly);
    }
    m_canvas->refresh();
}

void CodeManager::delayedCanvasRelayout()
{
    m_relayoutPending = true;
    delayedUpdateEvaluation();
}

void CodeManager::delayedUpdateModelAndLayout()
{
    m_modelUpdatePending = true;
    delayedUpdateEvaluation();
}

// Events with context -1 leave m_inCommandContext as it is, so on their own they do not postpone
// an evaluation.
void CodeManager::onCommandEvent(CommandEvent* event)
{
    if (event == nullptr || event->getContext() == -1) {
        return;
    }
    if (event->getEventType() == CommandEventType::CONTEXT_START) {
        m_inCommandContext = true;
    } else if (event->getEventType() == CommandEventType::CONTEXT_END) {
        m_inCommandContext = false;
        delayedUpdateEvaluation();
    }
}

// Stores the id first, so that it is set when the update runs, be it now or at the end of the
// step.
void CodeManager::afterCreateCode(Code* code)
{
    if (code != nullptr) {
        m_codeToReveal = code->getId();
    }
    if (m_inCommandContext) {
        m_modelUpdatePending = true;
        return;
    }
    updateModelAndLayout();
}

// Does only what the property needs: a new position alters the tree, a new name the row's layout,
// a new colour just the painting.
void CodeManager::afterUpdateCode(Code*, Code::Property property)
{
    switch (property) {
    case Code::POSITION:
        delayedUpdateModelAndLayout();
        break;
    case Code::NAME:
        delayedCanvasRelayout();
        break;
    case Code::COLOUR:
        m_canvas->refresh();
        break;
    default:
        break;
    }
}

// Acts at once even inside an undo step: the code is about to go, so the selection and the lists
// must not hold on to it until CONTEXT_END.
void CodeManager::beforeDeleteCode(Code* code)
{
    if (code == nullptr) {
        return;
    }
    const int id = code->getId();
    if (m_selection.forget(id)) {
        updateSelectInLayout();
        notifyCodeSelection();
    }
    // Read before layoutCanvas and set again after it, so the view stays in place.
    const wxPoint scroll = m_canvasPanel->getScrollPos();
    state.expandedCodeIds.erase(id);
    std::erase_if(data.codes, [code](const std::shared_ptr<Code>& c) { return c.get() == code; });
    std::erase_if(m_updateInformation,
                  [code](const std::shared_ptr<Code>& c) { return c.get() == code; });
    layoutCanvas();
    m_canvasPanel->scroll(scroll);
}

SlotResult CodeManager::onAIDialogListChanged(AIDialogActionData)
{
    if (const auto project = Project::getActiveProject()) {
        m_updateInformation.insert(project->getMemoCode());
        m_updateInformation.insert(project->getAIMemoCode());
        delayedUpdateEvaluation();
    }
    return SlotResult::NEXT_SLOT;
}

void CodeManager::afterInsertPassage(Passage* passage)
{
    cacheUpdateInformation(passage);
    delayedUpdateEvaluation();
}

// Collects the code a coding has before the change; afterUpdatePassage adds the one it has then. A
// coding moved from code A to code B thus refreshes both rows. Both handlers skip RANGE changes.
void CodeManager::beforeUpdatePassage(PassageEvent event)
{
    if ((static_cast<int>(event.getProperty()) & static_cast<int>(PassageEvent::Property::RANGE)) ==
        0) {
        cacheUpdateInformation(event.getPassage());
    }
}

void CodeManager::afterUpdatePassage(PassageEvent event)
{
    if ((static_cast<int>(event.getProperty()) & static_cast<int>(PassageEvent::Property::RANGE)) !=
        0) {
        return;
    }
    cacheUpdateInformation(event.getPassage());
    delayedUpdateEvaluation();
}

// Only collects, since the passage still exists here and its code can be read. The evaluation
// waits for afterDeletePassage, which ignores its untyped pointer.
void CodeManager::beforeDeletePassage(Passage* passage)
{
    cacheUpdateInformation(passage);
}

void CodeManager::afterDeletePassage(void*)
{
    delayedUpdateEvaluation();
}

void CodeManager::afterCreateDocument(Document* document)
{
    cacheUpdateInformation(document);
    delayedUpdateEvaluation();
}

// The same split as for passages: the owner is read while the memo exists, the count is taken
// after it is gone.
void CodeManager::beforeDeleteDocument(Document* document)
{
    cacheUpdateInformation(document);
}

void CodeManager::afterDeleteDocument(Document*)
{
    delayedUpdateEvaluation();
}
