// The print view: the XHTML of the selected text in a private temporary folder, shown by the
// desktop's default program.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/ExportWorker.h"
#include "app/mainframe/PrintView.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/Project.h"
#include "data/Text.h"
#include "files/FileUtils.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/frame/StatusController.h"
#include "settings/PreferenceManager.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <exception>
#include <ostream>

wxString MainFrame::printView()
{
    const wxString folder = makePrivateTempFolder("q7print-");
    const wxString path =
        folder.empty() ? wxString() : wxFileName(folder, "q7print.html").GetFullPath();
    const auto removeFolder = [&folder] {
        if (!folder.empty()) {
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        }
    };
    bool written = false;
    try {
        written = !path.empty() && exportXhtml(Project::getActiveProject(), path);
    } catch (const WorkStopped&) {
        // A quit ended the page: nothing of it stays, nothing opens, and the program ends.
        removeFolder();
        return {};
    }
    if (!written) {
        removeFolder();
        StatusController::getInstance()->setErrorText(
            languagePrefs != nullptr ? languagePrefs->GetPref("SAVE_FILE_FAILED_STATUS")
                                     : wxString("SAVE_FILE_FAILED_STATUS"));
        return {};
    }
    // The page is there all the same when no viewer shows it: the user can open it by hand.
    const auto tellWhereThePageIs = [path](wxTopLevelWindow* parent, const char* key) {
        const wxString message =
            languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key) + " %s";
        MessageDlg::notify(parent, wxString::Format(message, path), wxString());
    };
    const wxWeakRef<MainFrame> self(this);
    const bool started = getSystemOpener().open(path, [self, tellWhereThePageIs] {
        if (self) {
            tellWhereThePageIs(self.get(), "EXPORT_XHTML_VIEWER_FAILED");
        }
    });
    if (!started) {
        tellWhereThePageIs(this, "EXPORT_XHTML_NO_VIEWER");
    }
    return path;
}

bool MainFrame::exportXhtml(std::shared_ptr<Project> project, const wxString& path)
{
    try {
        std::shared_ptr<Text> text;
        if (TextManager* manager = getTextManager()) {
            const auto selections = manager->getSelections();
            if (!selections.empty()) {
                text = selections.front().lock();
            }
        }
        if (!text) {
            wxLogMessage("Print view: no selected text");
            return false;
        }
        bool written = false;
        // The worker reads the live project while the main thread, which owns it, only paints.
        runOnWorker([&] {
            const std::string document = getPrintDocumentWriter().write(project, text);
            written = FileUtils::streamOperation(
                boost::filesystem::path(path.utf8_string()), [&document](std::ostream& out) {
                    out.write(document.data(), static_cast<std::streamsize>(document.size()));
                    return static_cast<bool>(out);
                });
        });
        return written;
    } catch (const std::exception& error) {
        wxLogMessage("Print view failed: %s", error.what());
        return false;
    }
}
