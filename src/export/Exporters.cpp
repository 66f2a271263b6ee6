/*
 * Makes the exporters behind one replaceable `Exporters` object and packs all texts of a project
 * into a ZIP file. Callers reach the makers through `getExporters`, and `setExporters` swaps the
 * object held in a function-local static. `AllTextsExporter` has its text exporter write one text
 * at a time to a temporary file, copies the bytes into the archive, and moves the archive to the
 * target only once it is complete.
 */
#include "export/Exporters.h"

#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "export/DocxAIDocumentationExporter.h"
#include "export/DocxCaseSummariesExporter.h"
#include "export/DocxCodesystemExporter.h"
#include "export/DocxTextExporter.h"
#include "export/OrderedZipWriter.h"
#include "export/PrivateTempFolder.h"
#include "export/SrtTextExporter.h"
#include "files/FileUtils.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <wx/string.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

std::shared_ptr<TextExporter> Exporters::createDocxTextExporter(const DocxTextOptions& options)
{
    return std::make_shared<DocxTextExporter>(options);
}

std::shared_ptr<TextExporter> Exporters::createSrtTextExporter(const SrtExportOptions& options)
{
    return std::make_shared<SrtTextExporter>(options);
}

std::unique_ptr<DocumentExporter> Exporters::createSummaryExporter(ProjectSummary summary,
                                                                   std::shared_ptr<Project> project)
{
    // Checked for all summaries at once, since the first case already dereferences the project.
    if (!project) {
        return nullptr;
    }
    switch (summary) {
    case ProjectSummary::THEMATIC_SUMMARIES:
        // This exporter starts from the project's root code, the others from the project itself.
        return std::make_unique<DocxCodesystemExporter>(project->getRootCode());
    case ProjectSummary::CASE_SUMMARIES:
        return std::make_unique<DocxCaseSummariesExporter>(std::move(project));
    case ProjectSummary::GROUP_COMMENTS:
        return std::make_unique<DocxGroupCommentsExporter>(std::move(project));
    case ProjectSummary::AI_DOCUMENTATION:
        return std::make_unique<DocxAIDocumentationExporter>(std::move(project));
    }
    // Reached only by a value outside the enumerators; each of them returns above.
    return nullptr;
}

std::unique_ptr<DocumentExporter>
Exporters::createAIDialogExporter(std::shared_ptr<Project> project,
                                  std::shared_ptr<AIDialog> dialog)
{
    if (!project || !dialog) {
        return nullptr;
    }
    return std::make_unique<DocxAIDocumentationExporter>(std::move(project), std::move(dialog));
}

std::unique_ptr<ExcelExporter> Exporters::createExcelExporter(std::shared_ptr<Project> project,
                                                              TableData* table)
{
    return std::make_unique<ExcelExporter>(std::move(project), table);
}

namespace {
std::unique_ptr<Exporters>& installedExporters()
{
    // Created on the first call, so the defaults exist whenever they are first asked for, even
    // during static initialisation.
    static std::unique_ptr<Exporters> exporters = std::make_unique<Exporters>();
    return exporters;
}
}  // namespace

Exporters& getExporters()
{
    return *installedExporters();
}

std::unique_ptr<Exporters> setExporters(std::unique_ptr<Exporters> exporters)
{
    // The move leaves the installed pointer null until the next statement fills it, so nothing may
    // call `getExporters` in between. References obtained earlier point into the object handed
    // back and last only as long as the caller keeps it.
    std::unique_ptr<Exporters> previous = std::move(installedExporters());
    installedExporters() = exporters ? std::move(exporters) : std::make_unique<Exporters>();
    return previous;
}

AllTextsExporter::AllTextsExporter(std::shared_ptr<TextExporter> textExporter,
                                   std::shared_ptr<Project> project)
    : m_textExporter(std::move(textExporter)), m_project(std::move(project))
{
}

// Replacement comes first, trimming second: " a/b. " becomes " a_b. " and then "a_b". A name such
// as ".." has nothing left after trimming and gives "_". Inner dots and spaces stay.
std::wstring AllTextsExporter::safeFileName(const std::wstring& name)
{
    std::wstring safe;
    for (const wchar_t c : name) {
        const bool refused =
            c < 0x20 || c == 0x7f || std::wstring(L"/\\:*?\"<>|").find(c) != std::wstring::npos;
        safe += refused ? L'_' : c;
    }
    const auto first = safe.find_first_not_of(L" .");
    if (first == std::wstring::npos) {
        return L"_";
    }
    return safe.substr(first, safe.find_last_not_of(L" .") - first + 1);
}

void AllTextsExporter::doExport(const boost::filesystem::path& path)
{
    // Tested here, not in the constructor, so an incomplete exporter can be built but throws
    // before it creates anything.
    if (!m_textExporter || !m_project) {
        throw std::logic_error("No text exporter or no project for the export of all texts");
    }
    const PrivateTempFolder folder("q7-export-");
    const boost::filesystem::path archive = folder.path() / "archive.zip";
    {
        // The inner block ends the lives of the ZIP writer and the stream before the archive is
        // moved.
        std::ofstream out(archive.string(), std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("The archive could not be created: " + archive.string());
        }
        // Entries in the order of the texts ("10 - " after "9 - ").
        OrderedZipWriter zip(out);
        const std::string extension = m_textExporter->getDefaultExtension();
        int number = 0;
        for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
            LongWork::checkStop();
            ++number;
            // The running number keeps entries apart even when two texts have the same name or
            // become equal through the replaced characters.
            const std::string entry = std::to_string(number) + " - " +
                                      wxString(safeFileName(text->getName())).utf8_string() +
                                      extension;
            // Each text reuses this one path, so at most one exported text lies beside the
            // archive; its bytes are held in memory while they are added.
            const boost::filesystem::path part = folder.path() / ("part" + extension);
            m_textExporter->doExport(text, part);
            std::ifstream in(part.string(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in) {
                throw std::runtime_error("The exported text could not be read: " + part.string());
            }
            zip.add(entry, bytes.str(), false);
            // Closed before the removal, because Windows does not delete a file that is still open
            // this way.
            in.close();
            boost::filesystem::remove(part);
        }
        // The ZIP writer finishes first, as it still needs the open stream. Closing the stream
        // flushes its buffer, so testing it afterwards also catches a write that fails only then,
        // for instance on a full disk.
        zip.close();
        out.close();
        if (!out) {
            throw std::runtime_error("The archive could not be written: " + archive.string());
        }
    }
    // The first step that touches `path`; each exception above leaves before it.
    FileUtils::replaceFile(archive, path);
}
