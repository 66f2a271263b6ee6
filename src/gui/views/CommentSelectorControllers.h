#pragma once

// The two controllers of a view's comment area: the filter's memos into the selector, and the
// selected memo into the comment editor.

#include "data/DocumentRegistryObserver.h"
#include "gui/filters/FilterActionObserveable.h"
#include "gui/views/CommentSelector.h"

#include <memory>

class CommentArea;
class Document;
class Editor;
class FilterDataInterface;
class Memoable;

/// Fills a comment selector with the memos and AI impulses of the filter's items: the left
/// items' first (in the user's order), then the selected codes' (without subcodes); refills
/// when the filter changes or such an item gains or loses a memo. Main thread only.
class FilterCommentSelectorController : public DocumentRegistryObserver {
public:
    FilterCommentSelectorController();
    ~FilterCommentSelectorController() override;

    /// Null, or a filter without signals, is ignored.
    void setFilter(FilterDataInterface* filter);
    void setCommentSelector(CommentSelector* selector) { m_selector = selector; }
    SlotResult onFilterChange(FilterActionSlotData data);
    void updateCommentSelector();
    void updateIfDocumentHasOwnerInFilter(Document* document);

    void afterCreateDocument(Document* document) override;
    void beforeDeleteDocument(Document* document) override;
    void afterDeleteDocument(Document* document) override;

private:
    bool hasOwnerInFilter(Document* document) const;
    /// A memo leaves its owner while it is deleted: whether it belonged to the filter is
    /// learnt before.
    bool m_refillAfterDelete = false;
    FilterDataInterface* m_filter = nullptr;
    CommentSelector* m_selector = nullptr;
};

/// Shows the memo picked in the comment selector in the comment editor, in the look of its
/// kind, and keeps the caret and scroll position per memo owner in the comment area.
class CommentSelectorEditorController {
public:
    virtual ~CommentSelectorEditorController() = default;

    void setCommentArea(CommentArea* area) { m_area = area; }
    void setCommentEditor(Editor* editor) { m_editor = editor; }
    void setCommentSelector(CommentSelector* selector);

    virtual SlotResult onCommentSelected(CommentSelectorActionSlotData data);
    virtual SlotResult onCommentSelectorClicked(CommentSelectorActionSlotData data);
    virtual SlotResult onCommentSelectorCleared(CommentSelectorActionSlotData data);

    void saveCaretAndScrollPos();
    void resetCaretAndScrollPos(const std::shared_ptr<Memoable>& owner, Document* shown);

private:
    CommentArea* m_area = nullptr;
    CommentSelector* m_selector = nullptr;
    Editor* m_editor = nullptr;
};
