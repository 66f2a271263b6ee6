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

/// Takes a project that nothing shows (a snapshot that was written, the source of a merge) out
/// of the registries here, on the main thread, and frees its memory on a worker: freeing the copy
/// of a large project would pause the window as long as making it did. Without a thread it is
/// freed here. Nothing for null.
void releaseProjectAside(std::shared_ptr<Project> project);
