#pragma once

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Group.h"
#include "data/GroupRegistryObserver.h"
#include "gui/component/DataTransceiver.h"
#include "gui/ppi/PPISupport.h"
#include "gui/views/CommentTabOrder.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/panel.h>

#include <memory>
#include <vector>

class CommentPopup;
class CommentSelectorActionObserveable;
class Memo;
class Q7Button;
class Q7Canvas;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;
struct FeatureActionSlotData;

/// The memos and AI impulses a view offers, in the order handed in.
struct CommentSelectorData {
    std::vector<std::weak_ptr<Memo>> memos;
};

struct CommentSelectorState {};

struct CommentSelectorActionSlotData {
    CommentSelectorActionObserveable* source = nullptr;
};

/// The comment selector's announcements, one signal per `CommentSelectorAction`.
class CommentSelectorActionObserveable
    : public RegistryActionObserveable<CommentSelectorAction, CommentSelectorActionSlotData> {
public:
    CommentSelectorActionObserveable()
        : RegistryActionObserveable<CommentSelectorAction, CommentSelectorActionSlotData>(3)
    {
    }
    virtual void notifyCommentSelectorAction(CommentSelectorAction action)
    {
        notify(action, CommentSelectorActionSlotData{this});
    }
    template <typename T>
    boost::signals2::connection
    connectCommentSelectorAction(CommentSelectorAction action,
                                 SlotResult (T::*slot)(CommentSelectorActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};

/// The strip of tabs at the top of a comment area: one tab per memo or AI impulse of the items
/// the view's filter selects, at most three; the others in a popup behind a button with three
/// dots. A pick is announced with COMMENT_SELECTED. Which entry is selected after a change of
/// the list is `CommentTabOrder`'s rule. In the text view an AI impulse button can ask the AI
/// assistant for a text impulse (feature 5). Main thread only.
class CommentSelector : public wxPanel,
                        public PPISupport,
                        public DocumentRegistryObserver,
                        public CodeRegistryObserver,
                        public GroupRegistryObserver,
                        public CommentSelectorActionObserveable,
                        public DataTransceiver<CommentSelectorData, CommentSelectorState> {
public:
    using Mode = CommentTabOrder::Mode;
    static constexpr int OVERFLOW_ID = 326;
    static constexpr int IMPULSE_ID = 155;
    static constexpr int MAX_TABS = 3;
    /// Up to this many rows the popup is filled with the tabs; a longer list when it opens.
    static constexpr int EAGER_POPUP_ROWS = 100;

    static CommentSelector* create(wxWindow* parent, int id);
    ~CommentSelector() override;

    /// Takes the list (nothing when it holds the same memos in any order) and selects by the
    /// mode's rule; an empty list clears.
    void setData(CommentSelectorData newData) override;
    CommentSelectorData getData() override { return data; }

    void setMode(Mode mode) { m_tabs.setMode(mode); }
    Mode getMode() const { return m_tabs.getMode(); }
    void setShowImpulse(bool show) { m_showImpulse = show; }
    /// Selects an entry; the strip is rebuilt when the selection changed.
    void select(const std::weak_ptr<Memo>& memo, bool moveToFront);
    const std::weak_ptr<Memo>& getSelection() const { return m_tabs.getSelection(); }
    /// The entries in display order: the first three are tabs, the rest in the popup.
    const std::vector<std::weak_ptr<Memo>>& getTabOrder() const { return m_tabs.getOrder(); }
    /// Empties everything and announces CLEARED.
    void clear();
    void updateImpulsButton(bool show);
    void reLayout();

    Q7Canvas* getTabCanvas() const { return m_tabCanvas; }
    CommentPopup* getPopup() const { return m_popup; }
    Q7Button* getOverflowButton() const { return m_overflowButton; }
    Q7Button* getImpulseButton() const { return m_impulseButton; }

    void createComponents() override;
    void connectComponents() override;

    // The tabs show their owners' names and colours: a renamed or recoloured owner relabels them.
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    SlotResult onAIDialogModified(AIDialogActionData data);

protected:
    wxSize DoGetBestSize() const override;

private:
    explicit CommentSelector(wxWindow* parent, int id);
    void layoutComponents();
    void updateProportionAndLayout();
    /// The popup's rows: the memos after the tabs. Built at once for a short list, else when
    /// the popup opens (a table of thousands of codes lists thousands of memos).
    void fillPopup();
    bool showButton(Q7Button* button, bool show);
    SlotResult onTabClick(Q7CanvasActionSlotData data);
    SlotResult onOverflowClick(Q7CanvasActionSlotData data);
    SlotResult onImpulsePressed(Q7ButtonActionSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    bool impulseAllowedFor(const std::vector<std::weak_ptr<Memo>>& memos) const;
    /// Lays the strip out again when `owner` owns one of the listed memos.
    void relabelIfOwner(const void* owner);

    CommentTabOrder m_tabs;
    bool m_showImpulse = false;
    int m_tabProportion = 0;
    Q7Canvas* m_tabCanvas = nullptr;
    CommentPopup* m_popup = nullptr;
    /// The popup's rows wait for its opening.
    bool m_popupStale = false;
    Q7Button* m_overflowButton = nullptr;
    Q7Button* m_impulseButton = nullptr;
    int* m_itemHeight = nullptr;
};
