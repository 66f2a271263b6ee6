#pragma once

// Where the toolkit shows a menu bar's titles and a menu's entries, for tests that click them
// with the real pointer.
#include <wx/gdicmn.h>

class wxMenu;
class wxMenuItem;

namespace userpaths {

/// The screen rectangle of the menu's title in its menu bar; empty when it is not shown.
wxRect menuTitleOnScreen(const wxMenu* menu);
/// The screen rectangle of the entry in its opened menu; empty while the menu is not shown.
wxRect menuEntryOnScreen(const wxMenuItem* item);
/// Whether the opened menu shows the entry as one the user can choose.
bool isEntryChoosable(const wxMenuItem* item);

}  // namespace userpaths
