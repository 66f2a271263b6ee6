#pragma once

#include "export/SelectionViewData.h"
#include "export/views/DocxViewExporterBase.h"

#include <list>
#include <memory>

class Memo;

/// The selective view as a Word document: per selection that shows anything, a section naming
/// the selection, stating its filter, showing its passages as its editor does and listing its
/// comment area by the kind of item each memo belongs to.
class DocxSelectionViewExporter : public DocxViewExporterBase {
public:
    explicit DocxSelectionViewExporter(SelectionViewExportData data);

    void doExport(const boost::filesystem::path& file) override;

    void exportHeaderArea(DocxBuilder& b, const SelectionViewData& data);
    void exportCommentArea(DocxBuilder& b, const std::vector<std::shared_ptr<Memo>>& memos);

    /// A start block, or a listed memo with content.
    static bool hasContent(const SelectionViewData& data);

private:
    SelectionViewExportData m_data;
};
