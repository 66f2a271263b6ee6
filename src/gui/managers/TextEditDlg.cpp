#include "gui/managers/TextEditDlg.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"

TextEditDlg::TextEditDlg(wxTopLevelWindow* parent) : NameEditDlg(parent)
{
}

TextEditDlg::~TextEditDlg() = default;

void TextEditDlg::setText(const std::shared_ptr<Text>& text)
{
    m_text = text;
    showName(text ? text->getName() : std::wstring());
}

void TextEditDlg::clear()
{
    setText(nullptr);
}

std::optional<std::wstring> TextEditDlg::currentName() const
{
    const auto text = m_text.lock();
    if (!text || DocumentRegistry::getDocument(text.get()) != text) {
        return std::nullopt;
    }
    return text->getName();
}

void TextEditDlg::rename(const std::wstring& name)
{
    DocumentCommand::createSetTitleCommand(m_text.lock(), name)->execute();
}
