/*
 * Decides whether an AI impulse or an AI dialog can start on a selection, and counts the words
 * such a request would send. An evaluation notes login and service status, passes the range, mode,
 * permission and feature gates in turn, and only then builds the request text and measures it
 * against the configured limit. The same word counter backs the input policy of prompt editors,
 * which judges the content as it would be after an insertion. For dialogs the counted result can
 * come from a cache of one entry, which listens to the document and passage registries and is
 * dropped when its source may have changed.
 */
#include "gui/editorwindow/AISelectionActions.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/ContentTransformer.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/editorwindow/Editor.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7ServerConfigurationManager.h"
#include "services/transport/StatusManager.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <cstdint>

// ---- Word counting and limits ----

bool MaxServerWordsInputPolicy::isServerWordSeparator(wchar_t c)
{
    // A fixed set of codes, independent of the locale: a no-break space (160) is not among them,
    // so it joins its neighbours into one word.
    return (c >= 9 && c <= 13) || c == 32 || c == PAR_CHAR;
}

int MaxServerWordsInputPolicy::countServerWords(const std::wstring& text)
{
    // Counts the steps from a separator into a word, so separators in a row or at either end add
    // nothing: " a  b " gives 2 and an empty text 0. Punctuation standing alone is a word too: "a
    // - b" gives 3.
    int count = 0;
    bool inWord = false;
    for (const wchar_t c : text) {
        const bool separator = isServerWordSeparator(c);
        if (!separator && !inWord) {
            ++count;
        }
        inWord = !separator;
    }
    return count;
}

EditorInputLimitState MaxServerWordsInputPolicy::buildState(int count, int limit)
{
    return EditorInputLimitState::make(count, limit);
}

EditorInputLimitState AISelectionLimit::buildState(int count, int limit)
{
    return EditorInputLimitState::make(count, limit);
}

std::wstring MaxServerWordsInputPolicy::buildCandidate(const std::shared_ptr<Document>& document,
                                                       const Range& range, const std::wstring& text)
{
    if (!document) {
        return text;
    }
    const std::wstring& content = document->getContent();
    const int size = static_cast<int>(content.size());
    // The start is clamped first because the longest possible length depends on it. With 10
    // characters, a start of 8 and a length of 5, the length becomes 2 and the tail is taken from
    // position 10, which is still valid and yields nothing.
    const int start = std::clamp(range.getStart(), 0, size);
    const int length = std::clamp(range.getLength(), 0, size - start);
    std::wstring candidate;
    candidate.reserve(content.size() + text.size());
    candidate.append(content, 0, static_cast<std::size_t>(start));
    candidate += text;
    candidate.append(content, static_cast<std::size_t>(start + length), std::wstring::npos);
    return candidate;
}

EditorInputLimitState MaxServerWordsInputPolicy::evaluate(const std::shared_ptr<Document>& document)
{
    const int count = document ? countServerWords(document->getContent()) : 0;
    return buildState(count, m_maxWords);
}

EditorInsertionConstraint
MaxServerWordsInputPolicy::constrainInsertion(const std::shared_ptr<Document>& document,
                                              const Range& range, const std::wstring& text)
{
    EditorInsertionConstraint result;
    result.text = text;
    // Without a limit, or when nothing is inserted, the text passes and the state describes the
    // document as it is now. This is what keeps deleting possible in a document that is already
    // above the limit.
    if (m_maxWords <= 0 || text.empty()) {
        result.state = evaluate(document);
        return result;
    }
    // The whole candidate is counted, not content plus insertion, since an insertion can split or
    // join words: a space put inside "ab" makes 2 words of 1, and "-" replacing the space in "a b"
    // makes 1 of 2.
    const int count = countServerWords(buildCandidate(document, range, text));
    result.state = buildState(count, m_maxWords);
    // Reaching the limit exactly is allowed: with a limit of 5, a candidate of 5 words passes and
    // one of 6 is refused. The state then reports the 6 words that were tried, not the count of
    // the unchanged document.
    if (count > m_maxWords) {
        // Refused whole: a shortened paste would silently lose the user's text.
        result.text.reset();
        result.blocked = true;
    }
    return result;
}

std::wstring AISelectionLimit::buildInputText(const std::shared_ptr<Document>& document,
                                              const Range& range)
{
    if (!document || range.getLength() <= 0) {
        return {};
    }
    // Adding one turns the paragraph index into a number counted from 1, so a range starting in
    // paragraph 0 is numbered from 1.
    const int paragraph = document->getNonemptyParagraphByPosition(range.getStart());
    ContentTransformer transformer(document->getPlainContent(range));
    return transformer.toAIQuery(paragraph + 1).result();
}

std::wstring AISelectionLimit::buildDialogSourceInputText(const std::shared_ptr<Document>& document,
                                                          const Range& range)
{
    if (!document || range.getLength() <= 0) {
        return {};
    }
    // The fallback for other documents serves direct callers; the dialog branch of
    // AISelectionActions turns them away before it counts anything.
    if (auto text = std::dynamic_pointer_cast<Text>(document)) {
        ContentTransformer transformer(AIDialog::buildOriginalPreviewPlainContent(text, range));
        return transformer.toAIQuery(1).result();
    }
    return buildInputText(document, range);
}

EditorInputLimitState AISelectionLimit::evaluate(const std::shared_ptr<Document>& document,
                                                 const Range& range, int limit)
{
    return buildState(MaxServerWordsInputPolicy::countServerWords(buildInputText(document, range)),
                      limit);
}

EditorInputLimitState
AISelectionLimit::evaluateDialogSource(const std::shared_ptr<Document>& document,
                                       const Range& range, int limit)
{
    return buildState(
        MaxServerWordsInputPolicy::countServerWords(buildDialogSourceInputText(document, range)),
        limit);
}

// ---- Dialog cache ----

namespace {

/// Every project but the snapshots and the projects read for a merge: neither is ever shown in an
/// editor, so none of their passages can touch a cached evaluation, and a large one's passages
/// can then leave at once after its save or merge instead of one by one with their
/// notifications.
Subscription everyProjectButCopies()
{
    Subscription subscription;
    subscription.byType = true;
    // A project type with value n owns bit n, and the 64-bit one keeps the shift valid up to n =
    // 63. Because two bits are cleared from a full mask, a newly added type is observed without a
    // change here.
    subscription.typeMask = ~((std::uint64_t{1} << static_cast<int>(ProjectType::SNAPSHOT)) |
                              (std::uint64_t{1} << static_cast<int>(ProjectType::FUSION_SOURCE)));
    return subscription;
}

}  // namespace

AIDialogSelectionCache::AIDialogSelectionCache()
{
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this),
                                         Subscription{});
    PassageRegistry::enregisterObserver(static_cast<PassageRegistryObserver&>(*this),
                                        everyProjectButCopies());
}

AIDialogSelectionCache::~AIDialogSelectionCache()
{
    // Both registries hold a pointer to this object, so it has to leave them before it goes; a
    // later notification would reach a destroyed cache.
    DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
    PassageRegistry::deregisterObserver(static_cast<PassageRegistryObserver&>(*this));
}

EditorInputLimitState AIDialogSelectionCache::evaluate(const std::shared_ptr<Document>& document,
                                                       const Range& range, int limit)
{
    // Held weakly, so the entry does not keep a document alive. An expired document locks to null
    // and misses, and a null document never hits either. The limit belongs to the key because the
    // state contains the verdict against it.
    const std::shared_ptr<Document> cached = m_document.lock();
    if (m_valid && cached && cached == document && m_range == range && m_state.limit == limit) {
        return m_state;
    }
    m_state = AISelectionLimit::evaluateDialogSource(document, range, limit);
    m_document = document;
    m_range = range;
    m_valid = true;
    ++m_computeCount;
    return m_state;
}

bool AIDialogSelectionCache::isCachedDocument(const Document* document) const
{
    const std::shared_ptr<Document> cached = m_document.lock();
    return cached && cached.get() == document;
}

void AIDialogSelectionCache::afterUpdateDocument(DocumentChangeEvent event)
{
    // Only the flag falls; the stale document, range and state stay until the next evaluation
    // overwrites them.
    if (m_valid && isCachedDocument(event.getDocument())) {
        m_valid = false;
    }
}

void AIDialogSelectionCache::afterInsertPassage(Passage* passage)
{
    if (m_valid && passage != nullptr && isCachedDocument(passage->getDocument().get())) {
        m_valid = false;
    }
}

void AIDialogSelectionCache::afterUpdatePassage(PassageEvent event)
{
    if (!m_valid) {
        return;
    }
    // A change with property value 2 drops the entry whichever document the passage belongs to,
    // even if the event carries no passage. Other changes count only in the cached document.
    if (static_cast<int>(event.getProperty()) == 2 ||
        (event.getPassage() != nullptr &&
         isCachedDocument(event.getPassage()->getDocument().get()))) {
        m_valid = false;
    }
}

void AIDialogSelectionCache::afterShiftPassages(const PassageShift& shift)
{
    if (m_valid && isCachedDocument(shift.document)) {
        m_valid = false;
    }
}

void AIDialogSelectionCache::afterDeletePassage(void* /*passage*/)
{
    // The passage arrives as an untyped pointer from which no document can be read, so a deletion
    // in any observed project drops the entry.
    m_valid = false;
}

// ---- Evaluation ----

AISelectionAvailability AISelectionActions::evaluate(const Editor& editor, const DocRange& range,
                                                     AISelectionAction action)
{
    return evaluate(editor, range, action, nullptr);
}

AISelectionAvailability AISelectionActions::evaluateDialogForDisplay(const Editor& editor,
                                                                     const DocRange& range,
                                                                     AIDialogSelectionCache& cache)
{
    return evaluate(editor, range, AISelectionAction::DIALOG, &cache);
}

AISelectionAvailability AISelectionActions::evaluate(const Editor& editor, const DocRange& range,
                                                     AISelectionAction action,
                                                     AIDialogSelectionCache* cache)
{
    const bool dialog = action == AISelectionAction::DIALOG;
    AISelectionAvailability result;
    // Login and service state are filled in before the first early return, so callers can still
    // read them when the action is not enabled.
    result.loggedIn = Q7XClient::getInstance()->isLoggedIn();
    const ServiceStatus status = dialog ? StatusManager::getInstance()->getAIDialogStatus()
                                        : StatusManager::getInstance()->getAIQueryStatus();
    result.serviceUnavailable = !status.available && !status.unknown;

    const std::shared_ptr<Document>& document = range.getDocument();
    // An end equal to the content length is accepted. The bounds are tested before trimming, so
    // the trim works on a range within the content.
    if (!document || range.getLength() <= 0 || range.getStart() < 0 ||
        range.getEnd() > document->getContentLength()) {
        return result;
    }
    DocRange trimmed(range);
    // Trimming works on a copy and leaves the caller's range alone. The comment search, the word
    // count and the cache key below use the trimmed range, so selections that differ only in what
    // is trimmed off share one cache entry.
    trimmed.trim();
    if (trimmed.getLength() <= 0) {
        return result;
    }
    const Range selected = trimmed.getRange();

    if (GlobalModeHolder::get() != GlobalMode::ANALYSIS) {
        return result;
    }
    const bool editorAllows =
        dialog ? editor.isAiDialogCreationEnabled() : editor.isAiImpulseCreationEnabled();
    const bool documentAllows =
        dialog ? document->allowsUserAIDialogCreation() : document->allowsUserAIImpulseCreation();
    if (!editorAllows || !documentAllows) {
        return result;
    }
    const FeatureId feature =
        dialog ? FeatureId::AI_DIALOG_CREATE : FeatureId::AI_SHORT_IMPULSE_CREATE;
    if (!FeatureController::getInstance()->isFeatureEnabled(feature)) {
        return result;
    }
    auto* configuration = Q7ServerConfigurationManager::getInstance();
    if (dialog) {
        // Dialogs quote texts only, never memos.
        if (!std::dynamic_pointer_cast<Text>(document)) {
            return result;
        }
        result.enabled = true;
        // Enabled is already set and stays true above the limit; the excess shows only in the
        // limit state, which isPossible checks separately. The UI can thus tell "too long" from
        // "not offered here".
        const int limit = static_cast<int>(
            configuration->getValue(Q7ServerConfiguration::DIALOG_MAX_SOURCE_WORDS));
        result.limitState = cache != nullptr
                                ? cache->evaluate(document, selected, limit)
                                : AISelectionLimit::evaluateDialogSource(document, selected, limit);
        return result;
    }
    result.enabled = true;
    // One AI comment is enough, so the search stops at the first. It leaves enabled true and
    // blocks the impulse through isPossible.
    for (const auto& comment : PassageRegistry::getComments(document, selected)) {
        if (std::dynamic_pointer_cast<AIComment>(comment)) {
            result.hasAIComment = true;
            break;
        }
    }
    const int limit =
        static_cast<int>(configuration->getValue(Q7ServerConfiguration::IMPULSE_MAX_SOURCE_WORDS));
    // Impulses pass the cache by, even when one was given: their text is built and counted on
    // every call.
    result.limitState = AISelectionLimit::evaluate(document, selected, limit);
    return result;
}
