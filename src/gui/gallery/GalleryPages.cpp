/*
 * Joins the libraries' page lists into one and puts a single page on screen. showPageInFrame runs
 * the page's fill before it shows the frame, so a fill that calls showOver only queues its window,
 * which opens once events are processed.
 */
#include "GalleryPage.h"

#include <wx/frame.h>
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
    // The queued call holds its own copies of open and offset, because the caller's arguments are
    // gone by then. The position is read only when it runs.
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

wxPanel* showPageInFrame(const GalleryPage& page, const wxString& title)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(page.size);
    auto* root = new wxPanel(frame);
    root->SetSize(page.size);
    page.fill(root);
    root->Layout();
    frame->Show();
    frame->Raise();
    return root;
}
