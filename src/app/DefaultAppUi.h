#pragma once

#include "crash/CrashRecovery.h"

#include <wx/string.h>

class MainWindowLink;
class wxWindow;

/// The default dialogs of start-up, used until the dialog framework provides its own.
class DefaultAppUi {
public:
    DefaultAppUi() = delete;

    /// A modal choice of the user-interface languages by their names; "en" when cancelled.
    static wxString chooseLanguage();
    /// A message dialog with a "never show again" check box, skipped while the boolean main
    /// preference `hintKey` is set; ticking the box sets it.
    static void notifyHint(wxWindow* parent, const wxString& text, const wxString& hintKey);
    /// Ends the toolkit's modal dialogs as cancelled, the newest made first.
    static void cancelModalDialogs();
};

/// The crash recovery's dialog, mail and project reopening: a modal dialog with the crash
/// texts and the "don't send a crash report" check box, the crash-report mail, and the main
/// window's `recoverProject`.
class DefaultCrashRecoveryUi : public CrashRecoveryUi {
public:
    /// `mainWindow` may be null (no recovery then); not owned.
    explicit DefaultCrashRecoveryUi(MainWindowLink* mainWindow) : m_mainWindow(mainWindow) {}

    bool showCrashDialog(bool projectWillOpen) override;
    bool openCrashReportMail(const std::string& logFilePath) override;
    void recoverProject(const LockfileData& data) override;

private:
    MainWindowLink* m_mainWindow;
};
