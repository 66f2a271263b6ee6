#include "data/AIDialog.h"

#include "data/Text.h"

#include <wx/string.h>

#include <sstream>

AIDialog::AIDialog(std::wstring name, std::shared_ptr<Text> original, std::shared_ptr<Text> prompt,
                   std::shared_ptr<Text> dialogText)
    : m_original(std::move(original)), m_prompt(std::move(prompt)),
      m_dialogText(std::move(dialogText))
{
    setTag(DataItemType::AI_DIALOG, dataItemTagSet(DataItemType::AI_DIALOG));
    setMemoableName(name);
}

AIDialog::AIDialog(std::wstring name) : AIDialog(std::move(name), nullptr, nullptr, nullptr)
{
}

AIDialog::~AIDialog() = default;

std::vector<std::shared_ptr<Text>> AIDialog::getTexts() const
{
    std::vector<std::shared_ptr<Text>> texts;
    for (const auto& text : {m_original, m_prompt, m_dialogText}) {
        if (text) {
            texts.push_back(text);
        }
    }
    return texts;
}

std::wstring AIDialog::toString() const
{
    std::wostringstream out;
    out << getName() << L" (" << static_cast<const void*>(this) << L")";
    return out.str();
}

int AIDialog::hashCode() const
{
    return HashCode().add(wxString(getName())).getHashCode();
}
