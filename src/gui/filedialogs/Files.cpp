/*
 * Builds the file dialogs and turns what they report into a `FileDialogResult`, a path or a
 * yes/no. The dialogs pass through `run`, which refuses them while the program quits and otherwise
 * hands them to the installed runner or, by default, to `showModally`. The runner, the quit key
 * test and the pending quit are process-wide statics behind small accessors. A quit noted during a
 * save dialog stays pending until `takeQuitAfterAnswer` takes it, called either by the work that
 * the answer starts or by the call queued in `showModally`.
 */
#include "gui/filedialogs/Files.h"

#include "gui/filedialogs/SaveChooserAnswer.h"

#include "files/FileQuestions.h"
#include "files/FileUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/QuitState.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Never wxFD_CHANGE_DIR: a save dialog must not move the process's working folder.
constexpr long MULTI_OPEN_STYLE = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE;
constexpr long SINGLE_OPEN_STYLE = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
constexpr long SAVE_STYLE = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

// Gives an empty string while `languagePrefs` is null, so a dialog can still open, only without
// its wording.
wxString text(const char* key)
{
    return languagePrefs ? languagePrefs->GetPref(key) : wxString();
}

// Returned by reference so that `setDialogRunner` can exchange it in place. An empty function
// makes `run` fall back to `showModally`.
Files::DialogRunner& runner()
{
    static Files::DialogRunner current;
    return current;
}

// A save dialog's watcher gets its own copy, so a test set while that dialog is open counts only
// from the next one.
Files::QuitKeyTest& quitKeyTest()
{
    static Files::QuitKeyTest test;
    return test;
}

bool& quitAfterAnswer()
{
    static bool asked = false;
    return asked;
}

Files::DialogOutcome showModally(wxFileDialog& dialog)
{
    Files::DialogOutcome outcome;
    // Drops a quit left over from an earlier dialog, which would otherwise be taken for an answer
    // to this one.
    quitAfterAnswer() = false;
    const bool save = dialog.HasFlag(wxFD_SAVE);
    // The watcher has to exist before `ShowModal`, because it notes keys and answers while the
    // dialog runs. Opening dialogs get none, hence the null tests below.
    const std::unique_ptr<SaveChooserAnswer> answer =
        save ? std::make_unique<SaveChooserAnswer>(dialog, quitKeyTest()) : nullptr;
    outcome.endCode = dialog.ShowModal();
    if (answer && outcome.endCode == wxID_OK && answer->isQuitAskedAfterAnswer()) {
        quitAfterAnswer() = true;
        // A long work that the answer starts takes the quit as it begins. Where none follows
        // (a small file written at once, a refused name), the quit runs once the answer has been
        // handled, as the key would have run it outside the chooser; it must never wait for
        // some later long work to end the program unasked.
        if (wxTheApp != nullptr) {
            wxTheApp->CallAfter([] {
                // Whoever takes the flag first acts on it: if the work started by the answer has
                // already done so, this call finds false and does nothing.
                if (!Files::takeQuitAfterAnswer()) {
                    return;
                }
                if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow())) {
                    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, wxID_EXIT));
                }
            });
        }
    }
    if (answer && outcome.endCode == wxID_CANCEL) {
        // Ended from outside (a quit of the program) while the toolkit checked the name the user
        // had accepted: that save was asked for and goes on.
        if (const wxString accepted = answer->acceptedBeforeItEnded(); !accepted.empty()) {
            // The outcome is rebuilt as an acceptance from the path the watcher kept. An accepted
            // "/work/plan.txt" gives that one path and the directory "/work".
            outcome.endCode = wxID_OK;
            outcome.paths.Add(accepted);
            outcome.directory = wxFileName(accepted).GetPath();
            outcome.filterIndex = dialog.GetFilterIndex();
            return outcome;
        }
    }
    // With several files allowed wxWidgets wants `GetPaths`; `GetPath` is for single choices. An
    // empty path is not added, so callers can read an empty array as nothing chosen. Paths are
    // gathered whatever the end code, which is why callers test that code first.
    if (dialog.HasFlag(wxFD_MULTIPLE)) {
        dialog.GetPaths(outcome.paths);
    } else if (!dialog.GetPath().empty()) {
        outcome.paths.Add(dialog.GetPath());
    }
    outcome.directory = dialog.GetDirectory();
    outcome.filterIndex = dialog.GetFilterIndex();
    return outcome;
}

}  // namespace

Files::DialogRunner Files::setDialogRunner(DialogRunner newRunner)
{
    return std::exchange(runner(), std::move(newRunner));
}

Files::QuitKeyTest Files::setQuitKeyTest(QuitKeyTest test)
{
    return std::exchange(quitKeyTest(), std::move(test));
}

// Reading clears the flag, so one key press cannot end the program twice.
bool Files::takeQuitAfterAnswer()
{
    return std::exchange(quitAfterAnswer(), false);
}

Files::DialogOutcome Files::run(wxFileDialog& dialog)
{
    if (!QuitState::mayAsk()) {
        // The program quits: no chooser opens but one the quit's save asks for.
        wxLogMessage("A file chooser was not shown: the program quits");
        // The refusal looks like a cancel by the user, so callers need no branch of their own for
        // it.
        return DialogOutcome{wxID_CANCEL, {}, {}, 0};
    }
    // An installed runner replaces `showModally` entirely: no watcher is made and the pending quit
    // is neither cleared nor set.
    return runner() ? runner()(dialog) : showModally(dialog);
}

wxString Files::openingFilters(const wxString& filters)
{
    return FileDescriptor::forOpening(filters, text("ALL_FILES"));
}

// An empty folder leaves the stored one as it was, so an outcome without a directory does not lose
// the starting point of the next dialog.
void Files::storeLastPath(const wxString& folder)
{
    if (mainPrefs && !folder.empty()) {
        mainPrefs->ChangePref(PREFID_LAST_PATH, folder);
    }
}

FileDialogResult Files::choseSeveral(wxWindow* parent, const wxString& title,
                                     const wxString& filter, bool validateOpen)
{
    wxFileDialog dialog(parent, title, getValidatedLastPath(), wxString(), openingFilters(filter),
                        MULTI_OPEN_STYLE);
    const DialogOutcome outcome = run(dialog);
    if (outcome.endCode != wxID_OK) {
        return FileDialogResult::createCancelled();
    }
    // Stored before the selection is validated, so the next dialog starts in this folder even when
    // the files are refused.
    storeLastPath(outcome.directory);
    if (outcome.paths.empty()) {
        return FileDialogResult::createCancelled();
    }
    // A refused selection is an error and not a cancel, which lets the caller tell a wrong mix of
    // files from a change of mind.
    if (validateOpen && !isValidOpenFileSelection(outcome.paths)) {
        return FileDialogResult::createError();
    }
    return FileDialogResult::createOk(outcome.paths);
}

FileDialogResult Files::choseFilesForOpen(wxWindow* parent)
{
    return choseSeveral(parent, text("OPEN_PROJECT_OR_TEXT"), buildOpenFilter(), true);
}

FileDialogResult Files::choseFilesForDocumentImport(wxWindow* parent)
{
    return choseSeveral(parent, text("IMPORT_TEXTS"), buildDocumentImportFilter(), false);
}

FileDialogResult Files::choseMediaFiles(wxWindow* parent, const wxString& title)
{
    return choseSeveral(parent, title, buildMediaFilter(), false);
}

FileDialogResult Files::choseFilesForProjectFusion(wxWindow* parent)
{
    wxFileDialog dialog(parent, text("FUSION_PROJECT"), getValidatedLastPath(), wxString(),
                        openingFilters(buildFusionFilter()), SINGLE_OPEN_STYLE);
    const DialogOutcome outcome = run(dialog);
    if (outcome.endCode != wxID_OK) {
        return FileDialogResult::createCancelled();
    }
    storeLastPath(outcome.directory);
    if (outcome.paths.size() == 1) {
        const wxString& path = outcome.paths[0];
        // The kind among those merged: ".zip" names a REFI-QDA archive here.
        const wxString extension = "." + wxFileName(path).GetExt().Lower();
        // Project kinds are tried before the REFI-QDA ones and the first match wins. `GetExt`
        // gives the extension without its dot, so "Study.ZIP" is compared as ".zip" and letter
        // case does not matter.
        for (const auto* kinds : {&getProjectFileDescriptors(), &getRefiFileDescriptors()}) {
            for (const FileDescriptor& kind : *kinds) {
                if (kind.getExtension().Lower() == extension) {
                    return FileDialogResult::createOk(path, kind);
                }
            }
        }
        // An unmatched name is still OK and not an error, as the name does not decide here whether
        // the file can be merged.
        return FileDialogResult::createOk(path, FileDescriptor::getDescriptor(UNKNOWN));
    }
    return FileDialogResult::createError();
}

wxString Files::choseMediaFile(wxWindow* parent, const wxString& currentPath)
{
    // A current media file opens the dialog in its folder with the file named.
    wxString folder = getValidatedLastPath();
    wxString name;
    if (!currentPath.empty()) {
        const wxFileName current(currentPath);
        // Keeps the drive on Windows: "C:\media\talk.mp3" opens the dialog in "C:\media" with
        // "talk.mp3" as the name.
        folder = current.GetPath(wxPATH_GET_VOLUME);
        name = current.GetFullName();
    }
    wxFileDialog dialog(parent, text("LOAD_MEDIA_FILE"), folder, name,
                        openingFilters(buildMediaFilter()), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const DialogOutcome outcome = run(dialog);
    if (outcome.endCode != wxID_OK || outcome.paths.empty()) {
        return {};
    }
    const wxString path = outcome.paths[0];
    // Taken from the chosen path, not from the outcome's directory, so it holds for a runner that
    // fills in only the paths.
    storeLastPath(wxFileName(path).GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE));
    return path;
}

FileDialogResult Files::choseSavePath(wxTopLevelWindow* parent, const wxString& title,
                                      const wxString& proposedName,
                                      std::initializer_list<DescriptorEnum> kinds,
                                      std::optional<std::unique_ptr<FileDialogCustomizeHook>> hook)
{
    // The order of `kinds` is the order of the filter entries, so the dialog's filter index can be
    // used directly as an index into this vector.
    std::vector<FileDescriptor> allowed;
    for (const DescriptorEnum kind : kinds) {
        allowed.push_back(FileDescriptor::getDescriptor(kind));
    }
    DialogOutcome outcome;
    {
        // The dialog, and with it the hook's controls, is gone before the result is built.
        wxFileDialog dialog(parent, title, getValidatedLastPath(), proposedName,
                            FileDescriptor::buildWildcardFilters(allowed), SAVE_STYLE);
        // A missing hook and a null pointer inside the optional both mean that the dialog has no
        // extra controls.
        if (hook && *hook) {
            dialog.SetCustomizeHook(**hook);
        }
        outcome = run(dialog);
        // The toolkit hands the check boxes back only when the dialog is accepted; their states
        // are kept whichever way it was closed, while the controls still exist.
        if (hook && *hook) {
            (*hook)->TransferDataFromCustomControls();
        }
    }
    if (outcome.endCode == wxID_CANCEL) {
        return FileDialogResult::createCancelled();
    }
    storeLastPath(outcome.directory);
    if (outcome.paths.empty() || allowed.empty()) {
        return FileDialogResult::createError();
    }
    // An index outside the list falls back to the first kind: with two kinds, 1 picks the second,
    // while -1 and 2 both pick the first. The sign is tested before the cast, which would turn -1
    // into a huge number. The list cannot be empty here, as that case has returned above.
    const std::size_t index =
        outcome.filterIndex >= 0 && static_cast<std::size_t>(outcome.filterIndex) < allowed.size()
            ? static_cast<std::size_t>(outcome.filterIndex)
            : 0;
    const FileDescriptor& kind = allowed[index];
    // The extension is added before the test below, so the test is made on the very path that is
    // returned.
    const wxString path = kind.withExtension(outcome.paths[0]);
    if (FileUtils::isFileWritable(Converter::wxstr2str(path))) {
        return FileDialogResult::createOk(path, kind);
    }
    FileQuestions::get().notify(parent, text("SAVE_FILE_ERROR"));
    FileQuestions::get().setStatusText(text("SAVE_FILE_FAILED_STATUS"));
    return FileDialogResult::createError();
}

bool Files::checkAndAskForMedia(wxTopLevelWindow* parent,
                                const std::shared_ptr<MediaProvider>& provider)
{
    FileQuestions& questions = FileQuestions::get();
    const wxString recorded = questions.getMediaPath(provider);
    const boost::filesystem::path recordedPath = Converter::wxstr2BoostPath(recorded);
    // The empty path is ruled out first, so the file test is not asked about it.
    if (!recorded.empty() && FileUtils::isReadableFile(recordedPath, false)) {
        return true;
    }
    wxString question;
    if (recorded.empty()) {
        question = text("ERROR_NO_MEDIA_ASSOCIATON");
    } else {
        bool exists = false;
        try {
            exists = FileUtils::fileExists(recordedPath);
        } catch (const std::exception&) {
            exists = true;  // something is there that cannot be examined
        }
        // Tells a file that is there but cannot be read from one that is gone, since the user can
        // mend the two in different ways.
        const wxString key = exists ? "ERROR_MEDIA_NOT_READABLE_AND_ASK_FOR_OTHER"
                                    : "ERROR_MEDIA_NOT_EXISTS_AND_ASK_FOR_OTHER";
        question = text(key.c_str());
        // Only the first placeholder is replaced, and by the bare file name: "/media/talk.mp3"
        // appears as "talk.mp3".
        question.Replace("%ls", wxFileName(recorded).GetFullName(), false);
    }
    if (!questions.askIfYes(parent, question)) {
        return false;
    }
    // Passing the recorded path opens the dialog in its folder with the old name filled in; an
    // empty one starts in the last used folder.
    const wxString chosen = choseMediaFile(parent, recorded);
    if (chosen.empty()) {
        return false;
    }
    return questions.assignMedia(provider, chosen);
}
