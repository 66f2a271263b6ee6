#pragma once

#include "data/MergeIntent.h"
#include "data/PassageEvent.h"
#include "data/TypeFilter.h"
#include "utils/EnumNames.h"
#include "utils/Range.h"

#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class AIComment;
class AIDialog;
class Code;
class Coding;
class Comment;
class DataItem;
class Document;
class Group;
class Memo;
class MetaInfo;
class MetaInfoRange;
class Passage;
class PassageRegistryObserver;
class Project;
class Text;
struct Subscription;

/// The process-wide store of the codings, comments (AI comments included) and meta-information
/// ranges that lie on documents, with merging (candidate searches and the repair pass after
/// loading), the adjustment of passages to text edits and the queries over the store.
///
/// Per document each kind is kept in insertion order; searches that promise that order return
/// it. Behind the lists a position index per kind and document and an index per code answer the
/// searches by position and by code without visiting unrelated passages. The index follows
/// every range change of a stored passage, whoever makes it.
///
/// Notifications: `PassageRegistryObserver` hooks, delivered in the order the observers entered,
/// filtered by their subscription against the project of the passage's document. Update hooks
/// are sent only for documents whose `getInfoOnUpdate()` is set.
///
/// Ownership: the registry holds one shared reference per stored passage and keeps each
/// document with an entry alive until its project's passages are cleared.
///
/// Threads: the passages are kept per project (`PassageStore`) behind a guarded map of the
/// projects, so one thread may read a project's passages (the save thread writing a snapshot)
/// while another changes another project. A project's passages are used by one thread at a
/// time. The recent passages and the observers are guarded.
class PassageRegistry {
public:
    using SubPassage = std::pair<Range, std::shared_ptr<Passage>>;
    using SubPassages = std::list<SubPassage>;

    PassageRegistry() = delete;

    // Creation: builds the passage and makes it the recent one of its kind; does not store it.
    static std::shared_ptr<Coding> create(const std::shared_ptr<Document>& doc, Range range,
                                          const std::shared_ptr<Code>& code);
    static std::shared_ptr<Comment> create(const std::shared_ptr<Document>& doc, Range range,
                                           std::shared_ptr<Memo> memo);
    static std::shared_ptr<Comment> create(const std::shared_ptr<Document>& doc, Range range);
    static std::shared_ptr<AIComment> createAIComment(const std::shared_ptr<Document>& doc,
                                                      Range range, std::shared_ptr<Memo> memo);
    static std::shared_ptr<AIComment> createAIComment(const std::shared_ptr<Document>& doc,
                                                      Range range);
    /// A speaker range (person item) gets the speaker policies: text typed at its end widens it,
    /// and it does not join a neighbour at a paragraph boundary.
    static std::shared_ptr<MetaInfoRange>
    createMetaInfoRange(const std::shared_ptr<Document>& doc, Range range,
                        const std::shared_ptr<MetaInfo>& metaInfo);

    /// Makes the creation functions above hand out again, while the scope is open, the passages
    /// that earlier runs recorded in `made`: a passage of the same class, document and code (or
    /// meta information, or a comment without memos, asked for without memo) that is not stored
    /// and not yet handed out since the scope opened comes back with the range asked for and
    /// otherwise unchanged (id, creation time). Each new passage is appended to `made`.
    ///
    /// A command whose every run works out passage changes afresh (a content edit adjusting the
    /// passages around it) keeps such a list and opens a scope on it in each run, so that its
    /// redo makes the very objects its first run made and the commands recorded after it, which
    /// hold those objects, act on stored passages again. A scope opened while another is open on
    /// this thread changes nothing: the outer list records and hands out for both. The scope
    /// belongs to the thread that opened it.
    class ReuseScope {
    public:
        using Passages = std::vector<std::shared_ptr<Passage>>;

        explicit ReuseScope(std::shared_ptr<Passages> made);
        ~ReuseScope();
        ReuseScope(const ReuseScope&) = delete;
        ReuseScope& operator=(const ReuseScope&) = delete;

    private:
        bool m_outermost;
    };

    /// Appends a coding, comment or meta-information range to the list of its kind in its
    /// document, makes it the recent one and, with `notify`, sends `afterInsertPassage`. A
    /// passage that is stored already, has no document or is of none of these kinds is
    /// refused: false and nothing changes.
    static bool insert(const std::shared_ptr<Passage>& passage, bool notify);
    /// Appends without notification; the last one becomes the recent coding. Codings stored
    /// already are skipped.
    static void bulkInsert(const std::vector<std::shared_ptr<Coding>>& codings);
    /// The same for meta-information ranges; the last one becomes the recent one.
    static void bulkInsert(const std::vector<std::shared_ptr<MetaInfoRange>>& ranges);
    /// Removes a stored passage between `beforeDeletePassage` and `afterDeletePassage` and
    /// returns true. A passage that is not stored returns false and notifies nobody.
    static bool remove(const std::shared_ptr<Passage>& passage);
    /// Removes every passage of the project's documents (codings, then comments, then
    /// meta-information ranges of each document) with delete notifications.
    static void clear(const std::shared_ptr<Project>& project);
    /// The same without notifications.
    static void bulkClear(const std::shared_ptr<Project>& project);

    static void setRecent(std::shared_ptr<Coding> coding);
    static void setRecent(std::shared_ptr<Comment> comment);
    static void setRecent(const std::shared_ptr<MetaInfoRange>& range);
    /// The recent coding, else the recent comment (may be empty).
    static std::shared_ptr<Passage> getRecent();
    static std::shared_ptr<Coding> getRecentCoding();
    static std::shared_ptr<Comment> getRecentComment();
    static std::shared_ptr<MetaInfoRange> getRecentMetaInfoRange();

    /// The stored shared pointer of this very object, or empty.
    static std::shared_ptr<Coding> getCoding(const Coding* coding);
    static std::shared_ptr<Comment> getComment(Comment* comment);
    /// A coding or comment; meta-information ranges are never found here.
    static std::shared_ptr<Passage> getPassage(Passage* passage);

    static void enregisterObserver(PassageRegistryObserver& observer, bool activeOnly);
    static void enregisterObserver(PassageRegistryObserver& observer,
                                   const Subscription& subscription);
    static void deregisterObserver(PassageRegistryObserver& observer);
    static void beforeInsertNotification(const std::shared_ptr<Passage>& passage,
                                         const std::list<std::shared_ptr<Passage>>& mergeList);
    static void afterInsertNotification(Passage* passage);
    static void beforeUpdateNotification(PassageEvent event);
    static void updateNotification(PassageEvent event);
    static void beforeDeleteNotification(const std::shared_ptr<Passage>& passage);
    static void afterDeleteNotification(const std::shared_ptr<Passage>& passage);

    /// Stored, of a kind the project file writes, and in a document still registered.
    static bool isPassageRegisteredAndRelevant(const std::shared_ptr<Passage>& passage);
    /// Diagnostic dump of the active project's passages to standard output.
    static void printPassages();
    /// Whether the range carries a person (a speaker range).
    static bool isPersonRange(const std::shared_ptr<MetaInfoRange>& range);

    // Merging. Candidates come in the order the document's list holds them.
    static std::list<std::shared_ptr<Coding>>
    findMergeCandidates(const std::shared_ptr<Coding>& coding);
    static std::list<std::shared_ptr<Coding>>
    findMergeCandidates(const std::shared_ptr<Coding>& coding, Range range);
    /// Stored codings of `code` in the coding's document that overlap or touch `range`, the
    /// coding itself excluded.
    static std::list<std::shared_ptr<Coding>>
    findMergeCandidates(const std::shared_ptr<Coding>& coding, Range range,
                        const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<MetaInfoRange>>
    findMergeCandidates(const std::shared_ptr<MetaInfoRange>& range);
    static std::list<std::shared_ptr<MetaInfoRange>>
    findMergeCandidates(const std::shared_ptr<MetaInfoRange>& mir, Range range, MergeIntent intent);
    static std::list<std::shared_ptr<Comment>>
    findMergeCandidates(const std::shared_ptr<Comment>& comment);
    /// Comments of the same kind that chain onto `range` through overlapping or touching
    /// comments, whatever order they were stored in.
    static std::list<std::shared_ptr<Comment>>
    findMergeCandidates(const std::shared_ptr<Comment>& comment, Range range);
    /// The leading run of a list sorted by start that chains onto the passage.
    static std::list<std::shared_ptr<Passage>>
    findRealMergeCandidates(const std::shared_ptr<Passage>& passage,
                            const std::list<std::shared_ptr<Passage>>& sorted);
    /// Joins every chained run of the sorted list into its first passage; the others are
    /// removed (comments hand their memos to the survivor first). Not undoable.
    static void mergePassages(std::list<std::shared_ptr<Passage>> sorted);
    /// The repair pass after loading: merges adjoining comments of one kind and codings of one
    /// code in every text, and codings of one code in every memo.
    static void fixPassages(const std::shared_ptr<Project>& project);
    static std::list<std::shared_ptr<Passage>>
    asPassageList(const std::list<std::shared_ptr<Comment>>& comments);
    static std::list<std::shared_ptr<Passage>>
    asPassageList(const std::list<std::shared_ptr<Coding>>& codings);

    // Text edits: each adjustment runs through the installed `PassageSteps` (undoable commands
    // once the command layer is installed).
    /// After text was inserted over `inserted`: passages behind it move, passages whose append
    /// policy accepts it grow.
    static void expandPassages(Range inserted, const std::shared_ptr<Document>& doc);
    /// After `removed` was removed: passages lose its characters, move back, or go.
    static void narrowPassages(Range removed, const std::shared_ptr<Document>& doc);
    /// Moves every stored passage of the document that starts at `from` or later by `distance`
    /// in one pass and sends `afterShiftPassages` (for documents with `getInfoOnUpdate()`).
    /// The caller makes sure that no passage that stays lies between `from + distance` and
    /// `from`, so that the moved ones keep their order among all; returns how many moved.
    static std::size_t shiftPassages(const std::shared_ptr<Document>& doc, int from, int distance);

    // Queries; every result is a new list. "Sorted" is the position order (start, length, code
    // path of codings over the same characters; equal ones in collection order).
    static std::list<std::shared_ptr<Passage>> getPassages(const std::shared_ptr<Document>& doc);
    static std::list<std::weak_ptr<Passage>> getPassages(Document* doc);
    /// Not sorted: codings, then comments, then meta-information ranges, in stored order.
    static std::list<std::shared_ptr<Passage>> getPassages(const std::shared_ptr<Document>& doc,
                                                           const TypeFilter<Passage>& filter);
    static std::list<std::shared_ptr<Passage>> getPassages(const std::shared_ptr<Document>& doc,
                                                           Range range,
                                                           const TypeFilter<Passage>& filter);
    static std::list<std::weak_ptr<Passage>> getPassages(Document* doc, Range range,
                                                         const TypeFilter<Passage>& filter);
    static std::list<std::shared_ptr<Coding>> getCodings(const std::shared_ptr<Document>& doc);
    /// The same codings in the same order, as one array: for a caller that walks them once (a
    /// copy of the document) and has no use for a list's nodes.
    static std::vector<std::shared_ptr<Coding>>
    getSortedCodings(const std::shared_ptr<Document>& doc);
    /// The same as plain pointers, for a caller that reads each coding at once while nothing
    /// changes the document's codings (a snapshot's copy): no reference of each is taken.
    static std::vector<Coding*> getSortedCodingPointers(const Document* doc);
    /// The same pointers in position order only: codings over the same characters stand in an
    /// unspecified order among themselves, while those of one code keep their sorted order. For
    /// a caller that groups them by code.
    static std::vector<Coding*> getCodingPointersInPositionOrder(const Document* doc);
    static std::list<std::shared_ptr<Coding>> getCodings(const std::shared_ptr<Document>& doc,
                                                         const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<Coding>> getCodings(const std::shared_ptr<Document>& doc,
                                                         const Range& range);
    /// The document's comments in the order of `getComments` without a filter, as plain
    /// pointers, for a caller that reads each at once while nothing changes the document's
    /// comments (a snapshot's copy): no reference of each is taken and no list node made.
    static std::vector<Comment*> getCommentPointers(const Document* doc);
    static std::list<std::shared_ptr<Comment>> getComments(const std::shared_ptr<Document>& doc,
                                                           const TypeFilter<Passage>& filter);
    static std::list<std::shared_ptr<Comment>> getComments(const std::shared_ptr<Document>& doc,
                                                           Range range);
    static std::list<Comment*> getComments(const Document* doc, Range range);
    /// Whether a comment of the document carries a memo or an AI impulse, without listing them.
    static bool hasCommentWithMemos(const Document* doc);
    static std::list<std::shared_ptr<MetaInfoRange>>
    getMetaInfoRanges(const std::shared_ptr<Document>& doc);
    /// The same ranges in the same order, as one array: for a caller that walks them once (a
    /// copy of the document) and has no use for a list's nodes.
    static std::vector<std::shared_ptr<MetaInfoRange>>
    getSortedMetaInfoRanges(const std::shared_ptr<Document>& doc);
    /// The document's meta-information ranges in position order, as plain pointers, for a
    /// caller that reads them at once while nothing changes them (a reader checking a text it
    /// just filled): no reference of each is taken and no list node made.
    static std::vector<MetaInfoRange*> getMetaInfoRangePointersInPositionOrder(const Document* doc);
    /// Throws std::bad_function_call for an empty predicate when the document has ranges.
    static std::list<std::shared_ptr<MetaInfoRange>>
    getMetaInfoRanges(const std::shared_ptr<Document>& doc,
                      const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate);
    /// The same, of the ranges that overlap or touch `near` only.
    static std::list<std::shared_ptr<MetaInfoRange>>
    getMetaInfoRanges(const std::shared_ptr<Document>& doc, Range near,
                      const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate);
    /// The first range in position order that starts at or after `from` and passes
    /// `predicate`; null for none. Visits no range that starts before `from`.
    static std::shared_ptr<MetaInfoRange> getFirstMetaInfoRangeFrom(
        const std::shared_ptr<Document>& doc, int from,
        const std::function<bool(const std::shared_ptr<MetaInfoRange>&)>& predicate);

    /// Every coding of the code in every document; stored order, not sorted.
    static std::list<std::shared_ptr<Coding>> getCodings(const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<Coding>>
    getCodings(const std::vector<std::shared_ptr<Memo>>& memos);
    static std::list<std::shared_ptr<Coding>>
    getCodings(const std::list<std::shared_ptr<Memo>>& memos, const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<Coding>>
    getCodings(const std::vector<std::shared_ptr<Memo>>& memos, const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<Comment>> getComments(const std::shared_ptr<Project>& project);
    static std::list<std::shared_ptr<Comment>> getComments(const std::shared_ptr<Project>& project,
                                                           const TypeFilter<Passage>& filter);
    static std::list<std::shared_ptr<Passage>> getPassages(const std::shared_ptr<Project>& project,
                                                           const TypeFilter<Passage>& filter);
    /// Calls `visit` with each of the project's comments that pass the filter, in no particular
    /// order, without a list of them: for counts over the tens of thousands of comments of a
    /// long transcript, which a list of shared pointers takes long to build and free. `visit`
    /// changes no passage.
    static void forEachComment(const std::shared_ptr<Project>& project,
                               const TypeFilter<Passage>& filter,
                               const std::function<void(const Comment&)>& visit);

    static int getCodingCount(const std::shared_ptr<Code>& code);
    /// Sorts the codings stored in bulk since (a project just read) into the index by code
    /// now, which the first count of a code would do otherwise: a tenth of a second for the
    /// 400,000 codings of a large project, between two steps of its loading.
    static void indexCodingsByCode(const std::shared_ptr<Project>& project);
    /// The codings of all descendants of the code (the code itself not included).
    static int getChildCodingCount(const std::shared_ptr<Code>& code);
    static int getCommentCount(const std::shared_ptr<Project>& project,
                               const TypeFilter<Passage>& filter);

    /// The text's codings of the code, then those of the memos of its comments, then those of
    /// its own memos.
    static std::list<std::shared_ptr<Coding>>
    getAllConnectedCodings(const std::shared_ptr<Text>& text, const std::shared_ptr<Code>& code);
    static std::list<std::shared_ptr<Coding>>
    getAllConnectedCodings(const std::shared_ptr<Text>& text);
    /// The connected codings of the code of each live text member, in member order, then the
    /// codings of the code of the group's own memos. Empty for a null group.
    static std::list<std::shared_ptr<Coding>>
    getAllConnectedCodings(const std::shared_ptr<Group>& group, const std::shared_ptr<Code>& code);
    /// The connected codings of the code of the dialog's original, then of its conversation
    /// text, then the codings of the code of the dialog's memos; the prompt is not included.
    /// Empty for a null dialog.
    static std::list<std::shared_ptr<Coding>>
    getAllConnectedCodings(const std::shared_ptr<AIDialog>& dialog,
                           const std::shared_ptr<Code>& code);

    /// The ids of the side-panel items a passage counts for: for a passage in a text the text
    /// and the groups of the active project that contain it; in a document of an AI dialog the
    /// dialog; in a memo those of its owner (a text, a comment in a text, an AI dialog or a
    /// group). Empty otherwise, for a null passage and for a memo whose owner is gone.
    static std::list<int> getConnectedLeftItems(const Passage* passage);

    /// OR: a then b. AND: the parts of a that lie inside sub-passages of b of the same
    /// document. NAND: the parts of a that lie inside none.
    static SubPassages combineSubPassages(SubPassages a, SubPassages b, CodeFilterOperator op);
    /// Sorted for output by the place of each passage relative to `order` (reversed first when
    /// it holds two or more items), then by start.
    static SubPassages orderSubPassages(SubPassages subPassages,
                                        std::list<std::shared_ptr<DataItem>> order);
    static void appendComments(SubPassages& subPassages, const std::shared_ptr<Text>& text);
    /// `appendComments` for each live text member of the group, in member order.
    static void appendMemos(SubPassages& subPassages, const std::shared_ptr<Group>& group);

    /// a before b in position order (`isLessThen`).
    static bool compare_pos_code(const std::shared_ptr<Passage>& a,
                                 const std::shared_ptr<Passage>& b);
    static bool compare_raw_doc_pos_code(Passage* a, Passage* b);
    static bool compare_shared_doc_pos_code(const std::shared_ptr<Passage>& a,
                                            const std::shared_ptr<Passage>& b);

private:
    friend class Coding;
    /// Keeps the code index in step when a stored coding changes its code.
    static void codeChanged(Coding& coding, const std::shared_ptr<Code>& before);
};
