/*
 * Implements the question and notice interfaces of the lower libraries with message dialogs, and
 * installs them. registerMessageDialogs puts one object or function into each hook; later calls
 * through those hooks open a dialog on the spot and turn its result into the answer the caller
 * expects. In the yes/no questions built here, an answer other than wxID_YES counts as no.
 */
#include "MessageDialogHooks.h"

#include "app/AppHooks.h"
#include "app/MainWindowLink.h"

#include "commands/TimestampReplaceQuestion.h"
#include "files/FileQuestions.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/LanguageDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/frame/StatusController.h"
#include "gui/popups/FusionProjectDialogs.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/utils/MessageNotifier.h"
#include "import/RefiImportHooks.h"
#include "import/TextImportQuestions.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <wx/log.h>
#include <wx/toplevel.h>

#include <memory>
#include <utility>

namespace {

// Gives an empty text while no language preferences are loaded, so a dialog can still open that
// early.
wxString text(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
}

// Null stays null and means a dialog without a parent.
wxTopLevelWindow* topLevelOf(wxWindow* window)
{
    return window == nullptr ? nullptr : Q7DialogBase::resolveDialogParent(window);
}

/// Notifications and yes/no questions of the file dialogs by message dialog; the media and
/// status-line operations stay with the implementation this one replaced.
class DialogFileQuestions : public FileQuestions {
public:
    void notify(wxTopLevelWindow* parent, const wxString& message) override
    {
        MessageDlg::notify(parent, message, wxString());
    }
    bool askIfYes(wxTopLevelWindow* parent, const wxString& question) override
    {
        return MessageDlg::askIfYes(parent, question);
    }
    /// The main window's status line.
    void setStatusText(const wxString& status) override
    {
        StatusController::getInstance()->setStatusText(status);
    }
    wxString getMediaPath(const std::shared_ptr<MediaProvider>& provider) override
    {
        return m_previous->getMediaPath(provider);
    }
    bool assignMedia(const std::shared_ptr<MediaProvider>& provider, const wxString& path) override
    {
        return m_previous->assignMedia(provider, path);
    }

    // The implementation that was installed before, owned from then on. The media operations call
    // it without a test, so it must be set before the first of them arrives;
    // registerMessageDialogs does so right after the exchange.
    std::unique_ptr<FileQuestions> m_previous;
};

class DialogTextImportQuestions : public TextImportQuestions {
public:
    // The interface passes no window, so the message opens without a parent.
    void notifyFileError(const wxString& message) override
    {
        MessageDlg::notify(nullptr, message, wxString());
    }
    void notifyImportChanges(const wxString& message) override
    {
        MessageDlg::notify(nullptr, message, wxString());
    }
};

class DialogTimestampQuestion : public TimestampReplaceQuestion {
public:
    // Has three outcomes: no value when nothing is remembered under the key, true for a remembered
    // yes, false for a remembered no. A caller must not take the missing value for a no.
    std::optional<bool> getRememberedAnswer(const std::wstring& hintKey) const override
    {
        const std::optional<int> answer =
            MessageDlg::getSuppressedAnswer(hintKey, MessageDlg::YES_NO);
        if (!answer) {
            return std::nullopt;
        }
        return *answer == wxID_YES;
    }

    // Shows the recognized format in a label of its own between the introduction and the question.
    // The key given to open is the one getRememberedAnswer looks up, and both use the YES_NO kind;
    // the two must stay in step for a remembered answer to be found.
    bool ask(const std::wstring& format, const std::wstring& hintKey) override
    {
        MessageDlg dialog(nullptr, wxString(), MessageDlg::YES_NO);
        dialog.addLabel(text("TIMESTAMP_FORMAT_RECOGNIZED_INTRO"), ZERO_BASE, false);
        auto* formatLabel = new Q7ExtendedLabel(
            dialog.getControlPanel(), Converter::nonBreakingToNormalHyphen(wxString(format)));
        formatLabel->setFont(FONT_31);
        formatLabel->setTextColor(DIALOG_TEXT_CLR);
        dialog.addControl(formatLabel, DIALOG_PADDING_BASE, wxSizerFlags(0).CenterHorizontal());
        dialog.addLabel(text("TIMESTAMP_FORMAT_RECOGNIZED_QUESTION"), DIALOG_PADDING_BASE, false);
        return dialog.open(wxString(hintKey)) == wxID_YES;
    }
};

class DialogRefiImportHooks : public RefiImportHooks {
public:
    // Lists each path on its own line between the two texts; the single answer holds for the whole
    // list.
    bool allowAbsolutePaths(const std::vector<std::wstring>& paths) override
    {
        MessageDlg dialog(nullptr, text("REFI_ABSOLUTE_PATHS_QUESTION"), MessageDlg::YES_NO);
        for (const std::wstring& path : paths) {
            dialog.addLabel(wxString(path), ZERO_BASE, true);
        }
        dialog.addLabel(text("REFI_ABSOLUTE_PATHS_READ"), MESSAGE_DIALOG_LABEL_MARGIN_TOP, false);
        return dialog.open(wxString()) == wxID_YES;
    }
};

wxString chooseLanguage()
{
    LanguageDlg dialog;
    dialog.open();
    return dialog.getSelection();
}

}  // namespace

bool MessageCrashRecoveryUi::showCrashDialog(bool projectWillOpen)
{
    MessageDlg dialog(m_mainWindow == nullptr ? nullptr : m_mainWindow->getWindow(), wxString(),
                      MessageDlg::INFO);
    dialog.addLabel(text("CRASH_INTRO"), FONT_6, ZERO_BASE, false);
    // The flag only picks the wording; it does not change the answer.
    dialog.addLabel(text(projectWillOpen ? "CRASH_MESSAGE" : "CRASH_MESSAGE_NO_PROJECT"),
                    MESSAGE_DIALOG_LABEL_MARGIN_TOP, false);
    auto* declineMail = new Q7CheckBox(dialog.getControlPanel(), wxID_ANY, text("CRASH_HINT"));
    declineMail->SetBackgroundColour(dialog.GetBackgroundColour());
    declineMail->adaptToDarkBackground();
    declineMail->setFont(FONT_33);
    dialog.addControl(declineMail, MESSAGE_DIALOG_CONTROL_MARGIN_TOP, wxSizerFlags(0).Expand());
    // The notice's own ways to close answer OK; only a quit cancels it, and a quit changes
    // nothing: no mail is opened.
    const bool quit = dialog.open(wxString()) == wxID_CANCEL;
    // True means that no mail is opened. OK with the box clear gives false, OK with it ticked
    // gives true, and a quit gives true whatever the box says. The box is a child of the dialog's
    // panel, so it must be read while the dialog still exists.
    return quit || declineMail->isChecked();
}

void registerMessageDialogs()
{
    MessageNotifier::setHandler(
        [](wxWindow* parent, const wxString& message, const wxString& rememberKey) {
            MessageDlg::notify(topLevelOf(parent), message, rememberKey);
        });

    auto fileQuestions = std::make_unique<DialogFileQuestions>();
    // The plain pointer is taken before the move, which empties the unique_ptr. It is needed
    // because the predecessor is only known once set has returned.
    DialogFileQuestions* installed = fileQuestions.get();
    installed->m_previous = FileQuestions::set(std::move(fileQuestions));

    TextImportQuestions::set(std::make_unique<DialogTextImportQuestions>());
    TimestampReplaceQuestion::set(std::make_unique<DialogTimestampQuestion>());
    RefiImportHooks::set(std::make_unique<DialogRefiImportHooks>());
    setFusionDialogs(std::make_unique<FusionProjectDialogs>());

    // Changes a copy of the current hooks and sets it back whole, so hooks filled elsewhere, such
    // as those of registerDragAndDrop, are kept. Starting from an empty AppHooks would drop them.
    AppHooks hooks = AppHooks::get();
    hooks.chooseLanguage = chooseLanguage;
    hooks.notifyHint = [](wxWindow* parent, const wxString& message, const wxString& hintKey) {
        MessageDlg::notify(topLevelOf(parent), message, hintKey);
    };
    // Each call makes a new object, which the caller owns; the main window is only passed through
    // and may be null.
    hooks.crashRecoveryUi = [](MainWindowLink* mainWindow) -> std::unique_ptr<CrashRecoveryUi> {
        return std::make_unique<MessageCrashRecoveryUi>(mainWindow);
    };
    // Closes the dialogs with wxID_CANCEL, the result showCrashDialog reads as a quit and the
    // yes/no questions above read as no.
    hooks.cancelWaitingDialogs = [] { Q7DialogBase::closeWaitingDialogs(wxID_CANCEL); };
    AppHooks::set(std::move(hooks));
}
