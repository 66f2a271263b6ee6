#include "gui/wiring/InstallGuiWiring.h"

#include "commands/CommandRegistry.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "gui/frame/StatusController.h"
#include "settings/PreferenceManager.h"

#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/player/MediaPlayerRegistry.h"
#include "gui/wiring/AIDialogManagerEditorController.h"
#include "gui/wiring/CodeManagerEditorController.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "gui/wiring/MnemonicManagerEditorController.h"
#include "gui/wiring/PlayerSyncController.h"

void installGuiWiring()
{
    // An AI answer streams into the project's texts and memos, which an undo step would take
    // away under it: undo and redo wait for the answer's end (or its Cancel), and say so.
    CommandRegistry::setUndoGate([] {
        if (!AIRequestController::getInstance()->hasActiveRequests()) {
            return true;
        }
        StatusController::getInstance()->setStatusText(languageString("UNDO_WAITS_FOR_AI"));
        return false;
    });
    MediaPlayerRegistry::set(&PlayerSyncController::getInstance());
    AIDialogManager::setJoin(AIDialogManagerEditorController::getInstance());
    EditorAIServices::setDialogCreator(AIDialogManagerEditorController::asDialogCreator());
    // Every editor joins the AI dialog, code system, text substitution and foot switch
    // controllers while it is connected, in that order, so that their slots on one editor action
    // run in that order (the active editor tracking comes after them). The code system's
    // controller itself decides which editors code.
    Editor::setConnectionHook([](Editor& editor, bool connected) {
        if (connected) {
            AIDialogManagerEditorController::getInstance()->addEditor(&editor);
            CodeManagerEditorController::getInstance()->addEditor(&editor);
            MnemonicManagerEditorController::getInstance()->addEditor(&editor);
            FootSwitchEditorController::getInstance().addEditor(&editor);
        } else {
            AIDialogManagerEditorController::getInstance()->removeEditor(&editor);
            CodeManagerEditorController::getInstance()->removeEditor(&editor);
            MnemonicManagerEditorController::getInstance()->removeEditor(&editor);
            FootSwitchEditorController::getInstance().removeEditor(&editor);
        }
    });
}
