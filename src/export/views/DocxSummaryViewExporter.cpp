/*
 * Writes the summary view to a Word file in a fixed order: header, text area, comment area. The
 * header step also picks the subject, the single item the summary is about, and keeps it in
 * m_subject. The comment area reads that field, so it depends on the header having run for the
 * same data. The text area comes from the base class and works from the start block alone.
 */
#include "export/views/DocxSummaryViewExporter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Text.h"

DocxSummaryViewExporter::DocxSummaryViewExporter(SummaryFilterData data, Block* startBlock)
    : m_data(std::move(data)), m_startBlock(startBlock)
{
}

void DocxSummaryViewExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    exportHeaderArea(m_builder, m_data);
    exportTextArea(m_builder, m_startBlock);
    exportCommentArea(m_builder);
    m_builder.writeDocx(file);
}

void DocxSummaryViewExporter::exportHeaderArea(DocxBuilder& b, const SummaryFilterData& data)
{
    const FilterData& filter = data.filterData;
    const char* commentsKey = "SUMMARY_COMMENTS_BUT";
    // Clears the subject of an earlier call, so a filter that names no item leaves it null. The
    // kinds are tried in order and the first non-empty one wins: with texts and codes both set,
    // the first text is the subject.
    m_subject.reset();
    if (!filter.textsEmpty()) {
        m_subject = filter.getTexts().front().lock();
    } else if (!filter.groupsEmpty()) {
        m_subject = filter.getGroups().front().lock();
        commentsKey = "SUMMARY_GROUP_COMMENTS_BUT";
    } else if (!filter.codesEmpty()) {
        const FilterData::Codes codes = filter.getCodes(false);
        // The list is checked again before front() is called, and the locked pointer may also be
        // null; both cases end without a subject.
        const std::shared_ptr<Code> code = codes.empty() ? nullptr : codes.front().lock();
        if (code && code->hasChildren()) {
            commentsKey = "SUMMARY_SUBCODE_COMMENTS_BUT";
        }
        m_subject = code;
    } else if (!filter.aidialogsEmpty()) {
        m_subject = filter.getAIDialogs().front().lock();
    }
    b.insertHeading(langText("SUMMARY"), 1);
    b.insertHeading(langText("SHOW"), 4);
    if (data.showCodings) {
        b.newSelectionParagraph().addText(langText("SUMMARY_CODINGS_BUT"));
    }
    if (data.showMemos) {
        b.newSelectionParagraph().addText(langText("SUMMARY_MEMOS_BUT"));
    }
    if (data.showComments) {
        b.newSelectionParagraph().addText(langText(commentsKey));
    }
    b.insertHeading(langText("FROM"), 4);
    if (const auto code = std::dynamic_pointer_cast<Code>(m_subject)) {
        exportCodeItem(b, code);
    } else if (m_subject) {
        exportLabelItem(b, DocxBuilder::utf8(m_subject->getName()));
    }
}

void DocxSummaryViewExporter::exportCommentArea(DocxBuilder& b)
{
    if (!m_subject) {
        return;
    }
    for (const std::shared_ptr<Memo>& memo : m_subject->getMemos(TypeFilter<Memo>())) {
        if (!memo) {
            continue;
        }
        b.insertHeading(langText(isAIImpuls(memo) ? "IMPULS" : "COMMENT"), 2);
        exportComment(b, memo, true);
        // Only memos owned by one of these two collecting code types get a source line, with no
        // shown range passed.
        const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
        if (owner && (owner->getTagValue() == DataItemType::ALL_MEMO_CODE ||
                      owner->getTagValue() == DataItemType::ALL_AI_MEMO_CODE)) {
            exportMemoSourceMeta(b, memo, false, Range::NULL_RANGE);
        }
    }
}
