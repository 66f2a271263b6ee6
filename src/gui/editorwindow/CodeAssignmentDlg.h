#pragma once

#include "data/PassageRegistryObserver.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/pgf/painted/theming/ScopeId.h"
#include "gui/scaling/BaseSize.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <list>
#include <memory>

class CodeAssignmentDlg;
class Passage;
class PaintedEntity;
class PaintedScope;
class PaintedToolBar;
class Q7OptionCanvas;
class Q7OptionPanel;
class Styles;
class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxTopLevelWindow;
struct Q7CanvasActionSlotData;

struct CodeAssignmentDlgActionSlotData {
    CodeAssignmentDlg* source = nullptr;
};

/// The popup's one signal, CHANGED: its selected, hovered or last deleted entry changed.
class CodeAssignmentDlgActionObserveable
    : public RegistryActionObserveable<CodeAssignmentDlgAction, CodeAssignmentDlgActionSlotData> {
public:
    explicit CodeAssignmentDlgActionObserveable(CodeAssignmentDlg* source);
    void notifyCodeAssignmentDlgAction(CodeAssignmentDlgAction action);

    template <typename T>
    boost::signals2::connection
    connectCodeAssignmentDlgAction(CodeAssignmentDlgAction action,
                                   SlotResult (T::*slot)(CodeAssignmentDlgActionSlotData),
                                   T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectCodeAssignmentDlgAction(CodeAssignmentDlgAction action,
                                           SlotResult (T::*slot)(CodeAssignmentDlgActionSlotData),
                                           T* object)
    {
        disconnect(action, slot, object);
    }

private:
    CodeAssignmentDlg* m_source;
};

/// The entry a row (and the tool bar on it) stands for, held weakly.
class CodeAssignmentUserData : public PaintedUserData {
public:
    explicit CodeAssignmentUserData(std::weak_ptr<Passage> passage) : m_passage(std::move(passage))
    {
    }
    const std::weak_ptr<Passage>& getPassage() const { return m_passage; }

private:
    std::weak_ptr<Passage> m_passage;
};

/// The borderless popup an editor opens on a click on the coding underlines: one code row per
/// coding, comment (the memo code) and AI comment (the AI memo code) at the clicked character,
/// with a tool bar on the hovered row to pin its code or delete the entry. A click on a row
/// selects the entry. The editor reads the outcome after every CHANGED through `getSelection`,
/// `getMouseOverSelection` and `getLastDeletedCoding`; the popup never calls the editor.
///
/// Entries are remembered weakly: an entry that no longer exists makes the getters answer null,
/// and the row of an entry deleted while the popup is shown stays visible but inert. Owned by
/// its wx parent. Main thread only.
class CodeAssignmentDlg : public Q7PopupWindow,
                          public PassageRegistryObserver,
                          public CodeAssignmentDlgActionObserveable {
public:
    static constexpr ScopeId PIN_SCOPE_ID = 5019;
    static constexpr ScopeId DELETE_SCOPE_ID = 5006;
    /// Leaving through this many pixels at the bottom counts as leaving the popup.
    static constexpr int LEAVE_BOTTOM_MARGIN = 20;

    /// A hidden popup for `parent` (the editor's top-level window; may be null).
    static CodeAssignmentDlg* create(wxTopLevelWindow* parent);
    ~CodeAssignmentDlg() override;

    /// Replaces the entries; their rows are built at the next opening.
    void setPassages(const std::list<std::shared_ptr<Passage>>& passages);
    const std::list<std::shared_ptr<Passage>>& getPassages() const { return m_passages; }

    /// The entry whose row was clicked, while it exists; null after every close.
    Passage* getSelection() const;
    /// The entry whose row the pointer entered last, while it exists.
    Passage* getMouseOverSelection() const;
    /// The entry last deleted here, handed out once while it exists.
    Passage* getLastDeletedCoding();

    Q7OptionPanel* getOptionPanel() const { return m_optionPanel; }
    Q7OptionCanvas* getCanvas() const { return m_canvas; }
    PaintedToolBar* getToolBar() const { return m_toolBar; }
    /// The rows in list order.
    std::vector<PaintedEntity*> getRows() const;

    void afterInsertPassage(Passage*) override {}
    void afterUpdatePassage(PassageEvent) override {}
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void*) override {}

protected:
    void beforeOpen() override;
    void beforeClose() override;

private:
    explicit CodeAssignmentDlg(wxTopLevelWindow* parent);

    void defineStyles();
    void createCanvasPanel();
    void createToolBars();
    void layoutComponents();
    void layoutCanvas();
    void addEntityLabel(const std::shared_ptr<Passage>& passage);
    void updateSelectInLayout();
    bool disableToolBar();
    void enableToolBar(const PaintedScope& scope);
    /// The listed entry a row or button names, or null.
    std::shared_ptr<Passage> listedEntryOf(const PaintedScope& scope) const;
    void pin(const std::shared_ptr<Passage>& passage);
    void deleteEntry(const std::shared_ptr<Passage>& passage);

    SlotResult onPaintedEntered(Q7CanvasActionSlotData data);
    SlotResult onPaintedLeft(Q7CanvasActionSlotData data);
    SlotResult onClickOnEntity(Q7CanvasActionSlotData data);
    void onLeaveWindow(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void onFocus(wxFocusEvent& event);

    std::list<std::shared_ptr<Passage>> m_passages;
    std::weak_ptr<Passage> m_selected;
    std::weak_ptr<Passage> m_hovered;
    std::weak_ptr<Passage> m_lastDeleted;
    Q7OptionPanel* m_optionPanel = nullptr;
    Q7OptionCanvas* m_canvas = nullptr;
    PaintedToolBar* m_toolBar = nullptr;
    Styles* m_rowStyles = nullptr;
    Styles* m_aiRowStyles = nullptr;
    Styles* m_toolBarStyles = nullptr;
    Styles* m_toolBarSizerStyles = nullptr;
    Styles* m_buttonStyles = nullptr;
    bool m_styleFollowed = false;
};
