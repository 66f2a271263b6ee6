#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/views/SelectorControllers.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"

#include <memory>
#include <vector>

class CommentArea;
class FilterCommentSelectorController;
class MediaPlayer;
class Q7InvisibleSplitter;
class SearchBar;
class SearchBarEditorController;
class Table;
class wxBoxSizer;

/// The table view (368): the frequency table of texts against codes (tab 370) and the
/// intersection table of codes against codes (tab 369), each with a comment area for the memos
/// of the items its table holds; the tabs show one table and its comment area. Created once
/// with the main window, its content the first time it is needed; main thread only.
class TableViewArea : public ViewArea, public TableViewExportable, public PPISupport {
public:
    static constexpr int VIEW_ID = VIEW_ID_TABLE;
    static constexpr int UPPER_PANEL_ID = 335;

    static TableViewArea* create(wxWindow* parent);
    /// The view with its label only; `makeContent` builds the rest.
    static TableViewArea* createDeferred(wxWindow* parent);
    ~TableViewArea() override;

    /// Empties both tables' criteria and both comment areas; the chosen tab stays.
    void reset() override;
    void doSetActive(bool active) override;
    /// The table of the chosen tab.
    Table* getActiveTable();
    TableData* getActiveTableData() override;

    void updateSizes() override;
    void initControllers();
    void createComponents();
    void connectComponents();
    void initComponents();

    Table* getTCTable() const { return m_tcTable; }
    Table* getCCTable() const { return m_ccTable; }
    CommentArea* getTCCommentArea() const { return m_tcCommentArea; }
    CommentArea* getCCCommentArea() const { return m_ccCommentArea; }
    ViewTabSelector* getSelector() const { return m_selector; }
    MediaPlayer* getPlayer() const { return m_player; }
    SearchBar* getSearchBar() const { return m_searchBar; }
    wxPanel* getLowerPanel() const { return m_lowerPanel; }
    Q7InvisibleSplitter* getSplitter() const { return m_splitter.get(); }
    TableViewSelectorController* getTableSelectorController() const
    {
        return m_tableSelectorController.get();
    }

private:
    explicit TableViewArea(wxWindow* parent);
    void buildContent() override;

    MediaPlayer* m_player = nullptr;
    wxPanel* m_upperPanel = nullptr;
    wxPanel* m_lowerPanel = nullptr;
    ViewTabSelector* m_selector = nullptr;
    std::vector<std::unique_ptr<SelectorElement>> m_elements;
    wxPanel* m_tablePanel = nullptr;
    Table* m_tcTable = nullptr;
    Table* m_ccTable = nullptr;
    CommentArea* m_tcCommentArea = nullptr;
    CommentArea* m_ccCommentArea = nullptr;
    SearchBar* m_searchBar = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
    wxBoxSizer* m_upperSizer = nullptr;
    wxSize* m_lowerPanelSize = nullptr;

    std::unique_ptr<SearchBarEditorController> m_searchBarController;
    std::unique_ptr<FilterCommentSelectorController> m_tcCommentSelectorController;
    std::unique_ptr<FilterCommentSelectorController> m_ccCommentSelectorController;
    std::unique_ptr<SelectorVisibilityController> m_visibilityController;
    std::unique_ptr<TableViewSelectorController> m_tableSelectorController;
};
