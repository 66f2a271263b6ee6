#pragma once

#include "export/AIDialogViewExportData.h"
#include "features/FeatureActionObserveable.h"
#include "gui/ppi/PPISupport.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "services/ai/AIEventData.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "utils/EnumNames.h"
#include "utils/SafeCallAfter.h"

#include <memory>
#include <vector>

class AIDialog;
class AIDialogFilter;
class AIDialogFilterEditorController;
class Block;
class CommentArea;
class Editor;
class EditorActionPauseController;
class FilterCommentSelectorController;
class MediaPlayer;
class Memo;
class PlaybackEditorController;
class Q7Button;
class Q7ExtendedLabel;
class Q7InvisibleSplitter;
class SearchBar;
class SearchBarEditorController;
class wxBoxSizer;
class wxCommandEvent;
class wxPanel;
class wxSizerItem;
struct EditorActionSlotData;
struct EditorInputLimitState;
template <typename Page> class Q7Book;

/// The AI dialog view: the shown dialog's quoted passage and conversation and, when the user may
/// write, the prompt with its send and cancel buttons; information pages while no dialog is
/// selected. The pages follow the selection, the AI dialog features and the login. Built once by
/// the view container. Main thread only; service status changes may come from workers and are
/// taken to the main thread.
class AIDialogViewArea : public ViewArea, public ViewDocxExportable, public PPISupport {
public:
    static constexpr int CHAT_EDITOR_ID = 374;
    static constexpr int CANCEL_BUTTON_ID = 375;
    static constexpr int PROMPT_EDITOR_ID = 376;
    static constexpr int SEND_BUTTON_ID = 378;
    static constexpr int PROMPT_LOGIN_BUTTON_ID = 379;
    static constexpr int INFO_LOGIN_BUTTON_ID = 380;

    static AIDialogViewArea* create(wxWindow* parent);
    /// The view with its label only; `makeContent` builds the rest.
    static AIDialogViewArea* createDeferred(wxWindow* parent);
    ~AIDialogViewArea() override;

    void reset() override;
    void doSetActive(bool active) override;
    AIDialogViewExportData getExportData() const;
    std::wstring getExportName() const override;
    std::unique_ptr<DocumentExporter> createDocxExporter() override;

    void updateDialogAccess();
    void updateInfoAccess();
    void updateInfoLoginCreateAccess();
    void updateFocusTargets();
    void updatePromptAccess();
    void updatePromptInputPolicy();
    void updateButtons();
    void updatePromptStatusInfo();
    void sendPrompt();
    bool canSend() const;
    bool hasPromptContent() const;
    bool isAIDialogMaintenance() const;
    bool isPromptFocusAllowed() const;
    wxString formatPromptWordLimit(const EditorInputLimitState& state) const;

    AIDialogFilter* getFilter() const { return m_filter.get(); }
    Editor* getChatEditor() const { return m_chatEditor; }
    Editor* getInitialTextEditor() const { return m_initialTextEditor; }
    Editor* getPromptEditor() const { return m_promptEditor; }
    Q7Button* getSendButton() const { return m_sendButton; }
    Q7Button* getCancelButton() const { return m_cancelButton; }
    Q7Button* getInfoLoginButton() const { return m_infoLoginButton; }
    Q7ExtendedLabel* getStatusLabel() const { return m_statusLabel; }
    AIDialogViewAreaPages getCurrentPage() const;
    AIDialogPromptPages getCurrentPromptPage() const;
    /// Whether a send is running (the guard against a second one).
    bool isSending() const { return m_sending; }

private:
    void buildContent() override;
    explicit AIDialogViewArea(wxWindow* parent);
    void initControllers();
    void createComponents();
    void connectComponents();
    void disconnectComponents();
    void initComponents();
    void createDialogPages();
    void createInfoPage();
    void createInfoLoginRequiredPage();
    wxBoxSizer* addInfoLabel(wxWindow* parent, wxBoxSizer* sizer, const char* key);
    std::shared_ptr<AIDialog> getShownDialog() const;
    bool isShownView() const { return isActive() && isViewEnabled(); }
    bool isFocusWithinView() const;
    wxWindow* getFallbackFocusTarget() const;
    void restoreFocusAfterDialogPageChange();
    void focusPromptIfAllowed();
    bool isCreationAllowed() const;
    bool isServiceUsable() const;

    SlotResult onRequestAborted(AIEventData data);
    SlotResult onRequestSent(AIEventData data);
    SlotResult onRequestCancelled(AIEventData data);
    SlotResult onRequestFinished(AIEventData data);
    SlotResult onServiceStatusChanged(ServiceStatusEventData data);
    SlotResult onServerConfigChanged(Q7ServerConfigEventData data);
    SlotResult onPromptTyping(EditorActionSlotData data);
    SlotResult onPromptEnter(EditorActionSlotData data);
    SlotResult onPromptInputLimitChanged(EditorActionSlotData data);
    SlotResult onPromptInputBlocked(EditorActionSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    void onSendButton(wxCommandEvent& event);
    void onCancelButton(wxCommandEvent& event);
    void onPromptLoginButton(wxCommandEvent& event);
    void onInfoLoginButton(wxCommandEvent& event);

    Q7Book<AIDialogViewAreaPages>* m_viewBook = nullptr;
    Q7Book<AIDialogPromptPages>* m_promptBook = nullptr;
    wxPanel* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
    Editor* m_initialTextEditor = nullptr;
    Editor* m_chatEditor = nullptr;
    Editor* m_promptEditor = nullptr;
    wxPanel* m_buttonPanel = nullptr;
    Q7ExtendedLabel* m_statusLabel = nullptr;
    Q7Button* m_cancelButton = nullptr;
    Q7Button* m_sendButton = nullptr;
    Q7Button* m_promptLoginButton = nullptr;
    Q7Button* m_infoLoginButton = nullptr;
    wxSizerItem* m_loginRequestRow = nullptr;
    wxSizerItem* m_loginRequestSpacer = nullptr;
    wxSizerItem* m_loginButtonRow = nullptr;
    wxBoxSizer* m_infoLoginSizer = nullptr;
    CommentArea* m_commentArea = nullptr;
    SearchBar* m_searchBar = nullptr;
    MediaPlayer* m_player = nullptr;
    std::unique_ptr<AIDialogFilter> m_filter;
    std::vector<std::unique_ptr<Q7InvisibleSplitter>> m_splitters;
    std::unique_ptr<SearchBarEditorController> m_search;
    std::unique_ptr<AIDialogFilterEditorController> m_content;
    std::unique_ptr<FilterCommentSelectorController> m_comments;
    std::unique_ptr<EditorActionPauseController> m_pause;
    std::unique_ptr<PlaybackEditorController> m_playback;
    bool m_inputBlocked = false;
    /// Held while a send from the button runs; a second click in that time (from a nested event
    /// loop on this same thread) is ignored. A plain flag: a mutex would block or misbehave on a
    /// re-entry from the same thread.
    bool m_sending = false;
    bool m_connected = false;
    SafeCallGuard m_guard;
};
