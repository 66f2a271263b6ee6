/*
 * Changes a project's flags and state between a before and an after notification, and listens to
 * those same notifications itself. A dirty or empty change comes back through `afterUpdateProject`
 * and is noted as a bit under the project's id; a state change has its old state noted by
 * `beforeUpdateProject`. Once the state change has been announced, the noted bits are taken out
 * and replayed with that old state. The code, document and AI dialog callbacks feed the same path
 * by setting the empty flag, either straight to false or from a new check of the content.
 */
#include "data/ProjectMutator.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/ProjectRegistry.h"
#include "data/Subscription.h"

#include <optional>

namespace {

constexpr int DIRTY_BIT = 1;
constexpr int EMPTY_BIT = 2;

// Observers called before `apply` still read the old value from the project, those called after it
// the new one. The event holds a bare pointer, so the caller's shared pointer must keep the
// project alive throughout.
template <class Apply>
void change(const std::shared_ptr<Project>& project, ProjectProperty property, Apply&& apply)
{
    auto event = std::make_shared<ProjectEvent>(project.get(), property);
    ProjectRegistry::beforeUpdateNotification(event);
    apply(*project);
    ProjectRegistry::afterUpdateNotification(event);
}

bool hasMemoContent(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return false;
    }
    for (const std::shared_ptr<Memo>& memo : code->getMemos()) {
        if (memo && memo->getContentLength() >= 1) {
            return true;
        }
    }
    return false;
}

// Gives null for items that belong to the null project, so that the callbacks below leave its
// flags alone: `setEmpty` ignores a null project.
std::shared_ptr<Project> projectOf(const DataItem* item)
{
    if (item == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Project> project = item->getProject();
    return project.get() == &NullProject::getInstance() ? nullptr : project;
}

}  // namespace

ProjectMutator& ProjectMutator::getInstance()
{
    static ProjectMutator instance;
    return instance;
}

ProjectMutator::ProjectMutator()
{
    m_pendingProperties.max_load_factor(1.0F);
    m_statesBeforeUpdate.max_load_factor(1.0F);
    const Subscription all;
    CodeRegistry::enregisterObserver(*this, all);
    DocumentRegistry::enregisterObserver(*this, all);
    ProjectRegistry::enregisterObserver(*this, all);
    AIDialogRegistry::actions.connect(AIDialogAction::CREATED, &ProjectMutator::afterCreateAIDialog,
                                      this, all);
    AIDialogRegistry::actions.connect(AIDialogAction::DELETED, &ProjectMutator::afterDeleteAIDialog,
                                      this, all);
}

// Undoes each registration of the constructor, so that no registry goes on calling a destroyed
// object.
ProjectMutator::~ProjectMutator()
{
    CodeRegistry::deregisterObserver(*this);
    DocumentRegistry::deregisterObserver(*this);
    ProjectRegistry::deregisterObserver(*this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::CREATED,
                                         &ProjectMutator::afterCreateAIDialog, this);
    AIDialogRegistry::actions.disconnect(AIDialogAction::DELETED,
                                         &ProjectMutator::afterDeleteAIDialog, this);
}

void ProjectMutator::setDirty(const std::shared_ptr<Project>& project, bool dirty)
{
    if (project && project->isDirty() != dirty) {
        change(project, ProjectProperty::DIRTY, [dirty](Project& p) { p.setDirty(dirty); });
    }
}

void ProjectMutator::setEmpty(const std::shared_ptr<Project>& project, bool empty)
{
    if (project && project->isEmpty() != empty) {
        change(project, ProjectProperty::EMPTY, [empty](Project& p) { p.setEmpty(empty); });
    }
}

void ProjectMutator::setProjectState(const std::shared_ptr<Project>& project, ProjectState state)
{
    if (!project || project->getProjectState() == state) {
        return;
    }
    const int id = project->getId();
    {
        std::lock_guard lock(m_mutex);
        // A count, not a flag, since an observer may change the state again during the
        // notification: the nested call raises it to 2 and lowers it to 1, and the entry stays
        // until the outer call ends.
        ++m_changingState[id];
    }
    // Must run unlocked: the notification reenters `beforeUpdateProject` and `afterUpdateProject`
    // of this object, which lock the same non-recursive mutex.
    change(project, ProjectProperty::STATE, [state](Project& p) { p.setProjectState(state); });
    std::optional<ProjectState> oldState;
    {
        std::lock_guard lock(m_mutex);
        if (--m_changingState[id] == 0) {
            m_changingState.erase(id);
        }
        // Noted by `beforeUpdateProject` during `change`; erasing it here ensures that one old
        // state is used for one replay.
        if (const auto found = m_statesBeforeUpdate.find(id); found != m_statesBeforeUpdate.end()) {
            oldState = found->second;
            m_statesBeforeUpdate.erase(found);
        }
    }
    if (oldState) {
        flushPendingProperties(project.get(), *oldState);
    }
}

bool ProjectMutator::isEmpty(const std::shared_ptr<Project>& project) const
{
    if (!project) {
        return true;
    }
    // A project without a root code counts as having no codes; the remaining content is still
    // examined.
    const std::shared_ptr<Code>& root = project->getRootCode();
    if (root && root->hasChildren()) {
        return false;
    }
    if (DocumentRegistry::hasTexts(project)) {
        return false;
    }
    if (!AIDialogRegistry::getAllItems(project).empty()) {
        return false;
    }
    return !hasMemoContent(project->getMemoCode()) && !hasMemoContent(project->getAIMemoCode());
}

void ProjectMutator::refreshEmpty(const std::shared_ptr<Project>& project)
{
    setEmpty(project, isEmpty(project));
}

void ProjectMutator::markPendingProperty(Project* project, ProjectProperty property)
{
    if (project == nullptr) {
        return;
    }
    int bit = 0;
    if (property == ProjectProperty::DIRTY) {
        bit = DIRTY_BIT;
    } else if (property == ProjectProperty::EMPTY) {
        bit = EMPTY_BIT;
    }
    std::lock_guard lock(m_mutex);
    // A new entry starts at 0, so a dirty and then an empty change give 1 | 2 = 3. Repeated
    // changes of one property collapse into a single replay.
    m_pendingProperties[project->getId()] |= bit;
}

void ProjectMutator::flushPendingProperties(Project* project, ProjectState oldState)
{
    if (project == nullptr) {
        return;
    }
    int pending = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_pendingProperties.find(project->getId());
        if (found == m_pendingProperties.end()) {
            return;
        }
        pending = found->second;
        // Removed before the observers run, so a flag they change during the replay starts a new
        // record for the next state change instead of being lost with this one.
        m_pendingProperties.erase(found);
    }
    if ((pending & DIRTY_BIT) != 0) {
        // The event names the property, not a value: a dirty flag that went to true and back is
        // still replayed once, and observers read its present value.
        ProjectRegistry::flushPropertyNotification(
            std::make_shared<ProjectEvent>(project, ProjectProperty::DIRTY), oldState);
    }
    if ((pending & EMPTY_BIT) != 0) {
        ProjectRegistry::flushPropertyNotification(
            std::make_shared<ProjectEvent>(project, ProjectProperty::EMPTY), oldState);
    }
}

void ProjectMutator::afterCreateCode(Code* code)
{
    setEmpty(projectOf(code), false);
}

void ProjectMutator::afterDeleteCode(Code* code)
{
    // Other content may remain, so the whole check is needed: when the last code goes but a text
    // is left, the flag stays false.
    refreshEmpty(projectOf(code));
}

void ProjectMutator::afterCreateDocument(Document* document)
{
    // Only texts count here, as in `isEmpty`; memos are handled on update, where their content can
    // be judged.
    if (document != nullptr && document->matchesType(DataItemType::TEXT)) {
        setEmpty(projectOf(document), false);
    }
}

void ProjectMutator::afterUpdateDocument(DocumentChangeEvent event)
{
    const auto* memo = dynamic_cast<const Memo*>(event.getDocument());
    if (memo == nullptr) {
        return;
    }
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    // Memos of other owners play no part in `isEmpty`, so their edits cannot alter the flag. For
    // these two kinds it can go either way: emptying the last such memo may make the project empty
    // again.
    if (owner && (owner->matchesExactType(DataItemType::ALL_MEMO_CODE) ||
                  owner->matchesExactType(DataItemType::ALL_AI_MEMO_CODE))) {
        refreshEmpty(projectOf(memo));
    }
}

void ProjectMutator::afterDeleteDocument(Document* document)
{
    if (document != nullptr && document->matchesType(DataItemType::TEXT)) {
        refreshEmpty(projectOf(document));
    }
}

void ProjectMutator::beforeUpdateProject(std::shared_ptr<ProjectEvent> event)
{
    if (!event || event->getProject() == nullptr ||
        event->getProperty() != ProjectProperty::STATE) {
        return;
    }
    Project* project = event->getProject();
    std::lock_guard lock(m_mutex);
    // Read now because the value is overwritten before the after notification arrives.
    m_statesBeforeUpdate[project->getId()] = project->getProjectState();
}

void ProjectMutator::afterUpdateProject(std::shared_ptr<ProjectEvent> event)
{
    if (!event || event->getProject() == nullptr) {
        return;
    }
    Project* project = event->getProject();
    switch (event->getProperty()) {
    case ProjectProperty::DIRTY:
    case ProjectProperty::EMPTY:
        markPendingProperty(project, event->getProperty());
        return;
    case ProjectProperty::STATE:
        break;
    }
    // From here on, only state notifications sent outside `setProjectState` are replayed directly;
    // the old state is taken out under the lock, and the replay follows once it is released.
    ProjectState oldState;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_statesBeforeUpdate.find(project->getId());
        if (found == m_statesBeforeUpdate.end() || m_changingState.contains(project->getId())) {
            // `setProjectState` replays once every observer has heard of the change.
            return;
        }
        oldState = found->second;
        m_statesBeforeUpdate.erase(found);
    }
    flushPendingProperties(project, oldState);
}

void ProjectMutator::afterClearRegistries(const std::shared_ptr<Project>& project)
{
    refreshEmpty(project);
}

void ProjectMutator::afterInitProject(const std::shared_ptr<Project>& project)
{
    refreshEmpty(project);
}

void ProjectMutator::afterDeleteProject(Project* project)
{
    if (project == nullptr) {
        return;
    }
    // `m_changingState` is left out because a running `setProjectState` still counts its entry
    // down and removes it itself.
    std::lock_guard lock(m_mutex);
    m_pendingProperties.erase(project->getId());
    m_statesBeforeUpdate.erase(project->getId());
}

SlotResult ProjectMutator::afterCreateAIDialog(AIDialogActionData data)
{
    setEmpty(projectOf(data.item.get()), false);
    return SlotResult::NEXT_SLOT;
}

SlotResult ProjectMutator::afterDeleteAIDialog(AIDialogActionData data)
{
    // A null item gives a null project, for which the refresh does nothing.
    refreshEmpty(projectOf(data.item.get()));
    return SlotResult::NEXT_SLOT;
}
