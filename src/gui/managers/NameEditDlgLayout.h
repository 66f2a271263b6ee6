#pragma once

#include <wx/string.h>

class Q7ManagerDialog;
class Q7TextCtrl;

/// The layout of the edit dialogs that hold one name field and a close button: the field on
/// top, the button below on the right. Returns the field; Return in it closes with OK.
Q7TextCtrl* buildNameEditDlgLayout(Q7ManagerDialog* dialog, int okAction);
/// The middle of the field below the dialog's top edge.
int nameEditDlgFieldOffset(const Q7ManagerDialog* dialog, const Q7TextCtrl* field);
