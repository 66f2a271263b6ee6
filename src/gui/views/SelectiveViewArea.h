#pragma once

#include "export/SelectionViewData.h"
#include "gui/ppi/PPISupport.h"
#include "gui/views/SelectorControllers.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewRTFExportable.h"
#include "utils/EnumNames.h"

#include <memory>
#include <vector>

class CommentArea;
class Editor;
class FilterCommentSelectorController;
class MediaPlayer;
class Q7InvisibleSplitter;
class SearchBar;
class SearchBarEditorController;
class SelectiveFilter;
class SelectiveFilterEditorController;
class wxBoxSizer;
template <typename Page> class Q7Book;

/// The rich-text export record of the selective view: the base fields describe side A, these
/// side B and both operators.
struct SelectiveRTFExportData : RTFExportData {
    ~SelectiveRTFExportData() override = default;

    Editor* editorB = nullptr;
    std::vector<std::weak_ptr<Memo>> memosB;
    std::vector<std::weak_ptr<Code>> codesB;
    std::vector<std::weak_ptr<Text>> textsB;
    CodeFilterOperator codeOperatorB = CodeFilterOperator::OR;
    CodeFilterOperator codeOperatorA = CodeFilterOperator::OR;
};

/// The selective view (360): two independent selections, A and B, each with its filter panel,
/// result editor, comment area and player; tabs choose selection A, selection B or both side by
/// side. Each side's editor is filled by its content controller; the view builds the windows,
/// wires the controllers, switches its three page books with the tabs and hands its content to
/// the exports. Created once with the main window; main thread only.
class SelectiveViewArea : public ViewArea,
                          public ViewRTFExportable,
                          public ViewDocxExportable,
                          public PPISupport {
public:
    static constexpr int VIEW_ID = VIEW_ID_SELECTIVE;
    static constexpr int UPPER_PANEL_ID = 324;
    static constexpr int EDITOR_A_ID = 364;
    static constexpr int EDITOR_B_ID = 365;

    static SelectiveViewArea* create(wxWindow* parent);
    /// The view with its label only; `makeContent` builds the rest.
    static SelectiveViewArea* createDeferred(wxWindow* parent);
    ~SelectiveViewArea() override;

    void reset() override;
    void doSetActive(bool active) override;
    /// Chooses the tab (361 A, 362 comparison, 363 B); nothing for another id.
    void setActiveTab(int id);
    void switchPage(SelectiveViewPages page);
    SlotResult onSelectorChanged(SelectorActionSlotData data);

    std::unique_ptr<RTFExportData> getRTFExportData() override;
    std::unique_ptr<DocumentExporter> createDocxExporter() override;
    SelectionViewExportData getExportData();
    static SelectionViewData buildSelectionViewData(SelectiveFilter* filter, Editor* editor,
                                                    CommentArea* commentArea);

    void updateSizes() override;

    void initControllers();
    void createComponents();
    void connectComponents();
    void initComponents();

    SelectiveFilter* getFilterA() const { return m_filterA; }
    SelectiveFilter* getFilterB() const { return m_filterB; }
    Editor* getEditorA() const { return m_editorA; }
    Editor* getEditorB() const { return m_editorB; }
    CommentArea* getCommentAreaA() const { return m_commentAreaA; }
    CommentArea* getCommentAreaB() const { return m_commentAreaB; }
    MediaPlayer* getPlayerA() const { return m_playerA; }
    MediaPlayer* getPlayerB() const { return m_playerB; }
    SearchBar* getSearchBar() const { return m_searchBar; }
    ViewTabSelector* getSelector() const { return m_selector; }
    wxWindow* getFilterSeparator() const { return m_filterSeparator; }
    wxWindow* getEditorSeparator() const { return m_editorSeparator; }
    Q7InvisibleSplitter* getFilterEditorSplitter() const { return m_filterEditorSplitter.get(); }
    SelectiveFilterEditorController* getFilterEditorControllerA() const
    {
        return m_filterEditorControllerA.get();
    }
    SelectiveFilterEditorController* getFilterEditorControllerB() const
    {
        return m_filterEditorControllerB.get();
    }
    SelectiveViewSelectorController* getViewSelectorController() const
    {
        return m_viewSelectorController.get();
    }
    Q7Book<SelectiveViewPages>* getFilterBook() const { return m_filterBook; }

private:
    void buildContent() override;
    /// Raises the least height of the filter row to what the shown filters need.
    void fitFilterHeight();
    explicit SelectiveViewArea(wxWindow* parent);

    void createFilterBook();
    void createEditorBook();
    void createLowerPart();

    MediaPlayer* m_playerA = nullptr;
    MediaPlayer* m_playerB = nullptr;
    wxPanel* m_upperPanel = nullptr;
    wxPanel* m_lowerPanel = nullptr;
    ViewTabSelector* m_selector = nullptr;
    std::vector<std::unique_ptr<SelectorElement>> m_elements;
    wxPanel* m_filterPanel = nullptr;
    Q7Book<SelectiveViewPages>* m_filterBook = nullptr;
    SelectiveFilter* m_filterA = nullptr;
    SelectiveFilter* m_filterB = nullptr;
    wxPanel* m_filterSeparator = nullptr;
    wxPanel* m_editorPanel = nullptr;
    Q7Book<SelectiveViewPages>* m_editorBook = nullptr;
    Editor* m_editorA = nullptr;
    Editor* m_editorB = nullptr;
    wxPanel* m_editorSeparator = nullptr;
    Q7Book<SelectiveViewPages>* m_commentBook = nullptr;
    CommentArea* m_commentAreaA = nullptr;
    CommentArea* m_commentAreaB = nullptr;
    SearchBar* m_searchBar = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
    std::unique_ptr<Q7InvisibleSplitter> m_filterEditorSplitter;
    int m_fittedFilterHeight = 0;
    wxBoxSizer* m_upperSizer = nullptr;

    std::unique_ptr<SearchBarEditorController> m_searchBarController;
    std::unique_ptr<SelectiveFilterEditorController> m_filterEditorControllerA;
    std::unique_ptr<SelectiveFilterEditorController> m_filterEditorControllerB;
    std::unique_ptr<SelectiveViewSelectorController> m_viewSelectorController;
    std::unique_ptr<FilterCommentSelectorController> m_commentSelectorControllerA;
    std::unique_ptr<FilterCommentSelectorController> m_commentSelectorControllerB;
};
