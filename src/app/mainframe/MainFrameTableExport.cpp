// The table export: the table view's active table, or all codes by all texts, as a workbook.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/ExportWorker.h"
#include "app/mainframe/MainTexts.h"
#include "data/Project.h"
#include "export/Exporters.h"
#include "files/FileDescriptor.h"
#include "files/FileDialogResult.h"
#include "gui/filedialogs/Files.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewDocxExportable.h"
#include "gui/views/ViewPanelArea.h"

#include <wx/log.h>

#include <exception>

void MainFrame::exportTable(bool currentView)
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    const std::unique_ptr<ExcelExporter> probe =
        getExporters().createExcelExporter(project, nullptr);
    if (!probe) {
        wxLogMessage("No table exporter is installed");
        return;
    }
    const wxString title = mainText("EXPORT_TABLE_TITLE");
    const FileDialogResult chosen =
        Files::choseSavePath(this, title, proposeExportName(m_curProjectFile, title), {XLSX});
    if (!chosen.hasOnePath()) {
        return;
    }
    // Only the shown table is read from the table view: for the workbook of all codes by all
    // texts the look would make the view's content, of a long transcript in a pause of its own.
    TableData* table = nullptr;
    ViewPanelArea* views = currentView ? getViewPanelArea() : nullptr;
    if (views != nullptr) {
        if (auto* tableView = dynamic_cast<TableViewExportable*>(views->getView(VIEW_ID_TABLE))) {
            table = tableView->getActiveTableData();
        }
    }
    const std::string path = chosen.getFirstWxPath().utf8_string();
    std::set<std::string> errors;
    std::set<std::string> warnings;
    try {
        const std::unique_ptr<ExcelExporter> exporter =
            getExporters().createExcelExporter(project, table);
        // The worker reads the live project and table while the main thread only paints.
        runOnWorker([&] {
            exporter->doExport(path, currentView ? ExcelExportType::CURRENT_VIEW
                                                 : ExcelExportType::ALL_CODES_ALL_TEXTS);
        });
        errors = exporter->getErrors();
        warnings = exporter->getWarnings();
    } catch (const WorkStopped&) {
        // A quit ended the export: nothing was written, and the program ends.
        return;
    } catch (const std::exception& e) {
        // Never left to the main loop: the user learns that nothing was written.
        wxLogError("Error writing file \"%s\": %s", wxString::FromUTF8(path), e.what());
        showExportResult(true, false, {}, {});
        return;
    }
    showExportResult(!errors.empty(), !warnings.empty(), errors, warnings);
}
