#pragma once

#include "gui/draw/CursorAwareness.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/ppi/PPISupport.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "utils/EnumNames.h"
#include "utils/SafeCallAfter.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <array>
#include <vector>

class Editor;
class EditorPassageHandler;
class PaintedButton;
class PaintedOption;
class PersonsDropDownCtrl;
class Q7Button;
class Q7MenuPopup;
class wxSizerItem;

/// The floating bar next to the end of the editor's handled passage: speaker drop-down, memo,
/// AI and play button, with separators only between shown controls. It decides which controls
/// show, places itself and keeps the AI menu's entries in step with login, service status and
/// word limits. Its controls' events travel up to the editor, which acts on them by window id;
/// the panel handles only the login entry of the AI menu and the Tab/Escape keys.
///
/// Main thread only; the service notifications are deferred to the event loop.
class SelectionOptionPanel : public wxPanel, public PPISupport, public CursorAwareness {
public:
    static constexpr int MEMO_BUTTON_ID = 246;
    static constexpr int PLAY_BUTTON_ID = 302;
    static constexpr int AI_BUTTON_ID = 114;
    static constexpr int SPEAKER_DROPDOWN_ID = 296;
    static constexpr int AI_IMPULSE_ITEM_ID = 155;
    static constexpr int AI_DIALOG_ITEM_ID = 111;
    static constexpr int LOGIN_BUTTON_ID = 337;
    /// Rows of the AI menu that only inform.
    static constexpr int IMPULSE_UNAVAILABLE_NOTICE_ID = 9301;
    static constexpr int IMPULSE_LIMIT_NOTICE_ID = 9302;
    static constexpr int DIALOG_UNAVAILABLE_NOTICE_ID = 9303;
    static constexpr int DIALOG_LIMIT_NOTICE_ID = 9304;
    static constexpr int LOGIN_NOTICE_ID = 9305;

    /// What the AI menu shows for two evaluations (computed without windows).
    struct AiMenuState {
        bool impulseShown = false;
        bool impulseEnabled = false;
        wxString impulseToolTip;
        bool dialogShown = false;
        bool dialogEnabled = false;
        wxString dialogToolTip;
        bool impulseUnavailableNotice = false;
        bool impulseLimitNotice = false;
        wxString impulseLimitText;
        bool dialogUnavailableNotice = false;
        bool dialogLimitNotice = false;
        wxString dialogLimitText;
        /// The login-required notice and the login button.
        bool loginRows = false;
    };

    struct SeparatorVisibility {
        bool first = false;
        bool second = false;
        bool third = false;
        bool operator==(const SeparatorVisibility&) const = default;
    };

    /// A hidden panel of the editor with its controls and AI menu.
    SelectionOptionPanel(Editor* editor, EditorPassageHandler* handler);
    ~SelectionOptionPanel() override;

    /// Decides the shown controls, places the panel next to the passage's end and shows it, or
    /// hides it when there is nothing to offer.
    void update();
    /// Evaluates both AI actions for the handled passage and applies them to the AI menu.
    void updateAiPopupState();
    void updateAiPopupState(const AISelectionAvailability& impulse,
                            const AISelectionAvailability& dialog);

    static AiMenuState computeAiMenuState(const AISelectionAvailability& impulse,
                                          const AISelectionAvailability& dialog);
    static wxString formatAiImpulseLimitExceededText(int limit);
    static wxString formatAiDialogLimitExceededText(int limit);
    static SeparatorVisibility determineSeparatorVisibility(bool speaker, bool memo, bool ai,
                                                            bool play);

    /// The shown, enabled controls that accept the focus, in bar order; empty while hidden.
    std::vector<wxWindow*> getFocusableControls() const;
    bool focusFirstVisibleControl();
    bool focusControl(wxWindow* window);
    /// Moves the focus to the next (previous) control, wrapping around.
    bool focusNextControl(bool forward);

    /// The play button's pressed state (the handled passage plays).
    void setPlaySelected(bool selected);
    bool isPlaySelected() const;

    Q7Button* getMemoButton() const { return m_memoButton; }
    Q7Button* getPlayButton() const { return m_playButton; }
    Q7Button* getAiButton() const { return m_aiButton; }
    PersonsDropDownCtrl* getSpeakerDropDown() const { return m_speakerDropDown; }
    Q7Button* getSeparator(int index) const { return m_separators[index]; }
    Q7MenuPopup* getAiMenu() const { return m_aiMenu; }
    const AiMenuState& getAiMenuState() const { return m_aiMenuState; }
    PaintedButton* getLoginButton() const { return m_loginButton; }

    /// Back to the arrow after an application-wide cursor: the arrow was set after the mixin
    /// saved the window's first cursor, which would show the editor's text cursor over the bar.
    void restoreCursor() override;

private:
    void createControls();
    void createAiMenu();
    /// A text row of the AI menu in the notice look (red on pale red), hidden and inert.
    PaintedOption* createAiPopupInfo(int id, const wxString& details);
    PaintedOption* createAiMaintenanceInfo(int id);
    void layoutControls();
    void onCharHook(wxKeyEvent& event);
    void onCommandEvent(wxCommandEvent& event);
    SlotResult onLoginStateChanged(Q7XEventSlotData data);
    SlotResult onServiceStatusChanged(ServiceStatusEventData data);
    SlotResult onServerConfigChanged(Q7ServerConfigEventData data);
    void applyAiMenuState();
    /// Places the panel for the end caret rectangle (view coordinates).
    void placeAt(const wxRect& end);

    Editor* m_editor;
    EditorPassageHandler* m_handler;
    Q7Button* m_memoButton = nullptr;
    Q7Button* m_playButton = nullptr;
    Q7Button* m_aiButton = nullptr;
    PersonsDropDownCtrl* m_speakerDropDown = nullptr;
    Q7Button* m_separators[3] = {nullptr, nullptr, nullptr};
    /// Two spacers per separator (before, after).
    wxSizerItem* m_spacers[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Q7MenuPopup* m_aiMenu = nullptr;
    PaintedOption* m_impulseLimitNotice = nullptr;
    PaintedOption* m_dialogLimitNotice = nullptr;
    PaintedButton* m_loginButton = nullptr;
    AiMenuState m_aiMenuState;
    /// Speaker, memo, AI and play as the sizer last laid them out.
    std::array<bool, 4> m_shownControls{true, true, true, true};
    /// Scaled cells: the gap between the passage's end and the bar, and the extra gaps below
    /// and above the end's line.
    int* m_buttonSpace = nullptr;
    int* m_belowGap = nullptr;
    int* m_aboveGap = nullptr;
    /// Lets the service notifications of workers reach the panel only while it exists.
    SafeCallGuard m_guard;
};
