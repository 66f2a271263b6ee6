#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

/// Background of the pages that show controls on white.
inline const wxColour PAGE_CLR(255, 255, 255);

class wxPanel;
class wxTopLevelWindow;
class wxWindow;

/// The frame that holds `page`.
wxTopLevelWindow* frameOf(wxPanel* page);
/// Opens the window that `open` builds and shows (at `offset` inside the page) once the page's
/// frame is on screen and raised, so that the page's picture shows it.
void showOver(wxPanel* page, const std::function<wxWindow*(wxPanel*, wxPoint)>& open,
              wxPoint offset);

/// One page of the widget gallery: its name (the picture is saved as "<name>.png"), the client
/// size of its frame in logical pixels, and the function that builds the page's windows into
/// the frame's root panel, which fills the frame.
struct GalleryPage {
    std::string name;
    wxSize size;
    std::function<void(wxPanel* page)> fill;
};

// The pages of each GUI library, one source file per library.
/// q7_draw: drawing primitives, text layout, vertical label, wrap sizer, HTML page.
std::vector<GalleryPage> drawPages();
/// q7_painted: sizers, state colours, turned and overlaid elements, the wrap sizer of
/// characters, the canvas panel, the generic elements, the tool bar, switch and table cells.
std::vector<GalleryPage> paintedPages();
/// q7_painted's rows: code system, texts and groups, comments and AI rows, in three looks and two
/// element styles.
std::vector<GalleryPage> rowsPages();
/// q7_controls: buttons of every kind and state, labels, check box, slider, banners and text
/// fields.
std::vector<GalleryPage> controlsPages();
/// q7_dialogs: a popup at its trigger and a secondary frame.
std::vector<GalleryPage> dialogsPages();
/// q7_dialogs' message dialogs: an information with emphasis and bullet lines, a question, a
/// yes/no question with "never show again", an error; the colour and the language dialog.
std::vector<GalleryPage> messageDialogsPages();
/// q7_popups: an open drop-down list with a soft selection and an option panel.
std::vector<GalleryPage> popupsPages();
/// q7_prefctrls: a preference page with every control kind.
std::vector<GalleryPage> prefCtrlsPages();
/// q7_popups' menus and small popups: a popup menu, the recent-files menu, the comment popup, an
/// information popup and the merge differences dialog.
std::vector<GalleryPage> menusPages();
/// q7_frame: the status line with texts, an error, progress bars and a cut text.
std::vector<GalleryPage> framePages();
/// q7_toolbar: the horizontal and the vertical tool bar.
std::vector<GalleryPage> toolbarPages();
/// q7_views: the tab bar over the container of the views, and a selector.
std::vector<GalleryPage> viewsPages();
/// q7_managers: the code system panel with counts, memo rows and the search row.
std::vector<GalleryPage> managersPages();

/// q7_account: the service's login, security-code, registration, password-loss, terms and
/// news dialogs.
std::vector<GalleryPage> accountPages();

/// Every page of the gallery, library by library in the order of the layers.
std::vector<GalleryPage> galleryPages();

/// Shows `page` filled and laid out in a frame of its own titled `title` at the screen's top
/// left, in front; the page's root panel.
wxPanel* showPageInFrame(const GalleryPage& page, const wxString& title);
