#pragma once

#include "data/DataItemType.h"
#include "utils/HashCode.h"
#include "utils/TypedObject.h"

#include <cstddef>
#include <memory>
#include <string>

class Project;

/// The base of every identified object of the data model: a process-wide id that is never
/// reused, lookup by id, and the project the item belongs to (the null project until one is
/// set). The item does not own its project: the project owns its codes, and whoever keeps the
/// project (the project registry, the active project, a save in progress) keeps it alive, so
/// that a removed project is freed with its items. Classes that are several kinds of item at once
/// (a text is a document, a memo owner and a group member) derive from it virtually and so hold one
/// id.
///
/// Threads: ids are handed out and the id table is changed under a lock, so items may be made
/// and destroyed on any thread. The rest of an item (its project included) belongs to the thread
/// that works on the item's project.
class DataItem : public TypedObject<DataItemType>, public Hashable {
public:
    DataItem();
    /// A copy is a new item: it gets a new id and the same project.
    DataItem(const DataItem& other);
    /// Takes over the project; the id stays.
    DataItem& operator=(const DataItem& other);
    ~DataItem() override;

    int getId() const { return m_id; }

    virtual std::wstring toString() const = 0;
    /// The project set last while it lives: the null project (`NullProject::getShPtr()`) until a
    /// project is set and once the project is gone; null when null was set.
    virtual std::shared_ptr<Project> getProject() const;
    virtual void setProject(const std::shared_ptr<Project>& project);

    /// The living item registered under `id`, or null. The pointer is only safe to use on the
    /// thread that owns the item's project.
    static DataItem* findById(int id);
    /// How many items live in the whole process (all projects, all threads); for leak checks.
    static std::size_t countLiving();

private:
    void enter();

    std::weak_ptr<Project> m_project;
    int m_id;
    bool m_hasProject = true;
};
