/*
 * Writes up to two selections, A and then B, into one Word document, each with its filter
 * settings, its text passages and its comments. A selection with neither passages nor a memo with
 * text is left out entirely, heading included. Comments are first sorted by the kind of item they
 * belong to and then written kind by kind, so their order in the document differs from that in the
 * incoming list.
 */
#include "export/views/DocxSelectionViewExporter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/Text.h"

#include <iostream>

DocxSelectionViewExporter::DocxSelectionViewExporter(SelectionViewExportData data)
    : m_data(std::move(data))
{
}

// Filter settings alone don't count: a selection with codes chosen but no start block and only
// empty memos has no content.
bool DocxSelectionViewExporter::hasContent(const SelectionViewData& data)
{
    if (data.startBlock != nullptr) {
        return true;
    }
    for (const std::shared_ptr<Memo>& memo : data.memos) {
        if (memo && memo->getContentLength() > 0) {
            return true;
        }
    }
    return false;
}

void DocxSelectionViewExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    DocxBuilder& b = m_builder;
    // Pairs each selection with the language key of its heading; the order here is the order in
    // the document. Pointers avoid copying the selections.
    const std::pair<const SelectionViewData*, const char*> selections[] = {
        {&m_data.a, "SELECTION_A"}, {&m_data.b, "SELECTION_B"}};
    for (const auto& [selection, key] : selections) {
        if (!hasContent(*selection)) {
            continue;
        }
        b.insertHeading(langText(key), 1);
        exportHeaderArea(b, *selection);
        // The start block can be null here, when a memo alone gave the selection its content.
        exportTextArea(b, selection->startBlock);
        exportCommentArea(b, selection->memos);
    }
    b.writeDocx(file);
}

void DocxSelectionViewExporter::exportHeaderArea(DocxBuilder& b, const SelectionViewData& data)
{
    b.insertHeading(langText("CODES"), 4);
    if (data.codes.empty()) {
        b.newStandardParagraph().addText(langText("FILTER_ALL_CODES"));
    }
    bool first = true;
    for (const std::shared_ptr<Code>& code : data.codes) {
        exportCodeItem(b, code);
        // The operator is written once, after the first code, and only if there are several: codes
        // X, Y and Z give X, the operator, Y, Z. A single code has nothing to be combined with.
        if (first && data.codes.size() > 1) {
            const std::string key = "EXPORT_FILTER_OP_" + toString(data.codeOperator);
            b.newStandardParagraph().addText(langText(key.c_str()));
        }
        first = false;
    }
    if (data.withSubcodes && !data.codes.empty()) {
        b.newStandardParagraph().addText(langText("WITH_SUBCODES"));
    }
    if (!data.texts.empty()) {
        b.insertHeading(langText("TEXTS"), 4);
        for (const std::shared_ptr<Text>& text : data.texts) {
            if (text) {
                exportLabelItem(b, DocxBuilder::utf8(text->getName()));
            }
        }
    } else if (data.groups.empty() && data.aiDialogs.empty()) {
        // "All texts" holds only when neither texts nor groups nor AI dialogs narrow the
        // selection. With only a group chosen, for example, the texts heading is missing
        // altogether and the group's own heading follows.
        b.insertHeading(langText("TEXTS"), 4);
        b.newStandardParagraph().addText(langText("ALL_TEXTS"));
    }
    if (!data.groups.empty()) {
        b.insertHeading(langText("GROUPS"), 4);
        for (const std::shared_ptr<Group>& group : data.groups) {
            if (group) {
                exportLabelItem(b, DocxBuilder::utf8(group->getName()));
            }
        }
    }
    if (!data.aiDialogs.empty()) {
        insertHeadingWithAIEmphasis(b, langWText("AI_DIALOGS"), 4);
        for (const std::shared_ptr<AIDialog>& dialog : data.aiDialogs) {
            if (dialog) {
                exportLabelItem(b, DocxBuilder::utf8(dialog->getName()));
            }
        }
    }
    b.newStandardParagraph();
}

void DocxSelectionViewExporter::exportCommentArea(DocxBuilder& b,
                                                  const std::vector<std::shared_ptr<Memo>>& memos)
{
    using Entry = std::pair<std::shared_ptr<Memo>, std::shared_ptr<Memoable>>;
    std::list<Entry> codes;
    std::list<Entry> texts;
    std::list<Entry> dialogs;
    std::list<Entry> groups;
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (!memo) {
            continue;
        }
        // The memo refers to its owner weakly. The locked pointer goes into the entry as well,
        // which keeps the owner alive until its name is written into the heading.
        const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
        if (!owner) {
            // A listed memo always has its owner; one without is left out.
            std::cout << "This should not happen!" << std::endl;
            continue;
        }
        // The tag set is a bit mask, so one owner may match several kinds. The first match in the
        // chain below wins, which puts each memo into one list at most; an owner that matches none
        // of the four is left out.
        const std::uint64_t tags = owner->getTagSet();
        const auto of = [tags](DataItemType type) {
            return (tags & static_cast<std::uint64_t>(type)) != 0;
        };
        if (of(DataItemType::CODE)) {
            codes.emplace_back(memo, owner);
        } else if (of(DataItemType::TEXT)) {
            texts.emplace_back(memo, owner);
        } else if (of(DataItemType::AI_DIALOG)) {
            dialogs.emplace_back(memo, owner);
        } else if (of(DataItemType::GROUP)) {
            groups.emplace_back(memo, owner);
        }
    }
    b.insertHeading(langText("COMMENTS"), 2);
    // Writes one list in its incoming order. The small heading names the owner, and its wording
    // depends on whether the memo is an AI impulse.
    const auto write = [&](const std::list<Entry>& entries) {
        for (const auto& [memo, owner] : entries) {
            b.insertHeading(langText(isAIImpuls(memo) ? "IMPULS_TO" : "COMMENT_OF") + " " +
                                DocxBuilder::utf8(owner->getName()),
                            4);
            exportComment(b, memo, true);
            // Unlike the bit test above, this compares the owner's single tag value, so only
            // owners of exactly these two kinds get the source line below their comment.
            const DataItemType type = owner->getTagValue();
            if (type == DataItemType::ALL_MEMO_CODE || type == DataItemType::ALL_AI_MEMO_CODE) {
                exportMemoSourceMeta(b, memo, false, Range::NULL_RANGE);
            }
        }
    };
    // The sections run from groups over texts and dialogs to codes, independently of the order of
    // the tests above. An empty list gets no heading.
    if (!groups.empty()) {
        b.insertHeading(langText("GROUP_COMMENTS"), 3);
        write(groups);
    }
    if (!texts.empty()) {
        b.insertHeading(langText("TEXT_COMMENTS"), 3);
        write(texts);
    }
    if (!dialogs.empty()) {
        insertHeadingWithAIEmphasis(b, langWText("AI_DIALOG_COMMENTS"), 3);
        write(dialogs);
    }
    if (!codes.empty()) {
        b.insertHeading(langText("CODE_COMMENTS"), 3);
        write(codes);
    }
}
