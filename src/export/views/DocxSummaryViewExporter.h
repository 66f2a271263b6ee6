#pragma once

#include "controllers/content/SummaryFilterData.h"
#include "export/views/DocxViewExporterBase.h"

#include <memory>

class Block;
class Memoable;

/// The summary view as a Word document: what the summary shows and of which item, its passages
/// as the view's editor shows them, and the item's own memos and AI impulses.
class DocxSummaryViewExporter : public DocxViewExporterBase {
public:
    DocxSummaryViewExporter(SummaryFilterData data, Block* startBlock);

    void doExport(const boost::filesystem::path& file) override;

    /// Also finds the item the summary is about.
    void exportHeaderArea(DocxBuilder& b, const SummaryFilterData& data);
    void exportCommentArea(DocxBuilder& b);

private:
    std::shared_ptr<Memoable> m_subject;
    SummaryFilterData m_data;
    Block* m_startBlock;
};
