/*
 * Builds the Word document of one AI dialogue in a single pass and writes it to disk once, at the
 * end. The quoted passage and the chat are both cut into token lists that go through the same
 * token writer, and a reference line follows where the blocks yield one. The memo document written
 * last is remembered from one token list to the next, so that extra space goes only between two
 * different memo documents that directly follow each other. `doExport` clears that memory first,
 * so nothing of an earlier run affects the spacing.
 */
#include "export/views/DocxAIDialogViewExporter.h"

#include "data/Memo.h"
#include "gui/editor/Block.h"
#include "gui/editor/BlockUtils.h"
#include "gui/editor/QuotePolicies.h"

#include <algorithm>

DocxAIDialogViewExporter::DocxAIDialogViewExporter(AIDialogViewExportData data)
    : m_data(std::move(data)), m_chatPolicy(std::make_shared<AIDialogChatQuotePolicy>())
{
}

void DocxAIDialogViewExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    m_lastMemoDocument.reset();
    m_builder.newStyleParagraph("q7berschrift1");
    m_builder.addText(m_data.name.empty() ? langText("AI_DIALOG") : DocxBuilder::utf8(m_data.name));

    insertHybridInterpretationHint(m_builder);

    if (m_data.initialTextStart != nullptr) {
        m_builder.newStandardParagraph();
        // Spacing counts in twentieths of a point, so 480 is 24 pt.
        m_builder.addParagraphProperty("<w:spacing w:before=\"0\" w:after=\"480\"/>");
        // The passage is exported as the left operand, so it is written whether or not a stored
        // reference exists. The stored one is only a fallback for when no block group gave a line
        // of its own.
        if (!exportEditorArea(m_data.initialTextStart, true, SOURCE) && !m_data.reference.empty()) {
            exportReference(m_data.reference, false);
        }
        m_builder.newStandardParagraph();
        m_builder.addParagraphProperty("<w:spacing w:before=\"480\" w:after=\"0\"/>");
    }
    if (m_data.chatStart != nullptr) {
        exportChatArea(m_data.chatStart);
    }
    // The heading depends on the same test that `exportCommentArea` applies to each memo, so it
    // never stands without a comment below it.
    if (hasExportableComments(m_data.comments)) {
        m_builder.insertHeading(langText("COMMENT"), 2);
        exportCommentArea(m_data.comments);
    }
    m_builder.writeDocx(file);
}

bool DocxAIDialogViewExporter::exportEditorArea(const Block* first, bool source, ReferenceMode mode)
{
    bool written = false;
    // Blocks that `sameLeader` puts together share one reference line, which follows the last of
    // their token lists.
    for (const std::list<Block*>& group :
         BlockUtils::buildBlockLists(first, BlockUtils::sameLeader)) {
        for (const auto& tokens : buildBlockTokenList(group)) {
            exportTokenList(tokens, source);
        }
        // The call stands left of `||` on purpose: the other way round, the first written
        // reference would keep those of all later groups from being written.
        written = exportReference(group, mode) || written;
    }
    return written;
}

// Goes block by block instead of by group, because the label depends on the last block of the list
// it is given. In a longer list, a label due after a block in the middle would be lost.
void DocxAIDialogViewExporter::exportChatArea(const Block* first)
{
    for (const Block* block = first; block != nullptr; block = block->getNextBlock()) {
        const std::list<Block*> one{const_cast<Block*>(block)};
        for (const auto& tokens : buildBlockTokenList(one)) {
            exportTokenList(tokens, false);
        }
        exportReference(buildAIDialogChatReferenceString(one), false);
    }
}

void DocxAIDialogViewExporter::exportTokenList(const std::list<DocumentToken>& tokens, bool source)
{
    if (tokens.empty()) {
        return;
    }
    // The first token's document decides for the whole list whether it is handled as memo text.
    const std::shared_ptr<Document> document = tokens.front().getDocument();
    const bool memoArea = document && document->getDocType() == 2;
    bool standard = false;
    // Keeps `standard` in step with the paragraph just opened, since only body paragraphs may be
    // removed again when they stay empty.
    const auto open = [&](const DocumentToken& token) {
        const auto memo = std::dynamic_pointer_cast<Memo>(token.getDocument());
        if (memo) {
            openViewMemoParagraph(m_builder, memo);
            standard = false;
        } else {
            if (source) {
                m_builder.newStyleParagraph("q7AIDialogSource");
            } else {
                m_builder.newStandardParagraph();
            }
            standard = true;
        }
    };
    if (memoArea && m_lastMemoDocument && m_lastMemoDocument != document) {
        insertMemoDocumentSpace(m_builder);
    }
    open(tokens.front());
    ParagraphSteps steps(tokens.front().getParagraph(ANY_PARAGRAPH));
    bool trim = false;
    for (const DocumentToken& token : tokens) {
        const int opened = steps.opened(token);
        // Memo text gets a paragraph for each step counted, body text one at most: a count of 3
        // opens three paragraphs in a memo but a single one in the body.
        for (int i = 0; i < (memoArea ? opened : std::min(opened, 1)); ++i) {
            open(token);
        }
        if (token.isNewline()) {
            m_builder.newLine();
        }
        addTokenText(m_builder, token, getStylings(token, true), trim);
        // When the builder can't tell whether the paragraph is empty, it counts as filled and
        // stays.
        if (standard && m_builder.isParaEmpty().value_or(false)) {
            m_builder.removeLastParagraph();
        }
    }
    m_lastMemoDocument = memoArea ? document : nullptr;
}

bool DocxAIDialogViewExporter::exportReference(const std::list<Block*>& blocks, ReferenceMode mode)
{
    switch (mode) {
    case SOURCE:
        return exportReference(BlockUtils::buildReferenceString(blocks), true);
    case CHAT:
        return exportReference(buildAIDialogChatReferenceString(blocks), false);
    case NONE:
        break;
    }
    return false;
}

bool DocxAIDialogViewExporter::exportReference(const std::wstring& text, bool source)
{
    if (text.empty()) {
        return false;
    }
    // Set before the new paragraph starts, so it belongs to the text paragraph still open and
    // keeps that on one page with its reference line. Set afterwards, it would tie the reference
    // to whatever comes next.
    m_builder.addParagraphProperty("<w:keepNext/>");
    if (source) {
        m_builder.newStyleParagraph("q7AIDialogSourceMeta");
        m_builder.addTextWithCharStyle(DocxBuilder::utf8(text), "q7AIImpulseMetaChar");
    } else {
        m_builder.newStyleParagraph("q7AIDialogChatSourceMeta");
        m_builder.addText(DocxBuilder::utf8(text));
    }
    // The reference line now separates what came before from the next memo, so no extra space is
    // due there.
    m_lastMemoDocument.reset();
    return true;
}

std::wstring
DocxAIDialogViewExporter::buildAIDialogChatReferenceString(const std::list<Block*>& blocks) const
{
    if (blocks.empty() || !m_chatPolicy) {
        return {};
    }
    Block* last = blocks.back();
    return m_chatPolicy->shouldShowQuote(last) ? m_chatPolicy->generateLabel(last).ToStdWstring()
                                               : std::wstring();
}

bool DocxAIDialogViewExporter::hasExportableComments(
    const std::vector<std::shared_ptr<Memo>>& memos)
{
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (memo && memo->getContentLength() > 0) {
            return true;
        }
    }
    return false;
}

void DocxAIDialogViewExporter::exportCommentArea(const std::vector<std::shared_ptr<Memo>>& memos)
{
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (memo && memo->getContentLength() > 0) {
            exportComment(memo, true);
        }
    }
}
