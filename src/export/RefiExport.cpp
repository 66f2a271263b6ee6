/*
 * Writes a project's code book as one XML file and the whole project as a zip archive. Both entry
 * points build the XML in memory, print it indented, and turn exceptions into a log entry and a
 * false result. For the archive, the writer first assigns the GUIDs; the printed document then
 * goes into a private temporary folder, is packed there with the source files, and the finished
 * zip replaces the target. The writer has to live until packing ends, because its GUIDs name the
 * entries.
 */
#include "export/RefiExport.h"

#include "data/Document.h"
#include "data/Text.h"
#include "export/DocxTextExporter.h"
#include "export/PrivateTempFolder.h"
#include "export/QdcWriter.h"
#include "export/QdeWriter.h"
#include "export/RefiExportUtils.h"
#include "files/FileUtils.h"
#include "utils/Converter.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem/operations.hpp>
#include <tinyxml2.h>
#include <wx/log.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string printIndented(tinyxml2::XMLDocument& document)
{
    // Without a file the printer collects the output in memory; false turns compact mode off,
    // which gives the indentation.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    // The printer's size counts the terminating null, so five characters of XML report a size of 6
    // and one is taken off.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

/// The Word copy of a source. It reads back as the plain text does (readers take it first):
/// the times as stored, without the display offset, in the plain text's form.
void addWordCopy(Poco::Zip::Compress& zip, const std::shared_ptr<Text>& text,
                 const std::string& guid, const boost::filesystem::path& folder)
{
    const boost::filesystem::path copy = folder / (guid + ".docx");
    DocxTextExporter exporter;
    exporter.setUseTimeOffset(false);
    const std::vector<RefiExportUtils::Expansion> expansions = RefiExportUtils::getExpansions(text);
    // The expansions come from the same call that feeds the plain text, so both copies of a source
    // spell times and speaker names alike.
    exporter.setPlainTextForm({expansions.begin(), expansions.end()}, true);
    exporter.doExport(text, copy);
    zip.addFile(Poco::Path(copy.string()),
                Poco::Path("sources/" + guid + ".docx", Poco::Path::PATH_UNIX),
                Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
}

/// `folder` holds the Word copies of the sources.
void buildArchive(QdeWriter& writer, const boost::filesystem::path& qdeFile,
                  const boost::filesystem::path& folder, const boost::filesystem::path& archive)
{
    std::ofstream out(archive.string(), std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("The archive could not be created: " + archive.string());
    }
    // True tells the compressor that the stream can seek, which holds for a file stream; the sizes
    // can then be filled into an entry's header after its data.
    Poco::Zip::Compress zip(out, true);
    const Poco::DateTime now;
    zip.addFile(Poco::Path(qdeFile.string()), Poco::Path("project.qde", Poco::Path::PATH_UNIX),
                Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
    zip.addDirectory(Poco::Path("sources/", Poco::Path::PATH_UNIX), now);
    for (const auto& [document, guid] : writer.getDocumentUuidMap()) {
        std::string text = RefiExportUtils::extractPlainText(document);
        // Readers take a file's last line end for the end of its last line: a note that ends
        // with a paragraph break gets one more, so that the break comes back.
        if (!std::dynamic_pointer_cast<Text>(document) && !text.empty() && text.back() == '\n') {
            // The extra line feed comes after the last character, so no position counted in the
            // note's text moves.
            text += '\n';
        }
        std::istringstream plain(text);
        zip.addFile(plain, now, Poco::Path("sources/" + guid + ".txt", Poco::Path::PATH_UNIX),
                    Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
        if (const auto source = std::dynamic_pointer_cast<Text>(document)) {
            addWordCopy(zip, source, guid, folder);
        }
    }
    // Closing the zip writes its central directory, so it has to happen before the file stream is
    // closed.
    zip.close();
    out.close();
    // Tested only after the close, because the last buffered bytes are flushed there and a full
    // disk may not show earlier.
    if (!out) {
        throw std::runtime_error("The archive could not be written: " + archive.string());
    }
}

}  // namespace

bool RefiExport::writeCodebook(const std::shared_ptr<Project>& project,
                               const boost::filesystem::path& target)
{
    try {
        QdcWriter writer(project);
        const std::string xml = printIndented(writer.getDocument());
        return FileUtils::streamOperation(target, [&xml](std::ostream& out) {
            out << xml;
            return static_cast<bool>(out);
        });
    } catch (const std::exception& e) {
        wxLogError("The code book \"%s\" could not be written: %s", target.string(), e.what());
        return false;
    }
}

bool RefiExport::writeProjectArchive(const std::shared_ptr<Project>& project,
                                     const boost::filesystem::path& target)
{
    try {
        // True makes the project document refer to a Word copy of each source, which buildArchive
        // supplies; change the two together.
        QdeWriter writer(project, true);
        // The name is the file name without its extension: "study.qdpx" gives "study".
        const std::string xml = printIndented(writer.getDocument(target.stem().string()));
        const PrivateTempFolder folder("q7-refi-");
        const boost::filesystem::path qdeFile = folder.path() / "project.qde";
        if (!FileUtils::writeTextFile(xml, qdeFile)) {
            return false;
        }
        const boost::filesystem::path archive = folder.path() / "archive.qdpx";
        buildArchive(writer, qdeFile, folder.path(), archive);
        // Reached only once the archive is closed and checked, since buildArchive throws on
        // failure. It must also run while the folder object is alive, because the archive lies
        // inside that folder.
        FileUtils::replaceFile(archive, target);
        return true;
    } catch (const std::exception& e) {
        wxLogError("The REFI-QDA archive \"%s\" could not be written: %s", target.string(),
                   e.what());
        return false;
    }
}
