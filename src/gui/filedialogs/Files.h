#pragma once

#include "files/FileDialogResult.h"
#include "files/FileKinds.h"
#include "gui/filedialogs/FileDialogCustomizeHook.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class MediaProvider;
class wxFileDialog;
class wxTopLevelWindow;
class wxWindow;

/// The one place where the program asks the user for files: the open, import, merge, media and
/// save dialogs, and the re-linking of a text's media file. The kind tests, filters and name
/// proposals come from `FileKinds`.
///
/// Every dialog starts in `getValidatedLastPath()` and stores the folder of an accepted choice
/// in "LAST_PATH". Cancelling gives `FileDialogResult::createCancelled()` (an empty path for
/// `choseMediaFile`). No dialog changes the process's working folder. Main thread only; the
/// dialogs are modal.
class Files : public FileKinds {
public:
    /// What a shown file dialog reports back.
    struct DialogOutcome {
        int endCode = 0;
        /// The chosen paths in the dialog's order.
        wxArrayString paths;
        /// The dialog's folder when it closed.
        wxString directory;
        /// The filter entry selected when it closed.
        int filterIndex = 0;
    };
    /// Shows a configured dialog and reports its outcome; the default shows it modally.
    using DialogRunner = std::function<DialogOutcome(wxFileDialog& dialog)>;

    /// Projects, REFI-QDA files, documents and media: OK with all paths when they form a valid
    /// open selection, else ERROR.
    static FileDialogResult choseFilesForOpen(wxWindow* parent);
    /// Documents to import: OK with all paths.
    static FileDialogResult choseFilesForDocumentImport(wxWindow* parent);
    /// Media files: OK with all paths.
    static FileDialogResult choseMediaFiles(wxWindow* parent, const wxString& title);
    /// One file to merge, whatever its name: OK with it and, for the name of a project or REFI-QDA
    /// file, its kind (else `UNKNOWN`); ERROR for any other number of files. Its content decides
    /// whether it is a project (a REFI-QDA archive is often named ".zip"), and the merge says why
    /// when it is none.
    static FileDialogResult choseFilesForProjectFusion(wxWindow* parent);
    /// One media file, starting at `currentPath` (the current media file) when given; the chosen
    /// path, empty when cancelled.
    static wxString choseMediaFile(wxWindow* parent, const wxString& currentPath);
    /// A save target: one filter entry per kind; the chosen kind's extension is appended unless
    /// the name already ends with it (letter case counts). OK with the path and the kind, or
    /// ERROR (after a notification and a status text) when the path cannot be written; the
    /// writability test leaves no file behind. The hook's check boxes store their preferences
    /// when the dialog closes, before this returns.
    static FileDialogResult
    choseSavePath(wxTopLevelWindow* parent, const wxString& title, const wxString& proposedName,
                  std::initializer_list<DescriptorEnum> kinds,
                  std::optional<std::unique_ptr<FileDialogCustomizeHook>> hook = std::nullopt);

    /// True when the provider's media file can be played, or the user has just given the text
    /// another one (one undoable step). False when the user declines or cancels, or the provider
    /// is not the media part of a text.
    static bool checkAndAskForMedia(wxTopLevelWindow* parent,
                                    const std::shared_ptr<MediaProvider>& provider);

    /// Replaces how dialogs are shown (tests answer without a person; empty restores the modal
    /// dialog) and hands back the runner it replaced.
    static DialogRunner setDialogRunner(DialogRunner runner);

    /// Whether a key (its character in upper case and its `wxMOD_*` modifiers) is the program's
    /// quit key. The main window sets it; none is by default.
    using QuitKeyTest = std::function<bool(std::uint32_t character, int modifiers)>;
    /// Sets the quit key's test and hands back the one replaced.
    static QuitKeyTest setQuitKeyTest(QuitKeyTest test);
    /// Whether the quit key was pressed into a save chooser after the user had accepted its
    /// name, while the toolkit still checked it: the chooser takes no such key, and the program
    /// is to quit once the save has begun. Cleared by the call.
    static bool takeQuitAfterAnswer();
    /// Shows a configured dialog through the current runner.
    static DialogOutcome run(wxFileDialog& dialog);
    /// `filters` for a chooser that opens files: extensions in any letter case and "All files"
    /// last (`FileDescriptor::forOpening`).
    static wxString openingFilters(const wxString& filters);

private:
    static FileDialogResult choseSeveral(wxWindow* parent, const wxString& title,
                                         const wxString& filter, bool validateOpen);
    static void storeLastPath(const wxString& folder);
};
