/*
 * Keeps the selected codes in an ordered list beside a map by id, and turns clicks into changes of
 * both. handleClickOnEntity sorts clicks by mode and count, selectCodeByMode chooses between
 * toggling, replacing and keeping, and doSelect and doDeselectAll carry the change out. Rows and
 * announcements are reached only through the view. The list and the map have to change together,
 * because isSelected asks the map and countSelected the list.
 */
#include "gui/managers/CodeSelection.h"

#include "data/Code.h"
#include "gui/managers/CodeManagerMode.h"

#include <algorithm>

namespace {

int idOf(const std::weak_ptr<Code>& code)
{
    const auto locked = code.lock();
    return locked ? locked->getId() : -1;
}

}  // namespace

CodeSelection::CodeSelection(CodeSelectionView& view)
    : m_view(view), m_mode(CodeManagerMode::DEFAULT)
{
}

bool CodeSelection::isSelected(int codeId) const
{
    const auto found = m_byId.find(codeId);
    // The map may still hold an entry whose code has died; idOf then gives -1 in place of the id.
    return found != m_byId.end() && idOf(found->second) == codeId;
}

void CodeSelection::replace(std::vector<std::weak_ptr<Code>> selection)
{
    m_selection = std::move(selection);
    reindex();
}

// Callers check isSelected first: a code added twice would stand twice in the list but once in the
// map.
void CodeSelection::add(const std::shared_ptr<Code>& code)
{
    m_selection.push_back(code);
    m_byId[code->getId()] = code;
}

void CodeSelection::reindex()
{
    m_byId.clear();
    m_byId.reserve(m_selection.size());
    for (const auto& entry : m_selection) {
        if (const auto locked = entry.lock()) {
            m_byId[locked->getId()] = entry;
        }
    }
}

int CodeSelection::countSelected() const
{
    return static_cast<int>(
        std::count_if(m_selection.begin(), m_selection.end(),
                      [](const std::weak_ptr<Code>& c) { return !c.expired(); }));
}

bool CodeSelection::doSelect(const std::shared_ptr<Code>& code, bool selected)
{
    if (!code) {
        return false;
    }
    const bool present = isSelected(code->getId());
    if (selected == present) {
        return false;
    }
    if (selected) {
        add(code);
    } else {
        forget(code->getId());
    }
    m_view.markRow(code, selected);
    return true;
}

bool CodeSelection::doDeselectAll()
{
    const bool had = !m_selection.empty();
    m_selection.clear();
    m_byId.clear();
    m_view.unmarkAllRows();
    return had;
}

bool CodeSelection::forget(int codeId)
{
    const auto before = m_selection.size();
    std::erase_if(m_selection, [codeId](const std::weak_ptr<Code>& c) {
        return c.expired() || idOf(c) == codeId;
    });
    if (before == m_selection.size()) {
        return false;
    }
    reindex();
    return true;
}

void CodeSelection::handleClickOnEntity(const std::shared_ptr<Code>& code, int clicks)
{
    // Coding mode comes before the other modes, and the second click of a double click is
    // swallowed here.
    if (isInMode(CodeManagerMode::CODING)) {
        if (clicks == 1) {
            m_view.codeClicked(code);
        }
        return;
    }
    if (clicks == 2 && isInMode(CodeManagerMode::DOUBLE_CLICK_OPENS)) {
        // First the announcement, so that the mode of the view it opens decides the selection.
        m_view.announce(CodeManagerAction::OPEN_CODE);
        selectCodeByMode(code, true);
    } else if (clicks == 1 && isInMode(CodeManagerMode::CLICK_SELECTS)) {
        selectCodeByMode(code, false);
    }
}

// With A and B selected in multi mode, a single click on A leaves B, while a double click on A
// clears both and selects A alone. With only A selected, a double click on A keeps the selection
// and just announces it.
void CodeSelection::selectCodeByMode(const std::shared_ptr<Code>& code, bool doubleClick)
{
    if (!code) {
        return;
    }
    const bool selecting =
        (m_mode & (CodeManagerMode::SINGLE_SELECTION | CodeManagerMode::MULTI_SELECTION)) != 0;
    if (isSelected(code->getId())) {
        if (!doubleClick && selecting) {
            doSelect(code, false);
            m_view.announce(CodeManagerAction::SELECT_CODE);
            return;
        }
        if (countSelected() < 2) {
            m_view.announce(CodeManagerAction::SELECT_CODE);
            return;
        }
    }
    if (!(isInMode(CodeManagerMode::MULTI_SELECTION) && !doubleClick)) {
        doDeselectAll();
    }
    if (!doubleClick && isInMode(CodeManagerMode::MEMO_ROWS_LOCKED) && m_view.isMemoCode(code)) {
        return;
    }
    if (!isInMode(CodeManagerMode::CODING) && selecting) {
        doSelect(code, true);
    }
    m_view.announce(CodeManagerAction::SELECT_CODE);
}

void CodeSelection::select(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    m_view.announce(CodeManagerAction::OPEN_CODE);
    if (isInMode(CodeManagerMode::SINGLE_SELECTION)) {
        doDeselectAll();
    }
    if (!isSelected(code->getId())) {
        add(code);
    }
    // Marked here rather than through doSelect, which returns early for a code that is already
    // selected.
    m_view.markRow(code, true);
    m_view.announce(CodeManagerAction::SELECT_CODE);
}
