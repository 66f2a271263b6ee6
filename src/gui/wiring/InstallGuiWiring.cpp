#include "gui/wiring/InstallGuiWiring.h"

#include "gui/editorwindow/Editor.h"
#include "gui/player/MediaPlayerRegistry.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "gui/wiring/PlayerSyncController.h"

void installGuiWiring()
{
    MediaPlayerRegistry::set(&PlayerSyncController::getInstance());
    // Every editor registers with the foot switch's editor controller while it is connected.
    Editor::setConnectionHook([](Editor& editor, bool connected) {
        if (connected) {
            FootSwitchEditorController::getInstance().addEditor(&editor);
        } else {
            FootSwitchEditorController::getInstance().removeEditor(&editor);
        }
    });
}
