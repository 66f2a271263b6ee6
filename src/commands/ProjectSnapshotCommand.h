#pragma once

#include "commands/Command.h"

#include <memory>

class Project;
class ProjectMapping;

/// Copies a whole project into a new, registered project of type `SNAPSHOT` (not activated), on
/// which saving, autosaving and exports work while the user goes on editing: meta information,
/// the code tree, the prompt texts of AI meta information, the free memos, the texts with
/// everything on them, the AI dialogs and the groups, in that order, each through the copy
/// commands of project merging applied without history. Nothing is matched: every item of the
/// source gets its own copy, with its times, so that the snapshot equals its source item by item.
///
/// The command is applied once with `fire` (it never enters an undo history); the sub-commands
/// mark the snapshot dirty, and `fire` marks the source dirty, so a caller that took the snapshot
/// of a clean project marks it clean again. The caller removes the snapshot from the project
/// registry when done with it; removing it frees it with all its items. The snapshot and the
/// mapping outlive the command. Runs on the main thread; afterwards the snapshot may be read on
/// a worker thread, which hands its removal back (`ProjectRegistry::removeOnMainThread`). The
/// command and its mapping (which holds items of the live project too) stay on the main thread.
class ProjectSnapshotCommand : public Command {
public:
    explicit ProjectSnapshotCommand(const std::shared_ptr<Project>& project);

    static std::shared_ptr<ProjectSnapshotCommand> create(const std::shared_ptr<Project>& project);
    /// A snapshot that is only written to a project file (saving, autosaving, the recovery
    /// copy): it keeps the codings as records (`Project::keepCodingsAsRecords`), which the
    /// project writer writes as it writes registered ones; the passage registry holds none of
    /// them, so neither making nor freeing the snapshot touches one coding object per coding.
    static std::shared_ptr<ProjectSnapshotCommand>
    createForProjectFile(const std::shared_ptr<Project>& project);

    /// Null before the command was applied.
    const std::shared_ptr<Project>& getSnapShotProject() const { return m_snapshot; }
    /// Source item to snapshot item.
    const std::shared_ptr<ProjectMapping>& getMapping() const { return m_mapping; }

protected:
    /// Makes and fills the snapshot; returns an `EmptyCommand` of the source project.
    std::shared_ptr<Command> doStuff() override;

private:
    void doCopyMetaInfos();
    void doCopyCodesAndCreateMapping();
    void doCopyMetaInfoPrompts();
    void doCopyAllMemo();
    void doCopyTexts();
    void doCopyDialogs();
    void doCopyGroups();

    std::shared_ptr<Project> m_snapshot;
    std::shared_ptr<ProjectMapping> m_mapping;
    bool m_forProjectFile = false;
};
