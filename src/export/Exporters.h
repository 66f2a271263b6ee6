#pragma once

#include "data/DocumentTokenizer.h"
#include "export/excel/ExcelExporter.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <set>
#include <string>

class AIDialog;
class Project;
class Text;
class TableData;

/// Writes one text as one file. Failures are thrown as standard exceptions. May run on a worker
/// thread while the main thread waits for it.
class TextExporter {
public:
    virtual ~TextExporter() = default;
    /// Writes `text` to `path`.
    virtual void doExport(const std::shared_ptr<Text>& text,
                          const boost::filesystem::path& path) = 0;
    /// The extension of the files written, with its dot (".docx").
    virtual std::string getDefaultExtension() const = 0;
};

/// Writes one document (a view, a summary, a package of texts) to a path. Failures are thrown
/// as standard exceptions; `withWarnings` tells after the export whether a part of the content
/// could only be rendered with technical warnings. May run on a worker thread while the main
/// thread waits for it.
class DocumentExporter {
public:
    virtual ~DocumentExporter() = default;
    virtual void doExport(const boost::filesystem::path& path) = 0;
    bool withWarnings() const { return m_withWarnings; }

protected:
    void setWithWarnings() { m_withWarnings = true; }

private:
    bool m_withWarnings = false;
};

/// The options of the Word export of one text.
struct DocxTextOptions {
    /// How the tokenizer writes timestamps (`TIMESTAMP_FORMATTED` or `TIMESTAMP_NONE`).
    TimestampStyle timestampStyle = TIMESTAMP_FORMATTED;
    bool withParaNumbers = false;
    /// Whether written timestamps include the text's time offset.
    bool useTimeOffset = true;
};

/// The options of the subtitle export of one text.
struct SrtExportOptions {
    bool withPersonLabels = true;
    bool splitLongParagraphs = true;
    int maxCueChars = 80;
    long maxCueDurationMillis = 6000;
    /// A cue lasts at least that long.
    long minCueDurationMillis = 300;
};

/// The project summaries exported as Word documents.
enum class ProjectSummary { THEMATIC_SUMMARIES, CASE_SUMMARIES, GROUP_COMMENTS, AI_DOCUMENTATION };

/// The makers of the exporters. Each returns null when the program has no such exporter yet,
/// and the operation that asked then offers nothing. The defaults make the Word and subtitle
/// exporters of single texts (`DocxTextExporter`, `SrtTextExporter`), the Word documents of the
/// project summaries and the AI documentation and the table exporter (`ExcelExporter`); tests
/// install others through `setExporters`. Main thread only; the exporters made may run on a worker
/// thread.
class Exporters {
public:
    virtual ~Exporters() = default;

    virtual std::shared_ptr<TextExporter> createDocxTextExporter(const DocxTextOptions& options);
    virtual std::shared_ptr<TextExporter> createSrtTextExporter(const SrtExportOptions& options);
    /// The summary of `project` (a snapshot the caller removes afterwards).
    virtual std::unique_ptr<DocumentExporter>
    createSummaryExporter(ProjectSummary summary, std::shared_ptr<Project> project);
    /// The AI documentation of one dialog of `project`.
    virtual std::unique_ptr<DocumentExporter>
    createAIDialogExporter(std::shared_ptr<Project> project, std::shared_ptr<AIDialog> dialog);
    /// The table exporter for `project` and, for the current-view kind, `table` (may be null).
    virtual std::unique_ptr<ExcelExporter> createExcelExporter(std::shared_ptr<Project> project,
                                                               TableData* table);
};

/// The installed makers (the defaults until some are set).
Exporters& getExporters();
/// Installs `exporters` (null: the defaults) and hands back the ones replaced.
std::unique_ptr<Exporters> setExporters(std::unique_ptr<Exporters> exporters);

/// All texts of a project in one ZIP file: one entry per text, named by its running number
/// (from 1), " - ", the text's name made safe for file names and the text exporter's extension,
/// each written by the text exporter, in the order of the texts. The archive is built in a
/// private temporary folder, removed afterwards whatever happened, and then replaces the target
/// in one step, so a failure leaves the target untouched.
class AllTextsExporter : public DocumentExporter {
public:
    AllTextsExporter(std::shared_ptr<TextExporter> textExporter, std::shared_ptr<Project> project);
    void doExport(const boost::filesystem::path& path) override;

    /// `name` with the characters that file systems refuse or that separate folders replaced by
    /// '_', and without leading and trailing spaces and dots; "_" when nothing is left.
    static std::wstring safeFileName(const std::wstring& name);

private:
    std::shared_ptr<TextExporter> m_textExporter;
    std::shared_ptr<Project> m_project;
};
