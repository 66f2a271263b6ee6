/*
 * Keeps one process-wide set of hooks and fills it with working defaults. Callers read it through
 * get and call a member directly; a subsystem swaps in a changed copy through set. Both reach the
 * same local static, so replacing the set also changes what an earlier reference from get shows.
 */
#include "AppHooks.h"

#include "DefaultAppUi.h"
#include "PlaceholderMainFrame.h"

#include "data/Mnemonics.h"
#include "gui/ppi/PPISupport.h"
#include "utils/Converter.h"

#include <wx/log.h>

#include <stdexcept>
#include <utility>

namespace {

AppHooks& current()
{
    // Built on the first call, so code that runs before main can already install hooks.
    static AppHooks hooks;
    return hooks;
}

}  // namespace

const AppHooks& AppHooks::get()
{
    return current();
}

AppHooks AppHooks::set(AppHooks hooks)
{
    return std::exchange(current(), std::move(hooks));
}

AppHooks::AppHooks()
{
    // Each member needs a target here, because calling an empty std::function throws
    // std::bad_function_call.
    const auto nothing = [] {};
    initFonts = nothing;
    configureServices = [](const ServiceStartup& startup) {
        if (!startup.settings.isConfigured()) {
            wxLogMessage("Online services are not configured (no server or client credentials "
                         "in the settings)");
        }
    };
    chooseLanguage = &DefaultAppUi::chooseLanguage;
    prefetchFiles = [](const wxArrayString&) {};
    dropPrefetchedFiles = nothing;
    finishReaderWork = nothing;
    createMainWindow = [](const wxPoint& position, const wxSize& size) -> MainWindowLink* {
        return new PlaceholderMainFrame(position, size);
    };
    loadTextSubstitutions = [](const wxString& settingsDir) {
        Mnemonics& mnemonics = Mnemonics::getInstance();
        mnemonics.setCurPath(Converter::wxstr2BoostPath(settingsDir));
        return mnemonics.load();
    };
    enableModes = [](bool) {};
    setGlobalMode = [](int) {};
    logGuiResourceInfo = nothing;
    createTestHotkeyController = nothing;
    crashRecoveryUi = [](MainWindowLink* mainWindow) -> std::unique_ptr<CrashRecoveryUi> {
        return std::make_unique<DefaultCrashRecoveryUi>(mainWindow);
    };
    notifyHint = &DefaultAppUi::notifyHint;
    cancelWaitingDialogs = &DefaultAppUi::cancelModalDialogs;
    endDragOnLeftDown = nothing;
    stopDragOnLeftUp = nothing;
    stopStatusChecks = nothing;
    stopQ7XWorkers = nothing;
    cleanupWaveforms = nothing;
    cleanupDragAndDrop = nothing;
    cleanupStyles = [] { PPISupport::cleanUp(); };
    saveTextSubstitutions = [] {
        // The hook returns nothing, so a failed save can reach the caller only as an exception.
        if (!Mnemonics::getInstance().save()) {
            throw std::runtime_error("the text substitutions could not be written");
        }
    };
    projectCounts = [] { return ProjectCounts(); };
}
