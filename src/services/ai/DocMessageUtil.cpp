/*
 * Writes status, info and error text at the end of a document and takes the temporary kind out
 * again. The four placers of temporary and permanent messages share one order: ignore a null
 * document, remove the temporary message, then write the new text through `placeMessage`. For a
 * temporary message the returned range is also covered with a status range, which is what
 * `removeTemporaryMessage` later searches for. The singleton keeps no state of its own, so what is
 * currently shown is known only from the document and its ranges.
 */
#include "services/ai/DocMessageUtil.h"

#include "commands/DocumentCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/AIMetaInfo.h"
#include "data/Document.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

namespace {

// Filter for the range lookup in `removeTemporaryMessage`. A missing range or one without
// meta-information counts as no match, so neither is dereferenced.
bool isStatusRange(const std::shared_ptr<MetaInfoRange>& range)
{
    return range && range->getMetaInfo() &&
           range->getMetaInfo()->matchesType(MetaInfoType::AI_STATUS_META_INFO);
}

void insertText(const std::shared_ptr<Document>& document, int position, const std::wstring& text)
{
    DocumentCommand::createInsertPlainTextCommand(document, position, text, {})->fireAndForget();
}

void insertBreak(const std::shared_ptr<Document>& document, int position)
{
    DocumentCommand::createInsertPlainLineBreakCommand(document, position)->fireAndForget();
}

}  // namespace

DocMessageUtil* DocMessageUtil::getInstance()
{
    static DocMessageUtil* const instance = new DocMessageUtil();
    return instance;
}

// The switch only picks a preference key; the text is looked up once at the end. Without language
// preferences the result is an empty string.
std::wstring DocMessageUtil::getLocalizedStatusMessage(AIStatus status) const
{
    const char* key = nullptr;
    switch (status) {
    case AIStatus::PROCESSING_RESPONSE:
        key = "AI_TEMP_PROCESSING_RESPONSE";
        break;
    case AIStatus::THINKING:
        key = "AI_TEMP_THINKING";
        break;
    case AIStatus::WAITING_FOR_RESPONSE:
        key = "AI_TEMP_WAITING_FOR_RESPONSE";
        break;
    // `AI_ERROR` ends here too, which does no harm to error messages because
    // `placeTemporaryErrorMessage` brings its own text.
    default:
        return L"[Unknown Status]";
    }
    return languagePrefs != nullptr ? languagePrefs->GetPref(key).ToStdWstring() : std::wstring();
}

Range DocMessageUtil::placeMessage(const std::wstring& text,
                                   const std::shared_ptr<Document>& document,
                                   DocMessagePlacement placement)
{
    if (!document) {
        return Range(0, 0);
    }
    const int length = document->getContentLength();
    // For SAME_LINE the range starts at the old end, so a blank inserted below falls inside it and
    // disappears together with a temporary message.
    int start = length;
    if (placement == DocMessagePlacement::SAME_LINE) {
        // A `PERSON_CHAR` at the end needs no blank after it, and neither does whitespace or an
        // empty document.
        const bool afterMark = length >= 1 && document->getContent().back() == PERSON_CHAR;
        if (length >= 1 && !afterMark && !document->isUnicodeWhitespace(length - 1)) {
            insertText(document, length, L" ");
            start = length;
        }
        // The length is read again because the blank may have moved the end.
        insertText(document, document->getContentLength(), text);
    } else {
        // A document that already ends in a paragraph sign gets no second one, so replacing one
        // message by another does not pile up empty paragraphs.
        if (length > 0 && !document->isParSign(length - 1)) {
            insertBreak(document, length);
        }
        // Read after the opening break, which keeps that break out of the range. The closing break
        // is inside it: with "Hi" and the text "Wait", and breaks of one character, the text
        // starts at 3, the length becomes 8 and the result is `Range(3, 5)`.
        start = document->getContentLength();
        insertText(document, start, text);
        insertBreak(document, document->getContentLength());
    }
    return Range(start, document->getContentLength() - start);
}

void DocMessageUtil::placeTemporaryStatusMessage(AIStatus status,
                                                 const std::shared_ptr<Document>& document,
                                                 DocMessagePlacement placement)
{
    if (!document) {
        return;
    }
    // Must come before the placement, which measures the end of the document: with the old message
    // still there, the new one would land behind it.
    removeTemporaryMessage(document);
    const auto info =
        MetaInfoRegistry::createAndInsertAIStatusMetaInfo(status, document->getProject());
    insertMessageWithMetaInfoRange(info, getLocalizedStatusMessage(status), document, placement);
}

void DocMessageUtil::placeTemporaryErrorMessage(const std::wstring& text,
                                                const std::shared_ptr<Document>& document,
                                                DocMessagePlacement placement)
{
    if (!document) {
        return;
    }
    removeTemporaryMessage(document);
    // The error status makes this a status range like the others, so the next placer call removes
    // the error text as well.
    const auto info = MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::AI_ERROR,
                                                                        document->getProject());
    insertMessageWithMetaInfoRange(info, text, document, placement);
}

void DocMessageUtil::placePermanentInfoMessage(const std::wstring& text,
                                               const std::shared_ptr<Document>& document,
                                               DocMessagePlacement placement)
{
    if (!document) {
        return;
    }
    removeTemporaryMessage(document);
    placeMessage(L"[" + text + L"]", document, placement);
}

void DocMessageUtil::placePermanentErrorMessage(const std::wstring& text,
                                                const std::shared_ptr<Document>& document,
                                                DocMessagePlacement placement)
{
    if (!document) {
        return;
    }
    removeTemporaryMessage(document);
    placeMessage(text, document, placement);
}

void DocMessageUtil::insertMessageWithMetaInfoRange(const std::shared_ptr<MetaInfo>& metaInfo,
                                                    const std::wstring& text,
                                                    const std::shared_ptr<Document>& document,
                                                    DocMessagePlacement placement)
{
    const Range range = placeMessage(text, document, placement);
    // The text has to be in the document by now, since the range is laid over characters that
    // already exist.
    PersonRangeSteps::fireNewMetaInfoRange(metaInfo, document, range, MergeIntent{1, 1});
}

bool DocMessageUtil::removeTemporaryMessage(const std::shared_ptr<Document>& document)
{
    if (!document) {
        return false;
    }
    bool removed = false;
    for (const auto& range : PassageRegistry::getMetaInfoRanges(document, isStatusRange)) {
        // Read when its turn comes: earlier deletions have moved it already.
        const Range extent = range->getRange();
        // An empty extent, or one reaching past the end, has nothing valid to delete; it is passed
        // over and does not count as removed.
        if (extent.getLength() <= 0 || extent.getEnd() > document->getContentLength()) {
            continue;
        }
        DocumentCommand::createDeleteContentCommand(document, extent)->fireAndForget();
        removed = true;
    }
    return removed;
}
