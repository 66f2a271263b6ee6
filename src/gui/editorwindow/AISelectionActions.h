#pragma once

// Whether the AI actions can start on a selection, and the word limits of the AI service.

#include "data/DocumentRegistryObserver.h"
#include "data/PassageRegistryObserver.h"
#include "gui/editorwindow/EditorInputPolicy.h"
#include "utils/Range.h"

#include <memory>
#include <string>

class DocRange;
class Editor;

/// The AI action a selection is evaluated for.
enum class AISelectionAction : int { IMPULSE = 0, DIALOG = 1 };

/// What an evaluation found for one action.
struct AISelectionAvailability {
    /// The action is possible for this selection in this editor and document.
    bool enabled = false;
    bool loggedIn = false;
    /// The action's AI service is known to be unavailable (neither available nor undetermined).
    bool serviceUnavailable = false;
    /// Impulses only: an AI comment lies in the selection.
    bool hasAIComment = false;
    /// The words the request would send against the service's source-word limit.
    EditorInputLimitState limitState;

    /// Everything that lets the action start now.
    bool isPossible() const
    {
        return enabled && loggedIn && !serviceUnavailable && !hasAIComment && !limitState.exceeded;
    }
};

/// The texts an AI request would send for a selection, counted in the service's words.
class AISelectionLimit {
public:
    AISelectionLimit() = delete;

    /// The text of an impulse: the range numbered by paragraphs from the paragraph of its start.
    static std::wstring buildInputText(const std::shared_ptr<Document>& document,
                                       const Range& range);
    /// The text of a dialog: for a text the preview of the quoted range (no speaker marks)
    /// numbered from 1, else the impulse text.
    static std::wstring buildDialogSourceInputText(const std::shared_ptr<Document>& document,
                                                   const Range& range);
    static EditorInputLimitState evaluate(const std::shared_ptr<Document>& document,
                                          const Range& range, int limit);
    static EditorInputLimitState evaluateDialogSource(const std::shared_ptr<Document>& document,
                                                      const Range& range, int limit);
    static EditorInputLimitState buildState(int count, int limit);
};

/// The input policy of prompt editors: the whole document holds at most a number of service
/// words. An insertion that would exceed it is refused whole; deleting is always allowed.
class MaxServerWordsInputPolicy : public EditorInputPolicy {
public:
    /// 0 or less: no limit.
    explicit MaxServerWordsInputPolicy(int maxWords) : m_maxWords(maxWords) {}

    EditorInputLimitState evaluate(const std::shared_ptr<Document>& document) override;
    EditorInsertionConstraint constrainInsertion(const std::shared_ptr<Document>& document,
                                                 const Range& range,
                                                 const std::wstring& text) override;

    int getMaxWords() const { return m_maxWords; }

    /// Maximal runs of characters other than 9 to 13, 32 and U+2029.
    static int countServerWords(const std::wstring& text);
    static bool isServerWordSeparator(wchar_t c);
    /// The content with the range (clamped to the content) replaced by the text; without a
    /// document the text alone.
    static std::wstring buildCandidate(const std::shared_ptr<Document>& document,
                                       const Range& range, const std::wstring& text);
    static EditorInputLimitState buildState(int count, int limit);

private:
    int m_maxWords;
};

/// One remembered dialog evaluation, so that asking again for the same selection does not build
/// the source text again. Any edit of the document, any passage change in it and any passage
/// deletion drop it.
class AIDialogSelectionCache : public DocumentRegistryObserver, public PassageRegistryObserver {
public:
    AIDialogSelectionCache();
    ~AIDialogSelectionCache() override;
    AIDialogSelectionCache(const AIDialogSelectionCache&) = delete;
    AIDialogSelectionCache& operator=(const AIDialogSelectionCache&) = delete;

    EditorInputLimitState evaluate(const std::shared_ptr<Document>& document, const Range& range,
                                   int limit);
    bool isValid() const { return m_valid; }
    /// How often the state was computed (not served from the entry).
    int getComputeCount() const { return m_computeCount; }

    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterInsertPassage(Passage* passage) override;
    void afterUpdatePassage(PassageEvent event) override;
    void afterShiftPassages(const PassageShift& shift) override;
    void afterDeletePassage(void* passage) override;

private:
    bool isCachedDocument(const Document* document) const;

    std::weak_ptr<Document> m_document;
    Range m_range = Range::NULL_RANGE;
    EditorInputLimitState m_state;
    bool m_valid = false;
    int m_computeCount = 0;
};

/// Whether the AI impulse and the AI dialog can start on a range of an editor.
class AISelectionActions {
public:
    AISelectionActions() = delete;

    static AISelectionAvailability evaluate(const Editor& editor, const DocRange& range,
                                            AISelectionAction action);
    /// With a cache (may be null) serving the dialog's limit.
    static AISelectionAvailability evaluate(const Editor& editor, const DocRange& range,
                                            AISelectionAction action,
                                            AIDialogSelectionCache* cache);
    static AISelectionAvailability evaluateDialogForDisplay(const Editor& editor,
                                                            const DocRange& range,
                                                            AIDialogSelectionCache& cache);
};
