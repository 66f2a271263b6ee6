#include "data/DataItem.h"

#include "data/Project.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

std::atomic<int> nextDataItemId{0};

/// The living items by id. Ids are handed out in rising order and never reused, so the table
/// keeps them in pages of consecutive ids: entering or leaving an item is a store into its page,
/// with no node of its own and no hashing of single ids (a snapshot enters a few hundred thousand
/// items at once). A page goes when its last item leaves, except the page in use, which new ids
/// fill next.
class ItemTable {
public:
    std::mutex mutex;

    void enter(int id, DataItem* item)
    {
        Page& page = pageOf(id);
        page.slots[slotOf(id)] = item;
        ++page.living;
        ++m_living;
    }

    void leave(int id)
    {
        Page* page = findPage(id);
        if (page == nullptr || page->slots[slotOf(id)] == nullptr) {
            return;
        }
        page->slots[slotOf(id)] = nullptr;
        --page->living;
        --m_living;
        if (page->living == 0 && page != m_current) {
            m_pages.erase(pageIndexOf(id));
        }
    }

    DataItem* find(int id) const
    {
        const auto found = m_pages.find(pageIndexOf(id));
        return found == m_pages.end() ? nullptr : found->second->slots[slotOf(id)];
    }

    std::size_t living() const { return m_living; }

private:
    static constexpr std::uint32_t PAGE_SIZE = 1024;

    struct Page {
        std::array<DataItem*, PAGE_SIZE> slots{};
        int living = 0;
    };

    // Read as unsigned, so that ids past the largest int (a process that ran for weeks) still
    // fall into pages of their own.
    static std::uint32_t pageIndexOf(int id) { return static_cast<std::uint32_t>(id) / PAGE_SIZE; }
    static std::size_t slotOf(int id) { return static_cast<std::uint32_t>(id) % PAGE_SIZE; }

    Page* findPage(int id)
    {
        if (m_current != nullptr && pageIndexOf(id) == m_currentIndex) {
            return m_current;
        }
        const auto found = m_pages.find(pageIndexOf(id));
        return found == m_pages.end() ? nullptr : found->second.get();
    }

    Page& pageOf(int id)
    {
        if (Page* page = findPage(id)) {
            return *page;
        }
        // The page in use is left behind: it goes now if nothing lives in it any more.
        if (m_current != nullptr && m_current->living == 0) {
            m_pages.erase(m_currentIndex);
        }
        auto& slot = m_pages[pageIndexOf(id)];
        slot = std::make_unique<Page>();
        m_current = slot.get();
        m_currentIndex = pageIndexOf(id);
        return *m_current;
    }

    std::unordered_map<std::uint32_t, std::unique_ptr<Page>> m_pages;
    Page* m_current = nullptr;
    std::uint32_t m_currentIndex = 0;
    std::size_t m_living = 0;
};

/// Created on first use and never destroyed, so items that outlive static destruction can still
/// leave it.
ItemTable& items()
{
    static ItemTable* table = new ItemTable;
    return *table;
}

}  // namespace

DataItem::DataItem() : m_project(NullProject::getShPtr()), m_id(++nextDataItemId)
{
    setTag(DataItemType::DATA_ITEM, dataItemTagSet(DataItemType::DATA_ITEM));
    enter();
}

DataItem::DataItem(const DataItem& other)
    : TypedObjectBase(other), TypedObject<DataItemType>(other), Hashable(other),
      m_project(other.m_project), m_id(++nextDataItemId), m_hasProject(other.m_hasProject)
{
    enter();
}

DataItem& DataItem::operator=(const DataItem& other)
{
    if (this != &other) {
        TypedObject<DataItemType>::operator=(other);
        m_project = other.m_project;
        m_hasProject = other.m_hasProject;
    }
    return *this;
}

DataItem::~DataItem()
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    table.leave(m_id);
}

void DataItem::enter()
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    table.enter(m_id, this);
}

std::shared_ptr<Project> DataItem::getProject() const
{
    if (std::shared_ptr<Project> project = m_project.lock()) {
        return project;
    }
    return m_hasProject ? NullProject::getShPtr() : nullptr;
}

void DataItem::setProject(const std::shared_ptr<Project>& project)
{
    m_project = project;
    m_hasProject = project != nullptr;
}

DataItem* DataItem::findById(int id)
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    return table.find(id);
}

std::size_t DataItem::countLiving()
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    return table.living();
}
