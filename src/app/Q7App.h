#pragma once

#include "CommandLine.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <locale>
#include <memory>

class MainWindowLink;
class QuitRequest;
class QuitSignalWatch;

/// The application object: starts the program in one fixed order (thread name, locales,
/// settings directory, log file, preferences, crash logger and guard, XML parser, command line,
/// service settings, language, main window, crash recovery, documents of the command line),
/// filters every event, logs exceptions that escape event handlers and shuts the program down
/// in isolated, logged steps. Hooks for the subsystems built on top of it are in `AppHooks`.
///
/// State: 0 initial, 1 while the main window is being built, 2 running, 3 cleaning up, 4
/// cleaned up. A shut-down requested in state 1, 3 or 4 returns at once.
///
/// The command line is checked first: "--help" prints the usage and ends the program with 0, an
/// unknown option or a missing value prints one error line and the usage and ends it with 2,
/// before anything is created.
///
/// SIGTERM and SIGINT (the session ending, Ctrl+C) ask for a normal quit: the program's quit
/// begins (`QuitState`), a changed project's recovery copy is written first, open modal dialogs
/// are cancelled and the main window is closed, so the shut-down saves and removes the lock file
/// as after a quit from the menu. The signal only wakes the main loop, which handles the request
/// at once, whether it was idle or not (inside the paint between two steps of an opening the
/// opening ends first). During start-up the request ends start-up's waits (the opening of a
/// project named on the command line among them) and the window closes once start-up has
/// finished. While one quit is being handled (its questions open) or the window is closing, a
/// further request changes nothing. Main thread only.
class Q7App : public wxApp {
public:
    Q7App();
    ~Q7App() override;
    Q7App(const Q7App&) = delete;
    Q7App& operator=(const Q7App&) = delete;

    /// The application object, or null when the running application is another one (tests).
    static Q7App* get();

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnFatalException() override;
    int FilterEvent(wxEvent& event) override;
    void OnUnhandledException() override;
    bool OnExceptionInMainLoop() override;
    /// The application's idle event, then the idle pass of the shown windows only
    /// (`IdleEvents`): the toolkit's own pass visits every hidden window at each wake-up.
    bool ProcessIdle() override;

    /// Opens `paths` through the main window as its open command does; ignored before the main
    /// window exists. (On Linux documents arrive on the command line.)
    void MacOpenFiles(const wxArrayString& paths);
    void MacOpenFile(const wxString& path);

    /// The start-up sequence, with the command line that `OnInit` checked; true when the program
    /// may run.
    bool initializeApplication();
    /// The shut-down: closes the windows when `closeWindows` (after a failed start), saves the
    /// stores that start-up loaded when `saveState`, releases the XML parser and the crash
    /// logger, and removes the lock file when every step succeeded. Throws nothing.
    void cleanupApplication(bool closeWindows, bool saveState);
    /// A shut-down that neither closes windows nor writes any store.
    void tearDown();

    /// The environment's locale with fallbacks; refused names are reported on standard error.
    static std::locale make_robust_locale();
    /// Ensures the folder stored in the main preference `key` (see `StartupUtils`).
    void findOrCreateDirectory(const wxString& key, const wxString& defaultDirectory);
    /// Sets up the crash guard's lock file in the "AUTOSAVE_DIR" folder and records `logFile`.
    void initCrashGuard(const wxString& logFile);
    /// Logs the version, build and system lines.
    void logVersionInfo();
    /// Initialises the XML parser library; on failure logs it and leaves it uninitialised.
    void initXerces();
    /// Evaluates the lock files of crashed instances (dialog, mail, recovery).
    void evaluateCrashGuard(bool tryProjectRecovery, const wxString& lastVersion);

    /// Writes the recovery copy of a changed project, cancels open modal dialogs and closes the
    /// main window (a normal quit), which ends the main loop. During start-up the quit follows as
    /// soon as start-up has finished. Does nothing more while a quit is under way.
    void requestQuit();
    /// Whether a quit was requested from outside (a signal, `requestQuit`) and has not ended
    /// or been withdrawn: asked for during start-up, or being handled (the main window's close
    /// about to follow, or its questions open).
    bool isQuitRequested() const;

    int getState() const { return m_state; }
    /// The main window, null before it is built and after it is gone.
    MainWindowLink* getMainWindow() const;
    const wxArrayString& getFilesToOpen() const { return m_filesToOpen; }

private:
    /// Routes SIGTERM and SIGINT through the main loop to `requestQuit`.
    void watchQuitSignals();
    void unwatchQuitSignals();
    void placeMainWindow(const wxSize& size, bool computed);

    MainWindowLink* m_mainFrame = nullptr;
    CommandLineOptions m_options;
    /// Set when the command line ended the program before start-up.
    bool m_endedByCommandLine = false;
    int m_commandLineExitCode = 0;
    std::unique_ptr<QuitSignalWatch> m_quitSignals;
    /// The quit of the running program (the main window's part of `requestQuit`).
    std::unique_ptr<QuitRequest> m_quit;
    wxArrayString m_filesToOpen;
    int m_state = 0;
    bool m_prefsLoaded = false;
    bool m_hotkeysLoaded = false;
    bool m_mnemonicsLoaded = false;
    bool m_xercesInitialised = false;
    bool m_crashGuardInitialised = false;
    bool m_crashHandlerSetUp = false;
    bool m_quitRequested = false;
    /// Start-up is past the crash recovery: a quit asked for now ends start-up's waits at once.
    bool m_quitEndsStartup = false;
};
