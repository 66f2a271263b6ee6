#include "data/DocumentRegistry.h"

#include "data/Code.h"
#include "data/DocumentOverlays.h"
#include "data/Memo.h"
#include "data/NullDocument.h"
#include "data/Paragraph.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/Converter.h"
#include "utils/LogManager.h"
#include "utils/MainThread.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

/// A project's documents in their order, with a set of them: a load or a snapshot inserts
/// thousands of memos one by one, and each insert asks whether the document is listed already.
/// A deque, so that closing a project takes documents off the front without moving the rest.
class DocumentList {
public:
    using Items = std::deque<std::shared_ptr<Document>>;

    bool holds(const Document& document) const { return m_members.contains(&document); }
    /// The listed document behind `document`, or null: asked for every passage a save writes.
    std::shared_ptr<Document> shared(const Document& document) const
    {
        const auto found = m_members.find(&document);
        return found == m_members.end() ? nullptr : found->second;
    }
    const Items& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    /// Whether a text is listed, without a walk: every memo a merge or a load makes asks it
    /// through the observers of new documents.
    bool holdsTexts() const { return m_textCount > 0; }
    const std::shared_ptr<Document>& front() const { return m_items.front(); }

    /// The document's place, or the end when it is not listed.
    Items::const_iterator find(const std::shared_ptr<Document>& document) const
    {
        if (!holds(*document)) {
            return m_items.end();
        }
        // The document just appended is asked for most (a snapshot or a merge asks for the place
        // of each memo it makes): found without a walk over all the project's documents.
        if (m_items.back() == document) {
            return std::prev(m_items.end());
        }
        return std::find(m_items.begin(), m_items.end(), document);
    }
    void insert(Items::const_iterator place, const std::shared_ptr<Document>& document)
    {
        m_items.insert(place, document);
        m_members.emplace(document.get(), document);
        m_textCount += isText(*document) ? 1 : 0;
    }
    void erase(Items::const_iterator place)
    {
        m_textCount -= isText(**place) ? 1 : 0;
        m_members.erase(place->get());
        m_items.erase(place);
    }
    void swap(DocumentList& other) noexcept
    {
        m_items.swap(other.m_items);
        m_members.swap(other.m_members);
        std::swap(m_textCount, other.m_textCount);
    }

    static bool isText(const Document& document)
    {
        return (document.getTagSet() & static_cast<std::uint64_t>(DataItemType::TEXT)) != 0;
    }

private:
    Items m_items;
    std::unordered_map<const Document*, std::shared_ptr<Document>> m_members;
    std::size_t m_textCount = 0;
};

struct DocumentStore {
    std::mutex mutex;
    // Map nodes stay where they are while other projects come and go, so a list may be used
    // without the lock by the thread that works on its project.
    std::map<std::shared_ptr<Project>, DocumentList, std::owner_less<std::shared_ptr<Project>>>
        documents;
    std::shared_ptr<Document> recentDocument;
    std::shared_ptr<Text> recentText;
};

DocumentStore& documentStore()
{
    static auto* instance = new DocumentStore;
    return *instance;
}

/// The documentObservers in the order they were first entered, so that notifications run in the
/// same order in every run.
class Observers {
public:
    void enregister(DocumentRegistryObserver& observer, const Subscription& subscription)
    {
        std::lock_guard lock(m_mutex);
        for (auto& entry : m_entries) {
            if (entry.first == &observer) {
                entry.second = subscription;
                return;
            }
        }
        m_entries.emplace_back(&observer, subscription);
        ++m_generation;
    }

    void deregister(DocumentRegistryObserver& observer)
    {
        std::lock_guard lock(m_mutex);
        if (std::erase_if(m_entries, [&observer](const auto& entry) {
                return entry.first == &observer;
            }) > 0) {
            ++m_generation;
        }
    }

    /// Calls `hook` for every observer whose subscription lets the project through;
    /// documentObservers that leave during the notification are skipped.
    template <class Hook> void notify(const Project* project, Hook&& hook)
    {
        if (project == nullptr) {
            return;
        }
        // Removing a large project notifies twice per document: the targets stay on the stack,
        // and while nobody entered or left since they were taken, each is still entered without
        // asking the lock again.
        boost::container::small_vector<DocumentRegistryObserver*, 32> targets;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            generation = m_generation;
            for (const auto& [observer, subscription] : m_entries) {
                if (subscription.lets(project)) {
                    targets.push_back(observer);
                }
            }
        }
        for (DocumentRegistryObserver* observer : targets) {
            if (m_generation.load() == generation || contains(observer)) {
                hook(*observer);
            }
        }
    }

private:
    bool contains(DocumentRegistryObserver* observer)
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [observer](const auto& entry) { return entry.first == observer; });
    }

    std::mutex m_mutex;
    std::vector<std::pair<DocumentRegistryObserver*, Subscription>> m_entries;
    /// Counts the entries and departures, so that a notification sees whether its targets are
    /// all still entered.
    std::atomic<std::uint64_t> m_generation{0};
};

Observers& documentObservers()
{
    static auto* instance = new Observers;
    return *instance;
}

/// The project's list, created empty when missing.
DocumentList& documentListOf(const std::shared_ptr<Project>& project)
{
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    return all.documents[project];
}

/// The list that holds the document. Usually its project's list; a memo, though, reports the
/// project of its owner, which can differ from the project it was registered in (its owner was
/// moved or belongs to another project), so on the main thread the other lists are searched
/// before giving up. The project's (possibly empty) list when no list holds it.
DocumentList& documentListOf(const Document& document)
{
    DocumentList& own = documentListOf(document.getProject());
    if (own.holds(document) || !MainThread::isCurrent()) {
        // A worker reads only its snapshot's own lists: the other projects' lists belong to the
        // main thread, which changes them without the lock.
        return own;
    }
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    for (auto& [project, list] : all.documents) {
        if (list.holds(document)) {
            return list;
        }
    }
    return own;
}

void remember(const std::shared_ptr<Document>& document, const std::shared_ptr<Text>& text)
{
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    all.recentDocument = document;
    if (text) {
        all.recentText = text;
    }
}

std::shared_ptr<Text> rememberText(std::shared_ptr<Text> text)
{
    remember(text, text);
    return text;
}

template <class T> std::shared_ptr<T> rememberDocument(std::shared_ptr<T> document)
{
    remember(document, nullptr);
    return document;
}

}  // namespace

std::shared_ptr<Text> DocumentRegistry::createText(const std::wstring& title,
                                                   const std::shared_ptr<Project>& project)
{
    return rememberText(std::make_shared<Text>(testTitle(title, project), project));
}

std::shared_ptr<Text> DocumentRegistry::createText(const std::wstring& title,
                                                   const std::vector<std::wstring>& paragraphs,
                                                   const std::shared_ptr<Project>& project)
{
    return rememberText(std::make_shared<Text>(testTitle(title, project), paragraphs, project));
}

std::shared_ptr<Text> DocumentRegistry::createText(const std::wstring& title,
                                                   const std::wstring& content,
                                                   const std::vector<int>& paraStarts,
                                                   const std::shared_ptr<Memo>& memo,
                                                   const std::shared_ptr<Project>& project)
{
    return rememberText(
        std::make_shared<Text>(testTitle(title, project), content, paraStarts, memo, project));
}

std::shared_ptr<Text> DocumentRegistry::createText(const std::wstring& title,
                                                   const std::wstring& content,
                                                   const std::vector<int>& paraStarts,
                                                   const std::shared_ptr<Project>& project)
{
    return rememberText(
        std::make_shared<Text>(testTitle(title, project), content, paraStarts, project));
}

std::shared_ptr<Text> DocumentRegistry::createText(const std::string& title,
                                                   const std::shared_ptr<Project>& project)
{
    return createText(Converter::str2wstr(title), project);
}

std::shared_ptr<Text> DocumentRegistry::createText(const std::string& title,
                                                   const std::vector<std::wstring>& paragraphs,
                                                   const std::shared_ptr<Project>& project)
{
    return createText(Converter::str2wstr(title), paragraphs, project);
}

std::shared_ptr<Text> DocumentRegistry::createUntitledText(const std::shared_ptr<Project>& project)
{
    return rememberText(std::make_shared<Text>(std::wstring(), project));
}

std::shared_ptr<Memo> DocumentRegistry::createMemo(const std::weak_ptr<Memoable>& owner)
{
    return rememberDocument(std::make_shared<Memo>(owner));
}

std::shared_ptr<Memo> DocumentRegistry::createMemo(const std::weak_ptr<Memoable>& owner,
                                                   const std::vector<std::wstring>& paragraphs)
{
    return rememberDocument(std::make_shared<Memo>(owner, paragraphs));
}

std::shared_ptr<Memo> DocumentRegistry::createMemo(const std::weak_ptr<Memoable>& owner,
                                                   const std::wstring& content,
                                                   const std::vector<int>& paraStarts)
{
    return rememberDocument(std::make_shared<Memo>(owner, content, paraStarts));
}

std::shared_ptr<AIImpuls> DocumentRegistry::createImpuls(const std::weak_ptr<Memoable>& owner)
{
    return rememberDocument(std::make_shared<AIImpuls>(owner));
}

std::shared_ptr<AIImpuls>
DocumentRegistry::createImpuls(const std::weak_ptr<Memoable>& owner,
                               const std::vector<std::wstring>& paragraphs)
{
    return rememberDocument(std::make_shared<AIImpuls>(owner, paragraphs));
}

std::shared_ptr<AIImpuls> DocumentRegistry::createImpuls(const std::weak_ptr<Memoable>& owner,
                                                         const std::wstring& content,
                                                         const std::vector<int>& paraStarts)
{
    return rememberDocument(std::make_shared<AIImpuls>(owner, content, paraStarts));
}

std::wstring DocumentRegistry::testTitle(const std::wstring& title,
                                         const std::shared_ptr<Project>& project)
{
    if (project && project->getProjectType() == ProjectType::SNAPSHOT) {
        // A snapshot's texts take their sources' titles as they are, alike or not: a search for
        // a free title would only be undone, and would walk every document once for each text.
        return title;
    }
    // Walks the list itself and compares the names in place: a project's texts are created one
    // by one (a load), and a copy of every text and name for each would grow with the square of
    // their number.
    const DocumentList::Items& documents = documentListOf(project).items();
    std::wstring candidate = title;
    unsigned counter = 0;
    bool taken = true;
    while (taken) {
        taken = std::any_of(documents.begin(), documents.end(), [&candidate](const auto& document) {
            if ((document->getTagSet() & static_cast<std::uint64_t>(DataItemType::TEXT)) == 0) {
                return false;
            }
            const auto* text = dynamic_cast<const Text*>(document.get());
            return text != nullptr && text->storedName() == candidate;
        });
        if (taken) {
            ++counter;
            candidate = title + L"_" + std::to_wstring(counter);
        }
    }
    return candidate;
}

void DocumentRegistry::insert(const std::shared_ptr<Document>& document, int index,
                              const std::shared_ptr<Project>& project, bool notify)
{
    document->setProject(project);
    DocumentList& list = documentListOf(project);
    if (list.holds(*document)) {
        return;
    }
    const bool atEnd = index < 0 || index >= static_cast<int>(list.size());
    list.insert(atEnd ? list.items().end() : list.items().begin() + index, document);
    remember(document, nullptr);
    if (notify) {
        Document* raw = document.get();
        documentObservers().notify(raw->getProject().get(), [raw](DocumentRegistryObserver& o) {
            o.afterCreateDocument(raw);
        });
    }
}

void DocumentRegistry::remove(const std::shared_ptr<Document>& document)
{
    DocumentList& list = documentListOf(*document);
    if (!list.holds(*document)) {
        return;
    }
    Document* raw = document.get();
    const std::shared_ptr<Project> project = raw->getProject();
    documentObservers().notify(project.get(),
                               [raw](DocumentRegistryObserver& o) { o.beforeDeleteDocument(raw); });
    // An observer may have changed the list: look for the document again.
    if (const auto found = list.find(document); found != list.items().end()) {
        list.erase(found);
    }
    documentObservers().notify(project.get(),
                               [raw](DocumentRegistryObserver& o) { o.afterDeleteDocument(raw); });
}

void DocumentRegistry::moveBefore(const std::shared_ptr<Document>& document,
                                  const std::shared_ptr<Document>& before)
{
    DocumentList& list = documentListOf(*document);
    const auto found = list.find(document);
    if (found == list.items().end()) {
        LogManager::getInstance()->log("DocumentRegistry::moveBefore: document not in registry");
        return;
    }
    list.erase(found);
    const auto place = before ? list.find(before) : list.items().end();
    list.insert(place, document);
    Document* raw = document.get();
    documentObservers().notify(raw->getProject().get(),
                               [raw](DocumentRegistryObserver& o) { o.afterMoveDocument(raw); });
}

std::shared_ptr<Document> DocumentRegistry::getSuccessor(const std::shared_ptr<Document>& document)
{
    const DocumentList& list = documentListOf(*document);
    const auto found = list.find(document);
    if (found == list.items().end() || std::next(found) == list.items().end()) {
        return nullptr;
    }
    return *std::next(found);
}

int DocumentRegistry::getIndex(const std::shared_ptr<Document>& document)
{
    const DocumentList& list = documentListOf(*document);
    const auto found = list.find(document);
    return found == list.items().end() ? -1 : static_cast<int>(found - list.items().begin());
}

int DocumentRegistry::getTextIndex(const std::shared_ptr<Text>& text)
{
    if (!text) {
        return 0;
    }
    int index = 0;
    for (const auto& listed : getAllTexts(text->getProject())) {
        if (listed == text) {
            return index;
        }
        ++index;
    }
    return index;
}

std::shared_ptr<Document> DocumentRegistry::getDocument(const Document* document)
{
    if (document == nullptr) {
        return nullptr;
    }
    return documentListOf(*document).shared(*document);
}

std::shared_ptr<Document> DocumentRegistry::getNullDocument()
{
    return NullDocument::getShPtr();
}

std::list<std::shared_ptr<Document>>
DocumentRegistry::getAllDocuments(const std::shared_ptr<Project>& project)
{
    const DocumentList::Items& list = documentListOf(project).items();
    return std::list<std::shared_ptr<Document>>(list.begin(), list.end());
}

std::list<std::shared_ptr<Text>>
DocumentRegistry::getAllTexts(const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Text>> texts;
    for (const auto& document : documentListOf(project).items()) {
        if ((document->getTagSet() & static_cast<std::uint64_t>(DataItemType::TEXT)) != 0) {
            texts.push_back(std::dynamic_pointer_cast<Text>(document));
        }
    }
    return texts;
}

bool DocumentRegistry::hasTexts(const std::shared_ptr<Project>& project)
{
    return documentListOf(project).holdsTexts();
}

std::list<std::shared_ptr<Memo>>
DocumentRegistry::getAllMemos(const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Memo>> memos;
    for (const auto& document : documentListOf(project).items()) {
        if ((document->getTagSet() & static_cast<std::uint64_t>(DataItemType::MEMO)) != 0) {
            memos.push_back(std::dynamic_pointer_cast<Memo>(document));
        }
    }
    return memos;
}

std::list<std::shared_ptr<Memo>>
DocumentRegistry::getAllAIImpulses(const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Memo>> impulses;
    for (const auto& document : documentListOf(project).items()) {
        if (document->getTagValue() == DataItemType::AI_IMPULS) {
            impulses.push_back(std::dynamic_pointer_cast<Memo>(document));
        }
    }
    return impulses;
}

std::list<std::shared_ptr<Memo>>
DocumentRegistry::getAllCodeComments(const std::shared_ptr<Project>& project)
{
    std::list<std::shared_ptr<Memo>> memos;
    if (!project || !project->getRootCode()) {
        return memos;
    }
    for (const auto& code : project->getCodes()) {
        if (code->hasMemos()) {
            memos.splice(memos.end(), code->getMemos(TypeFilter<Memo>()));
        }
    }
    return memos;
}

bool DocumentRegistry::isCodingInMemoExisting(const std::shared_ptr<Project>& project)
{
    const DocumentOverlays& overlays = DocumentOverlays::get();
    for (const auto& memo : getAllMemos(project)) {
        if (overlays.hasCodings(memo)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Text> DocumentRegistry::getText(const std::shared_ptr<Project>& project,
                                                const std::wstring& title)
{
    for (const auto& text : getAllTexts(project)) {
        if (text->getName() == title) {
            return text;
        }
    }
    return nullptr;
}

std::list<std::shared_ptr<Paragraph>>
DocumentRegistry::buildParagraphList(const std::shared_ptr<Document>& document)
{
    std::list<std::shared_ptr<Paragraph>> paragraphs;
    const std::vector<int>& starts = document->getParaStartsRef();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : document->getContentLength();
        paragraphs.push_back(
            std::make_shared<Paragraph>(document, Range(starts[i], end - starts[i])));
    }
    return paragraphs;
}

std::shared_ptr<Document> DocumentRegistry::getRecent()
{
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    return all.recentDocument;
}

std::shared_ptr<Text> DocumentRegistry::getRecentText(const std::shared_ptr<Project>&)
{
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    return all.recentText;
}

void DocumentRegistry::clear(const std::shared_ptr<Project>& project)
{
    DocumentList& list = documentListOf(project);
    while (!list.empty()) {
        const std::shared_ptr<Document> document = list.front();
        Document* raw = document.get();
        documentObservers().notify(
            project.get(), [raw](DocumentRegistryObserver& o) { o.beforeDeleteDocument(raw); });
        if (!list.empty() && list.front() == document) {
            list.erase(list.items().begin());
        } else if (const auto found = list.find(document); found != list.items().end()) {
            list.erase(found);
        }
        documentObservers().notify(
            project.get(), [raw](DocumentRegistryObserver& o) { o.afterDeleteDocument(raw); });
    }
    DocumentStore& all = documentStore();
    std::lock_guard lock(all.mutex);
    all.documents.erase(project);
}

void DocumentRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    std::shared_ptr<Document> dropped;
    std::shared_ptr<Text> droppedText;
    DocumentList droppedList;
    {
        DocumentStore& all = documentStore();
        std::lock_guard lock(all.mutex);
        const auto found = all.documents.find(project);
        if (found != all.documents.end()) {
            droppedList.swap(found->second);
            all.documents.erase(found);
        }
        if (all.recentDocument && all.recentDocument->getProject().get() == project.get()) {
            dropped.swap(all.recentDocument);
        }
        if (all.recentText && all.recentText->getProject().get() == project.get()) {
            droppedText.swap(all.recentText);
        }
    }
    // The documents are released here, outside the lock.
}

void DocumentRegistry::enregisterObserver(DocumentRegistryObserver& observer, bool activeOnly)
{
    documentObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void DocumentRegistry::enregisterObserver(DocumentRegistryObserver& observer,
                                          const Subscription& subscription)
{
    documentObservers().enregister(observer, subscription);
}

void DocumentRegistry::deregisterObserver(DocumentRegistryObserver& observer)
{
    documentObservers().deregister(observer);
}

void DocumentRegistry::updateNotification(const DocumentChangeEvent& event)
{
    Document* document = event.getDocument();
    if (document == nullptr || !document->getInfoOnUpdate()) {
        return;
    }
    documentObservers().notify(document->getProject().get(), [&event](DocumentRegistryObserver& o) {
        o.afterUpdateDocument(event);
    });
}
