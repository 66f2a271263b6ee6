#pragma once

#include "TypingTestSupport.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIComment.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/TypeFilter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/VisibleComments.h"

#include <memory>
#include <string>
#include <vector>

namespace editorwintest {

/// The editor fixture of the memo tests: comments with memos of given texts, and the chain
/// written as a line ("T0-5" a text block over [0, 5), "M:text" a memo block).
class MemoEditorTest : public TypingTest {
protected:
    /// A comment over the range whose memos hold the texts (the first one is the memo the
    /// comment is made with).
    std::shared_ptr<Comment> commentWith(const std::shared_ptr<Document>& document, Range range,
                                         const std::vector<std::wstring>& memoTexts,
                                         bool ai = false)
    {
        std::shared_ptr<Comment> comment = ai ? PassageCommand::executeNewAIComment(document, range)
                                              : PassageCommand::executeNewComment(document, range);
        EXPECT_NE(comment, nullptr);
        if (!comment) {
            return nullptr;
        }
        for (std::size_t i = 0; i < memoTexts.size(); ++i) {
            if (i == 0 && comment->hasMemos()) {
                DocumentCommand::createInsertTextCommand(
                    comment->getMemos(TypeFilter<Memo>()).front(), 0, memoTexts[0], {})
                    ->execute();
            } else {
                addMemo(comment, memoTexts[i]);
            }
        }
        return comment;
    }

    /// A new memo of the owner holding the text, at the end of its memos.
    static std::shared_ptr<Memo> addMemo(const std::shared_ptr<Memoable>& owner,
                                         const std::wstring& text)
    {
        DocumentCommand::createNewMemoCommand(owner, text, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }

    /// A new AI impulse of the owner holding the text.
    static std::shared_ptr<Memo> addImpulse(const std::shared_ptr<Memoable>& owner,
                                            const std::wstring& text)
    {
        DocumentCommand::createNewImpulsCommand(owner, text, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }

    /// The shown chain, one entry per block, separated by "|".
    static std::wstring chainOf(const Editor* editor)
    {
        std::wstring line;
        for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
            if (!line.empty()) {
                line += L"|";
            }
            const auto& document = b->getDocument();
            if (document && document->getDocType() == 2) {
                line += L"M:" + document->getContent().substr(b->getStart(), b->getLength());
            } else {
                line += L"T" + std::to_wstring(b->getStart()) + L"-" + std::to_wstring(b->getEnd());
            }
        }
        return line;
    }

    /// An editor showing the document, rendered, with the view at its top.
    Editor* show(const std::shared_ptr<Document>& document, int style = 0)
    {
        Editor* editor = makeEditor(style);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        editor->Update();
        return editor;
    }
};

}  // namespace editorwintest
