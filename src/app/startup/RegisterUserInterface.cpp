/*
 * Runs the installers of the user interface's parts, then adds the hooks for prefetching, the main
 * window and clean-up, and lets the remaining parts register last. The hook record is copied,
 * changed and stored back as a whole, so the order of copying and storing decides whose hooks
 * survive.
 */
#include "RegisterUserInterface.h"

#include "MessageDialogHooks.h"
#include "RegisterDragAndDrop.h"
#include "RegisterGlobalModes.h"
#include "RegisterServices.h"
#include "RegisterWiring.h"
#include "app/AppHooks.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameHooks.h"
#include "files/FileKinds.h"
#include "gui/account/InstallAccount.h"
#include "gui/accountprefs/InstallAccountPreferences.h"
#include "gui/dialogs/InstallDialogs.h"
#include "gui/editor/InstallEditor.h"
#include "gui/editorwindow/InstallEditorWindow.h"
#include "gui/player/InstallPlayer.h"
#include "gui/wiring/InstallGuiWiring.h"
#include "import/ProjectFilePrefetch.h"
#include "import/XmlLoader.h"
#include "media/InstallMedia.h"
#include "media/WaveformGenerator.h"
#include "utils/Converter.h"

#include <boost/filesystem/path.hpp>

void registerUserInterface()
{
    // Each part of the user interface adds its registration here, lowest library first.
    installMedia();
    installDialogs();
    registerWiring();
    installEditor();
    installEditorWindow();
    installPlayer();
    installGuiWiring();
    installAccount();
    installAccountPreferences();
    registerMessageDialogs();
    // Copied only after the installers above have run: registerWiring, for one, stores a hook of
    // its own, which an earlier copy would lack and overwrite when stored.
    AppHooks hooks = AppHooks::get();
    hooks.prefetchFiles = [](const wxArrayString& files) {
        // Only a project opens at once on its own: other files ask questions first.
        if (FileKinds::isValidOpenFileSelection(files) && FileKinds::isProjectFile(files[0])) {
            ProjectFilePrefetch::start(Converter::wxstr2BoostPath(files[0]));
        }
    };
    hooks.dropPrefetchedFiles = [] { ProjectFilePrefetch::discard(); };
    hooks.finishReaderWork = [] { XmlLoader::waitForReleasedTrees(); };
    hooks.createMainWindow = [](const wxPoint& position, const wxSize& size) -> MainWindowLink* {
        return new MainFrame(position, size);
    };
    hooks.cleanupWaveforms = [] { WaveformGenerator::cleanupIfCreated(); };
    // Stored before the calls below, since registerGlobalModes and registerServices start from a
    // copy of the stored record; storing it after them would drop their hooks.
    AppHooks::set(std::move(hooks));
    registerMainFrameHooks();
    registerDragAndDrop();
    registerGlobalModes();
    registerServices();
}
