/*
 * Stands in for both ends of the manager synchronisation, so the controllers can be tested without
 * real views or panels. On the filter side each per-kind setter copies the held data, replaces its
 * own part and goes through setData, which compares, stores and then signals. On the panel side a
 * selection is kept, and a change to it is reported to the controller by onManagerSelection. The
 * filter's registration lasts exactly as long as the object, while the panel holds a plain
 * controller pointer that must outlive it.
 */
#pragma once

// A filter on the filter base with all four per-kind faces, as the views' filters have them,
// and a side panel stand-in that records what the controllers show.
#include "gui/filters/FilterBase.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "gui/filters/FilterManagerControllers.h"

#include <memory>
#include <string>
#include <vector>

namespace filterstest {

/// Registers with the four controllers on construction and leaves them on destruction; sends
/// the selection signal of each kind that a setter changed, then FILTER_CHANGED.
class TestFilter : public FilterBase<FilterData>,
                   public FilterDataInterface,
                   public TextFilterDataInterface,
                   public CodeFilterDataInterface,
                   public GroupFilterDataInterface,
                   public AIDialogFilterDataInterface,
                   public TextFilterActionObserveable,
                   public CodeFilterActionObserveable,
                   public GroupFilterActionObserveable,
                   public AIDialogFilterActionObserveable {
public:
    TestFilter()
    {
        TextFilterManagerController::getInstance()->addFilter(this);
        GroupFilterManagerController::getInstance()->addFilter(this);
        AIDialogFilterManagerController::getInstance()->addFilter(this);
        CodeFilterManagerController::getInstance()->addFilter(this);
    }
    ~TestFilter() override
    {
        TextFilterManagerController::getInstance()->removeFilter(this);
        GroupFilterManagerController::getInstance()->removeFilter(this);
        AIDialogFilterManagerController::getInstance()->removeFilter(this);
        CodeFilterManagerController::getInstance()->removeFilter(this);
    }

    void setData(FilterData newData) override
    {
        // The four comparisons must run before data is overwritten; afterwards both sides would be
        // equal and no signal would go out. Going from {t1} to {t1, t2} gives sizes 1 and 2, so
        // texts is true.
        const bool texts = !sameList(newData.getTexts(), data.getTexts());
        const bool codes = !sameList(newData.getCodes(), data.getCodes());
        const bool groups = !sameList(newData.getGroups(), data.getGroups());
        const bool dialogs = !sameList(newData.getAIDialogs(), data.getAIDialogs());
        // Counts calls that change nothing as well, so an unchanged count proves that no setter
        // was reached.
        ++setCalls;
        // Stored before the first signal, so a slot that reads the filter back sees the new state.
        data = newData;
        if (texts) {
            notifyTextFilterAction(TextFilterAction::TEXT_SELECTION_CHANGED);
        }
        if (codes) {
            notifyCodeFilterAction(CodeFilterAction::CODE_SELECTION_CHANGED);
        }
        if (groups) {
            notifyGroupFilterAction(GroupFilterAction::GROUP_SELECTION_CHANGED);
        }
        if (dialogs) {
            notifyAIDialogFilterAction(AIDialogFilterAction::AIDIALOG_SELECTION_CHANGED);
        }
        // Sent once, after the per-kind signals, however many kinds changed. Only the four lists
        // count here: a new operator or subcode setting alone is stored without a signal.
        if (texts || codes || groups || dialogs) {
            notifyFilterAction(FilterAction::FILTER_CHANGED);
        }
    }
    void setFilterData(FilterData newData) override { setData(newData); }
    FilterData getFilterData() const override { return data; }

    void setTextFilterData(TextFilterData slice) override
    {
        // Starting from a copy of everything held keeps the other kinds equal in setData, so only
        // the text signal and FILTER_CHANGED can follow.
        FilterData next = data;
        next.setTexts(slice.texts);
        setData(next);
    }
    TextFilterData getTextFilterData() const override { return {data.getTexts()}; }
    void setCodeFilterData(CodeFilterData slice) override
    {
        FilterData next = data;
        next.setCodes(slice.codes);
        // The slice overwrites both code settings too, so a caller that wants to keep them has to
        // start from getCodeFilterData.
        next.setWithSubcodes(slice.withSubcodes);
        next.setCodeOperator(slice.codeOperator);
        setData(next);
    }
    CodeFilterData getCodeFilterData() const override
    {
        return {data.getCodes(), data.getWithSubcodes(), data.getCodeOperator()};
    }
    void setGroupFilterData(GroupFilterData slice) override
    {
        FilterData next = data;
        next.setGroups(slice.groups);
        setData(next);
    }
    GroupFilterData getGroupFilterData() const override { return {data.getGroups()}; }
    void setAIDialogFilterData(AIDialogFilterData slice) override
    {
        FilterData next = data;
        next.setAIDialogs(slice.aiDialogs);
        setData(next);
    }
    AIDialogFilterData getAIDialogFilterData() const override { return {data.getAIDialogs()}; }

    int setCalls = 0;

private:
    template <typename List> static bool sameList(const List& a, const List& b)
    {
        // Equal sizes also keep the second iterator from running past its end. Order matters here:
        // {t1, t2} and {t2, t1} count as a change. Two expired entries both lock to null and so
        // compare equal.
        if (a.size() != b.size()) {
            return false;
        }
        auto other = b.begin();
        for (const auto& item : a) {
            if (item.lock() != (other++)->lock()) {
                return false;
            }
        }
        return true;
    }
};

/// A side panel of one item kind: shows what it is told, announces a selection when it changed
/// (as the panels do) and lets the test select like a user.
template <typename Item, typename Controller> class FakePanel : public ManagerSelectionLink<Item> {
public:
    using Items = typename ManagerSelectionLink<Item>::Items;
    explicit FakePanel(Controller* controller) : m_controller(controller) {}

    Items getSelection() override { return selection; }
    void setSelection(const Items& items) override
    {
        // Counted before the comparison, so a push of the same items still shows up in the tests.
        ++pushes;
        // Ends the echo: the same items, in whatever order, are not announced back to the
        // controller.
        if (sameSet(items, selection)) {
            return;
        }
        selection = items;
        m_controller->onManagerSelection();
    }
    /// The user's click: a new selection, announced.
    void userSelects(const Items& items)
    {
        // Neither compares nor counts, which leaves pushes to the controller's own calls.
        selection = items;
        m_controller->onManagerSelection();
    }

    Items selection;
    int pushes = 0;

private:
    static bool sameSet(const Items& a, const Items& b)
    {
        // With equal sizes, containment in one direction is enough, provided that a holds no item
        // twice.
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto& item : a) {
            if (!managerfilter::containsItem(b, item)) {
                return false;
            }
        }
        return true;
    }
    Controller* m_controller;
};

}  // namespace filterstest
