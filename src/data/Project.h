#pragma once

#include "utils/EnumNames.h"

#include <list>
#include <memory>

class Code;
class CodingRecords;

/// The property of a project that a `ProjectEvent` reports.
enum class ProjectProperty { DIRTY = 0, EMPTY = 1, STATE = 3 };

/// One body of analysis data: the three fixed codes of its code tree, its file format version,
/// its kind, its state and the dirty and empty flags. Its items live in the per-project
/// registries and point back to it without owning it (the project owns its three codes); one
/// project at a time is the active one.
///
/// The dirty and empty flags and the state are changed through `ProjectMutator`, which announces
/// the change; the setters here only store.
///
/// Threads: a project belongs to the main thread, except a snapshot that a worker reads while
/// the main thread leaves it alone; only the main thread creates and removes projects. The statics
/// (active and temporary project) are main-thread only; ids are handed out atomically.
class Project {
public:
    static constexpr int DEFAULT_MAX_CODE_DEPTH = 8;

    /// A new project with the next id: `DEFAULT`, `INACTIVE_READY`, not dirty, empty.
    Project(std::shared_ptr<Code> rootCode, std::shared_ptr<Code> memoCode,
            std::shared_ptr<Code> aiMemoCode);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    virtual ~Project();

    int getId() const { return m_id; }
    int getVersion() const { return m_version; }
    ProjectType getProjectType() const { return m_projectType; }
    ProjectState getProjectState() const { return m_projectState; }
    bool isDirty() const { return m_dirty; }
    bool isEmpty() const { return m_empty; }
    const std::shared_ptr<Code>& getRootCode() const { return m_rootCode; }
    const std::shared_ptr<Code>& getMemoCode() const { return m_memoCode; }
    const std::shared_ptr<Code>& getAIMemoCode() const { return m_aiMemoCode; }
    /// The codes of the tree below the root code in pre-order, the root not included; empty
    /// without a root code.
    std::list<std::shared_ptr<Code>> getCodes() const;
    /// The deepest code level below which the user may still create a subcode; 8 unless set
    /// otherwise.
    int getMaxCodeDepth() const;

    void setVersion(int version) { m_version = version; }
    /// Sends nothing.
    void setProjectType(ProjectType type) { m_projectType = type; }
    /// Stores the value and returns whether it changed; sends nothing (see `ProjectMutator`).
    bool setDirty(bool dirty);
    /// Stores the value and returns whether it changed; sends nothing (see `ProjectMutator`).
    bool setEmpty(bool empty);
    /// Stores the value and returns whether it changed; sends nothing (see `ProjectMutator`).
    bool setProjectState(ProjectState state);

    /// Makes `project` the active project: a different previously active project becomes
    /// `INACTIVE_READY`, then the new one `ACTIVE_READY` (through `ProjectMutator`, so observers
    /// hear of each change; setting the active project again sends nothing when it is
    /// `ACTIVE_READY` already). Null leaves no project active. Main thread only.
    static void setActiveProject(std::shared_ptr<Project> project);
    /// Null when no project is active.
    static std::shared_ptr<Project> getActiveProject();
    /// The process's temporary project (`TEMP`), created on first use and kept until exit.
    static std::shared_ptr<Project> getTempProject();

    /// From now on the codings copied into this project (a snapshot that is only written to a
    /// project file) are kept as records instead of registered codings: see
    /// `getCodingRecords`. A snapshot for exports keeps registered codings, which the exports
    /// read.
    void keepCodingsAsRecords();
    /// Null unless `keepCodingsAsRecords` was called.
    CodingRecords* getCodingRecords() const { return m_codingRecords.get(); }

protected:
    /// For `NullProject`: id -1, no codes, no id taken from the counter.
    struct NullTag {};
    explicit Project(NullTag);

private:
    int m_maxCodeDepth = DEFAULT_MAX_CODE_DEPTH;
    int m_id;
    int m_version = 0;
    std::shared_ptr<Code> m_rootCode;
    std::shared_ptr<Code> m_memoCode;
    std::shared_ptr<Code> m_aiMemoCode;
    bool m_dirty = false;
    bool m_empty = true;
    ProjectType m_projectType = ProjectType::DEFAULT;
    ProjectState m_projectState = ProjectState::INACTIVE_READY;
    std::unique_ptr<CodingRecords> m_codingRecords;
};

/// A change of one property of a project, handed to the project observers before and after the
/// change. Does not own the project.
class ProjectEvent {
public:
    ProjectEvent(Project* project, ProjectProperty property)
        : m_project(project), m_property(property)
    {
    }
    virtual ~ProjectEvent() = default;

    Project* getProject() const { return m_project; }
    ProjectProperty getProperty() const { return m_property; }

private:
    Project* m_project;
    ProjectProperty m_property;
};

/// Stands for the absence of a project; compared by identity. Its only instance has id -1.
class NullProject : public Project {
public:
    static NullProject& getInstance();
    /// A shared pointer to the instance that never deletes it; the project of every new item.
    static const std::shared_ptr<Project>& getShPtr();

private:
    NullProject();
};
