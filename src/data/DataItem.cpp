#include "data/DataItem.h"

#include "data/Project.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

std::atomic<int> nextDataItemId{0};

struct ItemTable {
    std::mutex mutex;
    std::unordered_map<int, DataItem*> items;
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
    table.items.erase(m_id);
}

void DataItem::enter()
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    table.items.emplace(m_id, this);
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
    const auto found = table.items.find(id);
    return found == table.items.end() ? nullptr : found->second;
}

std::size_t DataItem::countLiving()
{
    ItemTable& table = items();
    std::lock_guard lock(table.mutex);
    return table.items.size();
}
