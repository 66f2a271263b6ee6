#include "GalleryPage.h"

std::vector<GalleryPage> galleryPages()
{
    std::vector<GalleryPage> pages;
    for (const auto& libraryPages :
         {drawPages, paintedPages, rowsPages, controlsPages, dialogsPages, messageDialogsPages,
          popupsPages, menusPages, prefCtrlsPages, framePages, toolbarPages, viewsPages,
          managersPages}) {
        for (GalleryPage& page : libraryPages()) {
            pages.push_back(std::move(page));
        }
    }
    return pages;
}
