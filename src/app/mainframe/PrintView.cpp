/*
 * Keeps the print document writer and the system opener in two replaceable slots, and makes
 * private temporary folders. The getters return references into the slots, so such a reference is
 * valid only until the matching setter runs. The default opener reports in two stages: a failed
 * start through its return value, a failed run later through the callback.
 */
#include "app/mainframe/PrintView.h"

#include "data/Text.h"
#include "export/XhtmlWriter.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A function-local static, so the default exists from the first use on, whatever the order of
// static initialization elsewhere.
std::unique_ptr<PrintDocumentWriter>& writerSlot()
{
    static std::unique_ptr<PrintDocumentWriter> writer = std::make_unique<PrintDocumentWriter>();
    return writer;
}

std::unique_ptr<SystemOpener>& openerSlot()
{
    static std::unique_ptr<SystemOpener> opener = std::make_unique<SystemOpener>();
    return opener;
}

/// The started opener: tells of a non-zero exit on the main loop, then goes.
class OpenerProcess : public wxProcess {
public:
    OpenerProcess(wxString path, SystemOpener::Failed failed)
        : m_path(std::move(path)), m_failed(std::move(failed))
    {
    }
    void OnTerminate(int /*pid*/, int status) override
    {
        if (status != 0) {
            wxLogMessage("The opener ended with status %d; %s is not shown", status, m_path);
            // CallAfter queues its own copy of the callback, which therefore outlives the deletion
            // below.
            if (m_failed && wxTheApp != nullptr) {
                wxTheApp->CallAfter(m_failed);
            }
        }
        // Nobody else owns the object once the program has started, so it must be created with new
        // and not touched after this line.
        delete this;
    }

private:
    wxString m_path;
    SystemOpener::Failed m_failed;
};

}  // namespace

std::string PrintDocumentWriter::write(const std::shared_ptr<Project>& project,
                                       const std::shared_ptr<Text>& text)
{
    return XhtmlWriter(project).write(text);
}

bool SystemOpener::open(const wxString& path, Failed failed)
{
    // An argument vector: the path reaches the program unchanged, whatever it holds. A program
    // that is not installed would only fail in the started child, unseen.
    const wxString program = "xdg-open";
    wxPathList searchPath;
    searchPath.AddEnvList("PATH");
    if (searchPath.FindAbsoluteValidPath(program).empty()) {
        wxLogMessage("%s is not installed; %s is not opened", program, path);
        return false;
    }
    // The pointers borrow from `program` and `path`, which both live past the wxExecute call; the
    // null ends the vector.
    std::vector<const wchar_t*> argv = {program.wc_str(), path.wc_str(), nullptr};
    auto* process = new OpenerProcess(path, std::move(failed));
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC, process);
    if (pid <= 0) {
        // No termination is reported for a program that did not start, so the process object is
        // freed here.
        delete process;
        wxLogMessage("Could not start %s for %s", program, path);
        return false;
    }
    return true;
}

std::unique_ptr<PrintDocumentWriter>
setPrintDocumentWriter(std::unique_ptr<PrintDocumentWriter> writer)
{
    // Taken out before the slot is refilled, since assigning first would destroy it; the caller
    // can hand it back later to restore it.
    std::unique_ptr<PrintDocumentWriter> previous = std::move(writerSlot());
    writerSlot() = writer ? std::move(writer) : std::make_unique<PrintDocumentWriter>();
    return previous;
}

PrintDocumentWriter& getPrintDocumentWriter()
{
    return *writerSlot();
}

std::unique_ptr<SystemOpener> setSystemOpener(std::unique_ptr<SystemOpener> opener)
{
    std::unique_ptr<SystemOpener> previous = std::move(openerSlot());
    openerSlot() = opener ? std::move(opener) : std::make_unique<SystemOpener>();
    return previous;
}

SystemOpener& getSystemOpener()
{
    return *openerSlot();
}

wxString makePrivateTempFolder(const wxString& prefix)
{
    wxFileName pattern(wxFileName::GetTempDir(), "");
    // mkdtemp needs the six X at the end and overwrites them in the buffer, so the result is read
    // from there: the prefix "print" may give "/tmp/printa1B2c3".
    pattern.AppendDir(prefix + "XXXXXX");
    std::string buffer = pattern.GetPath().utf8_string();
    // mkdtemp makes the folder with mode 0700 under a name no other user can predict.
    if (::mkdtemp(buffer.data()) == nullptr) {
        wxLogMessage("Could not make a private temporary folder in %s", wxFileName::GetTempDir());
        return {};
    }
    return wxString::FromUTF8(buffer);
}
