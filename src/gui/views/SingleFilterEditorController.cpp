/*
 * Rebuilds an editor from the first text of a filter and carries caret and view top over from one
 * showing of a text to the next. A rebuild has a fixed order: store the place of the old text
 * under m_currentText, clear and refill the editor, render it, restore the new text's place and
 * only then make its id current. Filter changes start this through onFilterChange, while the
 * document registry reports deletions so that stale places are dropped.
 */
#include "gui/views/SingleFilterEditorController.h"

#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "settings/PreferenceManager.h"

#include <chrono>
#include <iomanip>
#include <iostream>

namespace {

/// Resets the busy cursor however the update ends.
class SingleFilterBusyCursor {
public:
    explicit SingleFilterBusyCursor(void* owner) : m_owner(owner)
    {
        CursorManager::getInstance()->busy(nullptr, m_owner);
    }
    ~SingleFilterBusyCursor() { CursorManager::getInstance()->reset(m_owner); }
    SingleFilterBusyCursor(const SingleFilterBusyCursor&) = delete;
    SingleFilterBusyCursor& operator=(const SingleFilterBusyCursor&) = delete;

private:
    void* m_owner;
};

}  // namespace

SingleFilterEditorController::SingleFilterEditorController()
{
    DocumentRegistry::enregisterObserver(*this, false);
}

SingleFilterEditorController::~SingleFilterEditorController()
{
    // The registry and the filter can both call back into this object, so both ties are cut here.
    // The filter is not owned and must still exist at this point.
    DocumentRegistry::deregisterObserver(*this);
    if (m_filter != nullptr) {
        m_filter->disconnectFilterAction(FilterAction::FILTER_CHANGED,
                                         &SingleFilterEditorController::onFilterChange, this);
    }
}

void SingleFilterEditorController::setFilter(FilterBase<FilterData>* filter)
{
    m_filter = filter;
    if (m_filter != nullptr) {
        m_filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                      &SingleFilterEditorController::onFilterChange, this);
    }
}

SlotResult SingleFilterEditorController::onFilterChange(FilterActionSlotData)
{
    // The slot stays connected while disabled, but a change in that time is not remembered:
    // enabling again rebuilds nothing until the next change or a call of refreshEditorFromFilter.
    if (m_enabled) {
        updateEditorFromFilter();
    }
    return SlotResult::NEXT_SLOT;
}

void SingleFilterEditorController::updateEditorFromFilter()
{
    if (m_editor == nullptr || m_filter == nullptr) {
        return;
    }
    const bool logTime =
        FeatureController::getInstance()->isFeatureEnabled(FeatureId::PERFORMANCE_LOG);
    const auto started = std::chrono::steady_clock::now();
    SingleFilterBusyCursor busy(this);
    // Has to come before clear(), since it reads the old text's caret and scroll position from the
    // editor.
    saveCaretAndScrollPos();
    m_editor->clear();
    m_editor->setEditorStyle(TEXT_VIEW_EDITOR_STYLE);
    const FilterData filterData = m_filter->getData();
    std::size_t chars = 0;
    if (!filterData.textsEmpty()) {
        // The filter data refers to its texts weakly. The lock keeps this one alive during the
        // rebuild; if it has expired, the editor stays empty.
        const std::shared_ptr<Text> text = filterData.getTexts().front().lock();
        if (text == nullptr) {
            return;
        }
        // With 99999 characters the progress string below is empty, with 100000 it names the text.
        chars = text->getContent().size();
        m_editor->addText(text, 0, 0, false, nullptr);
        // A short text renders in a blink; its progress line would only push the status line's
        // last message (such as that of a finished load) away.
        const wxString progress =
            chars >= PROGRESS_MIN_CHARS
                ? wxString::Format(languageStringOrKey("LOADING_TEXT"), wxString(text->getName()))
                : wxString();
        m_editor->updateShowMemos();
        m_editor->renderAll(true, progress);
        resetCaretAndScrollPos(text);
        m_editor->SetFocus();
    }
    if (logTime) {
        const double millis =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        // std::fixed and the precision stick to the stream, so the former values are put back for
        // later output.
        const std::ios_base::fmtflags flags = std::cerr.flags();
        const std::streamsize precision = std::cerr.precision();
        std::cerr << "[EditorCompare] mode=classic build=" << std::fixed << std::setprecision(3)
                  << millis << "ms"
                  << " texts=" << (filterData.textsEmpty() ? 0 : 1) << " chars=" << chars << '\n';
        std::cerr.flags(flags);
        std::cerr.precision(precision);
    }
}

void SingleFilterEditorController::saveCaretAndScrollPos()
{
    if (m_currentText < 0) {
        return;
    }
    const DocPos caret = m_editor->getCaretPosition();
    // A null caret leaves the place remembered earlier untouched.
    if (caret != DocPos::NULL_POS) {
        m_caretMemory[m_currentText] = Caret{caret.getDocument(), caret.getPos()};
    }
    const Editor::ScrollPos top = m_editor->getScrollPos();
    m_scrollMemory[m_currentText] = ViewTop{top.position, top.offset, top.document != nullptr};
}

void SingleFilterEditorController::resetCaretAndScrollPos(const std::shared_ptr<Text>& text)
{
    const int id = text->getId();
    // Three cases: a valid entry scrolls to its place, an invalid one (no document at the view's
    // top when saved) leaves the view as rendered, and a missing one means a first showing, which
    // starts at 0.
    if (const auto top = m_scrollMemory.find(id); top != m_scrollMemory.end()) {
        if (top->second.valid) {
            m_editor->scrollToCaret(
                Editor::ScrollPos{text.get(), top->second.position, top->second.offset, nullptr},
                1);
        }
    } else {
        m_editor->scrollTo(0, 1);
    }
    if (const auto caret = m_caretMemory.find(id); caret != m_caretMemory.end()) {
        // The caret may have stood in a memo that is gone by now; its position is then applied to
        // the text itself.
        const std::shared_ptr<Document> document = caret->second.document.lock();
        m_editor->setCaretPosition(caret->second.position,
                                   document != nullptr ? document.get() : text.get(), false);
    } else {
        m_editor->initCaretPosition();
    }
    m_currentText = id;
}

void SingleFilterEditorController::reset()
{
    m_currentText = -1;
    m_caretMemory.clear();
    m_scrollMemory.clear();
}

void SingleFilterEditorController::afterDeleteDocument(Document* document)
{
    auto* text = dynamic_cast<Text*>(document);
    if (text == nullptr) {
        return;
    }
    const int id = text->getId();
    m_caretMemory.erase(id);
    m_scrollMemory.erase(id);
    // Otherwise the next rebuild would store a place under the deleted text's id again.
    if (m_currentText == id) {
        m_currentText = -1;
    }
}
