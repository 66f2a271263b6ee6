#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/Project.h"
#include "data/ProjectRegistryObserver.h"
#include "utils/EnumNames.h"

#include <memory>
#include <mutex>
#include <unordered_map>

class Code;
class Document;
struct AIDialogActionData;

/// The one place that changes a project's dirty flag, empty flag and state, so that each change
/// reaches the project observers as `beforeUpdateProject` and `afterUpdateProject` (through
/// `ProjectRegistry`). A null project and a value equal to the present one change and send
/// nothing.
///
/// It keeps the empty flag true to the project's content by watching the code, document and AI
/// dialog registries (all projects, all states), and it replays to the observers that filter by
/// state the dirty and empty changes they missed: every such change is remembered per project,
/// and when the project's state changes, `afterUpdateProject` goes, `DIRTY` first, to exactly
/// the observers that let the new state through and did not let the old one through. The
/// remembered changes are dropped at every state change and when the project is deleted.
///
/// Threads: used on the thread that works on the project; its bookkeeping is guarded, so a
/// worker may change a snapshot of its own while the main thread changes other projects. No
/// lock is held while observers run.
class ProjectMutator : public CodeRegistryObserver,
                       public DocumentRegistryObserver,
                       public ProjectRegistryObserver {
public:
    /// The process-wide instance, created on first use (it then enters itself with the code,
    /// document and project registries and the AI dialog actions) and destroyed at exit.
    static ProjectMutator& getInstance();

    ProjectMutator(const ProjectMutator&) = delete;
    ProjectMutator& operator=(const ProjectMutator&) = delete;
    ~ProjectMutator() override;

    void setDirty(const std::shared_ptr<Project>& project, bool dirty);
    void setEmpty(const std::shared_ptr<Project>& project, bool empty);
    /// Changes the state; the replay of missed changes follows the state notification.
    void setProjectState(const std::shared_ptr<Project>& project, ProjectState state);

    /// Whether the project holds no user content: no code below the root, no text, no AI
    /// dialog, and both special codes' memos without content. Changes nothing; true for null.
    bool isEmpty(const std::shared_ptr<Project>& project) const;

    /// Remembers a `DIRTY` or `EMPTY` change of the project for the replay at its next state
    /// change (other properties only create the project's record). Null is ignored.
    void markPendingProperty(Project* project, ProjectProperty property);
    /// Drops the project's remembered changes and replays them (`DIRTY`, then `EMPTY`) through
    /// `ProjectRegistry::flushPropertyNotification` with `oldState`. Null, or a project without
    /// record, does nothing.
    void flushPendingProperties(Project* project, ProjectState oldState);

    void afterCreateCode(Code* code) override;
    void afterDeleteCode(Code* code) override;

    void afterCreateDocument(Document* document) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterDeleteDocument(Document* document) override;

    void beforeUpdateProject(std::shared_ptr<ProjectEvent> event) override;
    void afterUpdateProject(std::shared_ptr<ProjectEvent> event) override;
    void afterClearRegistries(const std::shared_ptr<Project>& project) override;
    void afterInitProject(const std::shared_ptr<Project>& project) override;
    void afterDeleteProject(Project* project) override;
    using ProjectRegistryObserver::afterClearRegistries;
    using ProjectRegistryObserver::afterInitProject;

    SlotResult afterCreateAIDialog(AIDialogActionData data);
    SlotResult afterDeleteAIDialog(AIDialogActionData data);

private:
    ProjectMutator();

    /// `setEmpty(project, isEmpty(project))`.
    void refreshEmpty(const std::shared_ptr<Project>& project);

    mutable std::mutex m_mutex;
    /// Per project id: bit 1 `DIRTY`, bit 2 `EMPTY` changed since the last state change.
    std::unordered_map<int, int> m_pendingProperties;
    /// Per project id: the state it had when its running state update began.
    std::unordered_map<int, ProjectState> m_statesBeforeUpdate;
    /// The ids of the projects whose state `setProjectState` is changing: their replay waits
    /// until every observer has heard of the state change.
    std::unordered_map<int, int> m_changingState;
};
