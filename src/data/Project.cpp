/*
 * Holds a project's own data and, as statics of this file, the active and the temporary project.
 * The setters only store and report a change, whereas `setActiveProject` goes through
 * `ProjectMutator`, which calls back into `setProjectState` between its two notifications. The
 * null project is a separate, immortal instance.
 */
#include "data/Project.h"

#include "data/Code.h"
#include "data/CodingRecords.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"

#include <atomic>

namespace {

// Incremented before use, so the first project gets id 1, apart from the null project's -1.
std::atomic<int> nextProjectId{0};
std::shared_ptr<Project> activeProject;
std::shared_ptr<Project> tempProject;

}  // namespace

Project::Project(std::shared_ptr<Code> rootCode, std::shared_ptr<Code> memoCode,
                 std::shared_ptr<Code> aiMemoCode)
    : m_id(++nextProjectId), m_rootCode(std::move(rootCode)), m_memoCode(std::move(memoCode)),
      m_aiMemoCode(std::move(aiMemoCode))
{
}

Project::Project(NullTag) : m_maxCodeDepth(-1), m_id(-1)
{
}

Project::~Project() = default;

void Project::keepCodingsAsRecords()
{
    if (!m_codingRecords) {
        m_codingRecords = std::make_unique<CodingRecords>();
    }
}

std::list<std::shared_ptr<Code>> Project::getCodes() const
{
    return m_rootCode ? m_rootCode->getDescendants() : std::list<std::shared_ptr<Code>>();
}

int Project::getMaxCodeDepth() const
{
    // A negative depth stands for the default: the null project's -1 yields 8.
    return m_maxCodeDepth < 0 ? DEFAULT_MAX_CODE_DEPTH : m_maxCodeDepth;
}

bool Project::setDirty(bool dirty)
{
    // Compared before the store, after which the two values would be equal.
    const bool changed = m_dirty != dirty;
    m_dirty = dirty;
    return changed;
}

bool Project::setEmpty(bool empty)
{
    const bool changed = m_empty != empty;
    m_empty = empty;
    return changed;
}

bool Project::setProjectState(ProjectState state)
{
    const bool changed = m_projectState != state;
    m_projectState = state;
    return changed;
}

void Project::setActiveProject(std::shared_ptr<Project> project)
{
    if (project != activeProject) {
        if (activeProject) {
            ProjectMutator::getInstance().setProjectState(activeProject,
                                                          ProjectState::INACTIVE_READY);
        }
        // Assigned between the two state changes: observers of `INACTIVE_READY` still get the old
        // project from `getActiveProject`, those of `ACTIVE_READY` already the new one.
        activeProject = project;
        if (!project) {
            return;
        }
    }
    // Also reached when the project was active before, which brings it back to `ACTIVE_READY` if
    // its state had moved on.
    if (activeProject) {
        ProjectMutator::getInstance().setProjectState(activeProject, ProjectState::ACTIVE_READY);
    }
}

std::shared_ptr<Project> Project::getActiveProject()
{
    return activeProject;
}

std::shared_ptr<Project> Project::getTempProject()
{
    if (!tempProject) {
        tempProject = ProjectRegistry::create();
        tempProject->setProjectType(ProjectType::TEMP);
    }
    return tempProject;
}

NullProject::NullProject() : Project(NullTag{})
{
}

NullProject& NullProject::getInstance()
{
    // Never deleted, so the reference stays valid while other statics are destroyed at exit.
    static NullProject* instance = new NullProject;
    return *instance;
}

const std::shared_ptr<Project>& NullProject::getShPtr()
{
    // The empty deleter keeps the last reference from deleting the instance; the pointer itself is
    // left allocated for use during exit too.
    static const std::shared_ptr<Project>* pointer =
        new std::shared_ptr<Project>(&getInstance(), [](Project*) {});
    return *pointer;
}
