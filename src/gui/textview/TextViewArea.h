#pragma once

#include "gui/filters/FilterActionObserveable.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/player/MediaPlayer.h"
#include "gui/ppi/PPISupport.h"
#include "gui/styles/FontName.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewRTFExportable.h"
#include "utils/EnumNames.h"

#include <memory>
#include <utility>
#include <vector>

class AutoPlayPauseController;
class CommentArea;
class Editor;
class EditorActionPauseController;
class FilterCommentSelectorController;
class MediaBar;
class MediaBarPlayerController;
class MediaBarSingleFilterController;
class MediaPlayer;
class PGFEditorPreviewPanel;
class PlaybackEditorController;
class Q7ExtendedLabel;
class Q7InvisibleSplitter;
class SearchBar;
class SearchBarEditorController;
class SingleFilter;
class SingleFilterEditorController;
class SingleFilterPlayerController;
class Text;
class TextViewInfoPanel;
class wxBoxSizer;
class wxCommandEvent;
template <typename Page> class Q7Book;
struct Q7XEventSlotData;

/// The text view: the one text of its filter in an editor where the user reads, codes and
/// comments and, in transcription mode, types the transcript while the media bar under the
/// editor plays the recording; below sit the comment area and the (hidden) search bar. Without a
/// text it shows an info page per mode offering ways to start. Main thread only.
class TextViewArea : public ViewArea,
                     public ViewRTFExportable,
                     public ViewDocxExportable,
                     public PPISupport {
public:
    static constexpr int VIEW_ID = VIEW_ID_TEXT;
    static constexpr int EDITOR_ID = 372;
    /// Command ids of the info cards.
    static constexpr int IMPORT_TEXTS_ID = 226;
    static constexpr int NEW_MEDIA_TEXT_ID = 231;
    static constexpr int AUTO_TRANSCRIPTION_ID = 280;
    static constexpr int SWITCH_TRANSCRIPTION_ID = 373;

    static TextViewArea* create(wxWindow* parent);
    /// The engine of the players of text views built from now on (empty: libmpv); returns the
    /// previous one. Tests run the main window over a quiet engine.
    static MediaPlayer::PlayerFactory setPlayerFactory(MediaPlayer::PlayerFactory factory);
    /// Leaves the login signal and the preference controller, then ends the transcription aids
    /// (waiting for their worker).
    ~TextViewArea() override;

    void reset() override;
    void doSetActive(bool active) override;
    std::unique_ptr<RTFExportData> getRTFExportData() override;
    std::wstring getExportName() const override;
    std::unique_ptr<DocumentExporter> createDocxExporter() override;

    /// Puts `text` into the filter (null empties it), as a selection in the text list would.
    void showText(const std::shared_ptr<Text>& text);
    /// The text of the filter; null when none.
    std::shared_ptr<Text> getShownText() const;

    MediaBar* getMediaBar() const { return m_mediaBar; }
    Editor* getEditor() const { return m_editor; }
    MediaPlayer* getPlayer() const { return m_player; }
    SingleFilter* getFilter() const { return m_filter.get(); }
    CommentArea* getCommentArea() const { return m_commentArea; }
    SearchBar* getSearchBar() const { return m_searchBar; }
    AutoPlayPauseController* getAutoPlayPauseController() const { return m_autoPlayPause.get(); }
    SingleFilterEditorController* getEditorController() const { return m_editorController.get(); }
    TextViewAreaPages getCurrentPage() const;
    wxPanel* getPage(TextViewAreaPages page) const;
    /// The cards of an info page, in their order.
    const std::vector<TextViewInfoPanel*>& getInfoCards(TextViewAreaPages page) const;
    bool isAutoTranscriptionPending() const { return m_pendingAutoTranscription; }
    /// While a project opens, the info pages say so in place of their intro and their cards
    /// take no clicks; afterwards they offer the ways to start again.
    void showOpeningProject(bool opening);
    bool isShowingOpeningProject() const { return m_openingProject; }
    /// The cards' hints point at the "+" buttons of the side columns: while a column is closed
    /// they name the column and the hotkey that opens it instead of a corner of the window.
    void showSideColumns(bool left, bool right);

    /// Chooses the page for the filter, the preview switch and the global mode.
    void updateBookPage();
    SlotResult onFilterChanged(FilterActionSlotData data);
    SlotResult onGlobalModeSwitched(GlobalSwitchActionSlotData data);
    SlotResult onQ7XLoggedIn(Q7XEventSlotData data);
    void onInfoPanelClicked(wxCommandEvent& event);

    // The developers' painted-editor preview in place of the editor.
    void togglePGFEditorPreview();
    void showPGFEditorPreview();
    void hidePGFEditorPreview();
    bool isPGFEditorPreviewEnabled() const { return m_pgfPreviewEnabled; }
    void rebuildPGFEditorPreview();
    void ensurePGFEditorPreview();
    /// Null until the preview was first switched on.
    PGFEditorPreviewPanel* getPGFEditorPreview() const { return m_previewPanel; }

private:
    explicit TextViewArea(wxWindow* parent);
    void initControllers();
    void createComponents();
    void connectComponents();
    void initComponents();

    void createInfoPage(wxPanel* page, const wxString& introKey);
    Q7ExtendedLabel* addInfoLabel(wxWindow* parent, wxBoxSizer* sizer, const wxString& key,
                                  FontName font);
    TextViewInfoPanel* createInfoPanel(wxWindow* parent, int commandId, const wxString& titleKey,
                                       const wxString& bodyKey, const wxString& hintKey,
                                       const wxColour& colour);
    wxBoxSizer* createInfoPanelRow(const std::vector<TextViewInfoPanel*>& cards);
    void queueUploadCommand();
    void relayoutInfoPage(wxPanel* page);

    MediaPlayer* m_player = nullptr;
    Q7Book<TextViewAreaPages>* m_book = nullptr;
    std::vector<wxPanel*> m_pages;
    wxPanel* m_bottomPanel = nullptr;
    std::unique_ptr<SingleFilter> m_filter;
    Editor* m_editor = nullptr;
    CommentArea* m_commentArea = nullptr;
    SearchBar* m_searchBar = nullptr;
    wxPanel* m_mediaBarPanel = nullptr;
    MediaBar* m_mediaBar = nullptr;
    std::unique_ptr<Q7InvisibleSplitter> m_splitter;
    PGFEditorPreviewPanel* m_previewPanel = nullptr;
    bool m_pgfPreviewEnabled = false;
    bool m_pendingAutoTranscription = false;
    std::vector<TextViewInfoPanel*> m_transcriptionCards;
    std::vector<TextViewInfoPanel*> m_analysisCards;
    /// The intro label of each info page with its key.
    std::vector<std::pair<Q7ExtendedLabel*, wxString>> m_infoIntros;
    /// Each card with the hint keys for its column open and closed, and whether that column is
    /// the right one.
    struct CardHint {
        TextViewInfoPanel* card;
        const char* openKey;
        const char* closedKey;
        bool rightColumn;
    };
    std::vector<CardHint> m_cardHints;
    bool m_openingProject = false;

    std::unique_ptr<MediaBarPlayerController> m_mediaBarPlayer;
    std::unique_ptr<SearchBarEditorController> m_searchBarEditor;
    std::unique_ptr<FilterCommentSelectorController> m_filterCommentSelector;
    std::unique_ptr<PlaybackEditorController> m_playbackEditor;
    std::unique_ptr<SingleFilterEditorController> m_editorController;
    std::unique_ptr<SingleFilterPlayerController> m_filterPlayer;
    std::unique_ptr<AutoPlayPauseController> m_autoPlayPause;
    std::unique_ptr<MediaBarSingleFilterController> m_mediaBarFilter;
    std::unique_ptr<EditorActionPauseController> m_editorActionPause;
};
