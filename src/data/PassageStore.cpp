#include "data/PassageStore.h"

#include "data/Code.h"
#include "data/Project.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <shared_mutex>

namespace {

/// Every project's store, and where the passages of each document are kept.
struct AllStores {
    std::shared_mutex mutex;
    std::map<std::shared_ptr<Project>, std::unique_ptr<PassageStore>,
             std::owner_less<std::shared_ptr<Project>>>
        byProject;
    // The stores hold the documents, so a key stays valid while its entry exists.
    std::unordered_map<const Document*, DocumentPassages*> byDocument;
};

AllStores& allStores()
{
    static auto* instance = new AllStores;
    return *instance;
}

}  // namespace

PassageStore::~PassageStore() = default;

DocumentPassages* PassageStore::find(const Document* document)
{
    if (document == nullptr) {
        return nullptr;
    }
    AllStores& all = allStores();
    std::shared_lock lock(all.mutex);
    const auto found = all.byDocument.find(document);
    return found == all.byDocument.end() ? nullptr : found->second;
}

DocumentPassages& PassageStore::findOrCreate(const DocPtr& document)
{
    if (DocumentPassages* existing = find(document.get())) {
        return *existing;
    }
    AllStores& all = allStores();
    std::unique_lock lock(all.mutex);
    if (const auto found = all.byDocument.find(document.get()); found != all.byDocument.end()) {
        return *found->second;
    }
    auto& store = all.byProject[document->getProject()];
    if (!store) {
        store = std::make_unique<PassageStore>();
    }
    auto& passages = store->m_documents[document];
    passages = std::make_unique<DocumentPassages>(*store);
    all.byDocument.emplace(document.get(), passages.get());
    return *passages;
}

PassageStore* PassageStore::find(const std::shared_ptr<Project>& project)
{
    AllStores& all = allStores();
    std::shared_lock lock(all.mutex);
    const auto found = all.byProject.find(project);
    return found == all.byProject.end() ? nullptr : found->second.get();
}

std::unique_ptr<PassageStore> PassageStore::extract(const std::shared_ptr<Project>& project)
{
    AllStores& all = allStores();
    std::unique_lock lock(all.mutex);
    const auto found = all.byProject.find(project);
    if (found == all.byProject.end()) {
        return nullptr;
    }
    std::unique_ptr<PassageStore> store = std::move(found->second);
    all.byProject.erase(found);
    for (const auto& [document, passages] : store->m_documents) {
        all.byDocument.erase(document.get());
    }
    return store;
}

std::uint64_t PassageStore::nextSeq()
{
    static std::atomic<std::uint64_t> seq = 0;
    return ++seq;
}

namespace {

using CodeEntry = PassageStore::CodeCodings::Entry;

/// The store's order of the code index: documents in the store's order, then numbers. Two
/// entries of one document point to the same key of the store.
bool codeEntryLess(const CodeEntry& a, const CodeEntry& b)
{
    return a.document != b.document ? a.document->owner_before(*b.document) : a.seq < b.seq;
}

bool codeEntryBefore(const CodeEntry& entry, const PassageStore::DocPtr& document,
                     std::uint64_t seq)
{
    if (entry.document->owner_before(document)) {
        return true;
    }
    return !document.owner_before(*entry.document) && entry.seq < seq;
}

bool sameCodeEntry(const CodeEntry& a, const CodeEntry& b)
{
    return a.document == b.document && a.seq == b.seq;
}

}  // namespace

PassageStore::CodeCodings::const_iterator
PassageStore::CodeCodings::firstOf(const DocPtr& document) const
{
    return std::lower_bound(
        m_entries.begin(), m_entries.end(), document,
        [](const Entry& entry, const DocPtr& doc) { return entry.document->owner_before(doc); });
}

bool PassageStore::CodeCodings::isOf(const Entry& entry, const DocPtr& document)
{
    return !entry.document->owner_before(document) && !document.owner_before(*entry.document);
}

bool PassageStore::CodeCodings::insert(Entry entry)
{
    const auto place = std::lower_bound(m_entries.begin(), m_entries.end(), entry, codeEntryLess);
    if (place != m_entries.end() && sameCodeEntry(*place, entry)) {
        return false;
    }
    m_entries.insert(place, std::move(entry));
    return true;
}

void PassageStore::CodeCodings::insertSorted(std::vector<Entry>::iterator first,
                                             std::vector<Entry>::iterator last)
{
    if (!m_entries.empty() && last - first <= SMALL_RUN) {
        for (auto it = first; it != last; ++it) {
            insert(std::move(*it));
        }
        return;
    }
    const std::size_t held = m_entries.size();
    m_entries.reserve(held + static_cast<std::size_t>(last - first));
    std::move(first, last, std::back_inserter(m_entries));
    if (held == 0) {
        return;
    }
    const auto middle = m_entries.begin() + static_cast<std::ptrdiff_t>(held);
    std::inplace_merge(m_entries.begin(), middle, m_entries.end(), codeEntryLess);
    // An entry held already stays as it was; the merge puts the held one first.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(), sameCodeEntry),
                    m_entries.end());
}

bool PassageStore::CodeCodings::erase(const DocPtr& document, std::uint64_t seq)
{
    const auto place = std::lower_bound(m_entries.begin(), m_entries.end(), seq,
                                        [&](const Entry& entry, std::uint64_t value) {
                                            return codeEntryBefore(entry, document, value);
                                        });
    if (place == m_entries.end() || place->seq != seq || !isOf(*place, document)) {
        return false;
    }
    m_entries.erase(place);
    return true;
}

void PassageStore::CodeCodings::eraseSorted(std::vector<Entry>::const_iterator first,
                                            std::vector<Entry>::const_iterator last)
{
    if (last - first <= SMALL_RUN) {
        for (auto it = first; it != last; ++it) {
            erase(*it->document, it->seq);
        }
        return;
    }
    // Both run in the index's order: one walk over the entries finds each one to drop.
    auto next = first;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& entry) {
                                       while (next != last && codeEntryLess(*next, entry)) {
                                           ++next;
                                       }
                                       return next != last && sameCodeEntry(*next, entry);
                                   }),
                    m_entries.end());
}

PassageStore::CodeCodings::Entry PassageStore::entryOf(const std::shared_ptr<Coding>& coding,
                                                       std::uint64_t seq) const
{
    const auto found = m_documents.find(coding->getDocument());
    return CodeCodings::Entry{found == m_documents.end() ? nullptr : &found->first, seq, coding};
}

void PassageStore::indexCode(const std::shared_ptr<Coding>& coding, std::uint64_t seq)
{
    CodeCodings::Entry entry = entryOf(coding, seq);
    if (coding->getCode() && entry.document != nullptr) {
        m_codeChanges.push_back({coding->getCode().get(), std::move(entry), true});
        applyManyCodeChanges();
    }
}

void PassageStore::applyManyCodeChanges() const
{
    // The changes of a long work (the codings a merge copies) go in by the thousand while it
    // runs, between the window's answers, rather than all at the first count of a code after
    // it, which of a long transcript took longer than a pause the user does not notice. Not
    // before the codings stored in bulk are indexed: a change may name one of those, and the
    // sort of all of them is for the first count.
    if (m_codeChanges.size() >= CODE_CHANGES_APPLIED_FROM && m_waitingForIndex.empty()) {
        applyCodeChanges();
    }
}

void PassageStore::indexCodeLater(const std::shared_ptr<Coding>& coding, std::uint64_t seq)
{
    if (const Code* code = coding->getCode().get()) {
        CodeCodings::Entry entry = entryOf(coding, seq);
        if (entry.document != nullptr) {
            m_waitingForIndex.emplace_back(code, std::move(entry));
        }
    }
}

void PassageStore::indexWaitingCodings() const
{
    if (!m_waitingForIndex.empty()) {
        std::sort(m_waitingForIndex.begin(), m_waitingForIndex.end(),
                  [](const auto& a, const auto& b) {
                      return a.first != b.first ? std::less<const Code*>()(a.first, b.first)
                                                : codeEntryLess(a.second, b.second);
                  });
        // The entries of each code go in as one sorted run.
        std::vector<CodeCodings::Entry> run;
        for (std::size_t k = 0; k < m_waitingForIndex.size();) {
            const Code* code = m_waitingForIndex[k].first;
            run.clear();
            for (; k < m_waitingForIndex.size() && m_waitingForIndex[k].first == code; ++k) {
                run.push_back(std::move(m_waitingForIndex[k].second));
            }
            m_byCode[code].insertSorted(run.begin(), run.end());
        }
        m_waitingForIndex.clear();
        m_waitingForIndex.shrink_to_fit();
    }
    // After the bulk insertions: a coding stored in bulk may have been removed or given another
    // code since, never the other way round.
    applyCodeChanges();
}

void PassageStore::applyCodeChanges() const
{
    if (m_codeChanges.empty()) {
        return;
    }
    // The last change of each entry of a code is what holds; the entries of one code, sorted
    // as its index is, then go in and out in one pass each.
    std::stable_sort(m_codeChanges.begin(), m_codeChanges.end(),
                     [](const CodeChange& a, const CodeChange& b) {
                         return a.code != b.code ? std::less<const Code*>()(a.code, b.code)
                                                 : codeEntryLess(a.entry, b.entry);
                     });
    std::vector<CodeCodings::Entry> added;
    std::vector<CodeCodings::Entry> dropped;
    for (std::size_t k = 0; k < m_codeChanges.size();) {
        const Code* code = m_codeChanges[k].code;
        added.clear();
        dropped.clear();
        for (; k < m_codeChanges.size() && m_codeChanges[k].code == code; ++k) {
            const bool last = k + 1 == m_codeChanges.size() || m_codeChanges[k + 1].code != code ||
                              !sameCodeEntry(m_codeChanges[k + 1].entry, m_codeChanges[k].entry);
            if (last) {
                CodeChange& change = m_codeChanges[k];
                (change.held ? added : dropped).push_back(std::move(change.entry));
            }
        }
        if (!dropped.empty()) {
            if (const auto it = m_byCode.find(code); it != m_byCode.end()) {
                it->second.eraseSorted(dropped.begin(), dropped.end());
                if (it->second.empty() && added.empty()) {
                    m_byCode.erase(it);
                }
            }
        }
        if (!added.empty()) {
            m_byCode[code].insertSorted(added.begin(), added.end());
        }
    }
    m_codeChanges.clear();
    if (m_codeChanges.capacity() > 4096) {
        m_codeChanges.shrink_to_fit();
    }
}

void PassageStore::unindexCode(const Coding& coding, const Code* code, std::uint64_t seq)
{
    if (code == nullptr) {
        return;
    }
    const auto found = m_documents.find(coding.getDocument());
    if (found == m_documents.end()) {
        return;
    }
    m_codeChanges.push_back({code, CodeCodings::Entry{&found->first, seq, nullptr}, false});
    applyManyCodeChanges();
}

const PassageStore::CodeCodings* PassageStore::codingsOf(const Code* code) const
{
    indexWaitingCodings();
    const auto it = code == nullptr ? m_byCode.end() : m_byCode.find(code);
    return it == m_byCode.end() ? nullptr : &it->second;
}

namespace passages {

std::vector<PassagePtr> mergeRuns(const std::vector<PassagePtr>& first,
                                  const std::vector<PassagePtr>& second)
{
    if (first.empty()) {
        return second;
    }
    if (second.empty()) {
        return first;
    }
    std::vector<PassagePtr> out;
    out.reserve(first.size() + second.size());
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(out),
               lessRange);
    return out;
}

}  // namespace passages
