#include "data/ProjectMutator.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"

namespace {

template <class Apply>
void change(const std::shared_ptr<Project>& project, ProjectProperty property, Apply&& apply)
{
    auto event = std::make_shared<ProjectEvent>(project.get(), property);
    ProjectRegistry::beforeUpdateNotification(event);
    apply(*project);
    ProjectRegistry::afterUpdateNotification(event);
}

}  // namespace

ProjectMutator& ProjectMutator::getInstance()
{
    static ProjectMutator instance;
    return instance;
}

void ProjectMutator::setDirty(const std::shared_ptr<Project>& project, bool dirty)
{
    if (project && project->isDirty() != dirty) {
        change(project, ProjectProperty::DIRTY, [dirty](Project& p) { p.setDirty(dirty); });
    }
}

void ProjectMutator::setEmpty(const std::shared_ptr<Project>& project, bool empty)
{
    if (project && project->isEmpty() != empty) {
        change(project, ProjectProperty::EMPTY, [empty](Project& p) { p.setEmpty(empty); });
    }
}

void ProjectMutator::setProjectState(const std::shared_ptr<Project>& project, ProjectState state)
{
    if (project && project->getProjectState() != state) {
        change(project, ProjectProperty::STATE, [state](Project& p) { p.setProjectState(state); });
    }
}
