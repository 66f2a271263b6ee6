#pragma once

#include <memory>

class Project;
class ProjectEvent;

/// Told by `ProjectRegistry` about projects being created, changed, cleared, initialised and
/// deleted, filtered by the subscription it was entered with. Every hook does nothing by default.
/// Where a hook exists with a raw and a shared pointer, both are called, raw first.
class ProjectRegistryObserver {
public:
    virtual ~ProjectRegistryObserver() = default;

    virtual void afterCreateProject(Project*) {}
    virtual void afterUpdateProject(std::shared_ptr<ProjectEvent>) {}
    virtual void beforeUpdateProject(std::shared_ptr<ProjectEvent>) {}
    virtual void beforeDeleteProject(Project*) {}
    virtual void afterDeleteProject(Project*) {}
    virtual void beforeClearRegistries(Project*) {}
    virtual void afterClearRegistries(Project*) {}
    virtual void afterClearRegistries(const std::shared_ptr<Project>&) {}
    virtual void afterInitProject(Project*) {}
    virtual void afterInitProject(const std::shared_ptr<Project>&) {}
};
