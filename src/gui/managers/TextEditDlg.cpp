#include "gui/managers/TextEditDlg.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/managers/NameEditDlgLayout.h"

namespace {

constexpr int kTextEditOkAction = 5100;

}  // namespace

TextEditDlg::TextEditDlg(wxTopLevelWindow* parent) : Q7ManagerDialog(this, parent, wxID_ANY)
{
    m_name = buildNameEditDlgLayout(this, kTextEditOkAction);
}

TextEditDlg::~TextEditDlg() = default;

void TextEditDlg::setText(const std::shared_ptr<Text>& text)
{
    m_text = text;
    m_name->changeValue(text ? wxString(text->getName()) : wxString());
}

int TextEditDlg::getDefaultPositionOffset() const
{
    return nameEditDlgFieldOffset(this, m_name);
}

void TextEditDlg::clear()
{
    m_text.reset();
    m_name->changeValue(wxString());
}

void TextEditDlg::beforeOk()
{
    const auto text = m_text.lock();
    if (!text || DocumentRegistry::getDocument(text.get()) != text) {
        return;
    }
    const std::wstring name = m_name->GetValue().ToStdWstring();
    if (!name.empty() && name != text->getName()) {
        DocumentCommand::createSetTitleCommand(text, name)->execute();
    }
}
