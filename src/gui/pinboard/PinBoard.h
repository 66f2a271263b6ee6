#pragma once

#include "controllers/wiring/PinRequests.h"
#include "data/Pinable.h"
#include "data/ProjectRegistryObserver.h"
#include "gui/dialogs/Q7Frame.h"
#include "gui/pinboard/PinPopup.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <optional>

class Pin;
class Q7Button;
class Q7ExtendedLabel;
class SearchBar;
class SearchBarEditorController;
class wxSizer;

inline constexpr int PINBOARD_HIGHLIGHT_TIMER_ID = 301;
inline constexpr int PINBOARD_CLOSE_ID = 300;
inline constexpr int PINBOARD_CLEAR_ALL_ID = 131;

/// The single floating window of live, read-only pins, side by side, one pin width each; what
/// does not fit waits in the overflow popup. Pins live in memory only. Everything the program
/// pins reaches it through `addPinable` (also as the installed `PinBoardCalls`). Main thread.
class PinBoard : public Q7Frame, public ProjectRegistryObserver, public PinBoardCalls {
public:
    /// The board; the first call creates it on `parent` and installs it for the pin requests.
    static PinBoard* getInstance(wxTopLevelWindow* parent);
    /// The board when one was created; null otherwise.
    static PinBoard* findInstance();

    explicit PinBoard(wxTopLevelWindow* parent);
    ~PinBoard() override;

    void addPinable(const Pinable& pinable, const DocRange& origin, const std::wstring& search,
                    SearchMode mode) override;
    void highlightPinable(const Pinable& pinable, bool highlight);
    void unhighlightPinable();
    void clear();

    bool containsPinable(const Pinable& pinable) const;
    bool isOnBoard(const Pinable& pinable) const;
    Pin* findPinOnBoard(const Pinable& pinable) const;
    /// How many pins fit the current width.
    int calcMaxPins() const;
    void setActive(bool active);
    void autoShowMsgAndClearAllButton();
    void updateMinSize();

    /// The pins on the board, left to right.
    std::vector<Pin*> getPins() const;
    PinPopup* getPopup() const { return m_popup; }
    wxPanel* getMessagePanel() const { return m_messagePanel; }
    Q7ExtendedLabel* getMessageLabel() const { return m_messageLabel; }
    wxPanel* getPinsPanel() const { return m_pinsPanel; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    Q7Button* getClearAllButton() const { return m_clearAllButton; }
    int getPinWidth() const { return *m_pinWidth; }
    std::optional<Pinable> getHighlighted() const { return m_highlighted; }
    const wxTimer& getHighlightTimer() const { return m_highlightTimer; }

    void updateSizes() override;
    void beforeClearRegistries(Project* project) override;

protected:
    void beforeOpen() override;
    void beforeOk() override;
    void beforeCancel() override;

private:
    void createComponents();
    void layoutComponents();
    void connectComponents();

    Pin* createPin(const Pinable& pinable);
    void addPin(Pin* pin);
    void addPinToSizer(Pin* pin, bool atFront);
    void removePin(Pin* pin);
    void moveLastPinToPopup();
    void restoreFirstPopupPin();
    void rearrangeFor(const wxSize& size);
    Pin* replacePinInView(Pin* old, const Pinable& pinable);
    void showPinPopup(wxWindow* trigger, bool toggle);
    void removeUnpinnedPins();
    void autoShowPinPopupButtons();
    void showPopupAfterAdding();
    /// Stops the timer and ends the remembered highlight.
    void endHighlight();

    void onPopupButton(wxCommandEvent& event);
    SlotResult onPopupItem(PinPopupActionSlotData data);
    SlotResult onLastPinRemovedFromPopup(PinPopupActionSlotData data);
    void onPinClose(wxCommandEvent& event);
    void onSize(wxSizeEvent& event);
    void onHighlightTimer(wxTimerEvent& event);

    bool m_busy = false;
    wxSize m_lastSize{0, 0};
    int* m_pinWidth = nullptr;
    int* m_minHeight = nullptr;
    int* m_halfPinGap = nullptr;
    wxTimer m_highlightTimer;
    std::optional<Pinable> m_highlighted;
    PinPopup* m_popup = nullptr;
    Pin* m_pinToReplace = nullptr;
    wxSizer* m_pinsSizer = nullptr;
    wxPanel* m_messagePanel = nullptr;
    Q7ExtendedLabel* m_messageLabel = nullptr;
    wxPanel* m_buttonPanel = nullptr;
    Q7Button* m_closeButton = nullptr;
    Q7Button* m_clearAllButton = nullptr;
    wxWeakRef<wxWindow> m_popupTrigger;
    wxPanel* m_pinsPanel = nullptr;
    SearchBar* m_searchBar = nullptr;
    wxSize* m_searchBarMaxSize = nullptr;
    std::unique_ptr<SearchBarEditorController> m_searchController;
};
