/*
 * Takes items out of their groups just before they are deleted. The constructor subscribes to the
 * document, code and AI dialog registries, and each handler passes its item to
 * `GroupRegistry::deleteFromGroups`, which does the removal through the installed function.
 * Nothing is removed until that function has been set.
 */
#include "data/GroupRegistryUpdater.h"

#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

GroupRegistryUpdater& GroupRegistryUpdater::getInstance()
{
    static auto* instance = new GroupRegistryUpdater;
    return *instance;
}

GroupRegistryUpdater::GroupRegistryUpdater()
{
    DocumentRegistry::enregisterObserver(*this, true);
    CodeRegistry::enregisterObserver(*this, true);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &GroupRegistryUpdater::beforeDeleteAIDialog, this,
                                      Subscription::forActive(true));
}

GroupRegistryUpdater::~GroupRegistryUpdater()
{
    DocumentRegistry::deregisterObserver(*this);
    CodeRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &GroupRegistryUpdater::beforeDeleteAIDialog, this);
}

void GroupRegistryUpdater::beforeDeleteCode(Code* code)
{
    // The hook brings a raw pointer, but the removal needs shared ownership, so the registered
    // pointer is looked up first; an unregistered code is skipped.
    if (const std::shared_ptr<Code> registered = CodeRegistry::getCode(code)) {
        GroupRegistry::deleteFromGroups(registered);
    }
}

void GroupRegistryUpdater::beforeDeleteDocument(Document* document)
{
    // The cast lets only texts through; other documents and unregistered ones give null.
    if (auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getDocument(document))) {
        GroupRegistry::deleteFromGroups(text);
    }
}

SlotResult GroupRegistryUpdater::beforeDeleteAIDialog(AIDialogActionData data)
{
    if (data.item && data.item->getProject() == Project::getActiveProject()) {
        GroupRegistry::deleteFromGroups(data.item);
    }
    return SlotResult::NEXT_SLOT;
}
