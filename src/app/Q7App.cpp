/*
 * Drives the program as the wxWidgets application object, from the command line to the exit.
 * `OnInit` reads the options, then `initializeApplication` brings up log, preferences, crash
 * guard, services and main window in that order. `m_state` holds the phase: 0 starting, 1 creating
 * the main window, 2 running, 3 cleaning up, 4 cleaned up. It decides whether a cleanup may run
 * and whether a quit acts at once or waits in `m_quitRequested`. Flags set after individual
 * start-up steps tell the cleanup which of them there is something to undo for.
 */
#include "Q7App.h"

#include "AppEventFilter.h"
#include "AppHooks.h"
#include "AssertionLog.h"
#include "CommandLine.h"
#include "InstallApp.h"
#include "Mail.h"
#include "MainWindowLink.h"
#include "ParseUtils.h"
#include "QuitRequest.h"
#include "QuitSignalWatch.h"
#include "ServiceSettings.h"
#include "ShutdownSequence.h"
#include "StartupUtils.h"

#include "clipboard/InstallClipboard.h"
#include "commands/InstallCommands.h"
#include "crash/CrashGuard.h"
#include "crash/CrashHandler.h"
#include "crash/CrashRecovery.h"
#include "features/FeatureController.h"
#include "gui/utils/IdleEvents.h"
#include "gui/utils/InstallGuiKit.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/EnvironmentInfo.h"
#include "utils/ExceptionLogging.h"
#include "utils/LogManager.h"
#include "utils/OsInfo.h"
#include "utils/ProcessFinder.h"
#include "utils/ProgramEnd.h"
#include "utils/QuitState.h"
#include "utils/ThreadName.h"
#include "utils/xml/XmlUtils.h"

// The generic message dialog's header needs the base class of message dialogs before it.
#include <wx/msgdlg.h>

#include <boost/filesystem/path.hpp>
#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/generic/msgdlgg.h>
#include <wx/log.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace {

/// The build number logged at start-up.
constexpr int BUILD_NUMBER = 48;

// `GetFromPoint` gives `wxNOT_FOUND` when the pointer is on no display; display 0 is used then.
wxDisplay displayUnderPointer()
{
    const int index = wxDisplay::GetFromPoint(wxGetMousePosition());
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
}

}  // namespace

// The quit request gets a function instead of a pointer because no window exists yet, and
// `m_mainFrame` changes during the run.
Q7App::Q7App() : m_quit(std::make_unique<QuitRequest>([this] { return getMainWindow(); }))
{
}

Q7App::~Q7App() = default;

// Null when there is no application object or when it is of another class.
Q7App* Q7App::get()
{
    return dynamic_cast<Q7App*>(wxAppConsole::GetInstance());
}

bool Q7App::OnInit()
{
    wxCmdLineParser parser(cmdLineDesc, argc, argv);
    const CommandLineCheck check = CommandLineCheck::of(parser);
    if (check.endsProgram) {
        std::FILE* stream = check.toStandardError ? stderr : stdout;
        std::fputs(check.output.c_str(), stream);
        std::fflush(stream);
        // `OnExit` skips the cleanup on this flag, since none of the start-up steps has run.
        m_endedByCommandLine = true;
        m_commandLineExitCode = check.exitCode;
        return true;  // `OnRun` ends with the exit code, without a main loop
    }
    m_options = CommandLineOptions::fromParser(parser);
    // The process ends with its main window: what is left only to free then goes to the system.
    ProgramEnd::allowLeavingMemory();
    // Watching begins before start-up proper, so a quit signal that arrives meanwhile is noted in
    // `m_quitRequested` and honoured later.
    watchQuitSignals();
    // A `tearDown` during start-up moves `m_state` from 0 to 4, so a start that returns true is
    // still given up in that case; the cleanup below then returns at once.
    if (!initializeApplication() || m_state != 0) {
        // After a false from `OnInit`, wxWidgets calls neither `OnRun` nor `OnExit`, so the
        // cleanup has to happen here. It closes the windows itself, because no main loop will do
        // so, and saves no state.
        cleanupApplication(true, false);
        unwatchQuitSignals();
        return false;
    }
    m_state = 2;
    if (m_quitRequested) {
        // A quit noted during start-up is replayed as a pending event, so the closing begins in
        // the running main loop and not inside `OnInit`. By then `m_state` is 2, and `requestQuit`
        // takes its direct way.
        CallAfter([this] {
            m_quitRequested = false;
            requestQuit();
        });
    }
    return true;
}

int Q7App::OnRun()
{
    return m_endedByCommandLine ? m_commandLineExitCode : wxApp::OnRun();
}

int Q7App::OnExit()
{
    if (!m_endedByCommandLine) {
        // The only call that saves: hotkeys, mnemonics and preferences are written after a normal
        // run, but neither after a failed start nor by `tearDown`.
        cleanupApplication(false, true);
    }
    // Comes after the cleanup, so quit signals stay watched while the state is being saved.
    unwatchQuitSignals();
    return wxApp::OnExit();
}

void Q7App::watchQuitSignals()
{
    m_quitSignals = std::make_unique<QuitSignalWatch>([this] {
        wxLogMessage("Termination requested");
        requestQuit();
    });
}

void Q7App::unwatchQuitSignals()
{
    m_quitSignals.reset();
}

void Q7App::OnFatalException()
{
    ExceptionLogging::logFatalException();
}

// Both calls are made before the results are combined, so an application that wants more idle time
// cannot make the windows miss their turn. A true result makes the event loop ask again.
bool Q7App::ProcessIdle()
{
    const bool appWantsMore = wxAppConsoleBase::ProcessIdle();
    const bool windowsWantMore = IdleEvents::sendToShownTopLevelWindows();
    return appWantsMore || windowsWantMore;
}

int Q7App::FilterEvent(wxEvent& event)
{
    return AppEventFilter::filter(event, getMainWindow());
}

void Q7App::OnUnhandledException()
{
    ExceptionLogging::logUnhandledException();
}

// Returning true tells wxWidgets to go on with the main loop, so an exception that escapes one
// event handler does not end the program.
bool Q7App::OnExceptionInMainLoop()
{
    ExceptionLogging::logExceptionInMainLoop();
    CrashHandler::getInstance()->fixMainLoop();
    return true;
}

// Paths that arrive while there is no main window are dropped, not kept for later.
void Q7App::MacOpenFiles(const wxArrayString& paths)
{
    if (MainWindowLink* mainWindow = getMainWindow()) {
        mainWindow->open(paths);
    }
}

void Q7App::MacOpenFile(const wxString& path)
{
    wxArrayString paths;
    paths.Add(path);
    MacOpenFiles(paths);
}

// Null until start-up has created the window and again once the window is gone, so callers must
// test it.
MainWindowLink* Q7App::getMainWindow() const
{
    return m_mainFrame;
}

std::locale Q7App::make_robust_locale()
{
    return StartupUtils::make_robust_locale(std::cerr);
}

// Returns false in two cases: the settings folder cannot be created, or Xerces does not
// initialise. Exceptions, such as one from creating the main window, pass through to the caller.
bool Q7App::initializeApplication()
{
    // Again now that the toolkit runs, whatever its start did to the handler of `main`.
    logAssertionsInsteadOfAsking();
    setCurrentThreadName("MainThread");
    m_mainFrame = nullptr;
    // Until the log file is open, log lines go to standard error rather than into message
    // boxes.
    wxLog* const earlyLog = new wxLogStderr();
    // `SetActiveTarget` returns the previous target and leaves its ownership to the caller, hence
    // the delete.
    delete wxLog::SetActiveTarget(earlyLog);
    const AppHooks& hooks = AppHooks::get();

    const std::string preferredLocale = SystemLocale::getPreferredLocale();
    // A preferred locale "de_DE", for example, is set as "de_DE.UTF-8". The joined string is a
    // temporary that lives until `setlocale` has returned.
    std::setlocale(LC_ALL, preferredLocale.empty() ? "" : (preferredLocale + ".UTF-8").c_str());
    const std::locale base = make_robust_locale();
    // Streams created from here on take this locale; with digit grouping they could write 1200 as
    // "1,200" or "1.200".
    std::locale::global(StartupUtils::withoutDigitGrouping(base));
    boost::filesystem::path::imbue(StartupUtils::withUtf8Paths(base));

    const wxString settingsDirectory =
        EnvironmentInfo::getInstance()->getPreferenceDirectory().GetPath(wxPATH_GET_VOLUME |
                                                                         wxPATH_GET_SEPARATOR);
    wxString directoryError;
    // The logs, the preferences and the default autosave folder all lie below this folder, so
    // start-up cannot go on without it.
    if (!StartupUtils::ensureDirectory(settingsDirectory, directoryError)) {
        const wxString message = wxString::Format("q7 cannot create its settings folder %s: %s",
                                                  settingsDirectory, directoryError);
        // Printed before the dialog opens, because `ShowModal` returns only when the user has
        // closed it.
        std::fprintf(stderr, "%s\n", message.utf8_str().data());
        std::fflush(stderr);
        wxGenericMessageDialog dialog(nullptr, message, "q7", wxOK | wxICON_ERROR);
        dialog.ShowModal();
        return false;
    }

    const wxString logsDirectory = settingsDirectory + "logs";
    LogManager::getInstance()->init(logsDirectory.ToStdWstring(), 5);
    const wxString logFile =
        wxString(LogManager::getInstance()->initializeLogger(ProcessFinder::getCurrentProcessId()));
    // The early target may be freed only once another one is active; otherwise `wxLog` would go on
    // writing through a deleted object.
    if (wxLog::GetActiveTarget() != earlyLog) {
        delete earlyLog;
    }

    Inits::setMainPrefs(settingsDirectory);
    m_prefsLoaded = true;
    // Has to precede `initCrashGuard`, which reads the autosave folder from this preference.
    findOrCreateDirectory(PREFID_AUTOSAVE_DIR, settingsDirectory + "autosave");
    // Read before the current version replaces it, because `evaluateCrashGuard` needs the version
    // of the previous run much later.
    const wxString lastVersion = mainPrefs->GetPref(PREFID_LAST_VERSION);
    if (lastVersion != VERSION) {
        mainPrefs->ChangePref(PREFID_LAST_VERSION, VERSION);
    }

    CrashHandler::getInstance()->setUp();
    m_crashHandlerSetUp = true;
    initCrashGuard(logFile);
    m_crashGuardInitialised = true;
    logVersionInfo();
    initXerces();
    if (!m_xercesInitialised) {
        return false;
    }
    SetAppName("q7");
    SetVendorName("velmora");
    wxLogMessage("LOCALE IS %s", std::setlocale(LC_ALL, nullptr));

    const CommandLineOptions& options = m_options;

    hooks.initFonts();
    for (const wxString& file : options.files) {
        m_filesToOpen.Add(file);
        wxLogMessage("File to load: %s", file);
    }
    // These stay until the files have had their turn to be opened; if start-up ends early, a
    // cleanup step drops them.
    hooks.prefetchFiles(m_filesToOpen);

    ServiceStartup services;
    services.settings = ServiceSettings::load(settingsDirectory);
    services.jobPath = settingsDirectory;
    Mail::setReceivers(services.settings.supportMail, services.settings.crashReportMail);
    if (options.hasRecognitionServer) {
        // A text that does not parse leaves the configured server and its credentials as they are.
        if (const auto server = ParseUtils::parseServerString(options.recognitionServer)) {
            services.settings.recognitionServer = ParseUtils::getHostPortString(*server);
            services.settings.recognitionProxy.clear();
            wxLogMessage("use another recognition Server: %s", services.settings.recognitionServer);
            if (server->user) {
                services.settings.clientId = *server->user;
            }
            if (server->password) {
                services.settings.wipe();
                services.settings.clientPassword = server->password->utf8_string();
            }
        }
    }
    if (options.disableAsserts) {
        wxLogMessage("Disabling assertions");
    }
    evaluateCmdLineForFeatures(options, *FeatureController::getInstance());
    wxToolTip::SetDelay(200);
    if (!options.proxy.empty()) {
        // The password is not written to "prefs.pref": it serves this session only. It comes
        // from Q7_PROXY_PASSWORD, the service file or the keyring (start-up's service set-up
        // looks there); one on the command line still works but is announced.
        const wxString proxy = ParseUtils::withoutPassword(options.proxy);
        // Only the password is cut out, the user name stays: "u:p@h:80" is logged and stored as
        // "u@h:80".
        wxLogMessage("Proxy: %s", proxy);
        mainPrefs->ChangePref(PREFID_PROXY, proxy);
        services.proxyPassword = ParseUtils::passwordOf(options.proxy).utf8_string();
        if (!services.proxyPassword.empty()) {
            wxLogWarning("The proxy password was given on the command line, where other users "
                         "of this machine can read it: give it in Q7_PROXY_PASSWORD or in the "
                         "desktop keyring instead");
        }
    }
    // A password from the command line takes precedence; the one from the settings fills in only
    // when none was given there.
    if (services.proxyPassword.empty()) {
        services.proxyPassword = services.settings.proxyPassword;
    }

    // Each library puts its implementations into the hooks of the libraries below it, lowest
    // first; the rest of start-up relies on them. (After the log file is open: they log.)
    installCommands();
    installClipboard();
    installGuiKit();
    installApp();
    HotkeyManager::getInstance()->init(settingsDirectory);
    m_hotkeysLoaded = true;
    if (languagePrefs == nullptr) {
        languagePrefs = new PreferenceManager("lang");
    }
    StartupUtils::askLanguageIfUnset(*mainPrefs, hooks.chooseLanguage);
    Inits::setLanguage(services.settings.textAddresses());

    FeatureController* features = FeatureController::getInstance();
    const FeatureCondition released = FeatureCondition::RELEASED;
    features->setFeatureCondition(FeatureId::AI_COMMENT_IMPULSE, released, false);
    for (const FeatureId id : {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_SHORT_IMPULSE_READ,
                               FeatureId::AI_DIALOG_CREATE, FeatureId::AI_DIALOG_READ,
                               FeatureId::FOOT_SWITCH, FeatureId::Q7X_SERVICE}) {
        features->setFeatureCondition(id, released, true);
    }

    hooks.configureServices(services);
    services.settings.wipe();
    // `clear` alone would only reset the length and leave the characters in memory.
    // `explicit_bzero` overwrites them first and, unlike `memset`, is not dropped by the optimiser
    // although the string is not read again. This must follow `configureServices`, which still
    // needs the password.
    explicit_bzero(services.proxyPassword.data(), services.proxyPassword.size());
    services.proxyPassword.clear();

    const wxDisplay display = displayUnderPointer();
    const wxRect displayArea = display.GetGeometry();
    const StartupUtils::InitialSize initialSize = StartupUtils::initialWindowSize(
        mainPrefs->GetPrefInt(PREFID_WINDOW_WIDTH), mainPrefs->GetPrefInt(PREFID_WINDOW_HEIGHT),
        displayArea.GetSize());
    // C functions such as `printf` and `strtod` use "." as the decimal point from here on; under a
    // German locale 0.5 would be written as "0,5". The other locale categories keep their values.
    std::setlocale(LC_NUMERIC, "C");

    // While this is 1, `cleanupApplication` returns at once, so a `tearDown` called during the
    // creation cannot take down a half-built window.
    m_state = 1;
    try {
        m_mainFrame = hooks.createMainWindow(wxDefaultPosition, wxDefaultSize);
    } catch (...) {
        // Left at 1, the state would make every later cleanup return without doing anything.
        m_state = 0;
        throw;
    }
    m_state = 0;
    // The window can go before start-up is over. The callback then clears the pointer, which is
    // why the steps after the crash recovery test `m_mainFrame` before using it.
    m_mainFrame->setGoneCallback([this] { m_mainFrame = nullptr; });

    m_mnemonicsLoaded = hooks.loadTextSubstitutions(settingsDirectory);
    // Size and position are set before maximizing, so that they are what the window returns to
    // when it is restored.
    placeMainWindow(initialSize.size, initialSize.computed);
    if (mainPrefs->GetPrefBool(PREFID_WINDOW_MAXIMIZED)) {
        m_mainFrame->getWindow()->Maximize(true);
    }
    SetTopWindow(m_mainFrame->getWindow());

    const bool analysisEnabled = !options.disableAnalysis;
    hooks.enableModes(analysisEnabled);
    // Read before the finishing steps, so a change they might make to the preference does not
    // affect the mode set further down.
    const int storedMode = mainPrefs->GetPrefInt(PREFID_GLOBAL_MODE);
    m_mainFrame->finishStartup();
    features->finishStartup();
    m_mainFrame->updateAIReadFeatureConditions();
    wxTopLevelWindow* window = m_mainFrame->getWindow();
    window->Show(true);
    window->Refresh(true);
    // Asks for the painting at once. The main loop starts only after `OnInit` has returned, and
    // the window could stay blank during the remaining steps.
    window->Update();
    hooks.setGlobalMode(StartupUtils::startMode(analysisEnabled, storedMode));
    hooks.logGuiResourceInfo();
    m_mainFrame->initHotkeyPlayerController();
    if (options.enableTestHotkeys) {
        hooks.createTestHotkeyController();
    }

    // A quit asked for during the crash notice lets the recovery reopen the crashed session's
    // changes, which the quit's save question then asks about. From here on a quit is the
    // program's state at once: no later step of start-up begins, the opening of the files of
    // the command line ends at its next step, and no notice opens.
    evaluateCrashGuard(m_filesToOpen.empty(), lastVersion);
    CrashGuard::removeStaleTemporaryFilesIn(Converter::wxstr2BoostPath(settingsDirectory));
    m_quitEndsStartup = true;
    // A quit noted earlier has only cancelled the open dialogs, because `m_quitEndsStartup` was
    // still false; it becomes the program-wide state here.
    if (m_quitRequested) {
        QuitState::begin();
    }
    if (!m_filesToOpen.empty() && m_mainFrame != nullptr && !QuitState::isUnderWay()) {
        m_mainFrame->open(m_filesToOpen);
    }
    hooks.dropPrefetchedFiles();
    LogManager::getInstance()->cleanupOldLogFiles();

    if (m_mainFrame != nullptr) {
        // Asks for the display the window is really on, which need not be the one under the
        // pointer that was used for placing it.
        const int index = wxDisplay::GetFromWindow(m_mainFrame->getWindow());
        const wxDisplay shown(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
        if (StartupUtils::needsResolutionHint(shown.GetGeometry().GetWidth(),
                                              m_mainFrame->getScaleFactor())) {
            hooks.notifyHint(m_mainFrame->getWindow(), languagePrefs->GetPref("RESOLUTION_HINT"),
                             PREFID_RESOLUTION_HINT);
        }
    }
    if (m_mainFrame != nullptr) {
        if (wxWindow* first = m_mainFrame->getFirstToFocus()) {
            first->SetFocus();
        }
    }
    wxLogMessage("q7 start finished");
    return true;
}

// Centres the window on the display under the pointer. With a display of 1920 x 1080 at (0, 0) the
// centre is (960, 540), and a window that ends up 1200 x 800 is moved to (360, 140).
void Q7App::placeMainWindow(const wxSize& size, bool computed)
{
    wxTopLevelWindow* window = m_mainFrame->getWindow();
    const wxRect display = displayUnderPointer().GetGeometry();
    const wxPoint centre(display.x + display.width / 2, display.y + display.height / 2);
    // This first move brings the window onto the target display before it is sized.
    window->Move(centre);
    const StartupUtils::InitialSize initial{size, computed};
    const int width =
        StartupUtils::placedWindowWidth(initial, m_mainFrame->getScaledCollapseThreshold(),
                                        m_mainFrame->getScaledMinWidth(), display.width);
    window->SetSize(wxSize(width, size.y));
    // The size is read back because the window may not get exactly what was asked for, and the
    // centring has to use the real one.
    const wxSize actual = window->GetSize();
    window->Move(wxPoint(centre.x - actual.x / 2, centre.y - actual.y / 2));
}

void Q7App::findOrCreateDirectory(const wxString& key, const wxString& defaultDirectory)
{
    StartupUtils::findOrCreateDirectory(*mainPrefs, key, defaultDirectory);
}

void Q7App::initCrashGuard(const wxString& logFile)
{
    wxLogMessage("Init CrashGuard");
    CrashGuard::getInstance()->startInBackground(
        mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string(),
        {{CrashGuard::KEY_LOG_FILE, logFile.utf8_string()}});
    wxLogMessage("CrashGuard initialized");
}

void Q7App::logVersionInfo()
{
    const OsInfo* os = OsInfo::getInstance();
    wxLogMessage("General infos");
    wxLogMessage("q7 %s", VERSION);
    wxLogMessage("prefVersion: %s", mainPrefs->GetPref(PREFID_LAST_VERSION));
    wxLogMessage("BUILD %d", BUILD_NUMBER);
    wxLogMessage("%s", wxString::FromUTF8(os->getFullVersion()));
    wxLogMessage("%s", wxString::FromUTF8(os->getArchitecture()));
    wxLogMessage("Emulated: %s", os->isEmulated() ? "yes" : "no");
}

// A failure is logged and leaves `m_xercesInitialised` false. `initializeApplication` then gives
// up, and the cleanup leaves out `Terminate`.
void Q7App::initXerces()
{
    try {
        xercesc::XMLPlatformUtils::Initialize();
        m_xercesInitialised = true;
    } catch (const xercesc::XMLException& e) {
        wxLogMessage("Failed to initialize Xerces-C - %s",
                     wxString::FromUTF8(XmlUtils::xmlCh2Str(e.getMessage())));
    }
}

// `tryProjectRecovery` is true only when the command line named no files to open. The main window
// must exist by now, since the recovery's user interface is created for it.
void Q7App::evaluateCrashGuard(bool tryProjectRecovery, const wxString& lastVersion)
{
    const std::list<int> running = ProcessFinder::findQ7Instances();
    const std::unique_ptr<CrashRecoveryUi> ui = AppHooks::get().crashRecoveryUi(m_mainFrame);
    CrashRecovery::evaluate(*CrashGuard::getInstance(), running, tryProjectRecovery,
                            lastVersion.utf8_string(), VERSION.utf8_string(), *ui);
}

void Q7App::cleanupApplication(bool closeWindows, bool saveState)
{
    // States 3 and 4 turn away nested and repeated calls, so the steps run at most once.
    if (m_state == 1 || m_state == 3 || m_state == 4) {
        return;
    }
    m_state = 3;
    const AppHooks& hooks = AppHooks::get();
    // The steps are only collected here, some with a condition as last argument; `run` further
    // down carries them out.
    ShutdownSequence steps;
    steps.add("status checks", [&hooks] { hooks.stopStatusChecks(); });
    steps.add("q7x workers", [&hooks] { hooks.stopQ7XWorkers(); });
    steps.add("waveforms", [&hooks] { hooks.cleanupWaveforms(); });
    steps.add(
        "windows",
        [this, &hooks] {
            hooks.cleanupDragAndDrop();
            // Events still queued for the windows must not reach them once they are deleted. The
            // second call below removes what the destruction itself has queued.
            DeletePendingEvents();
            DeleteAllTLWs();
            m_mainFrame = nullptr;
            SetTopWindow(nullptr);
            DeletePendingEvents();
        },
        [closeWindows] { return closeWindows; });
    steps.add("PPI", [&hooks] { hooks.cleanupStyles(); });
    steps.add(
        "hotkeys",
        [] {
            // The step returns nothing, so an exception is its way to report that the file was not
            // written.
            if (!HotkeyManager::getInstance()->save()) {
                throw std::runtime_error("hotkeys.pref could not be written");
            }
        },
        [this, saveState] { return saveState && m_hotkeysLoaded; });
    steps.add(
        "mnemonics", [&hooks] { hooks.saveTextSubstitutions(); },
        [this, saveState] { return saveState && m_mnemonicsLoaded; });
    steps.add(
        "preferences",
        [] {
            if (!mainPrefs->Save()) {
                throw std::runtime_error("prefs.pref could not be written");
            }
        },
        [this, saveState] { return saveState && m_prefsLoaded; });
    steps.add("prefetched files", [&hooks] { hooks.dropPrefetchedFiles(); });
    steps.add(
        "Xerces",
        [this, &hooks] {
            // Reader work has to end first, because Xerces may not be used after `Terminate`.
            hooks.finishReaderWork();
            m_xercesInitialised = false;
            xercesc::XMLPlatformUtils::Terminate();
        },
        [this] { return m_xercesInitialised; });
    steps.add(
        "crash handler", [] { CrashHandler::getInstance()->tearDown(); },
        [this] { return m_crashHandlerSetUp; });
    // The crash guard comes last, so its lock is still held while the steps before it run.
    steps.addWhenClean(
        "crash guard",
        [] {
            if (!CrashGuard::getInstance()->tearDown()) {
                wxLogWarning("Crash guard lock was already absent");
            }
        },
        [this] { return m_crashGuardInitialised; });
    steps.run();
    wxLog::FlushActive();
    m_state = 4;
}

// Leaves the windows open and saves nothing. It has no effect while the main window is being
// created or after a cleanup.
void Q7App::tearDown()
{
    cleanupApplication(false, false);
}

// `m_quitRequested` covers a quit noted outside normal running, `m_quit` one that was passed on to
// the main window.
bool Q7App::isQuitRequested() const
{
    return m_quitRequested || m_quit->isPending();
}

void Q7App::requestQuit()
{
    if (m_quit->inProgress()) {
        wxLogMessage("A quit is under way already; the request changes nothing");
        return;
    }
    if (m_state != 2) {
        // During start-up: its questions are cancelled, and once the crash recovery is done its
        // waits end too (the opening of a project named on the command line, at its next
        // step); the window closes once start-up has finished.
        if (m_quitEndsStartup) {
            QuitState::begin();
        }
        // A modal dialog runs its own event loop, and start-up cannot go on until that loop has
        // ended.
        QuitRequest::cancelModalDialogs();
        m_quitRequested = true;
        return;
    }
    // With no window left whose closing would end the main loop, it is ended directly. The dialogs
    // are cancelled first, because the main loop cannot return while a nested one is running.
    if (getMainWindow() == nullptr) {
        QuitRequest::cancelModalDialogs();
        ExitMainLoop();
        return;
    }
    m_quit->request();
}
