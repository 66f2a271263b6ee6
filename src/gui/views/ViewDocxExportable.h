#pragma once

#include <memory>
#include <string>

class DocumentExporter;
class TableData;

/// A view whose content the main window exports as a Word document. Main thread only; the
/// exporter made may run on a worker thread while the main thread waits for it.
class ViewDocxExportable {
public:
    virtual ~ViewDocxExportable() = default;
    /// The name of what the view shows (the AI dialog's or the text's name), which the proposed
    /// file name carries; empty when the view shows nothing to export.
    virtual std::wstring getExportName() const { return {}; }
    /// A new exporter of what the view shows now; null when there is nothing to export.
    virtual std::unique_ptr<DocumentExporter> createDocxExporter() = 0;
};

/// The table view as the table export reads it.
class TableViewExportable {
public:
    virtual ~TableViewExportable() = default;
    /// The calculation of the view's active table (owned by the view); null when it has none.
    virtual TableData* getActiveTableData() = 0;
};
