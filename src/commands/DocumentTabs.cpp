// Document::convertTabsInSpaces lives with the commands it runs, so that the document model
// itself needs nothing of the command library.
#include "data/Document.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentRegistry.h"

#include <string>

// Replaces one tab per round by a deletion and an insertion. Each round searches the text afresh,
// since the edit shifts later positions, and the loop ends because only spaces are put back.
void Document::convertTabsInSpaces(int lineWidth, int tabWidth)
{
    const std::shared_ptr<Document> self = DocumentRegistry::getDocument(this);
    if (!self || lineWidth <= 0 || tabWidth <= 0) {
        return;
    }
    for (std::size_t tab = getContent().find(L'\t'); tab != std::wstring::npos;
         tab = getContent().find(L'\t')) {
        const int position = static_cast<int>(tab);
        int adjusted = position;
        const int lineStart = getLineStartForPosOnFixedWidth(adjusted, lineWidth);
        const int column = (adjusted - lineStart) % lineWidth;
        // With lines of 80 and tabs of 8, column 10 gets 8 - 2 = 6 spaces and reaches 16; column
        // 76 gets 80 - 76 = 4, stopping at the line's end.
        int count =
            column + tabWidth > lineWidth ? lineWidth - column : tabWidth - column % tabWidth;
        count = std::max(count, 1);
        auto remove = DocumentCommand::createDeleteContentCommand(self, Range(position, 1));
        remove->execute();
        auto insert = DocumentCommand::createInsertTextCommand(
            self, position, std::wstring(static_cast<std::size_t>(count), L' '), {});
        insert->execute();
        remove->bundleWith(insert.get());
    }
}
