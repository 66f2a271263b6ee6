#pragma once

#include "data/AIDialog.h"
#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "utils/EnumNames.h"

/// Keeps groups clean: when a code, a text or an AI dialog of the active project is about to be
/// deleted, it removes the item from every group that contains it, each removal an executed
/// remove-from-group command (so it joins the running undo step). Memos stay in their groups.
///
/// One process-wide instance, created by `getInstance` on the main thread and kept until exit.
class GroupRegistryUpdater : public CodeRegistryObserver, public DocumentRegistryObserver {
public:
    /// Creates the updater on the first call; it then observes the code, document and AI
    /// dialog registries for the active project.
    static GroupRegistryUpdater& getInstance();

    GroupRegistryUpdater(const GroupRegistryUpdater&) = delete;
    GroupRegistryUpdater& operator=(const GroupRegistryUpdater&) = delete;
    ~GroupRegistryUpdater() override;

    void beforeDeleteCode(Code* code) override;
    void beforeDeleteDocument(Document* document) override;
    /// Only for a dialog of the active project; always answers `NEXT_SLOT`.
    SlotResult beforeDeleteAIDialog(AIDialogActionData data);

private:
    GroupRegistryUpdater();
};
