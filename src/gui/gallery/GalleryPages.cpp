#include "GalleryPage.h"

#include <wx/panel.h>
#include <wx/toplevel.h>

wxTopLevelWindow* frameOf(wxPanel* page)
{
    return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(page));
}

void showOver(wxPanel* page, const std::function<wxWindow*(wxPanel*, wxPoint)>& open,
              wxPoint offset)
{
    page->SetBackgroundColour(PAGE_CLR);
    page->CallAfter([page, open, offset] {
        wxWindow* dialog = open(page, page->GetScreenPosition() + offset);
        dialog->Raise();
        dialog->Update();
    });
}

std::vector<GalleryPage> galleryPages()
{
    std::vector<GalleryPage> pages;
    for (const auto& libraryPages :
         {drawPages, paintedPages, rowsPages, controlsPages, dialogsPages, messageDialogsPages,
          popupsPages, menusPages, prefCtrlsPages, framePages, toolbarPages, viewsPages,
          managersPages, accountPages}) {
        for (GalleryPage& page : libraryPages()) {
            pages.push_back(std::move(page));
        }
    }
    return pages;
}
