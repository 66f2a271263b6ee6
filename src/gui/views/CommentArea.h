#pragma once

#include "data/DocRange.h"
#include "gui/component/Component.h"
#include "gui/editorwindow/Editor.h"
#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>

#include <map>
#include <memory>

class CommentSelector;
class CommentSelectorEditorController;
class Memoable;

struct CommentAreaData {};

/// Where the user was in an owner's memos: the caret and the scroll position.
struct CommentAreaPlace {
    std::weak_ptr<Memoable> owner;
    DocPos caret = DocPos::NULL_POS;
    bool hasCaret = false;
    Editor::ScrollPos scroll;
};

struct CommentAreaState {
    /// The owner of the memo the comment editor shows; empty when none.
    std::weak_ptr<Memoable> actualMemo;
    /// Keyed by the owner's process-wide id, so that a new item at a reused address never gets
    /// a stale place; entries of deleted owners are dropped.
    std::map<int, CommentAreaPlace> places;
};

/// The panel in which a view shows and edits the memos and AI impulses of what it shows: a
/// comment selector above a comment editor, joined by their controller, and the place the user
/// was in per memo owner, so that coming back to an owner restores it. Main thread only.
class CommentArea : public wxPanel,
                    public Component<CommentAreaData, CommentAreaState>,
                    public PPISupport {
public:
    static CommentArea* create(wxWindow* parent, int id);
    ~CommentArea() override;

    Editor* getCommentEditor() const { return m_editor; }
    virtual CommentSelector* getCommentSelector() const { return m_selector; }
    /// Empties editor and selector (which announces CLEARED) and forgets every place.
    virtual void clear();

    std::shared_ptr<Memoable> getActualMemo() const { return state.actualMemo.lock(); }
    void setActualMemo(const std::shared_ptr<Memoable>& owner) { state.actualMemo = owner; }
    /// The remembered scroll position; one without a document when none is remembered.
    Editor::ScrollPos getScrollPosition(const std::shared_ptr<Memoable>& owner);
    void setScrollPosition(const std::shared_ptr<Memoable>& owner, const Editor::ScrollPos& pos);
    /// The remembered caret, or `DocPos::NULL_POS`.
    DocPos getCaretPos(const std::shared_ptr<Memoable>& owner);
    void setCaretPos(const std::shared_ptr<Memoable>& owner, const DocPos& pos);
    /// The number of owners whose place is remembered (deleted owners dropped).
    std::size_t rememberedPlaces();

    void initControllers() override;
    void createComponents() override;
    void connectComponents() override;

private:
    CommentArea(wxWindow* parent, int id);
    void layoutComponents();
    CommentAreaPlace* findPlace(const std::shared_ptr<Memoable>& owner);
    CommentAreaPlace& placeFor(const std::shared_ptr<Memoable>& owner);
    void dropPlacesOfDeletedOwners();

    Editor* m_editor = nullptr;
    CommentSelector* m_selector = nullptr;
    std::unique_ptr<CommentSelectorEditorController> m_controller;
};
