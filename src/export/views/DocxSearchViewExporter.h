#pragma once

#include "controllers/content/SearchFilterData.h"
#include "export/views/DocxViewExporterBase.h"

class Block;

/// The search view as a Word document: the search term, its range and settings, and the
/// results as the view's editor shows them.
class DocxSearchViewExporter : public DocxViewExporterBase {
public:
    DocxSearchViewExporter(SearchFilterData data, Block* startBlock);

    void doExport(const boost::filesystem::path& file) override;

    void exportHeaderArea(DocxBuilder& b, const SearchFilterData& data);
    /// The results heading, then the text area.
    void exportResultArea(DocxBuilder& b, const Block* startBlock);

private:
    SearchFilterData m_data;
    Block* m_startBlock;
};
