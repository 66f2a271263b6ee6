#pragma once

#include "controllers/content/SummaryFilterData.h"
#include "data/AIDialog.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "gui/filters/FilterBase.h"
#include "gui/filters/FilterDataInterfaces.h"
#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>

#include <memory>

class Memoable;
class Q7Button;
class Q7Canvas;
class Styles;
struct Q7CanvasActionSlotData;

/// The filter panel of the summary view: the one object (text, group, AI dialog or code) picked
/// last in any side panel, shown as a row with a close box, and the toggles for coded passages,
/// memos and comments. Every change of the object or of a toggle (with an object) announces
/// FILTER_CHANGED. Main thread only.
class SummaryFilter : public wxPanel,
                      public PPISupport,
                      public FilterBase<SummaryFilterData>,
                      public FilterDataInterface,
                      public TextFilterActionObserveable,
                      public TextFilterDataInterface,
                      public CodeFilterActionObserveable,
                      public CodeFilterDataInterface,
                      public GroupFilterActionObserveable,
                      public GroupFilterDataInterface,
                      public AIDialogFilterDataInterface,
                      public AIDialogFilterActionObserveable,
                      public CodeRegistryObserver,
                      public GroupRegistryObserver,
                      public DocumentRegistryObserver {
public:
    static constexpr int WINDOW_ID = 334;
    static constexpr int CODINGS_BUTTON_ID = 147;
    static constexpr int COMMENTS_BUTTON_ID = 149;
    static constexpr int MEMOS_BUTTON_ID = 245;

    /// Builds the panel and makes its registrations.
    static SummaryFilter* create(wxWindow* parent);
    ~SummaryFilter() override;

    void createComponents() override;
    void connectComponents() override;

    /// Takes the selection of `newData` only; the toggles stay. Always sends the selection
    /// signals and FILTER_CHANGED.
    void setData(SummaryFilterData newData) override;
    /// Empties the selection; the toggles stay.
    void clear() { setData(SummaryFilterData()); }

    void setFilterData(FilterData newData) override;
    FilterData getFilterData() const override { return data.filterData; }
    void setTextFilterData(TextFilterData texts) override;
    TextFilterData getTextFilterData() const override { return {data.filterData.getTexts()}; }
    void setCodeFilterData(CodeFilterData codes) override;
    CodeFilterData getCodeFilterData() const override;
    void setGroupFilterData(GroupFilterData groups) override;
    GroupFilterData getGroupFilterData() const override { return {data.filterData.getGroups()}; }
    void setAIDialogFilterData(AIDialogFilterData dialogs) override;
    AIDialogFilterData getAIDialogFilterData() const override
    {
        return {data.filterData.getAIDialogs()};
    }

    void afterCreateCode(Code* code) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void afterDeleteCode(Code* code) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    /// A moved text reorders what a code, group or AI dialog collects.
    void afterMoveDocument(Document* document) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;
    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    SlotResult beforeDeleteAIDialog(AIDialogActionData action);
    SlotResult afterModifyAIDialog(AIDialogActionData action);

    Q7Button* getCodingsButton() const { return m_codingsButton; }
    Q7Button* getMemosButton() const { return m_memosButton; }
    Q7Button* getCommentsButton() const { return m_commentsButton; }
    Q7Canvas* getCanvas() const { return m_canvas; }
    std::shared_ptr<Memoable> getSelectedObject() const { return m_selectedObject.lock(); }

private:
    explicit SummaryFilter(wxWindow* parent);

    /// Applies the selection of `newData`; true when it changed.
    bool applyFilterData(const FilterData& newData);
    void refresh();
    void updateSelectedObjectCanvas();
    void updateButtons();
    void sendSelectionSignals(bool withAIDialogs);
    void onButton(wxCommandEvent& event);
    SlotResult onSelectedObjectClick(Q7CanvasActionSlotData slotData);

    std::weak_ptr<Memoable> m_selectedObject;
    bool m_memosChoice = false;
    bool m_subcodeDeletePending = false;
    Q7Button* m_codingsButton = nullptr;
    Q7Button* m_memosButton = nullptr;
    Q7Button* m_commentsButton = nullptr;
    Q7Canvas* m_canvas = nullptr;
    Styles* m_entityStyles = nullptr;
    Styles* m_groupStyles = nullptr;
    bool m_connected = false;
};
