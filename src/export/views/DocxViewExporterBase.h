#pragma once

#include "export/DocxExporterBase.h"
#include "utils/EnumNames.h"

#include <list>
#include <memory>
#include <string>

class Block;
class Memo;

/// The base of the Word exporters of the editor views: the token lists of the blocks an editor
/// shows, and the text area that the selection, search and summary views share: the block chain
/// in the view's groups, memos among text written like the memos of passages, groups of memos
/// alone with the source line of each memo, and the reference label after each group that holds
/// text. The blocks belong to the view's editor; the main thread waits while an export reads
/// them.
class DocxViewExporterBase : public DocxExporterBase {
public:
    /// One token list per document range of the blocks (blocks that only block separators divide
    /// form one range), in order, from the cached tokenizers.
    std::list<std::list<DocumentToken>> buildBlockTokenList(const std::list<Block*>& blocks);

    /// The text area of the view whose editor begins with `startBlock` (nothing when it is
    /// null).
    void exportTextArea(DocxBuilder& b, const Block* startBlock);

    /// The operator's name ("OR", "AND", "NAND"); empty for an unknown value.
    static std::string toString(CodeFilterOperator op);
    /// The mode's name ("WORD", "WORD_COUNT", "PARAGRAPH"); empty for an unknown value.
    static std::string toString(SearchFilterResultMode mode);

    /// A memo of a text area, by whether its area is an AI impulse's, whether it stands among
    /// text (`inlineMemo`) and what owns it; then the owning code's colour bar.
    static void openMemoParagraph(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                  bool inlineMemo);
    /// The paragraph of a memo area of the text and AI dialogue views: an AI impulse's, or a
    /// memo's, each indented under an AI comment.
    static void openViewMemoParagraph(DocxBuilder& b, const std::shared_ptr<Memo>& memo);
};
