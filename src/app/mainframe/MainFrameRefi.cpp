// The REFI-QDA export of the open project: a code book (".qdc") or a project archive (".qdpx")
// written from a snapshot, so the live project is never touched.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/ExportWorker.h"
#include "app/mainframe/MainTexts.h"
#include "app/mainframe/ProjectSnapshot.h"
#include "data/ProjectRegistry.h"
#include "export/RefiExport.h"
#include "files/FileDescriptor.h"
#include "files/FileDialogResult.h"
#include "files/FileKinds.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/log.h>

#include <exception>

bool MainFrame::exportQdpx()
{
    const wxString proposal = FileKinds::buildProjectFileNameProposal(m_curProjectFile, wxString());
    const FileDialogResult chosen = Files::choseSavePath(
        this, languageStringOrKey("PROJECT_SAVE_DLG_TITLE"), proposal, {REFI_QDPX, REFI_QDC});
    if (chosen.getStatus() != FileDialogResult::OK || chosen.getWxPaths().size() != 1) {
        return false;
    }
    const DescriptorEnum kind = chosen.getDescriptorEnum();
    if (kind != REFI_QDPX && kind != REFI_QDC) {
        return false;
    }
    const bool archive = kind == REFI_QDPX;
    MessageDlg::notifyWithLink(this, languageStringOrKey(archive ? "REFI_HINT" : "QDC_HINT"),
                               REFI_INFO_LINK,
                               archive ? PREFID_HIDE_REFI_HINT : PREFID_HIDE_QDC_HINT);
    const boost::filesystem::path target = chosen.getFirstPath();
    ProjectSnapshot snapshot;
    bool written = false;
    try {
        snapshot = createProjectSnapshotForExport();
        // Either file is written on a worker that reads only the snapshot, as a long work that
        // also takes a quit key pressed into the chooser after its answer.
        runOnWorker([&] {
            written = archive ? writeQdpxFile(snapshot.project, target)
                              : writeQdcFile(snapshot.project, target);
        });
    } catch (const WorkStopped&) {
        // A quit ended the export: nothing was written, and the program ends.
        if (snapshot.project) {
            ProjectRegistry::remove(snapshot.project);
        }
        return false;
    } catch (const std::exception& error) {
        wxLogError("REFI-QDA export to %s failed: %s", wxString::FromUTF8(target.string()),
                   error.what());
        written = false;
    }
    if (snapshot.project) {
        ProjectRegistry::remove(snapshot.project);
    }
    if (!written) {
        // A successful export stays silent; a failed one is never silent.
        StatusController::getInstance()->setErrorText(
            languageStringOrKey("SAVE_FILE_FAILED_STATUS"));
    }
    return written;
}

bool MainFrame::writeQdcFile(const std::shared_ptr<Project>& project,
                             const boost::filesystem::path& path)
{
    return RefiExport::writeCodebook(project, path);
}

bool MainFrame::writeQdpxFile(const std::shared_ptr<Project>& project,
                              const boost::filesystem::path& path)
{
    return RefiExport::writeProjectArchive(project, path);
}
