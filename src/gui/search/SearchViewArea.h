#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewRTFExportable.h"

#include <memory>

class EditorActionPauseController;
class Editor;
class MediaPlayer;
class PlaybackEditorController;
class Q7InvisibleSplitter;
class SearchFilter;
class SearchFilterEditorController;

/// The search view: the search filter panel above the result editor that the view's content
/// controller fills. Selecting the view always puts the keyboard focus into the search term.
/// Main thread only; created once by the view container.
class SearchViewArea : public ViewArea,
                       public ViewRTFExportable,
                       public ViewDocxExportable,
                       public PPISupport {
public:
    static constexpr int VIEW_ID = VIEW_ID_SEARCH;
    static constexpr int EDITOR_ID = 359;

    static SearchViewArea* create(wxWindow* parent);
    /// The view with its label only; `makeContent` builds the rest.
    static SearchViewArea* createDeferred(wxWindow* parent);
    ~SearchViewArea() override;

    void reset() override;
    void doSetActive(bool active) override;
    std::unique_ptr<RTFExportData> getRTFExportData() override;
    std::unique_ptr<DocumentExporter> createDocxExporter() override;
    /// The filter keeps at least the height its controls need at the current sizes.
    void updateSizes() override;

    SearchFilter* getFilter() const { return m_filter; }
    Editor* getEditor() const { return m_editor; }
    MediaPlayer* getPlayer() const { return m_player; }
    Q7InvisibleSplitter* getSplitter() const { return m_splitter.get(); }
    SearchFilterEditorController* getEditorController() const { return m_editorController.get(); }

private:
    void buildContent() override;
    explicit SearchViewArea(wxWindow* parent);
    void initControllers();
    void createComponents();
    void connectComponents();
    void initComponents();
    void fitFilterHeight();

    /// The least filter height applied last; 0 before the first.
    int m_fittedFilterHeight = 0;
    MediaPlayer* m_player = nullptr;
    SearchFilter* m_filter = nullptr;
    Editor* m_editor = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
    std::unique_ptr<PlaybackEditorController> m_playbackController;
    std::unique_ptr<SearchFilterEditorController> m_editorController;
    std::unique_ptr<EditorActionPauseController> m_pauseController;
};
