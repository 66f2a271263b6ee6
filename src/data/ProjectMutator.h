#pragma once

#include "utils/EnumNames.h"

#include <memory>

class Project;

/// The one place that changes a project's dirty flag, empty flag and state, so that each change
/// reaches the project observers as `beforeUpdateProject` and `afterUpdateProject` (through
/// `ProjectRegistry`). A null project and a value equal to the present one change and send
/// nothing. Used on the thread that works on the project.
class ProjectMutator {
public:
    /// The process-wide instance, created on first use.
    static ProjectMutator& getInstance();

    ProjectMutator(const ProjectMutator&) = delete;
    ProjectMutator& operator=(const ProjectMutator&) = delete;

    void setDirty(const std::shared_ptr<Project>& project, bool dirty);
    void setEmpty(const std::shared_ptr<Project>& project, bool empty);
    void setProjectState(const std::shared_ptr<Project>& project, ProjectState state);

private:
    ProjectMutator() = default;
};
