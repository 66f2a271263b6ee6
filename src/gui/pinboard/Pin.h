#pragma once

#include "data/Pinable.h"
#include "gui/pinboard/PinViewState.h"
#include "gui/ppi/PPISupport.h"
#include "gui/theming/Themeable.h"
#include "utils/EnumNames.h"
#include "utils/SafeCallAfter.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/panel.h>

#include <memory>
#include <string>

class Editor;
class EditorActionPauseController;
class MediaPlayer;
class PaintedSizer;
class PlaybackEditorController;
class Q7Button;
class Q7Canvas;
struct Q7CanvasActionSlotData;

/// The window id of a pin's popup button and of the close request a pin posts to the board.
inline constexpr int PIN_POPUP_BUTTON_ID = 328;
inline constexpr int PIN_CLOSE_EVENT_ID = 297;
inline constexpr int PIN_EDITOR_ID = 168;

/// Posted by a pin that asks its owner to remove it; rises from the pins' panel to the board.
wxDECLARE_EVENT(EVT_PIN_CLOSE, wxCommandEvent);

/// One pin on the pinboard: a header row naming the pinned thing (close box, tack icon), a
/// button that opens the overflow popup, and a read-only editor with the live content. Each
/// kind supplies the header row and fills the editor (`buildContent`); the board creates,
/// places, highlights and destroys pins. A pin keeps its view state (scroll place, search term,
/// pinned flag) so that the board can move it into the popup and back. Main thread only.
class Pin : public wxPanel, public PPISupport, public Themeable {
public:
    Pin(wxWindow* parent, const Pinable& pinable);
    ~Pin() override;
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

    /// Called once by the kind's factory with the header row (owned by the pin from then on):
    /// the tack icon, the components, the style bit of the play buttons, the scaling, the
    /// connections and last the content.
    void init(PaintedSizer* header);

    /// Posts the close request (id 297) to the parent, which removes the pin; nothing without
    /// a parent. A pin asks once: several reasons to close it (two of its items deleted in one
    /// step) post one request.
    virtual void close();
    /// Whether `event` is this pin's close request; tells it by the request's number, without
    /// touching its event object, which may be a pin removed meanwhile.
    bool isCloseRequestOf(const wxCommandEvent& event) const;

    const Pinable& getPinable() const { return m_pinable; }
    Editor* getEditor() const { return m_editor; }
    Q7Button* getPinPopupButton() const { return m_popupButton; }
    Q7Canvas* getHeaderCanvas() const { return m_headerCanvas; }
    PaintedSizer* getHeader() const { return m_header; }
    MediaPlayer* getMediaPlayer() const { return m_mediaPlayer; }

    void showPinPopupButton(bool show);
    /// Switches the tack icon and repaints the header when the value changes.
    void setPinned(bool pinned);
    bool isPinned() const { return m_pinned; }
    void setActive(bool active);
    void setSearchString(const std::wstring& term, SearchMode mode);
    void setEditorBgColour(const wxColour& colour);

    PinViewState getViewState() const;
    /// Takes the pinned flag, a non-empty search term and an origin with a document.
    void applyViewState(const PinViewState& state);
    void scrollToOrigin(const DocRange& origin);
    /// Scrolls the editor to the origin later, on the main thread, when the pin still exists.
    void scrollToOrigin();

    void updateSizes() override;
    void useApplyTheme(Theme theme) override;
    void useHighlight() override;
    void useAfterHighlightChanged(bool highlighted) override;

protected:
    virtual void createComponents(PaintedSizer* header);
    virtual void connectComponents();
    virtual void buildContent() = 0;

    /// Repaints the header row, which reads its items again.
    void refreshHeader();
    wxSizer* getMainSizer() const { return m_mainSizer; }

private:
    SlotResult onSelectionItem(Q7CanvasActionSlotData data);

    wxColour m_editorBgColour{255, 255, 255};
    Pinable m_pinable;
    DocRange m_origin;
    bool m_pinned = false;
    /// The number of this pin's close request, unique in the process; 0 until it asked.
    long m_closeRequest = 0;
    Q7Button* m_popupButton = nullptr;
    wxSize* m_popupButtonSize = nullptr;
    Editor* m_editor = nullptr;
    MediaPlayer* m_mediaPlayer = nullptr;
    Q7Canvas* m_headerCanvas = nullptr;
    PaintedSizer* m_header = nullptr;
    wxSizer* m_mainSizer = nullptr;
    wxSizer* m_headerSizer = nullptr;
    std::unique_ptr<PlaybackEditorController> m_playbackController;
    std::unique_ptr<EditorActionPauseController> m_pauseController;
    SafeCallGuard m_guard;
};
