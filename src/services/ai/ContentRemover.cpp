#include "services/ai/ContentRemover.h"

#include "commands/DocumentCommand.h"
#include "data/Document.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr wchar_t PARAGRAPH_SIGN = 0x2029;

std::wstring lowered(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace

ContentRemover::ContentRemover(std::vector<std::wstring> contents, bool withParagraphSeparator,
                               bool withoutUndo)
    : m_contents(std::move(contents)), m_withParagraphSeparator(withParagraphSeparator),
      m_withoutUndo(withoutUndo)
{
}

void ContentRemover::addContents(const std::vector<std::wstring>& contents)
{
    m_contents.insert(m_contents.end(), contents.begin(), contents.end());
}

void ContentRemover::cleanup(const std::shared_ptr<Document>& document) const
{
    if (!document) {
        return;
    }
    for (const std::wstring& listed : m_contents) {
        if (listed.empty()) {
            continue;
        }
        const std::wstring needle = lowered(listed);
        for (;;) {
            const std::wstring content = lowered(document->getContent());
            const std::size_t found = content.find(needle);
            if (found == std::wstring::npos) {
                break;
            }
            int start = static_cast<int>(found);
            int length = static_cast<int>(needle.size());
            if (m_withParagraphSeparator) {
                if (start > 0 && content[start - 1] == PARAGRAPH_SIGN) {
                    --start;
                    ++length;
                } else if (found + needle.size() < content.size() &&
                           content[found + needle.size()] == PARAGRAPH_SIGN) {
                    ++length;
                }
            }
            const auto command =
                DocumentCommand::createDeleteContentCommand(document, Range(start, length));
            if (m_withoutUndo) {
                command->fireAndForget();
            } else {
                command->execute();
            }
            if (document->getContent().size() == content.size()) {
                break;  // nothing was deleted: stop rather than loop
            }
        }
    }
}
