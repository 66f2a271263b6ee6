/*
 * Builds the controls that the name dialogs share and carries an edited name into a command. A
 * derived dialog calls createCommonComponents first, since the layout helpers and connectCommon
 * use the controls it makes, then the layout helpers, finishLayout and connectCommon. A plain
 * Enter and the close button lead to validateAndOk, while the text-enter event leads to
 * updateName, which asks the derived class for the current name and the rename command. The memo
 * editor exists only when a valid colour was passed, so the shared code tests its pointer.
 */
#include "gui/managers/EntityEditDlg.h"

#include "commands/Command.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int MEMO_EDITOR_ID = 166;
/// Compact single documents without paragraph numbers, coding with the last code.
constexpr int MEMO_EDITOR_STYLE = Editor::STYLE_CODE_WITH_LAST_CODE | Editor::STYLE_COMPACT_TEXT |
                                  Editor::STYLE_SINGLE_DOCUMENT |
                                  Editor::STYLE_NO_PARAGRAPH_NUMBERS;
const BaseSize<int> DIALOG_WIDTH_BASE(320);
/// Enough for three lines of a memo.
const BaseSize<int> MEMO_MIN_HEIGHT_BASE(60);

// On macOS wxWidgets reports the Command key as ControlDown and the Control key as RawControlDown,
// so both are asked.
bool hasModifier(const wxKeyEvent& event)
{
    return event.ShiftDown() || event.ControlDown() || event.AltDown() || event.MetaDown() ||
           event.RawControlDown();
}

}  // namespace

EntityEditDlg::EntityEditDlg(wxTopLevelWindow* parent, int frameId)
    : Q7ManagerDialog(this, parent, frameId)
{
}

EntityEditDlg::~EntityEditDlg()
{
    // The flag stays false when connectCommon has not run or there is no memo editor. The editor
    // is a child window, still alive here because the base destructors destroy the children later.
    if (m_memoRegistered) {
        PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
        preferences.deregisterFor(m_memoEditor, PREFID_COMMENT_AS_MONO);
        preferences.deregisterFor(m_memoEditor, PREFID_VISIBLE_CODINGS_IN_COMMENTS);
    }
}

void EntityEditDlg::createCommonComponents(const wxString& captionKey, int nameId,
                                           const wxColour& memoPicker)
{
    m_caption = createCaptionLabel(languageStringOrKey(captionKey));
    m_name = createTextCtrl(nameId);
    // SetValidator keeps a clone, so passing a temporary is fine.
    m_name->getTextCtrl()->SetValidator(NonEmptyValidator());
    // Nothing is committed when the focus leaves: a late Enter of a hidden dialog would rename
    // the item again after an undo.
    m_name->setEnterOnFocusLost(false);
    // getDefaultPositionOffset dereferences this field without a test, so the common components
    // must exist before the dialog is placed.
    m_positionField = m_name;
    addEnterField(m_name);
    // Without a valid colour the memo caption and editor stay null, and the dialog must then leave
    // out layoutMemoRows.
    if (memoPicker.IsOk()) {
        m_memoCaption = createCaptionLabel(languageStringOrKey("COMMENT"));
        m_memoEditor = new Editor(getContentPanel(), MEMO_EDITOR_ID, THEME_EDIT_DIALOG_EDITOR);
        m_memoEditor->setEditorStyle(MEMO_EDITOR_STYLE);
        m_memoEditor->SetBackgroundColour(COMMENT_EDITOR_BG_CLR);
        m_memoEditor->setScrollBarPickerClr(memoPicker);
        m_memoEditor->setPassageHandlerRectBase(EDIT_DIALOG_EDITOR_MARGIN_BASE);
        m_memoEditor->getScrollBar()->setVerticalPaddingTop(8);
        m_memoMinHeight = addScalableSize(MEMO_MIN_HEIGHT_BASE);
    }
    m_closeButton = createCloseButton();
}

void EntityEditDlg::addRow(wxSizer* sizer, wxWindow* window, int proportion,
                           const BaseSize<int>& space)
{
    // The border starts at 0 with only its side fixed by wxBOTTOM; the width comes from the
    // scalable space registered next.
    wxSizerItem* item = sizer->Add(window, proportion, wxEXPAND | wxBOTTOM, 0);
    addScalableBorderItem(item, space);
}

void EntityEditDlg::addRow(wxSizer* sizer, wxSizer* row, int proportion, const BaseSize<int>& space)
{
    wxSizerItem* item = sizer->Add(row, proportion, wxEXPAND | wxBOTTOM, 0);
    addScalableBorderItem(item, space);
}

void EntityEditDlg::layoutNameRows(wxBoxSizer* sizer)
{
    addRow(sizer, m_caption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    // A derived dialog may create the row beforehand; items it has already put there come before
    // the name field.
    if (m_nameRow == nullptr) {
        m_nameRow = new wxBoxSizer(wxHORIZONTAL);
    }
    m_nameRow->Add(m_name, 1, wxEXPAND);
    addRow(sizer, m_nameRow, 0, DIALOG_ROW_SPACE_BASE);
}

void EntityEditDlg::layoutMemoRows(wxBoxSizer* sizer)
{
    addRow(sizer, m_memoCaption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    // The only row here with a proportion above 0 besides none in the name rows, so spare height
    // goes to the memo editor.
    addRow(sizer, m_memoEditor, 1, DIALOG_ROW_SPACE_BASE);
}

void EntityEditDlg::layoutButtonRow(wxBoxSizer* sizer)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(m_closeButton, 0);
    sizer->Add(buttons, 0, wxEXPAND);
}

void EntityEditDlg::finishLayout(int height)
{
    getStyles()->setScaledWidth(DIALOG_WIDTH_BASE);
    if (height > 0) {
        getStyles()->setScaledHeight(BaseSize<int>(height));
    }
    setPadding(DIALOG_PADDING_BASE);
    updatePPI();
}

// Call it after every control is created: the walk below binds only the children that exist at
// that moment.
void EntityEditDlg::connectCommon(bool withTitleChange)
{
    Bind(wxEVT_BUTTON, &EntityEditDlg::onButton, this);
    if (withTitleChange) {
        // By the window id: the field's inner control and the field itself send it.
        Bind(wxEVT_TEXT_ENTER, &EntityEditDlg::onTitleChange, this, m_name->GetId());
    }
    Bind(wxEVT_KEY_DOWN, &EntityEditDlg::onKey, this);
    // Key events do not travel up from a child to its parent in wxWidgets, so the handler is bound
    // to each window of the tree.
    for (wxWindow* child : GetChildren()) {
        GuiUtils::connectRecursive(this, child, wxID_ANY, wxEVT_KEY_DOWN, &EntityEditDlg::onKey);
    }
    if (m_memoEditor != nullptr) {
        PreferenceEditorController& preferences = PreferenceEditorController::getInstance();
        preferences.registerFor(m_memoEditor, PREFID_COMMENT_AS_MONO);
        preferences.registerFor(m_memoEditor, PREFID_VISIBLE_CODINGS_IN_COMMENTS);
        m_memoRegistered = true;
    }
}

void EntityEditDlg::addEnterField(Q7TextCtrl* field)
{
    // The inner control is stored because onKey compares these pointers with the object that sent
    // the key event.
    m_enterFields.push_back(field->getTextCtrl());
}

void EntityEditDlg::updateSizes()
{
    if (m_memoEditor != nullptr && m_memoMinHeight != nullptr) {
        // The width of -1 sets no minimum, so only the height is held.
        m_memoEditor->SetMinSize(wxSize(-1, *m_memoMinHeight));
    }
    Q7ManagerDialog::updateSizes();
}

void EntityEditDlg::relayout()
{
    Q7ManagerDialog::relayout();
    wxSizer* sizer = GetSizer();
    const wxSize client = GetClientSize();
    // Grows the height and does not shrink it: a client area of 320 by 300 with a needed height of
    // 340 becomes 320 by 340. The second Layout spreads the rows over the new height.
    if (sizer != nullptr && sizer->GetMinSize().y > client.y) {
        SetClientSize(client.x, sizer->GetMinSize().y);
        Layout();
    }
}

int EntityEditDlg::getDefaultPositionOffset() const
{
    // The rectangle is relative to the field's parent, which is taken to be the content panel.
    // With the panel at y 10 and a field at y 30 of height 24, the result is 10 + 30 + 12 = 52.
    const wxRect field = m_positionField->GetRect();
    return getContentPanel()->GetPosition().y + field.y + field.height / 2;
}

void EntityEditDlg::showMemos(const Memoable& entity)
{
    if (m_memoEditor == nullptr) {
        return;
    }
    for (const std::shared_ptr<Memo>& memo : entity.getMemos()) {
        m_memoEditor->addText(memo, 0, 0, false, nullptr);
    }
    // Rendered once after the loop rather than per memo. Nothing is emptied here, so the caller
    // clears the editor before showing another entity.
    m_memoEditor->renderAll(true, wxString());
}

void EntityEditDlg::clearCommon()
{
    m_name->reset();
    if (m_memoEditor != nullptr) {
        m_memoEditor->clear();
    }
}

bool EntityEditDlg::isNameValid() const
{
    wxValidator* validator = m_name->getTextCtrl()->GetValidator();
    // A field without a validator counts as valid.
    return validator == nullptr || validator->Validate(m_name->getTextCtrl());
}

void EntityEditDlg::notifyInvalid(const wxString& key)
{
    MessageDlg::notify(this, languageStringOrKey(key), wxString());
}

void EntityEditDlg::validateAndOk()
{
    if (isNameValid()) {
        ok();
        return;
    }
    notifyInvalid("NAME_VALIDATION_FAILED");
    m_name->SetFocus();
}

void EntityEditDlg::updateName()
{
    const wxString value = m_name->GetValue();
    const std::optional<std::wstring> current = currentName();
    if (!current) {
        return;
    }
    // Taken as typed: no trimming, no test for uniqueness; an unchanged name makes no step.
    const std::wstring name = value.ToStdWstring();
    if (name == *current || !isNameValid()) {
        return;
    }
    // A null command is skipped, which lets a derived dialog decline the rename.
    if (std::shared_ptr<Command> command = createRenameCommand(name)) {
        runRename(command);
    }
}

void EntityEditDlg::runRename(const std::shared_ptr<Command>& command) const
{
    command->execute();
}

void EntityEditDlg::onButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_CLOSE) {
        validateAndOk();
        return;
    }
    // Skip passes other buttons on to the handlers further along.
    event.Skip();
}

void EntityEditDlg::onKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    auto* source = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    // A plain Enter is consumed without Skip, so the control does not go on to process it after
    // the dialog has closed. Enter with a modifier, or from a field that is not listed, falls
    // through to Skip.
    if (enter && !hasModifier(event) && source != nullptr &&
        std::find(m_enterFields.begin(), m_enterFields.end(), source) != m_enterFields.end()) {
        onEnter();
        return;
    }
    event.Skip();
}

void EntityEditDlg::onTitleChange(wxCommandEvent&)
{
    updateName();
}

void EntityEditDlg::onEnter()
{
    validateAndOk();
}
