/*
 * Turns a text into a dialog with wrapped labels above a row of buttons, shows it and hands back
 * the id of the button or other action that closed it. Content goes into a middle part that can
 * scroll, and the buttons go into a panel below it. Pressing a button leads through `onButton` to
 * the base class's `close`, whose action becomes the result of `open`. The static helpers look at
 * the hint key before they build a dialog, so a suppressed message costs no window. `askIfYes`
 * also consults a list of living answer scopes, which the scope objects join and leave by
 * themselves.
 */
#include "gui/dialogs/MessageDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageText.h"
#include "gui/draw/ScrollBar.h"
#include "gui/fonts/Fonts.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/transport/Q7Error.h"
#include "settings/HintKeys.h"
#include "settings/PreferenceManager.h"

#include <wx/arrstr.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// The living answer scopes, oldest first; main thread only.
std::vector<MessageDlg::AnswerOnce*> s_answerScopes;

// The text labels all get this same id, so it cannot tell one from another; `m_labels` keeps them
// apart and in order.
constexpr int LABEL_ID = 261;

// The label becomes a child of `parent`, which deletes it, so the pointers kept in `m_labels` own
// nothing. It is made multi-line because `relayout` gives it a wrap width later.
Q7ExtendedLabel* createTextLabel(wxWindow* parent, const wxString& line, FontName font, int id)
{
    auto* label = new Q7ExtendedLabel(parent, line);
    label->SetId(id);
    label->setFont(font);
    label->setTextColor(DIALOG_TEXT_CLR);
    label->getEmphasisStyles()->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    label->setMultiline(true);
    return label;
}

/// The least height of the texts and controls on a screen too low for all of them.
const BaseSize<int> MIDDLE_MIN_HEIGHT(120);

}  // namespace

// `wxDialog` is constructed before `Q7DialogBase`, which at once creates its panels as children of
// this window. With a null `parent` the main frame is still passed on, but `wxDIALOG_NO_PARENT` is
// set; `roomWidth` and `followParent` test that flag to leave such a parent out of the layout.
MessageDlg::MessageDlg(wxTopLevelWindow* parent, const wxString& text, Type type)
    : wxDialog(parent != nullptr ? static_cast<wxWindow*>(parent) : getMainFrame(), wxID_ANY,
               wxString(), wxDefaultPosition, wxSize(440, -1),
               wxBORDER_NONE | wxSTAY_ON_TOP | (parent == nullptr ? wxDIALOG_NO_PARENT : 0),
               "dialog"),
      Q7DialogBase(this), m_dialogType(type), m_bulletText(wxString::FromUTF8("\xE2\x80\xA2"))
{
    // This window is a `wxDialog`, so `setModal` leaves the pseudo-modal flag off and the base
    // class's `open` waits in `ShowModal`.
    setModal(true);
    setCenterOnFirstView(true);
    setCloseOnEscape(true);

    wxPanel* content = getContentPanel();
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    content->SetSizer(m_mainSizer);
    // The texts and controls scroll where they would make the dialog taller than its screen;
    // the buttons stay below them in view.
    m_middle = createScrollingMiddle(content, ScalingSizes<int>::scale(MIDDLE_MIN_HEIGHT));
    m_middleSizer = new wxBoxSizer(wxVERTICAL);
    m_middle->SetSizer(m_middleSizer);
    m_mainSizer->Add(m_middle, 0, wxEXPAND);
    addToDragArea(m_middle);
    m_buttonPanel = new wxPanel(content, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_buttonPanel->SetBackgroundColour(GetBackgroundColour());
    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    m_buttonPanel->SetSizer(m_buttonSizer);
    addScalableSpacer(m_mainSizer, MESSAGE_DIALOG_CONTROL_MARGIN_TOP);
    // With proportion 1 against 0 for the middle, spare height goes to the button panel and the
    // texts keep their own height.
    m_mainSizer->Add(m_buttonPanel, 1, wxEXPAND);

    // `notifyQ7Error` passes an empty text so that it can add a title in another font as the first
    // label.
    if (!text.empty()) {
        addLabel(text, FONT_33, ZERO_BASE, false);
    }
    setPadding(DIALOG_PADDING_BIG_BASE);
    addToDragArea(m_buttonPanel);

    // Sets the actions for default close, automatic close, Escape and trigger in one go. For
    // YES_NO they all become `wxID_NO`, so leaving the question without a button counts as No.
    setDefaultCloseAction(defaultCloseAction(type));
    // The buttons are added before the focus is chosen, because `setFocusButtonAfterShow` looks
    // the button up and does nothing when it is not there yet.
    switch (type) {
    case INFO:
        addOkButton();
        setFocusButtonAfterShow(wxID_OK);
        break;
    case QUESTION:
        addOkButton();
        addCancelButton();
        setFocusButtonAfterShow(wxID_OK);
        break;
    case YES_NO:
        addYesButton();
        addNoButton();
        setFocusButtonAfterShow(wxID_YES);
        break;
    default:
        break;
    }
    // The wheel over the dialog must not scroll what lies beneath it.
    ScrollBar::addIgnorable(this);
}

// Takes the size handler off the parent, which can live on after this dialog, and takes back the
// scroll bar entry made in the constructor.
MessageDlg::~MessageDlg()
{
    followParent(false);
    ScrollBar::removeIgnorable(this);
}

// Wraps the base class's `open` with the hint logic: a set key is answered without showing, an
// empty key shows the plain dialog, and another key adds the check box and stores the answer when
// it is ticked.
int MessageDlg::open(const wxString& hintKey)
{
    if (HintKeys::isSuppressed(mainPrefs, hintKey)) {
        // The dialog's own close action is passed as the fallback, so it takes precedence over the
        // type's default when no answer was stored.
        return getSavedOrDefaultAction(hintKey, m_dialogType, getCloseAction());
    }
    if (hintKey.empty()) {
        return Q7DialogBase::open();
    }
    // A dialog opened again keeps its one check box.
    if (m_neverShowAgain == nullptr) {
        m_neverShowAgain =
            new Q7CheckBox(getControlPanel(), wxID_ANY, languageString("NEVER_SHOW_AGAIN"));
        m_neverShowAgain->SetBackgroundColour(GetBackgroundColour());
        m_neverShowAgain->adaptToDarkBackground();
        m_neverShowAgain->setFont(FONT_33);
        addControl(m_neverShowAgain, MESSAGE_DIALOG_CONTROL_MARGIN_TOP, wxSizerFlags(0).Expand());
    }
    // Clears a tick left from an earlier opening, which would otherwise store this answer without
    // the user asking for it.
    m_neverShowAgain->setChecked(false);
    const int result = Q7DialogBase::open();
    if (m_neverShowAgain->isChecked()) {
        // Stores whatever closed the dialog. A YES_NO question left with Escape while the box is
        // ticked is remembered as `wxID_NO`.
        HintKeys::remember(mainPrefs, hintKey, result);
    }
    return result;
}

// Without `bullet`, the text becomes one label for each paragraph: "a\n\nb" gives two labels, the
// first `topMargin` below what is there and the second 10 below the first. With `bullet`, the
// whole text stays in a single label beside the bullet sign.
void MessageDlg::addLabel(const wxString& text, FontName font, const BaseSize<int>& topMargin,
                          bool bullet)
{
    wxWindow* content = getControlPanel();
    if (!bullet) {
        bool first = true;
        for (const wxString& line : MessageText::paragraphs(text)) {
            auto* lineSizer = new wxBoxSizer(wxHORIZONTAL);
            Q7ExtendedLabel* label = createTextLabel(content, line, font, LABEL_ID);
            lineSizer->Add(label, 1, wxEXPAND);
            // The index is asked for again at each insertion, since the spacer put in here has
            // already moved the end by one.
            insertScalableSpacer(m_middleSizer, getInsertIndex(),
                                 first ? topMargin : BaseSize<int>(10));
            first = false;
            m_labels.push_back(label);
            addToDragArea(label);
            m_middleSizer->Insert(getInsertIndex(), lineSizer, 0, wxEXPAND);
        }
        return;
    }
    auto* lineSizer = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(lineSizer, BaseSize<int>(5));
    auto* bulletLabel = new Q7ExtendedLabel(content, m_bulletText);
    bulletLabel->setFont(FONT_33);
    bulletLabel->setTextColor(DIALOG_TEXT_CLR);
    addScalableBorderItem(lineSizer->Add(bulletLabel, 0, wxEXPAND | wxRIGHT), BaseSize<int>(5));
    addToDragArea(bulletLabel);
    Q7ExtendedLabel* label = createTextLabel(content, MessageText::sanitize(text), font, LABEL_ID);
    lineSizer->Add(label, 1, wxEXPAND);
    insertScalableSpacer(m_middleSizer, getInsertIndex(), BaseSize<int>(3));
    // Just the text label is listed, not the bullet sign, so `relayout` measures and wraps the
    // text alone.
    m_labels.push_back(label);
    addToDragArea(label);
    m_middleSizer->Insert(getInsertIndex(), lineSizer, 0, wxEXPAND);
}

void MessageDlg::addLabel(const wxString& text, const BaseSize<int>& topMargin, bool bullet)
{
    addLabel(text, FONT_33, topMargin, bullet);
}

// `control` must already be a child of `getControlPanel()`, as the sizer placing it belongs to
// that window. Spacer and control go in as two items, in this order.
void MessageDlg::addControl(wxWindow* control, const BaseSize<int>& topMargin,
                            const wxSizerFlags& flags)
{
    insertScalableSpacer(m_middleSizer, getInsertIndex(), topMargin);
    m_middleSizer->Insert(getInsertIndex(), control, flags);
}

// Inserting at the item count appends: with two labels and their two spacers in place the index is
// 4.
int MessageDlg::getInsertIndex() const
{
    return static_cast<int>(m_middleSizer->GetItemCount());
}

wxWindow* MessageDlg::getControlPanel() const
{
    return m_middle;
}

// Creates the button in the bottom panel and binds its id on the dialog, which the button's
// command event reaches by travelling up through the parents. The id doubles as the close action.
Q7Button* MessageDlg::addButton(int id, const wxString& textKey)
{
    Q7Button* button = Q7Button::createLabelButton(m_buttonPanel, id, languageString(textKey),
                                                   THEME_DARK_LABEL_BUTTON);
    addScalableBorderItem(m_buttonSizer->Add(button, 0, wxEXPAND | wxRIGHT), BUTTON_SPACE_BASE);
    m_buttons.push_back(button);
    // Without this binding the toolkit's own handling of ids such as `wxID_OK` could end the modal
    // loop past `close` and its hooks.
    Bind(wxEVT_BUTTON, &MessageDlg::onButton, this, id);
    return button;
}

Q7Button* MessageDlg::addOkButton()
{
    return addButton(wxID_OK, "OK");
}

Q7Button* MessageDlg::addCancelButton()
{
    return addButton(wxID_CANCEL, "CANCEL");
}

Q7Button* MessageDlg::addYesButton()
{
    return addButton(wxID_YES, "YES");
}

Q7Button* MessageDlg::addNoButton()
{
    return addButton(wxID_NO, "NO");
}

Q7Button* MessageDlg::addSaveButton()
{
    return addButton(wxID_SAVE, "SAVE");
}

Q7Button* MessageDlg::addExitButton()
{
    return addButton(wxID_EXIT, "EXIT");
}

void MessageDlg::addButtonSpace()
{
    m_buttonSizer->AddStretchSpacer(1);
}

// Returns the first button with the id, or null. If an id was added twice, the later button is not
// reachable here.
Q7Button* MessageDlg::findButton(int id) const
{
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [id](const Q7Button* button) { return button->GetId() == id; });
    return found == m_buttons.end() ? nullptr : *found;
}

// An id without a button leaves the earlier focus choice as it is.
void MessageDlg::setFocusButtonAfterShow(int id)
{
    if (Q7Button* button = findButton(id)) {
        setFocusWindowAfterShow(button);
    }
}

// Copies just the widths, the standard one and that of each style, and drops the heights: 500 by
// 200 becomes a minimum width of 500. `relayout` reads it back as a scaled value.
void MessageDlg::setMinSize(const BaseSize<wxSize>& size)
{
    BaseSize<int> width(size.getStandard().GetWidth());
    for (const ElementStyle style : size.getStyles()) {
        width.set(style, size.get(style).GetWidth());
    }
    getStyles()->setScaledWidth(width);
}

void MessageDlg::addHyperlink(const wxString& label, const wxString& url)
{
    // The generic control, as the native one keeps the desktop's link colour, which does not
    // read on the dark dialog.
    auto* link = new wxGenericHyperlinkCtrl(
        getControlPanel(), wxID_ANY, label, url, wxDefaultPosition, wxDefaultSize,
        wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxBORDER_NONE, "hyperlink");
    // When the font is not available, the link keeps the toolkit's default font.
    if (const wxFont* font = Fonts::getFont(FONT_30)) {
        link->SetFont(*font);
    }
    link->SetHoverColour(*wxWHITE);
    link->SetVisitedColour(*wxWHITE);
    link->SetNormalColour(DIALOG_LINK_CLR);
    addControl(link, DIALOG_PADDING_BASE, wxSizerFlags(0).Expand());
    // Remembered so that `onShow` can measure the dialog again once the link has its final height.
    // A second link would take the place of the first here.
    m_hyperlink = link;
}

wxWindow* MessageDlg::getMainFrame()
{
    return wxWindow::FindWindowById(PPISupport::MAIN_FRAME_ID);
}

// The key is tested before the dialog is built. `open` tests it once more, which matters to
// callers that build their own dialog. The dialog lives on the stack, as `open` returns after it
// has closed.
void MessageDlg::notify(wxTopLevelWindow* parent, const wxString& text, const wxString& hintKey)
{
    if (hasToAbort(hintKey)) {
        return;
    }
    MessageDlg dialog(parent, text, INFO);
    dialog.open(hintKey);
}

void MessageDlg::notify(const wxString& text, const wxString& hintKey)
{
    notify(nullptr, text, hintKey);
}

MessageDlg* MessageDlg::notifyAside(wxTopLevelWindow* parent, const wxString& text,
                                    const wxString& hintKey)
{
    if (hasToAbort(hintKey)) {
        return nullptr;
    }
    // A key pressed again while its hint shows brings no second one.
    static std::vector<wxWeakRef<MessageDlg>> shown;
    // Destroyed dialogs have turned their weak references null. They are dropped first, so the
    // loop below may dereference each entry.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const wxWeakRef<MessageDlg>& dialog) { return !dialog; }),
                shown.end());
    for (const wxWeakRef<MessageDlg>& dialog : shown) {
        // Key, text and visibility must all match. A dialog that has closed but is not deleted yet
        // is hidden, so it does not hold back a new one.
        if (dialog->m_asideHintKey == hintKey && dialog->m_asideText == text && dialog->IsShown()) {
            return nullptr;
        }
    }
    // Allocated on the heap because `open` returns at once for a dialog that is not modal;
    // `beforeClose` destroys it.
    auto* dialog = new MessageDlg(parent, text, INFO);
    // Set even when the key is empty: having a value at all is what marks the dialog for
    // self-destruction in `beforeClose`.
    dialog->m_asideHintKey = hintKey;
    dialog->m_asideText = text;
    dialog->setModal(false);
    dialog->setShowWithoutActivating(true);
    // Takes back the focus on the OK button that the constructor chose for INFO.
    dialog->setFocusWindowAfterShow(nullptr);
    dialog->setAutoCloseOnClick(true, false);
    // The box is built here because `MessageDlg::open` reads its tick right after the base class's
    // `open` returns, which is too early for a dialog that does not wait.
    if (!hintKey.empty()) {
        dialog->m_neverShowAgain =
            new Q7CheckBox(dialog->getControlPanel(), wxID_ANY, languageString("NEVER_SHOW_AGAIN"));
        dialog->m_neverShowAgain->SetBackgroundColour(dialog->GetBackgroundColour());
        dialog->m_neverShowAgain->adaptToDarkBackground();
        dialog->m_neverShowAgain->setFont(FONT_33);
        dialog->addControl(dialog->m_neverShowAgain, MESSAGE_DIALOG_CONTROL_MARGIN_TOP,
                           wxSizerFlags(0).Expand());
    }
    shown.emplace_back(dialog);
    dialog->Q7DialogBase::open();
    return dialog;
}

// Runs inside `close`, before the window is hidden. Dialogs opened in the usual way leave at the
// first test: they may live on the stack and must not be destroyed here. For the others, `close`
// goes on using the object after this hook, which relies on the deletion being deferred.
void MessageDlg::beforeClose()
{
    if (!m_asideHintKey) {
        return;
    }
    if (m_neverShowAgain != nullptr && m_neverShowAgain->isChecked()) {
        HintKeys::remember(mainPrefs, *m_asideHintKey, wxID_OK);
    }
    // The toolkit deletes the window once the events of this close are handled.
    Destroy();
}

// The link serves both as the visible label and as the address it opens.
void MessageDlg::notifyWithLink(wxTopLevelWindow* parent, const wxString& text,
                                const wxString& link, const wxString& hintKey)
{
    if (hasToAbort(hintKey)) {
        return;
    }
    MessageDlg dialog(parent, text, INFO);
    dialog.addHyperlink(link, link);
    dialog.open(hintKey);
}

// Starts with an empty dialog and adds title, message and details in that order. The message gets
// a margin above it only when there is a title to keep away from.
void MessageDlg::notifyQ7Error(wxTopLevelWindow* parent, const Q7Error& error)
{
    MessageDlg dialog(parent, wxString(), INFO);
    const bool hasTitle = !error.getTitle().empty();
    if (hasTitle) {
        dialog.addLabel(error.getTitle(), FONT_6, ZERO_BASE, false);
    }
    if (!error.getMessage().empty()) {
        dialog.addLabel(error.getMessage(), FONT_33,
                        hasTitle ? MESSAGE_DIALOG_LABEL_MARGIN_TOP : ZERO_BASE, false);
    }
    // One item a line, each as a point of a list under the message.
    for (const wxString& item : wxSplit(error.getDetails(), '\n', '\0')) {
        // Two line breaks in a row yield an empty piece, which would show as a bullet without
        // text. The '\0' passed to `wxSplit` turns escaping off, so a backslash in the details
        // stays as it is.
        if (!item.empty()) {
            dialog.addLabel(item, FONT_33, ZERO_BASE, true);
        }
    }
    dialog.open(wxString());
}

void MessageDlg::notifyQ7Error(const Q7Error& error)
{
    // The cast gives null when there is no main window or it is not a top-level one; the
    // constructor then takes its path for a null parent.
    notifyQ7Error(dynamic_cast<wxTopLevelWindow*>(getMainFrame()), error);
}

bool MessageDlg::askIfYes(wxTopLevelWindow* parent, const wxString& text)
{
    return askIfYes(parent, text, wxString());
}

// Answers from the stored hint first, then from a living scope of the same key, and asks the user
// only when neither has an answer. A result other than `wxID_YES` counts as No, including a cancel
// from outside.
bool MessageDlg::askIfYes(wxTopLevelWindow* parent, const wxString& text, const wxString& hintKey)
{
    if (hasToAbort(hintKey)) {
        // No fallback is given, so a suppressed question without a stored answer takes the YES_NO
        // default and yields false.
        return getSavedOrDefaultAction(hintKey, YES_NO, std::nullopt) == wxID_YES;
    }
    std::vector<AnswerOnce*> scopes;
    if (!hintKey.empty()) {
        for (AnswerOnce* scope : s_answerScopes) {
            if (scope->m_hintKey != hintKey) {
                continue;
            }
            // The list runs from the oldest scope, so a new inner scope uses the answer an outer
            // one already holds; its own `m_answer` stays empty.
            if (scope->m_answer.has_value()) {
                return *scope->m_answer;
            }
            // The question is open already (its modal loop handles the events that ask again):
            // no second dialog over it; the first one's answer is the one that acts.
            if (scope->m_asking) {
                return false;
            }
            scopes.push_back(scope);
        }
    }
    // All matching scopes are marked before the dialog opens, because its modal loop may bring the
    // same question up again.
    for (AnswerOnce* scope : scopes) {
        scope->m_asking = true;
    }
    MessageDlg dialog(parent, text, YES_NO);
    const bool yes = dialog.open(hintKey) == wxID_YES;
    // A scope that ended while the dialog was open is no longer in the list.
    for (AnswerOnce* scope : s_answerScopes) {
        // The collected pointers are compared but not dereferenced, since a scope may have ended
        // meanwhile. A scope created while the dialog was open is not among them and stays
        // unanswered.
        if (std::find(scopes.begin(), scopes.end(), scope) != scopes.end()) {
            scope->m_asking = false;
            scope->m_answer = yes;
        }
    }
    return yes;
}

// The list holds this object's address, which is why the class cannot be copied.
MessageDlg::AnswerOnce::AnswerOnce(wxString hintKey) : m_hintKey(std::move(hintKey))
{
    s_answerScopes.push_back(this);
}

// Removes the scope by its address, so scopes need not end in the reverse of the order they began
// in.
MessageDlg::AnswerOnce::~AnswerOnce()
{
    std::erase(s_answerScopes, this);
}

bool MessageDlg::askIfYes(const wxString& text)
{
    return askIfYes(nullptr, text);
}

bool MessageDlg::hasToAbort(const wxString& hintKey)
{
    return HintKeys::isSuppressed(mainPrefs, hintKey);
}

// An empty result means that the caller has to show the message; otherwise the value is the close
// action to act on.
std::optional<int> MessageDlg::getSuppressedAnswer(const wxString& hintKey, Type type)
{
    if (!hasToAbort(hintKey)) {
        return std::nullopt;
    }
    return getSavedOrDefaultAction(hintKey, type, std::nullopt);
}

int MessageDlg::getSavedOrDefaultAction(const wxString& hintKey, Type type,
                                        std::optional<int> fallback)
{
    return HintKeys::savedOrDefaultAction(mainPrefs, hintKey,
                                          fallback.value_or(defaultCloseAction(type)));
}

int MessageDlg::defaultCloseAction(Type type)
{
    switch (type) {
    case INFO:
        return wxID_OK;
    case YES_NO:
        return wxID_NO;
    default:
        return wxID_CANCEL;
    }
}

// The scale is brought up to date before anything is measured. The base class calls this before it
// centres the window, so the centring uses the final size.
void MessageDlg::beforeOpen()
{
    updatePPI();
    relayout();
}

// Treats the labels and buttons as one area and reshapes it to the aspect ratio. A label of 1000
// by 20 over buttons of 200 by 40 gives 1000 * 60 = 60000; divided by 2.5 that is 24000, whose
// root is cut to 154, so the text width becomes 385. The button row and the minimum width may then
// raise it.
void MessageDlg::relayout()
{
    int width = 0;
    int heightSum = 0;
    for (Q7ExtendedLabel* label : m_labels) {
        const wxSize best = label->GetBestSize();
        width = std::max(width, best.x);
        heightSum += best.y;
    }
    const wxSize buttons = m_buttonPanel->GetBestSize();
    width = std::max(width, buttons.x);
    const long area = static_cast<long>(width) * (heightSum + buttons.y);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(area) / m_aspectRatio));
    int textWidth = static_cast<int>(side * m_aspectRatio);
    textWidth = std::max(textWidth, buttons.x);
    const int minWidth = getStyles()->getScaledWidth();
    if (minWidth > 0 && textWidth < minWidth) {
        textWidth = minWidth;
    }
    for (Q7ExtendedLabel* label : m_labels) {
        label->defineBestSize(textWidth);
    }
    Fit();
    const int room = roomWidth();
    if (room > 0 && GetSize().x > room) {
        // Takes the overhang off the text: a dialog 700 wide with room for 600 brings a text width
        // of 640 down to 540. The button row remains the lower limit.
        textWidth = std::max(buttons.x, textWidth - (GetSize().x - room));
        for (Q7ExtendedLabel* label : m_labels) {
            label->defineBestSize(textWidth);
        }
        Fit();
    }
    fitIntoWorkArea();
}

// With 20 units kept free on either side at normal scale, a shown parent 800 wide on a larger
// screen leaves 760. A hidden parent, or one the dialog is not owned by, does not count, and the
// screen's width is used.
int MessageDlg::roomWidth() const
{
    const int margin = 2 * FromDIP(20);
    const int display = wxDisplay(this).GetClientArea().GetWidth();
    const wxWindow* parent = GetParent();
    if (parent != nullptr && parent->IsShown() && !HasFlag(wxDIALOG_NO_PARENT)) {
        return std::min(parent->GetSize().x, display) - margin;
    }
    return display - margin;
}

void MessageDlg::fitToParent()
{
    // The call comes deferred from `onParentSize`, and the dialog may have been closed in between.
    if (!IsShown()) {
        return;
    }
    relayout();
    Centre(wxBOTH);
    move(GetPosition(), true);
    Refresh();
}

// Lets go of the old parent first, so calling it twice with true does not bind the handler twice.
// The weak reference is null if the parent is already gone.
void MessageDlg::followParent(bool follow)
{
    if (m_followedParent) {
        m_followedParent->Unbind(wxEVT_SIZE, &MessageDlg::onParentSize, this);
        m_followedParent = nullptr;
    }
    if (follow && GetParent() != nullptr && !HasFlag(wxDIALOG_NO_PARENT)) {
        m_followedParent = GetParent();
        m_followedParent->Bind(wxEVT_SIZE, &MessageDlg::onParentSize, this);
    }
}

void MessageDlg::onParentSize(wxSizeEvent& event)
{
    // Skipped so that the parent's own size handling still runs; the dialog's layout waits until
    // that is done.
    event.Skip();
    CallAfter([this] { fitToParent(); });
}

// The base class binds its virtual `onShow`, so this override receives the event and has to call
// the base version itself. The parent is followed just while the dialog is shown.
void MessageDlg::onShow(wxShowEvent& event)
{
    Q7DialogBase::onShow(event);
    followParent(event.IsShown());
    if (event.IsShown()) {
        // Centred over a parent lower than itself, the dialog keeps to the screen.
        move(GetPosition(), true);
    }
    if (!event.IsShown() || m_hyperlink == nullptr) {
        return;
    }
    // The toolkit gives the link its final height (its theme's padding, its font) only once it
    // is shown; the dialog measured before then would cut the foot of the buttons below it.
    CallAfter([this] {
        // Drops the size cached before the link was shown. The dialog is then refitted only if it
        // is too low for its content.
        m_hyperlink->InvalidateBestSize();
        const wxSize needed = GetSizer() != nullptr ? GetSizer()->CalcMin() : GetBestSize();
        if (needed.y > GetClientSize().y) {
            Fit();
            Refresh();
        }
    });
}

void MessageDlg::onButton(wxCommandEvent& event)
{
    close(event.GetId());
}
