/*
 * Lets the user write a prompt for a passage of a document: a modal dialog shows a copy of the
 * passage in an upper editor, takes the prompt in a lower one, and hands back the close code, the
 * prompt and the passage. The prompt is typed into a text of a temporary project that the dialog
 * registers when constructed and removes when destroyed. Actions of the prompt editor drive the
 * word counter and the Send button. The button and the Enter key both end in send(), which writes
 * out the typing buffer before it checks whether the prompt may go.
 */
#include "gui/editorwindow/AIImpulsePromptDlg.h"

#include "commands/TextPassageCopy.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/QuotePolicies.h"
#include "gui/editorwindow/AISelectionActions.h"
#include "gui/editorwindow/Editor.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "settings/PreferenceManager.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

constexpr Theme SOURCE_EDITOR_THEME = THEME_VIEW_EDITOR;
constexpr Theme PROMPT_EDITOR_THEME = THEME_AI_EDITOR;
constexpr int SOURCE_EDITOR_STYLE = 44;
constexpr int PROMPT_EDITOR_STYLE = 36;
// The main Enter key and the one on the number pad report different key codes, so onCharHook() has
// to compare with both.
constexpr int KEY_RETURN = 13;
constexpr int KEY_NUMPAD_ENTER = 370;
const BaseSize<int> SOURCE_MARGIN_LEFT_BASE(60);
const BaseSize<int> SPLIT_MIN_BASE(120);

// The parent window owns the panel, as usual in wxWidgets, so callers keep the pointer without
// deleting it.
wxPanel* panel(wxWindow* parent, const wxColour& colour)
{
    auto* made = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER);
    made->SetBackgroundColour(colour);
    return made;
}

/// The editor's scroll bar on the dialog's colour, running the editor's full height.
void styleScrollBar(Editor* editor)
{
    editor->getScrollBar()->SetBackgroundColour(WIDGET_FILTER_ITEM_BG_CLR);
    editor->getScrollBar()->setVerticalPadding(0);
}

// Hides the dialog behind the asker interface: callers get plain values and never hold a window.
// Each call of ask() builds a dialog of its own, so no prompt text carries over from one call to
// the next.
class DialogPromptAsker : public AIImpulsePromptAsker {
public:
    AIImpulsePromptAnswer ask(wxWindow* parent, const std::shared_ptr<Document>& document,
                              const Range& range) override
    {
        AIImpulsePromptDlg* dialog =
            AIImpulsePromptDlg::create(Q7DialogBase::resolveDialogParent(parent), document, range);
        AIImpulsePromptAnswer answer;
        answer.closeCode = dialog->open(wxDefaultPosition);
        // The prompt and the passage must be read before Destroy(), because the dialog's
        // destructor lets go of both texts. They are filled in whatever the close code is, so a
        // caller has to look at closeCode to tell sending from cancelling.
        answer.prompt = dialog->getPrompt();
        answer.sourceText = dialog->getSourceText();
        dialog->Destroy();
        return answer;
    }
};

}  // namespace

AIImpulsePromptDlg* AIImpulsePromptDlg::create(wxTopLevelWindow* parent,
                                               const std::shared_ptr<Document>& document,
                                               const Range& range)
{
    // The order is fixed: layoutComponents() puts the controls into sizers and connectComponents()
    // attaches to the prompt editor, so both need what createComponents() made. A dialog built by
    // the constructor alone has texts but no controls.
    auto* dialog = new AIImpulsePromptDlg(parent, document, range);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

std::shared_ptr<AIImpulsePromptAsker> AIImpulsePromptDlg::createAsker()
{
    return std::make_shared<DialogPromptAsker>();
}

AIImpulsePromptDlg::AIImpulsePromptDlg(wxTopLevelWindow* parent,
                                       const std::shared_ptr<Document>& document,
                                       const Range& range)
    : wxDialog(parent, wxID_ANY, languageStringOrKey("AI_IMPULSE_PROMPT_DIALOG_TITLE"),
               wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN |
                   wxFRAME_FLOAT_ON_PARENT),
      Q7DialogBase(this)
{
    setModal(true);
    setCenterAlways(true);
    setCloseOnEscape(true);
    setCloseOnW(true);
    setMoveable(true);
    addIcon();
    // The passage copy and the prompt text must exist before createComponents(), which gives them
    // to the two editors.
    m_sourceCopy = std::make_unique<TextPassageCopy>(document, range);
    m_promptProject = ProjectRegistry::create();
    m_promptProject->setProjectType(ProjectType::TEMP);
    m_promptText = DocumentRegistry::createText(L"AIImpulsePrompt", m_promptProject);
    DocumentRegistry::insert(m_promptText, 1, m_promptProject, false);
    // Paired with removeIgnorable() in the destructor; without that call the scroll bar code would
    // keep a pointer to a destroyed dialog.
    ScrollBar::addIgnorable(this);
}

AIImpulsePromptDlg::~AIImpulsePromptDlg()
{
    ScrollBar::removeIgnorable(this);
    // The splitter was given both panels and their sizer, so it goes while these still exist.
    m_splitter.reset();
    // This has to run before the prompt editor is destroyed: disconnectComponents() skips the
    // editor's actions once the pointer is null.
    disconnectComponents();
    // The editors go before the documents they show.
    if (m_promptEditor != nullptr) {
        // Left to the base class, child windows would be destroyed only after this class's
        // members, and with them the texts, are gone. Hence the editors are destroyed by hand
        // here.
        m_promptEditor->Destroy();
        m_promptEditor = nullptr;
    }
    if (m_sourceEditor != nullptr) {
        m_sourceEditor->Destroy();
        m_sourceEditor = nullptr;
    }
    ProjectRegistry::remove(m_promptProject);
    m_promptText.reset();
    m_sourceCopy.reset();
    m_promptProject.reset();
}

void AIImpulsePromptDlg::createComponents()
{
    setBackgroundColour(WIDGET_FILTER_ITEM_BG_CLR);
    wxPanel* area = getContentPanel();
    m_contentPanel = panel(area, WIDGET_FILTER_ITEM_BG_CLR);

    m_descriptionLabel = new Q7ExtendedLabel(
        m_contentPanel, languageStringOrKey("AI_IMPULSE_PROMPT_DIALOG_DESCRIPTION"));
    m_descriptionLabel->setFont(FONT_31);
    m_descriptionLabel->setTextColor(TEXT_CLR_ON_DARK_BG);
    m_descriptionLabel->setMultiline(true);
    m_descriptionLabel->setExpandedBySizer(true);
    addToDragArea(m_descriptionLabel);

    m_sourcePanel = panel(area, AI_BG_CLR);
    m_sourceEditor = new Editor(m_sourcePanel, wxID_ANY, SOURCE_EDITOR_THEME);
    m_sourceEditor->setEditorStyle(SOURCE_EDITOR_STYLE);
    m_sourceEditor->setAiImpulseCreationEnabled(false);
    m_sourceEditor->setAiDialogCreationEnabled(false);
    // The quote policy gets the document and range the passage was taken from, although the editor
    // itself shows the copy.
    m_sourceEditor->setQuotePolicy(std::make_shared<StaticSourceQuotePolicy>(
        m_sourceCopy->getSourceDocument(), m_sourceCopy->getSourceRange()));
    m_sourceEditor->SetBackgroundColour(AI_BG_CLR);
    // The dialog's row already starts with a spacer of VIEW_AREA_PADDING_LEFT_BASE, so the editor
    // adds only the rest. Together they make 60 unscaled units from the dialog's edge to the text.
    m_sourceEditor->getStyles()->setScaledMarginLeft(SOURCE_MARGIN_LEFT_BASE -
                                                     VIEW_AREA_PADDING_LEFT_BASE);
    styleScrollBar(m_sourceEditor);
    // Without a copied text the upper editor is still rendered, just with nothing added, and
    // getSourceText() returns null.
    if (m_sourceCopy->getText()) {
        m_sourceEditor->addText(m_sourceCopy->getText(), 0, 0, false, nullptr);
    }
    m_sourceEditor->renderAll(true, "");

    m_promptPanel = panel(m_contentPanel, EDITOR_FILTER_BG);
    m_promptEditor = new Editor(m_promptPanel, wxID_ANY, PROMPT_EDITOR_THEME);
    // Enter sends; it never starts a paragraph.
    m_promptEditor->setSuppressEnter(true);
    m_promptEditor->setEditorStyle(PROMPT_EDITOR_STYLE);
    m_promptEditor->setAiImpulseCreationEnabled(false);
    m_promptEditor->setAiDialogCreationEnabled(false);
    m_promptEditor->setCustomProject(m_promptProject);
    m_promptEditor->setPlaceholder(languageStringOrKey("AI_IMPULSE_PROMPT_PLACEHOLDER"));
    m_promptEditor->SetBackgroundColour(EDITOR_FILTER_BG);
    styleScrollBar(m_promptEditor);
    // The editor works on m_promptText itself, which is why getPrompt() can read the text without
    // asking the editor.
    m_promptEditor->addText(m_promptText, 0, 0, false, nullptr);
    m_promptEditor->initCaretPosition();
    updatePromptInputPolicy();
    m_promptEditor->renderAll(true, "");

    m_footerPanel = panel(area, WIDGET_FILTER_ITEM_BG_CLR);
    m_statusLabel = new Q7ExtendedLabel(m_footerPanel, wxString());
    m_statusLabel->setFont(FONT_4);
    m_statusLabel->setMultiline(true);
    m_statusLabel->setExpandedBySizer(true);
    addToDragArea(m_contentPanel);
    addToDragArea(m_statusLabel);

    // The ids matter: connectComponents() binds the click handlers to wxID_CANCEL and wxID_OK, not
    // to the button objects.
    m_cancelButton = Q7Button::createLabelButton(
        m_footerPanel, wxID_CANCEL, languageStringOrKey("CANCEL"), THEME_DARK_LABEL_BUTTON);
    m_sendButton = Q7Button::createLabelButton(m_footerPanel, wxID_OK,
                                               languageStringOrKey("AI_IMPULSE_PROMPT_SEND"),
                                               THEME_AI_ACTION_BUTTON);
    // The editor's actions are connected only later, so the first counter and button state are set
    // by hand. With an empty prompt Send starts disabled.
    updatePromptStatusInfo();
    updateSendState();
}

void AIImpulsePromptDlg::layoutComponents()
{
    SetClientSize(wxSize(ScalingSizes<int>::scale(BaseSize<int>(900)),
                         ScalingSizes<int>::scale(BaseSize<int>(550))));
    SetMinClientSize(wxSize(ScalingSizes<int>::scale(BaseSize<int>(620)),
                            ScalingSizes<int>::scale(BaseSize<int>(420))));

    auto* sourceSizer = new wxBoxSizer(wxVERTICAL);
    sourceSizer->Add(m_sourceEditor, 1, wxEXPAND);
    m_sourcePanel->SetSizer(sourceSizer);
    auto* promptSizer = new wxBoxSizer(wxVERTICAL);
    promptSizer->Add(m_promptEditor, 1, wxEXPAND);
    m_promptPanel->SetSizer(promptSizer);

    auto* content = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(content, VIEW_AREA_SPLITTER_HEIGHT_BASE);
    addScalableSpacer(content, BUTTON_SPACE_BASE);
    content->Add(m_descriptionLabel, 0, wxEXPAND | wxBOTTOM,
                 ScalingSizes<int>::scale(BUTTON_SPACE_BASE));
    content->Add(m_promptPanel, 1, wxEXPAND);
    m_contentPanel->SetSizer(content);

    auto* status = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(status, BUTTON_SPACE_BASE);
    status->Add(m_statusLabel, 0, wxEXPAND);
    // The stretch takes the spare height below the label, so the status stays at the top of the
    // footer whether it has one line or several.
    status->AddStretchSpacer();
    auto* footer = new wxBoxSizer(wxHORIZONTAL);
    footer->Add(status, 1, wxEXPAND);
    addScalableSpacer(footer, BUTTON_SPACE_BASE);
    footer->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(footer, BUTTON_SPACE_BASE);
    footer->Add(m_sendButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(footer, SCROLLBAR_DEFAULT_WIDTH);
    m_footerPanel->SetSizer(footer);
    // Room for one button with a button space above and below; -1 leaves the width free. If the
    // space scaled to 10 and the button to 30 pixels, the footer would be at least 50 high.
    m_footerPanel->SetMinSize(wxSize(-1, ScalingSizes<int>::scale(BUTTON_SPACE_BASE) * 2 +
                                             ScalingSizes<int>::scale(BUTTON_HEIGHT_BASE)));

    // Only the two panels share this sizer, which the splitter is given below. The footer sits in
    // the outer column with proportion 0, so moving the split leaves its height alone.
    auto* split = new wxBoxSizer(wxVERTICAL);
    split->Add(m_sourcePanel, 1, wxEXPAND);
    split->Add(m_contentPanel, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(split, 1, wxEXPAND);
    column->Add(m_footerPanel, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addScalableSpacer(row, VIEW_AREA_PADDING_LEFT_BASE);
    row->Add(column, 1, wxEXPAND);
    // The passage's scroll bar stands in the right margin.
    row->AddSpacer(std::max(0, ScalingSizes<int>::scale(VIEW_AREA_PADDING_RIGHT_BASE) -
                                   m_sourceEditor->getScrollBar()->GetSize().GetWidth()));
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(dialogSizer, VIEW_AREA_PADDING_TOP_BASE);
    dialogSizer->Add(row, 1, wxEXPAND);
    getContentPanel()->SetSizer(dialogSizer);

    m_splitter = std::make_unique<Q7InvisibleSplitter>(wxHORIZONTAL, true);
    m_splitter->addTop(m_sourcePanel, true);
    m_splitter->addBottom(m_contentPanel, true);
    m_splitter->addSizer(split);
    m_splitter->setTopSensitivity(VIEW_AREA_SPLITTER_SENSITIVITY);
    // The lower panel begins with an empty strip of VIEW_AREA_SPLITTER_HEIGHT_BASE, so that height
    // is added to the sensitivity on this side.
    m_splitter->setBottomSensitivity(VIEW_AREA_SPLITTER_HEIGHT_BASE +
                                     VIEW_AREA_SPLITTER_SENSITIVITY);
    m_splitter->setTopMinSize(SPLIT_MIN_BASE, false);
    // The lower part needs more than the upper, as the description and its gaps stand above the
    // prompt. With a button space of 10 units the minimum would be 120 + 4 × 10 = 160; the default
    // size is the same sum, so change both together.
    m_splitter->setBottomMinSize(SPLIT_MIN_BASE + BaseSize<int>(4) * BUTTON_SPACE_BASE, false);
    m_splitter->setBottomDefaultSize(SPLIT_MIN_BASE + BaseSize<int>(4) * BUTTON_SPACE_BASE);

    setPadding(ZERO_BASE);
    updatePPI();
    m_splitter->updatePPI();
    Layout();
}

void AIImpulsePromptDlg::connectComponents()
{
    Bind(wxEVT_BUTTON, &AIImpulsePromptDlg::onSendButton, this, wxID_OK);
    Bind(wxEVT_BUTTON, &AIImpulsePromptDlg::onCancelButton, this, wxID_CANCEL);
    m_promptEditor->connectEditorAction(EditorAction::EDITOR_TYPING,
                                        &AIImpulsePromptDlg::onPromptTyping, this);
    m_promptEditor->connectEditorAction(EditorAction::ENTER_PRESSED,
                                        &AIImpulsePromptDlg::onPromptEnter, this);
    m_promptEditor->connectEditorAction(EditorAction::INPUT_LIMIT_CHANGED,
                                        &AIImpulsePromptDlg::onPromptInputLimitChanged, this);
    m_promptEditor->connectEditorAction(EditorAction::INPUT_BLOCKED,
                                        &AIImpulsePromptDlg::onPromptInputBlocked, this);
}

// Mirrors connectComponents() entry by entry: Unbind() finds a handler only by the same event,
// method, object and id. A handler added there needs its counterpart here.
void AIImpulsePromptDlg::disconnectComponents()
{
    Unbind(wxEVT_BUTTON, &AIImpulsePromptDlg::onSendButton, this, wxID_OK);
    Unbind(wxEVT_BUTTON, &AIImpulsePromptDlg::onCancelButton, this, wxID_CANCEL);
    if (m_promptEditor == nullptr) {
        return;
    }
    EditorActionObserveable* actions = m_promptEditor;
    actions->disconnect(EditorAction::EDITOR_TYPING, &AIImpulsePromptDlg::onPromptTyping, this);
    actions->disconnect(EditorAction::ENTER_PRESSED, &AIImpulsePromptDlg::onPromptEnter, this);
    actions->disconnect(EditorAction::INPUT_LIMIT_CHANGED,
                        &AIImpulsePromptDlg::onPromptInputLimitChanged, this);
    actions->disconnect(EditorAction::INPUT_BLOCKED, &AIImpulsePromptDlg::onPromptInputBlocked,
                        this);
}

// Reads the text, not the editor, so characters still in the typing buffer are missing until
// send() has written them out.
std::wstring AIImpulsePromptDlg::getPrompt() const
{
    return m_promptText ? m_promptText->getContent() : std::wstring();
}

std::shared_ptr<Text> AIImpulsePromptDlg::getSourceText() const
{
    return m_sourceCopy ? m_sourceCopy->getText() : nullptr;
}

void AIImpulsePromptDlg::updatePromptInputPolicy()
{
    // The policy receives the number as it is now; a limit that changes in the configuration later
    // does not reach a dialog already built.
    const long limit = Q7ServerConfigurationManager::getInstance()->getValue(
        Q7ServerConfiguration::IMPULSE_MAX_USER_PROMPT_WORDS);
    m_promptEditor->setInputPolicy(
        std::make_shared<MaxServerWordsInputPolicy>(static_cast<int>(limit)));
}

bool AIImpulsePromptDlg::hasPromptContent() const
{
    return m_promptText && !m_promptText->isEmpty();
}

bool AIImpulsePromptDlg::canSend() const
{
    // An exceeded count matters only while a limit applies: limited and exceeded gives false,
    // exceeded without limited still allows sending. m_inputBlocked is left out on purpose of the
    // check, since refused input does not make the text already there unsendable.
    const EditorInputLimitState state = m_promptEditor->getInputLimitState();
    return hasPromptContent() && !(state.limited && state.exceeded);
}

void AIImpulsePromptDlg::send()
{
    // What is still in the typing buffer belongs to the prompt.
    m_promptEditor->writeBuffer();
    // Checked here as well as on the button, because Enter reaches this method even while the
    // button is disabled. When sending is not allowed the dialog just stays open.
    if (canSend()) {
        ok();
    }
}

wxString AIImpulsePromptDlg::formatPromptWordLimit(const EditorInputLimitState& state)
{
    // The translated string must have exactly two placeholders, the count first and the limit
    // second, with types that fit these fields.
    return wxString::Format(languageStringOrKey("AI_DIALOG_PROMPT_WORD_LIMIT_COUNTER"), state.count,
                            state.limit);
}

void AIImpulsePromptDlg::updatePromptStatusInfo()
{
    if (m_statusLabel == nullptr || m_promptEditor == nullptr) {
        return;
    }
    const EditorInputLimitState state = m_promptEditor->getInputLimitState();
    wxString status;
    // Without a limit the label is emptied. With one, the notice about blocked input takes the
    // counter's place until onPromptInputLimitChanged() clears the flag.
    if (state.limited) {
        status = m_inputBlocked ? languageStringOrKey("AI_DIALOG_PROMPT_WORD_LIMIT_BLOCKED")
                                : formatPromptWordLimit(state);
    }
    m_statusLabel->setLabel(status, true);
    m_statusLabel->setTextColor(m_inputBlocked || state.exceeded ? FEEDBACK_FAILED_BORDER_CLR
                                                                 : NULL_CODE_CLR);
    // The label can wrap, so a new text may need another height and the footer is laid out again.
    m_footerPanel->Layout();
    m_footerPanel->Refresh();
}

void AIImpulsePromptDlg::updateSendState()
{
    if (m_sendButton == nullptr) {
        return;
    }
    const EditorInputLimitState state = m_promptEditor->getInputLimitState();
    m_sendButton->Enable(canSend());
    // The tip explains a limit only. An empty prompt disables the button without a tip, while
    // blocked input shows the tip even if the existing text can still be sent.
    m_sendButton->SetToolTip(m_inputBlocked || (state.limited && state.exceeded)
                                 ? languageStringOrKey("AI_DIALOG_PROMPT_WORD_LIMIT_BLOCKED")
                                 : wxString());
}

void AIImpulsePromptDlg::onSendButton(wxCommandEvent&)
{
    send();
}

void AIImpulsePromptDlg::onCancelButton(wxCommandEvent&)
{
    cancel();
}

SlotResult AIImpulsePromptDlg::onPromptTyping(EditorActionSlotData)
{
    updateSendState();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIImpulsePromptDlg::onPromptEnter(EditorActionSlotData)
{
    send();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIImpulsePromptDlg::onPromptInputLimitChanged(EditorActionSlotData)
{
    // A changed limit state ends the blocked notice, so the status goes back to the counter. This
    // is the counterpart of onPromptInputBlocked(), which sets the flag.
    m_inputBlocked = false;
    updatePromptStatusInfo();
    updateSendState();
    return SlotResult::NEXT_SLOT;
}

SlotResult AIImpulsePromptDlg::onPromptInputBlocked(EditorActionSlotData)
{
    m_inputBlocked = true;
    updatePromptStatusInfo();
    updateSendState();
    return SlotResult::NEXT_SLOT;
}

void AIImpulsePromptDlg::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // On macOS ControlDown() reports the Command key and RawControlDown() the real Control key, so
    // both are asked. Enter with a modifier goes on to the base class.
    const bool modified = event.ControlDown() || event.ShiftDown() || event.AltDown() ||
                          event.MetaDown() || event.RawControlDown();
    // The hook sees keys before the focused control does and does not ask where the focus is, so
    // plain Enter means send even when it rests on another control of the dialog.
    if ((key == KEY_RETURN || key == KEY_NUMPAD_ENTER) && !modified) {
        // The key goes no further, also when nothing may be sent.
        send();
        return;
    }
    Q7DialogBase::onCharHook(event);
}

void AIImpulsePromptDlg::beforeOpen()
{
    setFocusWindowAfterShow(m_promptEditor);
}

void AIImpulsePromptDlg::beforeClose()
{
    // The splitter is only switched off here, so it stops reacting while the dialog closes; the
    // object lives on until the destructor.
    m_splitter->setEnabled(false);
}
