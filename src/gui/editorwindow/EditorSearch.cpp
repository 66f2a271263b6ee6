// The search term of the editor: counting its hits and stepping through them.
#include "gui/editorwindow/Editor.h"

#include "data/Document.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/SelectionOptionPanel.h"

#include <algorithm>

void Editor::setSearchString(const std::wstring& term, int mode,
                             const std::function<void()>& between)
{
    m_searchString = term;
    m_searchMode = mode;
    updateSearchResults(between);
    Refresh(true);
}

void Editor::updateSearchResults(const std::function<void()>& between)
{
    int count = 0;
    if (!m_searchString.IsEmpty()) {
        const std::wstring term = m_searchString.ToStdWstring();
        std::function<void()> pause = between;
        for (bool counted = false; !counted;) {
            counted = true;
            count = 0;
            for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
                if (const std::shared_ptr<Document>& document = block->getDocument()) {
                    count += static_cast<int>(
                        document->find(term, block->getRange(), m_searchMode).size());
                }
                if (!pause) {
                    continue;
                }
                const std::uint64_t generation = Block::getMembershipGeneration();
                const Block* first = m_firstBlock;
                pause();
                if (generation != Block::getMembershipGeneration() || first != m_firstBlock) {
                    // The block may be gone: the chain as it is now is counted at once.
                    pause = nullptr;
                    counted = false;
                    break;
                }
            }
        }
    }
    if (count != m_searchResultCount) {
        m_searchResultCount = count;
        notifyEditorAction(EditorAction::SEARCH_RESULTS_CHANGED);
    }
}

bool Editor::updateSearchResult()
{
    if (m_selections.empty() || m_searchString.IsEmpty() || m_firstBlock == nullptr) {
        return false;
    }
    Block* block = getBlockWithCaret();
    int start = 0;
    if (block == nullptr) {
        block = m_firstBlock;
        start = block->getStart();
    } else {
        start = block->getCaretPos();
    }
    start = std::min(start, block->getEnd());
    const std::shared_ptr<Document>& document = block->getDocument();
    if (!document) {
        return false;
    }
    const std::list<Range> hits = document->find(
        m_searchString.ToStdWstring(), Range(start, block->getEnd() - start), m_searchMode);
    if (hits.empty()) {
        return false;
    }
    // Replaced without the clearing announcements: the search bar moves from hit to hit.
    m_selections.clear();
    addSelection(document, hits.front());
    m_selectionsClearedNotified = false;
    notifyEditorAction(EditorAction::SELECTIONS_CREATED);
    takeFoundPassage();
    return true;
}

bool Editor::selectSearchHit(Block* block, const Range& found)
{
    clearSelections();
    writeBuffer();
    // A hit that ends inside a letter ("cafe" in a "café" written with a combining accent) is
    // taken as the whole letters it touches, as the selection made of it holds them.
    const Range hit = block->getDocument() ? block->getDocument()->getWholeClusters(found) : found;
    setCaretOnBlock(block, hit.getStart(), true, false);
    addSelection(block->getDocument(), hit);
    scrollForwardToCaret(m_firstBlock, hit.getStart(), block->getDocument().get(), 0, 10);
    if (hit.getLength() < 1) {
        return false;
    }
    notifySelectionsCreated();
    takeFoundPassage();
    return true;
}

void Editor::takeFoundPassage()
{
    // A found passage is a selection as one made by hand: the memo key, the selection panel and
    // its AI and playback actions take the passage the editor holds.
    if (m_selections.empty()) {
        return;
    }
    selectCurrentSelection();
    m_selectionOptionPanel->update();
}

bool Editor::gotoNextSearchResult(bool wrap)
{
    if (m_searchString.IsEmpty() || m_firstBlock == nullptr) {
        return false;
    }
    const std::wstring term = m_searchString.ToStdWstring();
    Block* block = getBlockWithCaret();
    int start = 0;
    if (block == nullptr) {
        block = m_firstBlock;
        start = block->getStart();
    } else {
        // Past the hit the previous step selected.
        start = block->getCaretPos() + (hasSelections() ? 1 : 0);
    }
    start = std::min(start, block->getEnd());
    for (Range part(start, block->getEnd() - start); block != nullptr;) {
        if (const std::shared_ptr<Document>& document = block->getDocument()) {
            const std::list<Range> hits = document->find(term, part, m_searchMode);
            if (!hits.empty()) {
                const Range first =
                    *std::min_element(hits.begin(), hits.end(), [](const Range& a, const Range& b) {
                        return a.getStart() < b.getStart();
                    });
                return selectSearchHit(block, first);
            }
        }
        block = block->getNextBlock();
        if (block != nullptr) {
            part = block->getRange();
        }
    }
    if (!wrap) {
        return false;
    }
    setCaretOnBlock(m_firstBlock, m_firstBlock->getStart(), true, false);
    clearSelections();
    return gotoNextSearchResult(false);
}

bool Editor::gotoPrevSearchResult(bool wrap)
{
    if (m_searchString.IsEmpty() || m_firstBlock == nullptr) {
        return false;
    }
    const std::wstring term = m_searchString.ToStdWstring();
    Block* block = getBlockWithCaret();
    Range part;
    if (block == nullptr) {
        // Without a caret the backward search starts behind the last block.
        block = Block::getLastBlock(m_firstBlock);
        part = block->getRange();
    } else {
        const int caret = std::min(block->getCaretPos(), block->getEnd());
        part = Range(block->getStart(), std::max(0, caret - block->getStart()));
    }
    while (block != nullptr) {
        if (const std::shared_ptr<Document>& document = block->getDocument()) {
            std::list<Range> hits = document->find(term, part, m_searchMode);
            // The caret itself is excluded: a hit starting at it was the one selected last.
            const int limit = part.getEnd();
            hits.remove_if([limit](const Range& hit) { return hit.getStart() >= limit; });
            if (!hits.empty()) {
                const Range last =
                    *std::max_element(hits.begin(), hits.end(), [](const Range& a, const Range& b) {
                        return a.getStart() < b.getStart();
                    });
                return selectSearchHit(block, last);
            }
        }
        block = block->getPrevBlock();
        if (block != nullptr) {
            part = block->getRange();
        }
    }
    if (!wrap) {
        return false;
    }
    Block* last = Block::getLastBlock(m_firstBlock);
    setCaretOnBlock(last, last->getEnd(), true, false);
    return gotoPrevSearchResult(false);
}
