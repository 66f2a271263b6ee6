/*
 * Counts running switches and content clearings, and holds back actions until the last switch has
 * ended. A `Binding` remembers a project and its clearing count and later compares both with the
 * present. The shared state has no lock, so all of it belongs to the main thread.
 */
#include "data/ProjectSwitch.h"

#include "data/Project.h"
#include "utils/MainThread.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct SwitchState {
    int running = 0;
    std::vector<std::function<void()>> waiting;
    /// Per project id: how often its content was cleared.
    std::map<int, std::uint64_t> clears;
};

SwitchState& switchState()
{
    static SwitchState state;
    return state;
}

// Looks up with `find`, so asking about a project never cleared gives 0 without adding an entry.
std::uint64_t clearsOf(int projectId)
{
    const auto& clears = switchState().clears;
    const auto found = clears.find(projectId);
    return found == clears.end() ? 0 : found->second;
}

}  // namespace

ProjectSwitch::Scope::Scope()
{
    ++switchState().running;
}

ProjectSwitch::Scope::~Scope()
{
    SwitchState& state = switchState();
    if (--state.running > 0 || state.waiting.empty()) {
        return;
    }
    // Run after the switch's own code has returned, each with a fresh look at the state; at
    // once where no event loop runs to take them.
    for (std::function<void()>& action : std::exchange(state.waiting, {})) {
        // Shared so that the action is still at hand for the direct call when `post` refuses the
        // lambda.
        auto held = std::make_shared<std::function<void()>>(std::move(action));
        if (!MainThread::post([held] { whenSettled(std::move(*held)); })) {
            whenSettled(std::move(*held));
        }
    }
}

bool ProjectSwitch::Binding::isCurrent() const
{
    const std::shared_ptr<Project> project = m_project.lock();
    // A binding made at count 2 stops matching once a clearing raises the count to 3, although the
    // project is the same.
    return project != nullptr && project == Project::getActiveProject() &&
           clearsOf(project->getId()) == m_content;
}

ProjectSwitch::Binding ProjectSwitch::bindActive()
{
    Binding binding;
    if (const std::shared_ptr<Project> active = Project::getActiveProject()) {
        binding.m_project = active;
        binding.m_content = clearsOf(active->getId());
    }
    return binding;
}

bool ProjectSwitch::inProgress()
{
    return switchState().running > 0;
}

void ProjectSwitch::whenSettled(std::function<void()> action)
{
    if (!action) {
        return;
    }
    if (inProgress()) {
        switchState().waiting.push_back(std::move(action));
        return;
    }
    action();
}

void ProjectSwitch::noteContentCleared(int projectId)
{
    ++switchState().clears[projectId];
}
