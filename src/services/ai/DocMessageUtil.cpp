#include "services/ai/DocMessageUtil.h"

#include "commands/DocumentCommand.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"

DocMessageUtil* DocMessageUtil::getInstance()
{
    static DocMessageUtil* const instance = new DocMessageUtil();
    return instance;
}

void DocMessageUtil::placePermanentErrorMessage(const std::wstring& text,
                                                const std::shared_ptr<Document>& document,
                                                DocMessagePlacement placement)
{
    if (!document || text.empty()) {
        return;
    }
    const bool atEnd = placement == DocMessagePlacement::AT_END;
    const int length = document->getContentLength();
    std::wstring message = text;
    if (length > 0) {
        // A paragraph of its own.
        message = atEnd ? std::wstring(1, wchar_t(0x2029)) + text : text + wchar_t(0x2029);
    }
    DocumentCommand::createInsertTextCommand(document, atEnd ? length : 0, message,
                                             DocumentUtils::getParagraphSeparators(message))
        ->fireAndForget();
}
