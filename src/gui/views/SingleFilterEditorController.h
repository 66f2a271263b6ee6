#pragma once

#include "data/DocumentRegistryObserver.h"
#include "data/TableCellTypes.h"
#include "gui/filters/FilterBase.h"

#include <map>
#include <memory>

class Editor;
class Text;

/// Puts the text of the text view's filter into the text view's editor: on every FILTER_CHANGED
/// it rebuilds the editor with the whole text and gives the text back the caret and the view top
/// it had when the user last left it (a text shown for the first time opens at the top, the caret
/// behind a leading speaker mark). The memories are keyed by the text's id and dropped when the
/// text is deleted, so that a new text never inherits a place. Main thread only.
class SingleFilterEditorController : public DocumentRegistryObserver {
public:
    /// The text view's style value of its editor.
    static constexpr int TEXT_VIEW_EDITOR_STYLE = 1792;
    /// Texts from this length on show their rendering in the status line.
    static constexpr std::size_t PROGRESS_MIN_CHARS = 100000;

    SingleFilterEditorController();
    ~SingleFilterEditorController() override;
    SingleFilterEditorController(const SingleFilterEditorController&) = delete;
    SingleFilterEditorController& operator=(const SingleFilterEditorController&) = delete;

    void setEditor(Editor* editor) { m_editor = editor; }
    /// Follows the filter's FILTER_CHANGED, behind the slots already connected.
    void setFilter(FilterBase<FilterData>* filter);

    SlotResult onFilterChange(FilterActionSlotData data);
    /// While disabled, filter changes leave the editor as it is.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// Rebuilds the editor from the filter, enabled or not.
    void refreshEditorFromFilter() { updateEditorFromFilter(); }
    void updateEditorFromFilter();
    /// Forgets the current text and every remembered place.
    void reset();

    /// Whether a place is remembered for the text id (tests).
    bool remembers(int textId) const
    {
        return m_caretMemory.contains(textId) || m_scrollMemory.contains(textId);
    }

    void afterDeleteDocument(Document* document) override;

private:
    /// Where the view's top stood: a position of the text and the pixels above it.
    struct ViewTop {
        int position = 0;
        int offset = 0;
        bool valid = false;
    };

    void saveCaretAndScrollPos();
    void resetCaretAndScrollPos(const std::shared_ptr<Text>& text);

    Editor* m_editor = nullptr;
    FilterBase<FilterData>* m_filter = nullptr;
    /// The id of the text shown last; -1 for none.
    int m_currentText = -1;
    /// The caret's document (the text or a memo shown in it) and position.
    struct Caret {
        std::weak_ptr<Document> document;
        int position = 0;
    };
    std::map<int, Caret> m_caretMemory;
    std::map<int, ViewTop> m_scrollMemory;
    bool m_enabled = true;
};
