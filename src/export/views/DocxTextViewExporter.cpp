/*
 * Writes one text as a Word document: its name as heading, then the areas of the editor's block
 * chain, then the text's own memos. The areas arrive as token lists, each belonging to one
 * document, and the text area turns them into paragraphs while remembering what the previous area
 * was, because spacing depends on the neighbour. A null text gives an empty heading and no comment
 * area.
 */
#include "export/views/DocxTextViewExporter.h"

#include "data/Memo.h"
#include "data/Text.h"
#include "gui/editor/BlockUtils.h"

DocxTextViewExporter::DocxTextViewExporter(std::shared_ptr<Text> text, Block* startBlock)
    : m_text(std::move(text)), m_startBlock(startBlock)
{
}

void DocxTextViewExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    m_builder.insertHeading(m_text ? DocxBuilder::utf8(m_text->getName()) : std::string(), 1);
    exportTextArea(m_builder);
    exportCommentArea(m_builder);
    m_builder.writeDocx(file);
}

std::list<std::list<DocumentToken>> DocxTextViewExporter::buildBlockTokenList()
{
    std::list<std::list<DocumentToken>> areas;
    // The base class method has to be named in full, since the overload without parameters in this
    // class hides it. Splicing keeps the groups in view order and moves the lists without copying
    // them.
    for (const auto& group : BlockUtils::buildBlockLists(m_startBlock, BlockUtils::sameLeader)) {
        areas.splice(areas.end(), DocxViewExporterBase::buildBlockTokenList(group));
    }
    return areas;
}

void DocxTextViewExporter::exportTextArea(DocxBuilder& b)
{
    bool areaBefore = false;
    bool previousMemoArea = false;
    std::shared_ptr<Document> previousMemo;
    for (const std::list<DocumentToken>& area : buildBlockTokenList()) {
        if (area.empty()) {
            continue;
        }
        const std::shared_ptr<Document> document = area.front().getDocument();
        const bool memoArea = document && document->getDocType() == 2;
        // True only for a text area directly after a memo area.
        bool trim = previousMemoArea && !memoArea;
        bool standard = false;
        bool pending = false;
        const auto open = [&](const DocumentToken& token) {
            const auto memo = std::dynamic_pointer_cast<Memo>(token.getDocument());
            if (memo) {
                openViewMemoParagraph(b, memo);
                standard = false;
            } else {
                b.newStandardParagraph();
                standard = true;
            }
        };
        if (memoArea) {
            // Two neighbouring memo areas get a space only when their documents differ. The
            // tightened gap is for a change between text and memo, in either direction; the first
            // area has nothing before it and gets neither.
            if (previousMemoArea && previousMemo != document) {
                insertMemoDocumentSpace(b);
            } else if (areaBefore && !previousMemoArea) {
                tightenGapToMemoArea(b);
            }
        } else if (previousMemoArea) {
            tightenGapToMemoArea(b);
        }
        open(area.front());
        // Memo areas keep their empty paragraphs, which the tokenizer does not mark.
        ParagraphSteps steps(area.front().getParagraph(ANY_PARAGRAPH));
        for (const DocumentToken& token : area) {
            const int opened = steps.opened(token);
            if (opened > 0) {
                // With three paragraphs opened by one token, a memo area writes three, keeping its
                // empty ones, while a text area writes one.
                for (int i = 0; i < (memoArea ? opened : 1); ++i) {
                    open(token);
                }
                // A pending paragraph is one that was removed as empty. If this token opened its
                // own paragraph, nothing is owed; otherwise a new one must be created before the
                // text is added.
                pending = false;
            } else if (pending) {
                b.newStandardParagraph();
                pending = false;
            }
            if (token.isNewline()) {
                b.newLine();
            }
            addTokenText(b, token, getStylings(token, true), trim);
            // An unknown result counts as not empty, so the paragraph stays. Memo paragraphs are
            // never removed here because open() clears the standard flag for them.
            if (standard && b.isParaEmpty().value_or(false)) {
                b.removeLastParagraph();
                pending = true;
            }
        }
        const auto memo = std::dynamic_pointer_cast<Memo>(document);
        if (memo) {
            const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
            const bool indented = owner && owner->getTagValue() == DataItemType::AI_COMMENT;
            exportAIImpulsSourceMeta(b, memo, indented, LABEL_ONLY, Range::NULL_RANGE);
        }
        areaBefore = true;
        previousMemoArea = memoArea;
        previousMemo = memoArea ? document : nullptr;
    }
}

void DocxTextViewExporter::exportCommentArea(DocxBuilder& b)
{
    if (!m_text) {
        return;
    }
    for (const std::shared_ptr<Memo>& memo : m_text->getMemos(TypeFilter<Memo>())) {
        if (!memo) {
            continue;
        }
        b.insertHeading(langText(isAIImpuls(memo) ? "IMPULS" : "COMMENT"), 2);
        exportComment(b, memo, true);
    }
}
