#include "gui/managers/CodeEditDlg.h"

#include "commands/CodeCommand.h"
#include "commands/CommandChain.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/ColourDlg.h"
#include "gui/managers/CodeOperations.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

namespace {

constexpr int COLOUR_BUTTON_ID = 4711;
constexpr int OK_ACTION = 5100;

wxColour toWx(const CodeColour& colour)
{
    return wxColour(colour.red(), colour.green(), colour.blue());
}

CodeColour toCode(const wxColour& colour)
{
    return CodeColour(colour.Red(), colour.Green(), colour.Blue());
}

}  // namespace

CodeEditDlg::CodeEditDlg(const wxColour& defaultColour, wxTopLevelWindow* parent)
    : Q7ManagerDialog(this, parent, wxID_ANY), m_defaultColour(defaultColour),
      m_colour(defaultColour)
{
    wxPanel* content = getContentPanel();
    m_name = new Q7TextCtrl(content, wxID_ANY, wxString(), wxTE_PROCESS_ENTER);
    m_colourButton = Q7Button::createColorButton(content, COLOUR_BUTTON_ID, THEME_NONE);
    m_colourButton->SetMinSize(wxSize(28, 28));
    Q7Button* close = createCloseButton();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_colourButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(m_name, 1, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 12);
    sizer->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    content->SetSizer(sizer);
    SetSize(wxSize(320, 110));
    setDefaultCloseAction(OK_ACTION);
    content->Bind(wxEVT_BUTTON, &CodeEditDlg::onColourButton, this, COLOUR_BUTTON_ID);
    content->Bind(wxEVT_BUTTON, &CodeEditDlg::onCloseButton, this, wxID_CLOSE);
    m_name->getTextCtrl()->Bind(wxEVT_TEXT_ENTER,
                                [this](wxCommandEvent&) { this->close(OK_ACTION); });
    setChosenColour(defaultColour);
}

CodeEditDlg::~CodeEditDlg() = default;

void CodeEditDlg::setCode(const std::shared_ptr<Code>& code)
{
    m_code = code;
    m_name->changeValue(code ? wxString(code->getName()) : wxString());
    setChosenColour(code ? toWx(code->getColour()) : m_defaultColour);
}

int CodeEditDlg::getDefaultPositionOffset() const
{
    const wxRect field = m_name->GetRect();
    return getContentPanel()->GetPosition().y + field.y + field.height / 2;
}

void CodeEditDlg::clear()
{
    m_code.reset();
    m_name->changeValue(wxString());
    setChosenColour(m_defaultColour);
}

void CodeEditDlg::setChosenColour(const wxColour& colour)
{
    m_colour = colour;
    m_colourButton->getStyles()->setBackgroundColor(colour);
    m_colourButton->Refresh();
}

void CodeEditDlg::beforeOk()
{
    const auto code = m_code.lock();
    if (!code || !CodeRegistry::getCode(code.get())) {
        return;
    }
    const std::wstring name = m_name->GetValue().ToStdWstring();
    if (!name.empty() && name != code->getName()) {
        CommandChain chain(code->getProject(), -1);
        chain.add([&] { return CodeCommand::createRenameCodeCommand(code, name); });
        chain.execute();
    }
    if (m_colour.IsOk() && !(toCode(m_colour) == code->getColour())) {
        CodeOperations::setCodeColor(code, toCode(m_colour), [] { return true; });
    }
}

void CodeEditDlg::onColourButton(wxCommandEvent&)
{
    ColourDlg picker(this, wxGetMousePosition(), m_colour);
    if (picker.open() == OK_ACTION && picker.getSelectedClr().IsOk()) {
        setChosenColour(picker.getSelectedClr());
    }
}

void CodeEditDlg::onCloseButton(wxCommandEvent&)
{
    close(OK_ACTION);
}
