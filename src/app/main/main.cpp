// The q7 program. Until the application object exists this only opens an empty main window.
#include <wx/app.h>
#include <wx/frame.h>

namespace {

class Q7App : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "q7", wxDefaultPosition, wxSize(1024, 700));
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(Q7App);
