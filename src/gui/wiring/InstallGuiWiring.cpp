#include "gui/wiring/InstallGuiWiring.h"

#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/player/MediaPlayerRegistry.h"
#include "gui/wiring/AIDialogManagerEditorController.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "gui/wiring/MnemonicManagerEditorController.h"
#include "gui/wiring/PlayerSyncController.h"

void installGuiWiring()
{
    MediaPlayerRegistry::set(&PlayerSyncController::getInstance());
    AIDialogManager::setJoin(AIDialogManagerEditorController::getInstance());
    EditorAIServices::setDialogCreator(AIDialogManagerEditorController::asDialogCreator());
    // Every editor joins the AI dialog, text substitution and foot switch controllers while it
    // is connected, in that order.
    Editor::setConnectionHook([](Editor& editor, bool connected) {
        if (connected) {
            AIDialogManagerEditorController::getInstance()->addEditor(&editor);
            MnemonicManagerEditorController::getInstance()->addEditor(&editor);
            FootSwitchEditorController::getInstance().addEditor(&editor);
        } else {
            AIDialogManagerEditorController::getInstance()->removeEditor(&editor);
            MnemonicManagerEditorController::getInstance()->removeEditor(&editor);
            FootSwitchEditorController::getInstance().removeEditor(&editor);
        }
    });
}
