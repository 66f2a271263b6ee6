#pragma once

// What the main window's opening, menu and dispatch section declares with: kept apart so that
// the window's header names it in one line.

#include "app/mainframe/EditTarget.h"
#include "app/mainframe/FileDropPanelMainFrameController.h"
#include "app/mainframe/MainWindowOperations.h"
#include "utils/OpToken.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

class MainMenu;
class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxSizeEvent;
class wxTextCtrl;
namespace boost::filesystem {
class path;
}
