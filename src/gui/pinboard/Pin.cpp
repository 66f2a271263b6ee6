/*
 * Builds and runs one pin: a header canvas and a popup button in a row above an editor that the
 * concrete kind fills. The constructor leaves the child windows null, and init then makes, scales
 * and connects them before it asks for the content, so methods that may run earlier test for null.
 * Clicks in the header either flip the tack or queue a numbered close request to the parent, which
 * does the removing. getViewState and applyViewState carry origin, search and tack out of one pin
 * object and into another.
 */
#include "gui/pinboard/Pin.h"

#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/pinboard/PinEntityFactory.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "gui/wiring/ToolBarEditorController.h"

#include <wx/sizer.h>

wxDEFINE_EVENT(EVT_PIN_CLOSE, wxCommandEvent);

namespace {

constexpr Theme PIN_EDITOR_THEME = 21;
constexpr int PIN_EDITOR_STYLE = 1836;

}  // namespace

Pin::Pin(wxWindow* parent, const Pinable& pinable)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), m_pinable(pinable)
{
    SetBackgroundColour(parent->GetBackgroundColour());
}

// The child windows are still alive here, since wxWidgets destroys them only in the base
// destructor, so the editor can be taken out of the shared toolbar controller first. The pin's own
// controllers go before that, because they were given the editor and the media player.
Pin::~Pin()
{
    // Released first, so that a scroll still waiting in the queue finds no pin.
    m_guard.release();
    m_playbackController.reset();
    if (m_pauseController) {
        m_pauseController->removeAllEditors();
    }
    m_pauseController.reset();
    if (m_editor != nullptr) {
        ToolBarEditorController::getInstance()->removeEditor(m_editor);
        m_editor->activate(false);
    }
    if (m_headerCanvas != nullptr) {
        // The canvas disposes its root sizer with the header row.
        m_header = nullptr;
    }
}

void Pin::init(PaintedSizer* header)
{
    m_header = header;
    PinEntityFactory::addPinStateIcon(header, m_pinned);
    createComponents(header);
    // Adds the bit to the style that createComponents has set instead of replacing it.
    m_editor->setEditorStyle(m_editor->getEditorStyle() | Editor::STYLE_PLAY_BUTTONS);
    // Layout is off while updatePPI changes the sizes, so the canvas does not lay out its row at
    // sizes still in flux.
    m_headerCanvas->setAutoLayout(false);
    updatePPI();
    m_headerCanvas->setAutoLayout(true);
    connectComponents();
    buildContent();
}

void Pin::createComponents(PaintedSizer* header)
{
    m_headerCanvas = new Q7Canvas(this, wxID_ANY, 0, "Pin tab", true);
    m_headerCanvas->setVirtualToClientSize(true);
    addScalablePanel(m_headerCanvas, BaseSize<wxSize>(wxSize(-1, 44)).xsmall(wxSize(-1, 32)));
    m_headerCanvas->setSizer(header);

    m_popupButton = Q7Button::createImageButton(
        this, PIN_POPUP_BUTTON_ID, ImageResources::DOTS_WHITE, FILTER_ITEM_IMAGE_SIZE_BASE);
    // The same heights as the header canvas, 44 and 32 when xsmall, so that the button does not
    // make the row taller.
    m_popupButtonSize = addScalableSize(BaseSize<wxSize>(wxSize(44, 44)).xsmall(wxSize(32, 32)));
    m_popupButton->SetMinSize(*m_popupButtonSize);
    m_popupButton->Hide();

    m_editor = new Editor(this, PIN_EDITOR_ID, PIN_EDITOR_THEME);
    m_editor->setEditorStyle(PIN_EDITOR_STYLE);
    m_editor->setMarginTopBase(BaseSize<int>(25));
    if (ScrollBar* bar = m_editor->getScrollBar()) {
        bar->setWidth(ITEM_HEIGHT_BASE, ITEM_HEIGHT_BASE / 5);
    }

    m_mediaPlayer = MediaPlayer::create(this, "PinPlayer");
    m_mediaPlayer->Hide();
    m_playbackController = std::make_unique<PlaybackEditorController>();
    m_pauseController = std::make_unique<EditorActionPauseController>();

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_headerSizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 against 0: the header takes the width the button leaves, and all of it while
    // the button is hidden.
    m_headerSizer->Add(m_headerCanvas, 1, wxEXPAND);
    m_headerSizer->Add(m_popupButton, 0);
    m_mainSizer->Add(m_headerSizer, 0, wxEXPAND);
    m_mainSizer->Add(m_editor, 1, wxEXPAND);
    SetSizer(m_mainSizer);
}

void Pin::connectComponents()
{
    m_headerCanvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, &Pin::onSelectionItem, this);
    m_headerCanvas->Bind(wxEVT_SIZE, [](wxSizeEvent& event) { event.Skip(); });
    ToolBarEditorController::getInstance()->addEditor(m_editor);
    m_playbackController->setEditor(m_editor);
    m_playbackController->setMediaPlayer(m_mediaPlayer);
    m_pauseController->addEditor(m_editor);
    m_pauseController->setMediaPlayer(m_mediaPlayer);
}

SlotResult Pin::onSelectionItem(Q7CanvasActionSlotData)
{
    const PaintedScope& scope = m_headerCanvas->getLeftClickScope();
    if (scope.isEmpty()) {
        return SlotResult::NEXT_SLOT;
    }
    if (scope.getId() == PIN_SCOPE_TACK) {
        m_pinned = !m_pinned;
        PinEntityFactory::updatePinStateIcon(m_header, m_pinned);
        refreshHeader();
    } else if (scope.getId() == ENTITY_SCOPE_CLOSE) {
        close();
    }
    return SlotResult::NEXT_SLOT;
}

// Queued, not handled at once, because the request can come from the canvas's own click slot, and
// deleting the pin there would destroy the canvas while its code still runs. The number stays set,
// so later calls return early. The first pin to ask gets 1, the next one 2.
void Pin::close()
{
    wxWindow* parent = GetParent();
    if (parent == nullptr || m_closeRequest != 0) {
        return;
    }
    static long requests = 0;
    m_closeRequest = ++requests;
    auto* event = new wxCommandEvent(EVT_PIN_CLOSE, PIN_CLOSE_EVENT_ID);
    event->SetEventObject(this);
    event->SetExtraLong(m_closeRequest);
    // QueueEvent takes ownership of the event, so it is not deleted here.
    parent->GetEventHandler()->QueueEvent(event);
}

// The test for 0 matters because a command event carries 0 as its extra long by default, which
// would match a pin that has not asked.
bool Pin::isCloseRequestOf(const wxCommandEvent& event) const
{
    return m_closeRequest != 0 && event.GetExtraLong() == m_closeRequest;
}

void Pin::refreshHeader()
{
    if (m_headerCanvas != nullptr) {
        m_headerCanvas->Refresh(true, nullptr);
    }
}

void Pin::showPinPopupButton(bool show)
{
    if (m_popupButton == nullptr) {
        return;
    }
    m_popupButton->Show(show);
    m_headerSizer->Layout();
    Layout();
}

void Pin::setPinned(bool pinned)
{
    if (m_pinned == pinned) {
        return;
    }
    m_pinned = pinned;
    PinEntityFactory::updatePinStateIcon(m_header, m_pinned);
    refreshHeader();
}

void Pin::setActive(bool active)
{
    if (m_editor != nullptr) {
        m_editor->activate(active);
    }
}

void Pin::setSearchString(const std::wstring& term, SearchMode mode)
{
    if (m_editor != nullptr) {
        m_editor->setSearchString(term, mode);
    }
}

void Pin::setEditorBgColour(const wxColour& colour)
{
    m_editorBgColour = colour;
    if (m_editor != nullptr) {
        m_editor->SetBackgroundColour(colour);
    }
}

// The origin is the last place the pin was sent to, not where the user has scrolled since.
PinViewState Pin::getViewState() const
{
    PinViewState state;
    state.origin = m_origin;
    if (m_editor != nullptr) {
        state.searchString = m_editor->getSearchString();
        state.searchMode = static_cast<SearchMode>(m_editor->getSearchMode());
    }
    state.pinned = m_pinned;
    return state;
}

// The pinned flag is overwritten in every case, so a caller that wants to keep it must read it
// first, as PinBoard::addPinable does.
void Pin::applyViewState(const PinViewState& state)
{
    setPinned(state.pinned);
    if (!state.searchString.empty()) {
        setSearchString(state.searchString, state.searchMode);
    }
    scrollToOrigin(state.origin);
}

void Pin::scrollToOrigin(const DocRange& origin)
{
    if (origin.getDocument()) {
        m_origin = origin;
        scrollToOrigin();
    }
}

void Pin::scrollToOrigin()
{
    if (m_editor == nullptr || !m_origin.getDocument()) {
        return;
    }
    // The editor lays its blocks out first; scrolling waits for the queue.
    SafeCallAfter(m_guard.target(*this), [](Pin& pin) {
        // Read again when the call runs: with two calls queued, both scroll to the origin set
        // last.
        if (pin.m_editor == nullptr || !pin.m_origin.getDocument()) {
            return;
        }
        try {
            pin.m_editor->scrollToCaret(pin.m_origin.getStart(), pin.m_origin.getDocument().get(),
                                        0, 10);
        } catch (...) {
            // A place that no longer fits the shown content is not worth an error.
        }
    });
}

void Pin::updateSizes()
{
    if (m_popupButton != nullptr && m_popupButtonSize != nullptr) {
        m_popupButton->SetMinSize(*m_popupButtonSize);
    }
    Layout();
}

void Pin::useApplyTheme(Theme theme)
{
    if (m_editor != nullptr) {
        m_editor->applyTheme(theme);
    }
}

void Pin::useHighlight()
{
}

void Pin::useAfterHighlightChanged(bool highlighted)
{
    if (m_editor != nullptr) {
        // Set before the loop, because the editor is asked below for the colour the header items
        // take when the highlight ends.
        m_editor->setHighlighted(highlighted);
    }
    if (m_header != nullptr) {
        for (const PaintedSizerItem& item : m_header->getSizerItems()) {
            Painted* painted = item.getReference().getPainted();
            if (painted == nullptr) {
                continue;
            }
            painted->setHighlighted(highlighted);
            if (!highlighted && m_editor != nullptr) {
                painted->getStyles()->setBackgroundColor(m_editor->determineBackgroundColor());
            }
            painted->markDirty();
        }
    }
    refreshHeader();
    Refresh();
}
