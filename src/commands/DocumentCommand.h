#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "data/SharedCharacters.h"
#include "utils/Range.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Document;
class Memo;
class Memoable;
class MetaInfoRange;
class Passage;
class Project;
class Text;

/// The command of every document change: creating, registering, removing, moving and merging
/// documents, changing a text's title, media file and time offset, and inserting and deleting
/// content. The mode chooses the operation; `doStuff` performs it and returns the inverse.
///
/// A command that creates a document keeps it after the first run and registers that same
/// object again on redo. Likewise a content edit keeps the passages its adjustments made (the
/// ranges that merged neighbours were replaced by, among them) and makes the same objects again
/// on redo, so that commands recorded after it still act on stored passages. Operations that run
/// further commands while they work (deleting a text's memos and passages, creating the memo of a
/// merge, the style and timestamp follow-ups of a content edit) record those commands' inverses in
/// the same undo step.
///
/// Missing or unsuitable inputs (a document of another kind, a gone owner, a mode or property
/// not listed) change nothing and return an `EmptyCommand`. Main thread.
class DocumentCommand : public Command {
public:
    /// The text of the separator paragraph between two merged memos.
    static const std::wstring MEMO_SEPARATOR;

    /// What `documentKind` names.
    enum DocumentKind : int { KIND_TEXT = 1, KIND_MEMO = 2, KIND_IMPULS = 3 };

    DocumentCommand();

    // Whole documents.
    static std::shared_ptr<DocumentCommand>
    createNewTextCommand(const std::wstring& title, const std::shared_ptr<Project>& project);
    static std::shared_ptr<DocumentCommand>
    createNewTextCommand(const std::wstring& title, const std::wstring& content,
                         const std::vector<int>& paragraphStarts, const std::shared_ptr<Memo>& memo,
                         const std::shared_ptr<Project>& project);
    /// A new empty memo of the owner, attached at `index` of its memo list (-1: at the end).
    static std::shared_ptr<DocumentCommand>
    createNewMemoCommand(const std::shared_ptr<Memoable>& memoable, int index);
    static std::shared_ptr<DocumentCommand>
    createNewMemoCommand(const std::shared_ptr<Memoable>& memoable, const std::wstring& content,
                         const std::vector<int>& paragraphStarts);
    static std::shared_ptr<DocumentCommand>
    createNewImpulsCommand(const std::shared_ptr<Memoable>& memoable);
    static std::shared_ptr<DocumentCommand>
    createNewImpulsCommand(const std::shared_ptr<Memoable>& memoable, const std::wstring& content,
                           const std::vector<int>& paragraphStarts);
    /// Registers the document at the end of the project's list (a memo returns to its place in
    /// its owner's list).
    static std::shared_ptr<DocumentCommand>
    createRegisterDocumentCommand(const std::shared_ptr<Document>& document,
                                  const std::shared_ptr<Project>& project);
    static std::shared_ptr<DocumentCommand>
    createInsertDocumentCommand(const std::shared_ptr<Document>& document, int index,
                                const std::shared_ptr<Project>& project);
    /// Removes the document with its memos (of a text) and passages; a memo leaves its owner.
    static std::shared_ptr<DocumentCommand>
    createDeleteDocumentCommand(const std::shared_ptr<Document>& document);
    /// Moves the document before `before` (null: to the end).
    static std::shared_ptr<DocumentCommand>
    createMoveCommand(const std::shared_ptr<Document>& document,
                      const std::shared_ptr<Document>& before);
    /// A new memo of the owner holding the first memo, a "====" paragraph (when neither is
    /// empty), an empty paragraph and the second memo; the two stay unchanged.
    static std::shared_ptr<DocumentCommand>
    createMergeMemoCommand(const std::shared_ptr<Memoable>& memoable,
                           const std::shared_ptr<Memo>& first, const std::shared_ptr<Memo>& second);
    static std::shared_ptr<DocumentCommand>
    createMergeImpulsCommand(const std::shared_ptr<Memoable>& memoable,
                             const std::shared_ptr<Memo>& first,
                             const std::shared_ptr<Memo>& second);
    /// Title, media file and time offset of a text; notify `CHANGE` with `TITLE`, `MEDIA` or
    /// `TIME_OFFSET`.
    static std::shared_ptr<DocumentCommand> createSetTitleCommand(const std::shared_ptr<Text>& text,
                                                                  const std::wstring& title);
    static std::shared_ptr<DocumentCommand> createSetMediaCommand(const std::shared_ptr<Text>& text,
                                                                  const std::wstring& path);
    static std::shared_ptr<DocumentCommand>
    createSetTimeOffsetCommand(const std::shared_ptr<Text>& text, long milliseconds);

    // Content.
    /// Inserts `text` with its paragraph starts (relative to `position`); the stylings around
    /// the position grow over it, passages and timestamps follow. A long text going into an empty
    /// document is copied there on a worker of the running long work while the window paints.
    static std::shared_ptr<DocumentCommand>
    createInsertTextCommand(const std::shared_ptr<Document>& document, int position,
                            std::wstring text, const std::vector<int>& paragraphStarts);
    /// The same, with the inserted text unstyled.
    static std::shared_ptr<DocumentCommand>
    createInsertPlainTextCommand(const std::shared_ptr<Document>& document, int position,
                                 std::wstring text, const std::vector<int>& paragraphStarts);
    /// A paragraph sign at the position, starting a new paragraph after it.
    static std::shared_ptr<DocumentCommand>
    createInsertLineBreakCommand(const std::shared_ptr<Document>& document, int position);
    static std::shared_ptr<DocumentCommand>
    createInsertPlainLineBreakCommand(const std::shared_ptr<Document>& document, int position);
    /// One space at the position.
    static std::shared_ptr<DocumentCommand>
    createWhiteSpaceCommand(const std::shared_ptr<Document>& document, int position);
    static std::shared_ptr<DocumentCommand>
    createPlainWhiteSpaceCommand(const std::shared_ptr<Document>& document, int position);
    /// Deletes the range (a negative start with a non-negative length starts at 0); stylings,
    /// passages, person ranges and timestamps follow. Undo restores text, paragraphs, stylings,
    /// passages and timestamps. A range of negative length (`Range::NULL_RANGE` among them)
    /// deletes nothing, never the document; executing a range that leaves the content throws
    /// `std::out_of_range` and changes nothing.
    static std::shared_ptr<DocumentCommand>
    createDeleteContentCommand(const std::shared_ptr<Document>& document, Range range);
    /// Replaces the times written in the range (`Range::NULL_RANGE`: the whole content) of a
    /// text by timestamps, in the format detected there; the user is asked once per format
    /// (see `setTimestampContext`, `askForReplace`). Undone through the commands it runs.
    static std::shared_ptr<DocumentCommand>
    createFindAndReplaceTimestampsCommand(const std::shared_ptr<Document>& document, Range range);
    /// The same with the format given: nothing is detected or asked.
    static std::shared_ptr<DocumentCommand>
    createReplaceTimestampsCommand(const std::shared_ptr<Document>& document, Range range,
                                   const std::wstring& format);

    /// The answers per detected format, shared by the find-and-replace commands of one import;
    /// an answer found there is used without asking, a new answer is stored there.
    void setTimestampContext(std::shared_ptr<std::map<std::wstring, bool>> context)
    {
        m_timestampContext = std::move(context);
    }
    /// Whether the format is to be replaced: the remembered answer, else the user's
    /// (`TimestampReplaceQuestion`).
    static bool askForReplace(const std::wstring& format);

    /// The document created by the first run of a create command; null before.
    const std::shared_ptr<Document>& getDocument() const { return m_document; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    using MetaInfoRanges = std::list<std::shared_ptr<MetaInfoRange>>;

    std::shared_ptr<Command> empty() const;
    std::shared_ptr<Command> createDocument();
    std::shared_ptr<Command> registerDocument();
    std::shared_ptr<Command> insertDocument();
    std::shared_ptr<Command> removeDocument();
    std::shared_ptr<Command> moveDocument();
    std::shared_ptr<Command> changeProperty();
    std::shared_ptr<Command> mergeMemos();
    std::shared_ptr<Command> insertContent();
    std::shared_ptr<Command> deleteContent();
    std::shared_ptr<Command> findAndReplaceTimestamps();
    /// The list of `m_madePassages`, made on first use.
    const std::shared_ptr<std::vector<std::shared_ptr<Passage>>>& madePassages();

    std::shared_ptr<Document> m_document;
    std::shared_ptr<Document> m_secondDocument;
    Range m_range = Range::NULL_RANGE;
    std::shared_ptr<Memoable> m_memoable;
    std::shared_ptr<Memoable> m_restoreOwner;
    std::shared_ptr<Memo> m_textMemo;
    int m_documentKind = 0;
    DocumentProperty m_property = DocumentProperty::CONTENT;
    std::wstring m_title;
    std::wstring m_mediaFile;
    long m_timeOffset = 0;
    std::wstring m_text;
    /// The characters of an insertion that shares them with another holder instead of
    /// `m_text` (the undo of a long text's removal).
    std::optional<SharedCharacters> m_sharedText;
    int m_position = 0;
    int m_registryIndex = 0;
    int m_memoIndex = -1;
    std::vector<int> m_paragraphStarts;
    EditMode m_mode = EditMode::NEW;
    int m_replaceMode = 0;
    bool m_adjustDependents = true;
    std::wstring m_timestampFormat;
    std::shared_ptr<std::map<std::wstring, bool>> m_timestampContext;
    std::shared_ptr<MetaInfoRanges> m_aiImpulseRangesToRestore;
    bool m_plain = false;
    /// The passages that the adjustments of a content edit (and of find-and-replace) made in
    /// the first run; every later run (redo) makes the same objects again
    /// (`PassageRegistry::ReuseScope`).
    std::shared_ptr<std::vector<std::shared_ptr<Passage>>> m_madePassages;
};
