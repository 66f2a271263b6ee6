#pragma once

#include "utils/EnumNames.h"

#include <memory>
#include <utility>
#include <vector>

class AIDialog;
class Block;
class Code;
class Group;
class Memo;
class Text;

/// One side of the selective view as the selection-view export reads it: the live criteria of
/// the side's filter (codes without subcodes, with the flag that says whether subcodes count),
/// the first block its editor shows (null when the editor is empty; owned by the editor and
/// valid only while the export runs on the main thread's behalf) and the memos its comment area
/// lists.
struct SelectionViewData {
    SelectionViewData() = default;
    SelectionViewData(std::vector<std::shared_ptr<Code>> codes, CodeFilterOperator codeOperator,
                      std::vector<std::shared_ptr<Text>> texts,
                      std::vector<std::shared_ptr<Group>> groups,
                      std::vector<std::shared_ptr<AIDialog>> aiDialogs, Block* startBlock,
                      std::vector<std::shared_ptr<Memo>> memos, bool withSubcodes)
        : codes(std::move(codes)), codeOperator(codeOperator), texts(std::move(texts)),
          groups(std::move(groups)), aiDialogs(std::move(aiDialogs)), startBlock(startBlock),
          memos(std::move(memos)), withSubcodes(withSubcodes)
    {
    }

    std::vector<std::shared_ptr<Code>> codes;
    CodeFilterOperator codeOperator = CodeFilterOperator::OR;
    std::vector<std::shared_ptr<Text>> texts;
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<std::shared_ptr<AIDialog>> aiDialogs;
    Block* startBlock = nullptr;
    std::vector<std::shared_ptr<Memo>> memos;
    bool withSubcodes = false;
};

/// Both sides of the selective view, side A first.
struct SelectionViewExportData {
    SelectionViewExportData() = default;
    SelectionViewExportData(SelectionViewData a, SelectionViewData b)
        : a(std::move(a)), b(std::move(b))
    {
    }

    SelectionViewData a;
    SelectionViewData b;
};
