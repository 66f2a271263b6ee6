#include "RegisterUserInterface.h"

#include "MessageDialogHooks.h"
#include "RegisterDragAndDrop.h"
#include "RegisterGlobalModes.h"
#include "RegisterServices.h"
#include "RegisterWiring.h"
#include "app/AppHooks.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameHooks.h"
#include "gui/account/InstallAccount.h"
#include "gui/accountprefs/InstallAccountPreferences.h"
#include "gui/editor/InstallEditor.h"
#include "gui/editorwindow/InstallEditorWindow.h"
#include "gui/player/InstallPlayer.h"
#include "gui/wiring/InstallGuiWiring.h"
#include "media/InstallMedia.h"
#include "media/WaveformGenerator.h"

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
    installMedia();
    registerWiring();
    installEditor();
    installEditorWindow();
    installPlayer();
    installGuiWiring();
    installAccount();
    installAccountPreferences();
    registerMessageDialogs();
    AppHooks hooks = AppHooks::get();
    hooks.createMainWindow = [](const wxPoint& position, const wxSize& size) -> MainWindowLink* {
        return new MainFrame(position, size);
    };
    hooks.cleanupWaveforms = [] { WaveformGenerator::cleanupIfCreated(); };
    AppHooks::set(std::move(hooks));
    registerMainFrameHooks();
    registerDragAndDrop();
    registerGlobalModes();
    registerServices();
}
