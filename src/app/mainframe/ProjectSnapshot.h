#pragma once

#include <memory>

class Project;
class ProjectMapping;

/// A copy of the active project registered as a project of type SNAPSHOT, with the mapping from
/// the active project's items to their copies. Whoever takes it removes `project` with
/// `ProjectRegistry::remove` on the main thread when done; dropping the pointers alone leaves
/// the copy registered.
struct ProjectSnapshot {
    std::shared_ptr<Project> project;
    std::shared_ptr<ProjectMapping> mapping;
};
