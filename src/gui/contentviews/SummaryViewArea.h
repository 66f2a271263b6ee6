#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewRTFExportable.h"

#include <memory>

class CommentArea;
class Editor;
class EditorActionPauseController;
class FilterCommentSelectorController;
class MediaPlayer;
class PlaybackEditorController;
class Q7InvisibleSplitter;
class SearchBar;
class SearchBarEditorController;
class SummaryFilter;
class SummaryFilterEditorController;
class wxPanel;

/// The summary view's export record: the view's record and the three toggles of its filter.
struct SummaryRTFExportData : RTFExportData {
    bool showCodings = false;
    bool showComments = false;
    bool showMemos = false;
};

/// The summary view: everything coded or commented of the one object of its summary filter, in
/// one editor above the comment area and the search bar, with a media player of its own. Built
/// once by the view container. Main thread only.
class SummaryViewArea : public ViewArea,
                        public ViewRTFExportable,
                        public ViewDocxExportable,
                        public PPISupport {
public:
    static constexpr int EDITOR_ID = 367;
    static constexpr int EDITOR_STYLE = 5932;

    static SummaryViewArea* create(wxWindow* parent);
    /// The view with its label only; `makeContent` builds the rest.
    static SummaryViewArea* createDeferred(wxWindow* parent);
    ~SummaryViewArea() override;

    void reset() override;
    void doSetActive(bool active) override;
    std::unique_ptr<RTFExportData> getRTFExportData() override;
    std::unique_ptr<DocumentExporter> createDocxExporter() override;

    SummaryFilter* getFilter() const { return m_filter; }
    Editor* getEditor() const { return m_editor; }
    CommentArea* getCommentArea() const { return m_commentArea; }
    SearchBar* getSearchBar() const { return m_searchBar; }
    MediaPlayer* getMediaPlayer() const { return m_player; }
    Q7InvisibleSplitter* getSplitter() const { return m_splitter.get(); }
    SummaryFilterEditorController* getContentController() const { return m_content.get(); }

private:
    void buildContent() override;
    explicit SummaryViewArea(wxWindow* parent);
    void initControllers();
    void createComponents();
    void connectComponents();
    void initComponents();

    MediaPlayer* m_player = nullptr;
    wxPanel* m_topPanel = nullptr;
    wxPanel* m_bottomPanel = nullptr;
    SummaryFilter* m_filter = nullptr;
    Editor* m_editor = nullptr;
    CommentArea* m_commentArea = nullptr;
    SearchBar* m_searchBar = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
    std::unique_ptr<PlaybackEditorController> m_playback;
    std::unique_ptr<SearchBarEditorController> m_search;
    std::unique_ptr<SummaryFilterEditorController> m_content;
    std::unique_ptr<FilterCommentSelectorController> m_comments;
    std::unique_ptr<EditorActionPauseController> m_pause;
};
