#pragma once

#include "gui/filters/FilterActionObserveable.h"

#include <functional>
#include <memory>

class ContentRemover;
class Editor;
class AIDialogFilter;

/// Fills the AI dialog view's three editors from the dialog its filter holds: the conversation,
/// the quoted passage and the prompt. The temporary status lines of a conversation ("[Thinking…]"
/// and the like) are removed from it first, without undo steps. Main thread only.
class AIDialogFilterEditorController {
public:
    static constexpr int CHAT_EDITOR_STYLE = 1832;
    static constexpr int INIT_TEXT_EDITOR_STYLE = 1836;

    AIDialogFilterEditorController();
    virtual ~AIDialogFilterEditorController();
    AIDialogFilterEditorController(const AIDialogFilterEditorController&) = delete;
    AIDialogFilterEditorController& operator=(const AIDialogFilterEditorController&) = delete;

    void setFilter(AIDialogFilter* filter);
    void setChatEditor(Editor* editor) { m_chatEditor = editor; }
    void setInitTextEditor(Editor* editor) { m_initTextEditor = editor; }
    void setPromptEditor(Editor* editor) { m_promptEditor = editor; }
    void setUpdateCallback(std::function<void()> callback)
    {
        m_updateCallback = std::move(callback);
    }

    SlotResult onFilterChange(FilterActionSlotData data);
    /// Empties the editors and loads the prompt of a dialog still selected.
    void reset();
    /// Whether the prompt editor shows a prompt that holds text.
    bool hasPromptContent() const;

private:
    std::function<void()> m_updateCallback;
    Editor* m_chatEditor = nullptr;
    Editor* m_initTextEditor = nullptr;
    Editor* m_promptEditor = nullptr;
    AIDialogFilter* m_filter = nullptr;
    std::unique_ptr<ContentRemover> m_remover;
};
