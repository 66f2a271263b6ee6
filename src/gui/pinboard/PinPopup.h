#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "data/Pinable.h"
#include "gui/dialogs/Q7PopupWindow.h"
#include "gui/pinboard/PinViewState.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <functional>
#include <optional>
#include <utility>

class PaintedBoxSizer;
class PaintedSizer;
class PinPopupActionObserveable;
class PinableUserData;
class Q7OptionCanvas;
class ScrollBar;
struct MetaInfoActionData;
struct AIDialogActionData;
struct Q7CanvasActionSlotData;
class wxCommandEvent;

struct PinPopupActionSlotData {
    PinPopupActionObserveable* source = nullptr;
};

/// The two signals of the pin popup: a row was chosen, the last row was closed.
class PinPopupActionObserveable
    : public RegistryActionObserveable<PinPopupAction, PinPopupActionSlotData> {
public:
    PinPopupActionObserveable();
    virtual void notifyPinPopupAction(PinPopupAction action);

    template <typename T>
    boost::signals2::connection connectPinPopupAction(PinPopupAction action,
                                                      SlotResult (T::*slot)(PinPopupActionSlotData),
                                                      T* object)
    {
        return connect(action, slot, object);
    }
};

/// The overflow of the pinboard: one painted row per pin that did not fit, with the pin's view
/// state, used as a stack (the row added last leaves first). A row is dropped when its item is
/// about to be deleted, for every kind. Main thread only.
class PinPopup : public Q7PopupWindow,
                 public PinPopupActionObserveable,
                 public DocumentRegistryObserver,
                 public CodeRegistryObserver,
                 public GroupRegistryObserver {
public:
    explicit PinPopup(wxTopLevelWindow* parent);
    ~PinPopup() override;

    /// Appends a row unless one shows `pinable` already; does not show the popup.
    void pushPin(const Pinable& pinable, const PinViewState& state);
    /// Takes the row added last. The popup must not be empty.
    std::pair<Pinable, PinViewState> popPin();
    /// Puts a row of `replacement` where the row of `old` stood; nothing without that row.
    void replacePin(const Pinable& old, const Pinable& replacement, const PinViewState& state);
    /// Removes every row whose `Pinable` satisfies the predicate; fires nothing.
    void removePin(const std::function<bool(const Pinable&)>& predicate);
    void removeUnpinned();
    void clear();

    bool isEmpty() const;
    std::size_t size() const;
    bool contains(const Pinable& pinable) const;
    /// The row's index, or `size()` when there is none.
    std::size_t findPinable(const Pinable& pinable) const;
    std::optional<PinViewState> getViewState(const Pinable& pinable) const;
    void setViewState(const Pinable& pinable, const PinViewState& state);
    std::optional<Pinable> getLastSelectedPinable() const { return m_lastSelected; }
    /// The rows' `Pinable`s, top to bottom.
    std::vector<Pinable> getPinables() const;
    /// The `Pinable` it highlighted, if any.
    std::optional<Pinable> highlight(const Pinable& pinable, bool on);

    Q7OptionCanvas* getCanvas() const { return m_canvas; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }
    /// The row of the entry at `index`, null outside.
    PaintedSizer* getEntry(std::size_t index) const;

    void updateSizes() override;

    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    SlotResult beforeDeleteAIDialog(AIDialogActionData data);
    SlotResult beforeDeleteMetaInfo(MetaInfoActionData data);

private:
    SlotResult onItem(Q7CanvasActionSlotData data);
    void onVScrollEvent(wxCommandEvent& event);
    PaintedBoxSizer* root() const;
    PaintedSizer* buildEntry(const Pinable& pinable, const PinViewState& state) const;
    /// Lays the rows out for the scaled width and fits the popup around them.
    void refit();
    void forgetLastSelected(const Pinable& pinable);
    /// Removes every entry the predicate accepts and re-fits when one went.
    void removeEntries(const std::function<bool(const PinableUserData&)>& predicate);

    std::optional<Pinable> m_lastSelected;
    Q7OptionCanvas* m_canvas = nullptr;
    ScrollBar* m_scrollBar = nullptr;
};
