#pragma once

#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Subscription.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class AIImpuls;
class Document;
class Memo;
class Memoable;
class Paragraph;
class Project;
class Text;

/// The ordered documents of each project (texts, memos, AI impulses and others), with the
/// factories of texts (titles unique per project), memos and AI impulses, and the document
/// notifications. Static members only.
///
/// Factories build documents without inserting them; `insert` (mostly inside a command) lists a
/// document under its project and makes it the recent document.
///
/// Threads: the map from project to list and the recent slots are guarded, so a worker may work
/// on the documents of its own project (a snapshot) while the main thread works on others. The
/// list of one project is used by one thread at a time; notifications run on that thread
/// without any lock held.
class DocumentRegistry {
public:
    DocumentRegistry() = delete;

    // Factories; the recent document (and for texts the recent text) become the new one.
    static std::shared_ptr<Text> createText(const std::wstring& title,
                                            const std::shared_ptr<Project>& project);
    static std::shared_ptr<Text> createText(const std::wstring& title,
                                            const std::vector<std::wstring>& paragraphs,
                                            const std::shared_ptr<Project>& project);
    static std::shared_ptr<Text> createText(const std::wstring& title, const std::wstring& content,
                                            const std::vector<int>& paraStarts,
                                            const std::shared_ptr<Memo>& memo,
                                            const std::shared_ptr<Project>& project);
    static std::shared_ptr<Text> createText(const std::wstring& title, const std::wstring& content,
                                            const std::vector<int>& paraStarts,
                                            const std::shared_ptr<Project>& project);
    /// The title in UTF-8.
    static std::shared_ptr<Text> createText(const std::string& title,
                                            const std::shared_ptr<Project>& project);
    static std::shared_ptr<Text> createText(const std::string& title,
                                            const std::vector<std::wstring>& paragraphs,
                                            const std::shared_ptr<Project>& project);
    /// A new empty text with no title, for a reader that sets the title the file gives: no
    /// search for a free title, which would walk every document once for each text read.
    static std::shared_ptr<Text> createUntitledText(const std::shared_ptr<Project>& project);
    static std::shared_ptr<Memo> createMemo(const std::weak_ptr<Memoable>& owner);
    static std::shared_ptr<Memo> createMemo(const std::weak_ptr<Memoable>& owner,
                                            const std::vector<std::wstring>& paragraphs);
    static std::shared_ptr<Memo> createMemo(const std::weak_ptr<Memoable>& owner,
                                            const std::wstring& content,
                                            const std::vector<int>& paraStarts);
    static std::shared_ptr<AIImpuls> createImpuls(const std::weak_ptr<Memoable>& owner);
    static std::shared_ptr<AIImpuls> createImpuls(const std::weak_ptr<Memoable>& owner,
                                                  const std::vector<std::wstring>& paragraphs);
    static std::shared_ptr<AIImpuls> createImpuls(const std::weak_ptr<Memoable>& owner,
                                                  const std::wstring& content,
                                                  const std::vector<int>& paraStarts);

    /// `title`, or `title` + "_" + n with the smallest n from 1 on that no text of the project
    /// bears (exact, case-sensitive); memos and other documents do not count.
    static std::wstring testTitle(const std::wstring& title,
                                  const std::shared_ptr<Project>& project);

    /// Sets the document's project, then lists it before the element at `index` (a negative
    /// index or one beyond the end appends); it becomes the recent document and, with `notify`,
    /// `afterCreateDocument` is sent. A listed document only gets its project set.
    static void insert(const std::shared_ptr<Document>& document, int index,
                       const std::shared_ptr<Project>& project, bool notify);
    /// Takes the document out between `beforeDeleteDocument` and `afterDeleteDocument`;
    /// nothing for an unlisted document.
    static void remove(const std::shared_ptr<Document>& document);
    /// Puts the document before `before` (at the end when `before` is null, unlisted or the
    /// document itself) and sends `afterMoveDocument`. An unlisted document is logged as a
    /// warning and changes nothing.
    static void moveBefore(const std::shared_ptr<Document>& document,
                           const std::shared_ptr<Document>& before);
    /// The next document of the project; null for the last or an unlisted one.
    static std::shared_ptr<Document> getSuccessor(const std::shared_ptr<Document>& document);
    /// -1 when not listed.
    static int getIndex(const std::shared_ptr<Document>& document);
    /// The index among the project's texts; 0 for null, the number of texts when not found.
    static int getTextIndex(const std::shared_ptr<Text>& text);
    /// The listed shared pointer of the object; null for null or an unlisted document.
    static std::shared_ptr<Document> getDocument(const Document* document);
    static std::shared_ptr<Document> getNullDocument();
    static std::list<std::shared_ptr<Document>>
    getAllDocuments(const std::shared_ptr<Project>& project);
    static std::list<std::shared_ptr<Text>> getAllTexts(const std::shared_ptr<Project>& project);
    /// Whether the project lists a text, without a list of them.
    static bool hasTexts(const std::shared_ptr<Project>& project);
    /// Memos and AI impulses.
    static std::list<std::shared_ptr<Memo>> getAllMemos(const std::shared_ptr<Project>& project);
    static std::list<std::shared_ptr<Memo>>
    getAllAIImpulses(const std::shared_ptr<Project>& project);
    /// The memos and AI impulses of the project's codes, codes in tree order.
    static std::list<std::shared_ptr<Memo>>
    getAllCodeComments(const std::shared_ptr<Project>& project);
    static bool isCodingInMemoExisting(const std::shared_ptr<Project>& project);
    /// The first text named exactly `title`; null when none.
    static std::shared_ptr<Text> getText(const std::shared_ptr<Project>& project,
                                         const std::wstring& title);
    /// One paragraph per start, each with its separator.
    static std::list<std::shared_ptr<Paragraph>>
    buildParagraphList(const std::shared_ptr<Document>& document);
    static std::shared_ptr<Document> getRecent();
    /// The text created last by a text factory, whatever project is asked for.
    static std::shared_ptr<Text> getRecentText(const std::shared_ptr<Project>& project);

    /// Removes every document, first to last, with the delete notifications; then the entry.
    static void clear(const std::shared_ptr<Project>& project);
    /// Drops the project's entry without notifications, and the recent slots that belong to it.
    static void bulkClear(const std::shared_ptr<Project>& project);

    /// `activeOnly`: only about documents of the `ACTIVE_READY` project. Entering again replaces
    /// the subscription; observers are told in the order they were first entered.
    static void enregisterObserver(DocumentRegistryObserver& observer, bool activeOnly);
    static void enregisterObserver(DocumentRegistryObserver& observer,
                                   const Subscription& subscription);
    static void deregisterObserver(DocumentRegistryObserver& observer);
    /// Sends `afterUpdateDocument`, unless the event has no document or the document's
    /// `getInfoOnUpdate()` is off.
    static void updateNotification(const DocumentChangeEvent& event);
};
