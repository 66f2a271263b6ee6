#include "gui/editorwindow/CodeAssignmentDlg.h"

std::unique_ptr<CodeAssignmentDlg> CodeAssignmentDlg::create(wxTopLevelWindow* parent)
{
    return std::unique_ptr<CodeAssignmentDlg>(new CodeAssignmentDlg(parent));
}
