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

void PassageStore::indexCode(const std::shared_ptr<Coding>& coding, std::uint64_t seq)
{
    indexWaitingCodings();
    if (coding->getCode()) {
        m_byCode[coding->getCode().get()].insert(CodeKey{coding->getDocument(), seq, coding});
    }
}

void PassageStore::indexCodeLater(const std::shared_ptr<Coding>& coding, std::uint64_t seq)
{
    if (const Code* code = coding->getCode().get()) {
        m_waitingForIndex.emplace_back(code, CodeKey{coding->getDocument(), seq, coding});
    }
}

void PassageStore::indexWaitingCodings() const
{
    if (m_waitingForIndex.empty()) {
        return;
    }
    std::sort(m_waitingForIndex.begin(), m_waitingForIndex.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? std::less<const Code*>()(a.first, b.first)
                                  : CodeKeyLess()(a.second, b.second);
    });
    CodeSet* codings = nullptr;
    const Code* current = nullptr;
    bool wasEmpty = false;
    for (auto& [code, key] : m_waitingForIndex) {
        if (code != current) {
            current = code;
            codings = &m_byCode[code];
            wasEmpty = codings->empty();
        }
        // Sorted keys go behind each other into a set that held none before.
        if (wasEmpty) {
            codings->emplace_hint(codings->end(), std::move(key));
        } else {
            codings->insert(std::move(key));
        }
    }
    m_waitingForIndex.clear();
    m_waitingForIndex.shrink_to_fit();
}

void PassageStore::unindexCode(const Coding& coding, const Code* code, std::uint64_t seq)
{
    if (code == nullptr) {
        return;
    }
    indexWaitingCodings();
    const auto it = m_byCode.find(code);
    if (it == m_byCode.end()) {
        return;
    }
    it->second.erase(CodeKey{coding.getDocument(), seq, nullptr});
    if (it->second.empty()) {
        m_byCode.erase(it);
    }
}

const PassageStore::CodeSet* PassageStore::codingsOf(const Code* code) const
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
