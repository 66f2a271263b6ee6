/*
 * Loads the chat, quoted-passage and prompt editors from the first dialog a filter holds. A filter
 * change runs onFilterChange, which empties the editors, strips temporary status lines from the
 * conversation, fills and renders the editors, and finally calls the update callback. Filter,
 * editors and callback are handed in by setters, and each editor may be null. An editor has to be
 * set before a filter change can fill it.
 */
#include "gui/contentviews/AIDialogFilterEditorController.h"

#include "data/AIDialog.h"
#include "data/Document.h"
#include "data/Project.h"
#include "gui/draw/CursorManager.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicies.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/AIDialogFilter.h"
#include "services/ai/ContentRemover.h"
#include "settings/PreferenceManager.h"

namespace {

// Yields an empty string while no preferences exist, so callers need no check of their own.
std::wstring textOf(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key).ToStdWstring() : std::wstring();
}

// Only the first dialog counts. The filter holds weak references, so the result is null without a
// filter, with an empty filter and for a dialog that has already been destroyed.
std::shared_ptr<AIDialog> shownDialog(AIDialogFilter* filter)
{
    if (filter == nullptr) {
        return nullptr;
    }
    const FilterData data = filter->getData();
    return data.aidialogsEmpty() ? nullptr : data.getAIDialogs().front().lock();
}

}  // namespace

AIDialogFilterEditorController::AIDialogFilterEditorController()
    : m_remover(std::make_unique<ContentRemover>(std::vector<std::wstring>(), true, true))
{
    // The status lines are looked up once, here, so a language set later does not reach m_remover.
    m_remover->addContents({textOf("AI_TEMP_PROCESSING_RESPONSE"), textOf("AI_TEMP_THINKING"),
                            textOf("AI_TEMP_WAITING_FOR_RESPONSE")});
}

// Defaulted here because the header only forward-declares ContentRemover, and unique_ptr needs the
// complete type to delete it.
AIDialogFilterEditorController::~AIDialogFilterEditorController() = default;

void AIDialogFilterEditorController::setFilter(AIDialogFilter* filter)
{
    m_filter = filter;
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &AIDialogFilterEditorController::onFilterChange, this);
    }
}

SlotResult AIDialogFilterEditorController::onFilterChange(FilterActionSlotData)
{
    CursorManager::getInstance()->busy(nullptr, this);
    // Local guard that resets the busy cursor on every way out, including the early return and an
    // exception.
    struct Reset {
        void* owner;
        ~Reset() { CursorManager::getInstance()->reset(owner); }
    } reset{this};
    for (Editor* editor : {m_chatEditor, m_initTextEditor}) {
        if (editor != nullptr) {
            editor->clear();
        }
    }
    if (m_chatEditor != nullptr) {
        m_chatEditor->setEditorStyle(CHAT_EDITOR_STYLE);
        m_chatEditor->setQuotePolicy(std::make_shared<AIDialogChatQuotePolicy>());
    }
    if (m_initTextEditor != nullptr) {
        m_initTextEditor->setEditorStyle(INIT_TEXT_EDITOR_STYLE);
    }
    const bool selected = m_filter != nullptr && !m_filter->getData().aidialogsEmpty();
    if (!selected) {
        if (m_promptEditor != nullptr) {
            m_promptEditor->clear();
            // Moves the prompt off the project of the dialog shown before.
            m_promptEditor->setCustomProject(Project::getTempProject());
        }
    } else {
        const auto dialog = shownDialog(m_filter);
        if (!dialog) {
            return SlotResult::NEXT_SLOT;
        }
        // Has to run before addText, so that the chat editor is filled from the cleaned
        // conversation.
        m_remover->cleanup(dialog->getDialogText());
        const wxString progress =
            languagePrefs != nullptr ? languagePrefs->GetPref("LOADING_AIDIALOG") : wxString();
        if (m_chatEditor != nullptr) {
            m_chatEditor->addText(dialog->getDialogText(), 0, 0, false, nullptr);
        }
        if (m_initTextEditor != nullptr) {
            m_initTextEditor->addText(dialog->getOriginal(), 0, 0, false, nullptr);
            m_initTextEditor->updateShowMemos();
            m_initTextEditor->renderAll(true, progress);
        }
        if (m_chatEditor != nullptr) {
            m_chatEditor->renderAll(true, progress);
        }
        if (m_promptEditor != nullptr) {
            m_promptEditor->clear();
            m_promptEditor->addText(dialog->getUserPrompt(), 0, 0, false, nullptr);
            m_promptEditor->initCaretPosition();
            m_promptEditor->renderAll(true, wxString());
            m_promptEditor->setCustomProject(dialog->getUserPrompt()->getProject());
        }
    }
    // Comes after the prompt is loaded, because a receiver may ask hasPromptContent, which reads
    // the prompt editor's current document.
    if (m_updateCallback) {
        m_updateCallback();
    }
    // Focus comes after the callback, which may switch the page that holds the prompt editor.
    if (selected && m_promptEditor != nullptr) {
        m_promptEditor->SetFocus();
    }
    return SlotResult::NEXT_SLOT;
}

void AIDialogFilterEditorController::reset()
{
    for (Editor* editor : {m_chatEditor, m_initTextEditor}) {
        if (editor != nullptr) {
            editor->clear();
        }
    }
    if (m_promptEditor != nullptr) {
        m_promptEditor->clear();
        if (const auto dialog = shownDialog(m_filter)) {
            m_promptEditor->addText(dialog->getUserPrompt(), 0, 0, false, nullptr);
            m_promptEditor->initCaretPosition();
        }
    }
    if (m_updateCallback) {
        m_updateCallback();
    }
}

bool AIDialogFilterEditorController::hasPromptContent() const
{
    // An editor without a start block has no document to ask.
    if (m_promptEditor == nullptr || m_promptEditor->getStartBlock() == nullptr) {
        return false;
    }
    const auto& document = m_promptEditor->getStartBlock()->getDocument();
    return document && !document->isEmpty();
}
