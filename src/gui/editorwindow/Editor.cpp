#include "gui/editorwindow/Editor.h"

#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorGuard.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/EditorSyncController.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "gui/editorwindow/UserInputTracker.h"
#include "gui/editorwindow/VisibleComments.h"
#include "gui/fonts/Fonts.h"
#include "gui/pgf/painted/theming/EditorStyles.h"
#include "gui/popups/PersonsDropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

}  // namespace

/// GTK draws every window under a region the editor invalidates, its containers first, the
/// frame included. A container left to erase its background gets an erase event with a fresh
/// device context, whose set-up asks the theme for the window's default font and colours: per
/// keystroke more than the editor's own paint of the changed lines. The panels and books the
/// editor sits in and the frame around them handle no erase events, so the theme's background
/// they get when the event goes unhandled is drawn at once, without the event. Windows with
/// their own background style keep it; dialogs, which may erase, are left alone. Checked again
/// at each paint: the editor may have been moved into other containers since.
void Editor::drawContainersWithoutEraseEvents()
{
    for (wxWindow* container = GetParent(); container != nullptr;
         container = container->GetParent()) {
        const bool topLevel = container->IsTopLevel();
        const bool plain = topLevel ? dynamic_cast<wxFrame*>(container) != nullptr
                                    : dynamic_cast<wxPanel*>(container) != nullptr ||
                                          dynamic_cast<wxSimplebook*>(container) != nullptr;
        if (plain && container->GetBackgroundStyle() == wxBG_STYLE_ERASE) {
            container->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
        }
        if (topLevel) {
            break;
        }
    }
}

std::shared_ptr<Code> Editor::s_lastCodingCode;

Editor::Editor(wxWindow* parent, int id, Theme theme)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "panel"),
      ExtendedMouseEventObserver(this),
      PPISupport(wxWeakRef<wxWindow>(this), new EditorStyles(THEME_NONE)), wxDrawingSupport(this),
      CursorAwareness(this), m_bufferTimer(this, BUFFER_TIMER_ID),
      m_renderTimer(this, RENDER_TIMER_ID), m_caretTimer(this, CARET_TIMER_ID),
      m_toggleStylePos(DocPos::NULL_POS)
{
    // Watches the presses from the first editor on, to tell a focus the desktop hands back.
    UserInputTracker::getInstance();
    // GTK paints double-buffered: the paint handler draws everything, erasing does nothing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    drawContainersWithoutEraseEvents();
    setSilentDc(&m_measureDc);
    registerScaledSizes();
    if (wxFont* font = Fonts::getFont(FontName::FONT_8); font != nullptr) {
        m_font = *font;
    }
    m_selectionBackground = EDITOR_SEL_CLR;
    m_selectionForeground = EDITOR_SEL_CLR_FG;
    m_scrollBar = new ScrollBar(this, SCROLLBAR_ID);
    m_visibleComments = std::make_unique<VisibleComments>();
    m_passageHandler = std::make_shared<EditorPassageHandler>();
    m_visibleComments->setScale(4.0);
    m_quotePolicy = createDefaultQuotePolicy();
    m_codeAssignmentDlg = CodeAssignmentDlg::create(Q7DialogBase::resolveDialogParent(this));
    m_codeAssignmentDlg->addAutoCloseOnScrollBar(m_scrollBar);

    m_caretTimer.Start(CARET_BLINK_MS);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(m_scrollBar, 0, wxEXPAND | wxFIXED_MINSIZE);
    m_scrollBar->setScrollObject(this, true);
    m_scrollBar->setVerticalPadding(5);
    // The view follows a scroll at once: a queued scroll left the next paint to show the bar's
    // new place over the old view, a whole paint before the one of the new view.
    m_scrollBar->setUseSynchronousScrollEvents(true);
    SetSizerAndFit(sizer);

    m_selectionOptionPanel = new SelectionOptionPanel(this, m_passageHandler.get());
    m_personsDropDown = PersonsDropDownCtrl::create(this, PERSONS_DROPDOWN_ID, BUTTON_HEIGHT_BASE);
    m_personsDropDown->Hide();

    bindEvents();
    runCreationSteps();

    applyTheme(theme);
    updatePPI();

    PreferenceEditorController::getInstance().registerFor(this, PREFID_TIMESTAMP_FORMAT);
    syncGlobalZoomRegistration();
    Enable(false);
}

Editor::~Editor()
{
    auto& preferences = PreferenceEditorController::getInstance();
    preferences.deregisterFor(this, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
    preferences.deregisterFor(this, PREFID_TIMESTAMP_FORMAT);
    if (m_codeAssignmentDlg) {
        m_codeAssignmentDlg->disconnectCodeAssignmentDlgAction(
            CodeAssignmentDlgAction::CHANGED, &Editor::onCodeAssignmentChanged, this);
        m_codeAssignmentDlg->removeAutoCloseOnScrollBar(m_scrollBar);
        m_codeAssignmentDlg->Destroy();
    }
    disconnectComponents();
    m_caretTimer.Stop();
    m_bufferTimer.Stop();
    m_renderTimer.Stop();
    // At the program's end a long text's blocks are left to the system: freed one by one, they
    // kept the process alive for seconds after its window went.
    Block::deleteAllBlockOrLeaveAtEnd(m_firstBlock);
    Block::deleteAllBlockOrLeaveAtEnd(m_firstBufferBlock);
    m_firstBlock = nullptr;
    m_firstBufferBlock = nullptr;
    invalidateBlockIndex();
}

void Editor::registerScaledSizes()
{
    m_commentMarkerSize = addScalableSize(BaseSize<int>(24));
    m_markHeight = addScalableSize(BaseSize<int>(3));
    m_parNumGap = addScalableSize(BaseSize<int>(13));
    m_parNumPadding = addScalableSize(BaseSize<int>(10));
    m_memoPaddingH = addScalableSize(BaseSize<int>(14));
    m_memoPaddingV = addScalableSize(BaseSize<int>(9));
    m_quoteSpace = addScalableSize(BaseSize<int>(16));
    m_memoDocumentSpace = addScalableSize(BaseSize<int>(25));
}

void Editor::bindEvents()
{
    Bind(wxEVT_LEFT_DOWN, &Editor::onClickDown, this);
    // GTK reports the second press of a double click only as a double click.
    Bind(wxEVT_LEFT_DCLICK, &Editor::onClickDown, this);
    Bind(wxEVT_SIZE, &Editor::onSize, this);
    Bind(wxEVT_CHAR, &Editor::onChar, this);
    Bind(wxEVT_KEY_DOWN, &Editor::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &Editor::onKeyUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &Editor::onLeave, this);
    Bind(wxEVT_TIMER, &Editor::onCursorRefresh, this, CARET_TIMER_ID);
    Bind(wxEVT_TIMER, &Editor::onWriteBufferTimer, this, BUFFER_TIMER_ID);
    Bind(wxEVT_TIMER, &Editor::onRenderTimer, this, RENDER_TIMER_ID);
    Bind(wxEVT_SET_FOCUS, &Editor::onSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &Editor::onKillFocus, this);
    Bind(wxEVT_MOUSEWHEEL, &Editor::onWheel, this);
    Bind(wxEVT_ERASE_BACKGROUND, &Editor::onEraseBackground, this);
    Bind(wxEVT_IDLE, &Editor::onIdle, this);
    // The program sends idle events only to the windows that ask for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    Bind(wxEVT_TEXT, &Editor::onPersonPopup, this, PERSONS_DROPDOWN_ID);
    // The selection panel's controls report here by window id.
    Bind(wxEVT_BUTTON, &Editor::onMemoButton, this, SelectionOptionPanel::MEMO_BUTTON_ID);
    Bind(wxEVT_BUTTON, &Editor::onPlayButton, this, SelectionOptionPanel::PLAY_BUTTON_ID);
    Bind(wxEVT_BUTTON, &Editor::onAIMenuButton, this, SelectionOptionPanel::AI_IMPULSE_ITEM_ID);
    Bind(wxEVT_BUTTON, &Editor::onAIMenuButton, this, SelectionOptionPanel::AI_DIALOG_ITEM_ID);
    Bind(wxEVT_CHILD_FOCUS, &Editor::onChildFocus, this);
    m_codeAssignmentDlg->connectCodeAssignmentDlgAction(CodeAssignmentDlgAction::CHANGED,
                                                        &Editor::onCodeAssignmentChanged, this);
}

void Editor::init()
{
    m_firstBlock = nullptr;
    m_zoom = DEFAULT_ZOOM;
    m_localZoom = DEFAULT_LOCAL_ZOOM;
    m_globalZoomFactor = 1.0;
    m_renderWidth = 0;
    m_contentHeight = 0;
    m_viewRect = wxRect(0, 0, 0, 0);
    m_commentsDirty = true;
    m_visibleComments->setScale(4.0);
}

// ---- Data and style ----

EditorData Editor::getData()
{
    EditorData result;
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        result.emplace_back(block->getDocument(), block->getRange());
    }
    return result;
}

void Editor::setData(EditorData newData)
{
    clear();
    for (const DocRange& range : newData) {
        addText(range.getDocument(), range.getStart(), range.getLength(), false, nullptr);
    }
    data = std::move(newData);
}

void Editor::setEditorStyle(int style)
{
    m_editorStyle = style;
    applyCombinedZoom();
    syncGlobalZoomRegistration();
}

int Editor::notifyEditorAction(EditorAction action)
{
    const int result = static_cast<int>(notifyEditorActionPlain(action));
    if (action == EditorAction::EDITOR_TYPING) {
        refreshInputLimitState();
    }
    return result;
}

// ---- Zoom ----

namespace {
double clampZoom(double zoom)
{
    return std::min(Editor::MAX_ZOOM, std::max(Editor::MIN_ZOOM, zoom));
}
}  // namespace

void Editor::doZoom(double delta)
{
    m_localZoom = clampZoom(m_zoom + delta) - getEffectiveGlobalZoomFactor();
    applyCombinedZoom();
}

void Editor::setZoom(double zoom)
{
    m_localZoom = clampZoom(zoom) - getEffectiveGlobalZoomFactor();
    applyCombinedZoom();
}

double Editor::getEffectiveGlobalZoomFactor() const
{
    return (m_editorStyle & STYLE_OWN_ZOOM) != 0 ? 1.0 : m_globalZoomFactor;
}

void Editor::setGlobalZoomFactor(double factor, bool resetLocal)
{
    m_globalZoomFactor = factor > 0 ? factor : 1.0;
    if (resetLocal) {
        m_localZoom = DEFAULT_LOCAL_ZOOM;
    }
    applyCombinedZoom();
}

void Editor::resetZoomToQ7TextCtrl()
{
    const wxFont* editorFont = Fonts::getFont(FontName::FONT_8);
    const wxFont* fieldFont = Fonts::getFont(FontName::FONT_33);
    if (editorFont == nullptr || fieldFont == nullptr) {
        return;
    }
    const double a = editorFont->GetFractionalPointSize();
    if (a < 1) {
        return;
    }
    m_localZoom =
        clampZoom(fieldFont->GetFractionalPointSize() / a) - getEffectiveGlobalZoomFactor();
    applyCombinedZoom();
}

void Editor::applyCombinedZoom()
{
    const double global = getEffectiveGlobalZoomFactor();
    const double zoom = clampZoom(global + m_localZoom);
    m_localZoom = zoom - global;
    if (zoom != m_zoom) {
        m_zoom = zoom;
        renderAll(false, wxEmptyString);
    }
    updateScrollBarLineHeight();
}

void Editor::syncGlobalZoomRegistration()
{
    auto& preferences = PreferenceEditorController::getInstance();
    const bool registered = preferences.isRegisteredFor(this, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
    const bool ownZoom = (m_editorStyle & STYLE_OWN_ZOOM) != 0;
    if (!registered && !ownZoom) {
        preferences.registerFor(this, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
    } else if (registered && ownZoom) {
        preferences.deregisterFor(this, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
    }
}

// ---- Window ----

bool Editor::SetBackgroundColour(const wxColour& colour)
{
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetBackgroundColour(colour);
    }
    if (m_visibleComments) {
        m_visibleComments->setBackgroundColour(colour);
    }
    const bool result = wxWindow::SetBackgroundColour(colour);
    Refresh(true);
    return result;
}

void Editor::SetFocus()
{
    wxWindow::SetFocus();
}

void Editor::useApplyTheme(Theme theme)
{
    if (Styles* styles = getStyles(); styles != nullptr) {
        styles->applyTheme(theme);
    }
    if (m_scrollBar != nullptr) {
        m_scrollBar->SetBackgroundColour(determineBackgroundColor());
        m_scrollBar->applyTheme(theme);
    }
}

void Editor::useHighlight()
{
    Styles* styles = getStyles();
    if (styles != nullptr && styles->getBackgroundColorHighlighted().IsOk() &&
        m_scrollBar != nullptr) {
        m_scrollBar->SetBackgroundColour(styles->getBackgroundColorHighlighted());
    }
}

wxColour Editor::determineBackgroundColor() const
{
    const Styles* styles = getStyles();
    if (styles != nullptr) {
        if (isHighlighted() && styles->getBackgroundColorHighlighted().IsOk()) {
            return styles->getBackgroundColorHighlighted();
        }
        if (styles->getBackgroundColor().IsOk()) {
            return styles->getBackgroundColor();
        }
    }
    return GetBackgroundColour();
}

bool Editor::handleEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_LEFT_UP) {
        cancelDrag();
        wxMouseEvent empty;
        onDragEnd(empty);
        m_mouseDownPoint = wxPoint(-1, -1);
    }
    return true;
}

// ---- Event handlers ----

void Editor::onSize(wxSizeEvent& event)
{
    editorGuard("size", [&] {
        const wxSize size = event.GetSize();
        resetViewRect();
        if (size.GetWidth() != m_lastWidth) {
            renderAll(false, wxEmptyString);
            m_lastWidth = size.GetWidth();
        }
        m_lastHeight = size.GetHeight();
        Layout();
        Refresh(true);
        recalcCurSize();
    });
    event.Skip();
}

void Editor::onCursorRefresh(wxTimerEvent& /*event*/)
{
    if (m_focused && m_caretTimer.IsRunning()) {
        m_caretVisible = !m_caretVisible;
    } else {
        m_caretVisible = false;
    }
    // Only the timer's blink draws straight onto the window: the caret stands where the kept
    // pixels were made, and nothing else waits to be painted.
    if (m_caretRect.height > 0 && !m_wholeRefreshPending && m_pendingRefreshArea.IsEmpty() &&
        drawBlinkOntoWindow()) {
        return;
    }
    refreshCaret();
}

void Editor::onWriteBufferTimer(wxTimerEvent& /*event*/)
{
    editorGuard("buffer timer", [&] { writeBuffer(); });
}

void Editor::onRenderTimer(wxTimerEvent& /*event*/)
{
    const bool pending = m_renderPending;
    m_renderPending = false;
    if (pending) {
        renderAll(m_pendingOnlyDirty, m_pendingProgressText);
    }
}

void Editor::onSetFocus(wxFocusEvent& event)
{
    if (!IsEnabled()) {
        return;
    }
    m_focused = true;
    m_caretVisible = true;
    m_caretTimer.Start(CARET_BLINK_MS);
    Refresh(true);
    // Activating would take the selections and the Edit menu from the editor the user works
    // in, in another window, when the desktop gives this window its focus back.
    Editor* active = EditorSyncController::getInstance().getActiveEditor();
    m_handedBackFocus = m_hadFocus && active != nullptr && active != this &&
                        UserInputTracker::getInstance().isFocusHandedBack(this);
    m_hadFocus = true;
    if (!m_handedBackFocus) {
        m_active = true;
        notifyEditorAction(EditorAction::ACTIVE);
        setCustomProjectActive(true);
    }
    notifyEditorAction(EditorAction::FOCUS_SET);
    event.Skip();
}

void Editor::activateHandedBackFocus()
{
    if (!m_handedBackFocus || !m_focused) {
        return;
    }
    m_handedBackFocus = false;
    m_active = true;
    notifyEditorAction(EditorAction::ACTIVE);
    setCustomProjectActive(true);
}

void Editor::onKillFocus(wxFocusEvent& event)
{
    // A click that waits for a second one acts now: its end would otherwise clear what is
    // selected meanwhile elsewhere (a search started by its key selects a hit here).
    endWaitingClick();
    m_focused = false;
    // A focus that came back without activating the editor set no command stack to take back.
    const bool activated = !m_handedBackFocus;
    m_handedBackFocus = false;
    m_caretTimer.Stop();
    m_caretVisible = false;
    Refresh(true);
    if (activated) {
        setCustomProjectActive(false);
    }
    notifyEditorAction(EditorAction::FOCUS_KILL);
    event.Skip();
}

void Editor::onWheel(wxMouseEvent& event)
{
    event.Skip();
}

void Editor::onEraseBackground(wxEraseEvent& /*event*/)
{
}

void Editor::onIdle(wxIdleEvent& event)
{
    if (m_layoutPending) {
        bool done = true;
        if (!editorGuard("layout slice", [&] { done = layoutSlice(LAYOUT_SLICE_MS); })) {
            // A block that cannot be laid out is not tried again in every idle pass.
            m_layoutPending = false;
        }
        if (!done) {
            event.RequestMore();
        }
    }
    event.Skip();
}

void Editor::onScrollEvent(wxCommandEvent& event)
{
    editorGuard("scroll", [&] {
        resetViewRect();
        // Scrolled into blocks that wait for the background layout: those in view first.
        layOutWaitingBlocksInView();
        // The content moved under a resting pointer: what it hovers changed with it.
        const wxPoint pointer = pointerInClient();
        const bool deleteTarget = updateMemoDeleteTargetAt(pointer);
        const bool surface = updateMemoSurfaceHover(pointer);
        if (isDragging() && wxGetMouseState().LeftIsDown()) {
            // A selection grows while the view scrolls under the held button, also with the
            // pointer outside the window, where no motion reaches the editor.
            onDragging(wxGetMousePosition() - GetScreenPosition());
        }
        if (deleteTarget || surface) {
            Refresh(true);
        }
    });
    event.Skip(false);
}
