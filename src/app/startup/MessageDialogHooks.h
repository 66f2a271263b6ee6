#pragma once

#include "app/DefaultAppUi.h"

/// The crash dialog at start as a message dialog: the crash texts with the "don't send a crash
/// report" check box, over the main window; the mail and the recovery as the default does them.
/// A quit that ends the dialog declines the mail.
class MessageCrashRecoveryUi : public DefaultCrashRecoveryUi {
public:
    /// `mainWindow` may be null (no parent, no recovery then); not owned.
    explicit MessageCrashRecoveryUi(MainWindowLink* mainWindow)
        : DefaultCrashRecoveryUi(mainWindow), m_mainWindow(mainWindow)
    {
    }

    bool showCrashDialog(bool projectWillOpen) override;

private:
    MainWindowLink* m_mainWindow;
};

/// Puts the message dialog and the language dialog into the hooks through which the libraries
/// below the dialogs inform and ask the user: the failure notifier, the file questions (only
/// `notify` and `askIfYes`; the other operations stay with the implementation they replace),
/// the text import's file error, the timestamp question (remembered under
/// "REPLACE_TIMESTAMPS_HINT"), the REFI-QDA import's question, the start-up's language
/// question, hint and crash dialog, and the quit's cancelling of the waiting dialogs. Called
/// once by `registerUserInterface`.
void registerMessageDialogs();
