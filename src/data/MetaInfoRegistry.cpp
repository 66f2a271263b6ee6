/*
 * Creates meta-information items and, except for anchors, puts them into a project's list. Person
 * items are shared: a request first consults a per-project index keyed by person, and creates an
 * item just when the index yields none. The index is rebuilt whenever the list's or the persons'
 * change count differs from the one it was built with. One mutex guards all indexes during lookup
 * and insertion, and is released before observers hear of a new item.
 */
#include "data/MetaInfoRegistry.h"

#include "data/AIMetaInfo.h"
#include "data/Document.h"
#include "data/Person.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace {

/// The person items of one project by their person, valid while the registry's list and the
/// items' persons are as they were when it was built: a job result asks for thousands of
/// speakers, and walking the whole list for each makes that quadratic.
struct PersonItemIndex {
    std::uint64_t listChanges = 0;
    std::uint64_t personChanges = 0;
    std::unordered_map<const Person*, std::weak_ptr<PersonMetaInfo>> byPerson;
};

struct PersonItemIndexes {
    std::mutex mutex;
    // `owner_less` orders the keys by ownership, which does not change when a project dies, so
    // expired entries keep their place in the map.
    std::map<std::weak_ptr<Project>, PersonItemIndex, std::owner_less<std::weak_ptr<Project>>>
        byProject;
};

PersonItemIndexes& personItemIndexes()
{
    // Deliberately never deleted, so calls made during static destruction still find a live mutex
    // and map.
    static auto* indexes = new PersonItemIndexes;
    return *indexes;
}

/// The first person item of `person` in the project's list, as the list stands.
std::shared_ptr<PersonMetaInfo> findPersonItem(PersonItemIndex& index,
                                               const std::shared_ptr<Person>& person,
                                               const std::shared_ptr<Project>& project)
{
    // Both counts are read before the walk and stored after it; a change made in between leaves
    // them unequal and forces another rebuild.
    const std::uint64_t listChanges = MetaInfoRegistry::getChangeCount(project);
    const std::uint64_t personChanges = PersonMetaInfo::getPersonChangeCount();
    if (index.listChanges != listChanges || index.personChanges != personChanges) {
        index.byPerson.clear();
        for (const auto& item : MetaInfoRegistry::getAllItems(project)) {
            if (item->getTagValue() == MetaInfoType::PERSON_META_INFO) {
                auto personItem = std::static_pointer_cast<PersonMetaInfo>(item);
                // `emplace` keeps an existing entry, so of several items for one person the first
                // in list order wins.
                index.byPerson.emplace(personItem->getPerson().get(), personItem);
            }
        }
        index.listChanges = listChanges;
        index.personChanges = personChanges;
    }
    const auto found = index.byPerson.find(person.get());
    auto item = found == index.byPerson.end() ? nullptr : found->second.lock();
    // The entry may have expired, or its item may name another person by now, so the person is
    // compared once more.
    return item && item->getPerson() == person ? item : nullptr;
}

}  // namespace

std::shared_ptr<PersonMetaInfo>
MetaInfoRegistry::createAndInsertPersonMetaInfo(const std::shared_ptr<Person>& person,
                                                const std::shared_ptr<Project>& project)
{
    std::shared_ptr<PersonMetaInfo> created;
    {
        PersonItemIndexes& indexes = personItemIndexes();
        std::lock_guard lock(indexes.mutex);
        std::erase_if(indexes.byProject, [](const auto& entry) { return entry.first.expired(); });
        PersonItemIndex& index = indexes.byProject[project];
        if (auto found = findPersonItem(index, person, project)) {
            return found;
        }
        created = std::make_shared<PersonMetaInfo>(person);
        // The constructor takes the person's project; the requested one replaces it before the
        // item enters the list.
        created->setProject(project);
        insert(created, -1, false);
        // The index stays valid across this insertion, not across what observers do.
        index.listChanges = getChangeCount(project);
        // Overwrites a stale entry for this person, which `emplace` would have kept.
        index.byPerson.insert_or_assign(person.get(), created);
    }
    // Sent after the lock is released: the mutex is not recursive, so an observer asking for a
    // person item here would otherwise deadlock.
    BaseNotifier<MetaInfo, MetaInfoAction, MetaInfoActionData>::doNotifyOnInsert(created);
    return created;
}

std::shared_ptr<AnchorMetaInfo>
MetaInfoRegistry::createAnchor(const std::shared_ptr<Document>& document, Range range,
                               const std::shared_ptr<Project>& project)
{
    return std::make_shared<AnchorMetaInfo>(document, range, project);
}

std::shared_ptr<AIMetaInfo>
MetaInfoRegistry::createAndInsertAIMetaInfo(const std::shared_ptr<LLM>& llm,
                                            const std::shared_ptr<Project>& project)
{
    auto created = std::make_shared<AIMetaInfo>(llm, project);
    insert(created, -1, true);
    return created;
}

std::shared_ptr<AIStatusMetaInfo>
MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus status,
                                                  const std::shared_ptr<Project>& project)
{
    auto created = std::make_shared<AIStatusMetaInfo>(status, project);
    insert(created, -1, true);
    return created;
}
