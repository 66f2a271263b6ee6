/*
 * Builds and runs the edit dialog of a single code, which is held in m_code and swapped by
 * setCode(). The common controls and the OK handling come from EntityEditDlg, which gets the
 * current name and the rename command from the overrides here; the colour bar and its picker are
 * added by this class. Changes to the shown code, whether made here or elsewhere, reach the
 * controls through afterUpdateCode(). The colour on display is kept nowhere but in the button's
 * styles.
 */
#include "gui/managers/CodeEditDlg.h"

#include "commands/CodeCommand.h"
#include "data/CodeRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/ColourDlg.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"

#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

// The result of the colour picker that selectClr() takes as no choice made.
constexpr int CANCEL_ACTION = 5101;
constexpr int CODE_DIALOG_HEIGHT = 300;

wxColour toWx(const CodeColour& colour)
{
    return wxColour(colour.red(), colour.green(), colour.blue());
}

}  // namespace

CodeEditDlg::CodeEditDlg(const wxColour& initial, wxTopLevelWindow* parent)
    : EntityEditDlg(parent, FRAME_ID)
{
    createCommonComponents("CODE", NAME_ID, COMMENT_SELECTOR_TAB_CLR);
    m_colourButton = Q7Button::createColorButton(getContentPanel(), COLOUR_BUTTON_ID, THEME_NONE);
    m_colourButton->getStyles()->setScaledWidth(COLOR_BAR_WIDTH_BASE);
    setFocusWindowAfterShow(m_name);
    setSelectedClr(initial);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_nameRow->Add(m_colourButton, 0, wxEXPAND);
    layoutNameRows(sizer);
    layoutMemoRows(sizer);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
    finishLayout(CODE_DIALOG_HEIGHT);

    connectCommon(true);
    CodeRegistry::enregisterObserver(*this, true);
    // Tab order would follow the order of creation, in which the colour button comes after the
    // name; these calls give colour, name, memos, close instead.
    m_name->MoveAfterInTabOrder(m_colourButton);
    m_memoEditor->MoveAfterInTabOrder(m_name);
    m_closeButton->MoveAfterInTabOrder(m_memoEditor);
    Hide();
    ScrollBar::addIgnorable(this);
}

CodeEditDlg::~CodeEditDlg()
{
    ScrollBar::removeIgnorable(this);
    CodeRegistry::deregisterObserver(*this);
}

// A null code leaves the dialog empty with a white bar. The old contents are cleared first, so
// nothing of the previous code remains.
void CodeEditDlg::setCode(const std::shared_ptr<Code>& code)
{
    clear();
    m_code = code;
    if (!code) {
        return;
    }
    m_name->changeValue(wxString(code->getName()));
    showMemos(*code);
    setSelectedClr(toWx(code->getColour()));
}

void CodeEditDlg::clear()
{
    m_code.reset();
    clearCommon();
    setSelectedClr(*wxWHITE);
}

void CodeEditDlg::setSelectedClr(const wxColour& colour)
{
    const wxColour hover = GuiUtils::getHoverClr(colour);
    Styles* styles = m_colourButton->getStyles();
    styles->setBackgroundColor(colour);
    styles->setBorderColor(colour);
    styles->setBackgroundColorFocused(hover);
    styles->setBorderColorFocused(hover);
    styles->setBackgroundColorHovered(hover);
    styles->setBorderColorHovered(hover);
    m_colourButton->setHasFocus(false);
    m_colourButton->Refresh();
}

wxColour CodeEditDlg::getSelectedClr() const
{
    return m_colourButton->getStyles()->getBackgroundColor();
}

void CodeEditDlg::selectClr()
{
    if (!m_code) {
        return;
    }
    const wxColour current = toWx(m_code->getColour());
    ColourDlg picker(this, wxGetMousePosition(), current);
    // Not left highlighted while the picker is open.
    m_colourButton->setMouseOver(false);
    if (picker.open() == CANCEL_ACTION) {
        return;
    }
    const wxColour chosen = picker.getSelectedClr();
    // m_code is tested again because the dialog can have been cleared while the picker was open.
    // GetRGB() packs red, green and blue only, so a choice that differs just in alpha counts as
    // unchanged and makes no command.
    if (!chosen.IsOk() || !m_code || chosen.GetRGB() == current.GetRGB()) {
        return;
    }
    // Only this code: its child codes keep their colours.
    CodeCommand::createChangeCodeColorCommand(
        m_code, CodeColour(chosen.Red(), chosen.Green(), chosen.Blue()), false)
        ->execute();
    setSelectedClr(chosen);
    Refresh();
}

// Codes are compared by address; updates of other codes leave the controls alone.
void CodeEditDlg::afterUpdateCode(Code* code, Code::Property property)
{
    if (!m_code || code != m_code.get()) {
        return;
    }
    if (property == Code::COLOUR) {
        setSelectedClr(toWx(code->getColour()));
    } else if (property == Code::NAME) {
        m_name->changeValue(wxString(code->getName()));
    }
}

void CodeEditDlg::beforeDeleteCode(Code*)
{
    cancel();
}

void CodeEditDlg::beforeOk()
{
    updateName();
}

void CodeEditDlg::onButton(wxCommandEvent& event)
{
    if (event.GetId() == COLOUR_BUTTON_ID) {
        selectClr();
        return;
    }
    EntityEditDlg::onButton(event);
}

// No value means that no code is loaded, which differs from a code whose name is empty.
std::optional<std::wstring> CodeEditDlg::currentName() const
{
    if (!m_code) {
        return std::nullopt;
    }
    return m_code->getName();
}

std::shared_ptr<Command> CodeEditDlg::createRenameCommand(const std::wstring& name) const
{
    return CodeCommand::createRenameCodeCommand(m_code, name);
}
