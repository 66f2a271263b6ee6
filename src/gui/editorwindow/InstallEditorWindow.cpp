/*
 * Hands two hooks to the libraries below: a factory that forwards caret commands to
 * `EditorCommand`, and the asker made by the prompt dialog.
 */
#include "gui/editorwindow/InstallEditorWindow.h"

#include "commands/CaretCommandFactory.h"
#include "gui/editorwindow/AIImpulsePromptDlg.h"
#include "gui/editorwindow/EditorAIServices.h"
#include "gui/editorwindow/EditorCommand.h"

#include <memory>

namespace {

class EditorCaretCommandFactory : public CaretCommandFactory {
public:
    std::shared_ptr<Command> createSetCaretCommand(const std::shared_ptr<Document>& document,
                                                   int position, int scroll, int flags) override
    {
        return EditorCommand::createSetCaretCommand(document, position, scroll, flags);
    }
};

}  // namespace

void installEditorWindow()
{
    // The factory is passed as a unique_ptr, so its ownership leaves this function.
    CaretCommandFactory::set(std::make_unique<EditorCaretCommandFactory>());
    EditorAIServices::setPromptAsker(AIImpulsePromptDlg::createAsker());
}
