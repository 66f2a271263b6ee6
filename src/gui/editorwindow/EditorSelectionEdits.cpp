#include "commands/Command.h"
#include "data/Code.h"
#include "data/StyleList.h"
#include "gui/editorwindow/Editor.h"

Command* Editor::deleteTextInSelections()
{
    return nullptr;
}

void Editor::styleSelections(Style /*style*/)
{
}

void Editor::codeSelections(const std::shared_ptr<Code>& /*code*/)
{
}
