#pragma once

#include "ServiceSettings.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class CrashRecoveryUi;
class MainWindowLink;
class wxWindow;

/// What start-up hands to the online-service clients.
struct ServiceStartup {
    /// Endpoints and client credentials; the password is wiped after the hook returns.
    ServiceSettings settings;
    /// The folder of the local transcription-job files (the settings directory).
    wxString jobPath;
    /// The password of the proxy given on the command line for this session; it is not stored
    /// in the preferences ("PROXY" holds the proxy without it). Wiped after the hook returns.
    std::string proxyPassword;
};

/// The counts of the open project that the support mail lists.
struct ProjectCounts {
    std::size_t codes = 0;
    std::size_t texts = 0;
    int comments = 0;
    int codings = 0;
};

/// The steps of start-up, shut-down and the event filter that belong to subsystems built on top
/// of the application shell. Each is a named hook with a safe default; the subsystem that owns
/// the step replaces it through `set` (before `wxEntry`, from its library's install function).
/// Main thread only; a hook may throw only where the caller says so.
struct AppHooks {
    /// The hooks in force, with their defaults until replaced.
    static const AppHooks& get();
    /// Puts `hooks` in force and hands back the hooks they replaced. To change one step, copy
    /// `get()`, change the copy and set it.
    static AppHooks set(AppHooks hooks);
    /// Every hook with its default.
    AppHooks();

    // Start-up, in call order.
    /// Chooses the faces of the named fonts. Default: nothing.
    std::function<void()> initFonts;
    /// Hands endpoints and credentials to the service clients and starts the manager of the AI
    /// service's client settings. Default: logs whether the services are configured.
    std::function<void(const ServiceStartup&)> configureServices;
    /// Asks the user once for the user-interface language; returns its id ("de", "en", ...), or
    /// the empty text when nothing was chosen (start-up then asks again at the next start).
    /// Default: a choice dialog of the language names.
    std::function<wxString()> chooseLanguage;
    /// Starts reading the files the program was started with, before the main window is built,
    /// for the main window's open to take over. Default: nothing.
    std::function<void(const wxArrayString& files)> prefetchFiles;
    /// Frees what `prefetchFiles` read and nobody took; waits for a read under way. Default:
    /// nothing.
    std::function<void()> dropPrefetchedFiles;
    /// Waits for the work that the readers left to workers (freeing what they parsed), before
    /// the XML library ends. Default: nothing.
    std::function<void()> finishReaderWork;
    /// Builds the main window (its constructor may throw). Default: the placeholder frame.
    std::function<MainWindowLink*(const wxPoint&, const wxSize&)> createMainWindow;
    /// Loads the text substitutions from the settings directory; whether they were loaded (and
    /// are to be saved at shut-down). Default: `Mnemonics` reads them from the settings
    /// directory.
    std::function<bool(const wxString& settingsDir)> loadTextSubstitutions;
    /// Enables the global modes: transcription always, analysis when `analysisEnabled`.
    /// Default: nothing.
    std::function<void(bool analysisEnabled)> enableModes;
    /// Switches to the global mode (1 analysis, 2 transcription). Default: nothing.
    std::function<void(int mode)> setGlobalMode;
    /// Logs the GUI resource counters. Default: nothing.
    std::function<void()> logGuiResourceInfo;
    /// Creates the controller of the test hotkeys. Default: nothing.
    std::function<void()> createTestHotkeyController;
    /// The crash dialog, mail and recovery used at start. Default: a plain dialog, the
    /// crash-report mail and the main window's `recoverProject`.
    std::function<std::unique_ptr<CrashRecoveryUi>(MainWindowLink* mainWindow)> crashRecoveryUi;
    /// Shows a hint unless the boolean main preference `hintKey` is set, with a "never show
    /// again" check box that sets it. Default: a message dialog with that check box.
    std::function<void(wxWindow* parent, const wxString& text, const wxString& hintKey)> notifyHint;

    // A quit request.
    /// Ends every dialog that waits for an answer, the newest first, each with the answer that
    /// changes nothing (Cancel). Default: the toolkit's modal dialogs end as cancelled.
    std::function<void()> cancelWaitingDialogs;

    // The event filter.
    /// A left button went down: ends an internal drag. Default: nothing.
    std::function<void()> endDragOnLeftDown;
    /// A left button went up: stops an internal drag. Default: nothing.
    std::function<void()> stopDragOnLeftUp;

    // Shut-down, in call order; each may throw (logged, marks the shut-down as not clean).
    /// Stops the background status checks and joins their threads. Default: nothing.
    std::function<void()> stopStatusChecks;
    /// Stops the online-service worker threads: the transcription client's timer, requests and
    /// threads, the password check's worker, and the AI clients' time-out checkers and WebSocket
    /// threads. Default: nothing.
    std::function<void()> stopQ7XWorkers;
    /// Ends running audio extractions and removes their files. Default: nothing.
    std::function<void()> cleanupWaveforms;
    /// Lets drag and drop forget its drag image frame; runs first when the top-level windows
    /// are about to be destroyed. Default: nothing.
    std::function<void()> cleanupDragAndDrop;
    /// Deletes the style records queued for deletion. Default: `PPISupport::cleanUp`.
    std::function<void()> cleanupStyles;
    /// Writes the text substitutions (only when they were loaded). Default: `Mnemonics` saves
    /// them; throws when they could not be written.
    std::function<void()> saveTextSubstitutions;

    // The support mail.
    /// The counts of the active project. Default: all zero.
    std::function<ProjectCounts()> projectCounts;
};
