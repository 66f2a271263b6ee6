#pragma once

#include <memory>
#include <string>
#include <vector>

class Block;
class Memo;

/// What the Word export of the AI dialog view reads: the shown dialogue's name (empty when no
/// single dialogue is shown), the reference of its quoted passage (empty when that has no
/// content), the first blocks of the passage and chat editors (owned by the editors, null when
/// missing) and the memos the comment area lists.
struct AIDialogViewExportData {
    std::wstring name;
    std::wstring reference;
    Block* initialTextStart = nullptr;
    Block* chatStart = nullptr;
    std::vector<std::shared_ptr<Memo>> comments;
};
