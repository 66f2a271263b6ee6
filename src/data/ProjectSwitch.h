#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class Project;

/// The moments when the window replaces the content of the active project (opening a file,
/// a new project, a project import, a recovery, closing) and what a piece of work needs to
/// tell whether the project it was started from is still there.
///
/// A switch lasts from its first question ("save changes?") to the end of the change; work
/// that must land in the project it belongs to waits with `whenSettled` until no switch runs,
/// and then checks its `Binding`. Main thread only.
class ProjectSwitch {
public:
    ProjectSwitch() = delete;

    /// Marks a switch for its lifetime; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// The active project as it is now: the project and the content it holds.
    class Binding {
    public:
        Binding() = default;
        /// Whether the bound project is still the active one with the same content: not
        /// destroyed, not replaced by another active project, its registries not cleared since.
        bool isCurrent() const;
        std::shared_ptr<Project> getProject() const { return m_project.lock(); }

    private:
        friend class ProjectSwitch;
        std::weak_ptr<Project> m_project;
        std::uint64_t m_content = 0;
    };

    /// The active project with its present content (an unbound binding without one).
    static Binding bindActive();
    /// Whether a switch is running.
    static bool inProgress();
    /// Runs `action` now when no switch runs; otherwise queues it, and it runs on the main
    /// thread after the last running switch ended (checking again then). Actions queued when the
    /// program ends are dropped without running.
    static void whenSettled(std::function<void()> action);
    /// Notes that the registries of the project with `projectId` are being cleared: its content
    /// is gone, and every binding to it stops being current.
    static void noteContentCleared(int projectId);
};
