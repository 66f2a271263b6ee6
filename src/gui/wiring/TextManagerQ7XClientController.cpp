/*
 * Turns the transcription client's job-picked-up event into a selection in the text list, with the
 * handler connected for exactly the controller's lifetime.
 */
#include "gui/wiring/TextManagerQ7XClientController.h"

#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/managers/TextManager.h"

TextManagerQ7XClientController::TextManagerQ7XClientController()
{
    Q7XClient::getInstance()->connectQ7XEvent(Q7XEvent::JOB_PICKED_UP,
                                              &TextManagerQ7XClientController::onJobPickedUp, this);
}

TextManagerQ7XClientController::~TextManagerQ7XClientController()
{
    // Takes the same event, method and object as the connect call, so that the client does not go
    // on calling a destroyed controller.
    Q7XClient::getInstance()->disconnectQ7XEvent(
        Q7XEvent::JOB_PICKED_UP, &TextManagerQ7XClientController::onJobPickedUp, this);
}

SlotResult TextManagerQ7XClientController::onJobPickedUp(Q7XEventSlotData)
{
    if (m_textManager == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // The most recent text is kept across projects: only one of the active project counts.
    const auto active = Project::getActiveProject();
    const auto recent = DocumentRegistry::getRecentText(active);
    // Testing `active` as well keeps a text without a project from matching when no project is
    // active.
    if (recent && active && recent->getProject() == active) {
        m_textManager->select(recent);
    }
    return SlotResult::NEXT_SLOT;
}
