// q7_gallery <folder> [page...]: the widget gallery. Opens each page (or the named ones) in a
// frame of its own at the page's size, waits until the frame has been painted on the X screen,
// takes the picture of its client area from the screen, as a user would see it, and saves it as
// <folder>/<page>.png. Under GDK_SCALE=2 the pictures have twice the size each way.
// q7_gallery --list prints "<page> <width> <height>" for every page.
//
// Needs an X display with nothing else on it (on a headless machine:
// xvfb-run -a -s "-screen 0 1920x1080x24" q7_gallery pictures).
#include "GalleryPage.h"

#include "gui/draw/WindowCapture.h"
#include "gui/utils/InstallGuiKit.h"
#include "settings/Inits.h"
#include "utils/LeakCheck.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/panel.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// Milliseconds a page may take to appear on the screen.
constexpr int PAINT_TIMEOUT_MS = 20000;

/// The toolkit's failed assertions so far: a page that fails one fails.
int g_assertions = 0;

class GalleryApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int listPages()
{
    for (const GalleryPage& page : galleryPages()) {
        std::printf("%s %d %d\n", page.name.c_str(), page.size.x, page.size.y);
    }
    return 0;
}

/// Starts the GUI library without its main loop; messages and failed assertions go to stderr,
/// since a message box would wait for a user who is not there.
bool startGui(int& argc, char** argv)
{
    // No accessibility bus and no settings daemon to wait for on a virtual display.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("GDK_GL", "disable", 0);  // cairo draws everything; no OpenGL probe at start
    wxApp::SetInstance(new GalleryApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        return false;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
    wxSetAssertHandler([](const wxString& file, int line, const wxString& /*func*/,
                          const wxString& cond, const wxString& msg) {
        ++g_assertions;
        std::fprintf(stderr, "%s:%d: failed assertion %s %s\n", file.utf8_string().c_str(), line,
                     cond.utf8_string().c_str(), msg.utf8_string().c_str());
    });
    wxInitAllImageHandlers();
    installGuiKit();
    // Rows and labels look their texts up in the language table: the English one.
    Inits::setLanguage();
    return true;
}

/// Shows the page, saves its picture and closes it again; false (with a message) when the
/// picture could not be taken, has not the page's size or could not be saved, or the toolkit
/// failed an assertion meanwhile.
bool savePage(const GalleryPage& page, const wxString& folder)
{
    const int assertionsBefore = g_assertions;
    wxPanel* root = showPageInFrame(page, "q7 gallery: " + page.name);
    wxWindow* frame = wxGetTopLevelParent(root);

    const char* name = page.name.c_str();
    const wxImage picture = WindowCapture::captureWhenSettled(root, PAINT_TIMEOUT_MS);
    const double scale = root->GetContentScaleFactor();
    const wxSize expected(static_cast<int>(std::lround(page.size.x * scale)),
                          static_cast<int>(std::lround(page.size.y * scale)));
    bool saved = false;
    if (!picture.IsOk()) {
        std::fprintf(stderr,
                     "%s: no picture: the page was not painted within %d ms or does not "
                     "lie wholly on the screen\n",
                     name, PAINT_TIMEOUT_MS);
    } else if (picture.GetSize() != expected) {
        std::fprintf(stderr, "%s: the picture is %dx%d instead of %dx%d (page %dx%d, scale %g)\n",
                     name, picture.GetWidth(), picture.GetHeight(), expected.x, expected.y,
                     page.size.x, page.size.y, scale);
    } else {
        const wxString path =
            wxFileName(folder, wxString::FromUTF8(page.name), "png").GetFullPath();
        saved = picture.SaveFile(path, wxBITMAP_TYPE_PNG);
        if (!saved) {
            std::fprintf(stderr, "%s: cannot write %s\n", name,
                         static_cast<const char*>(path.utf8_str()));
        }
    }
    if (g_assertions != assertionsBefore) {
        std::fprintf(stderr, "%s: the toolkit failed an assertion\n", name);
        saved = false;
    }
    frame->Destroy();
    // Closes the frame for good before the next one shows up in its place.
    wxTheApp->Yield(true);
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        return listPages();
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <folder> [page...] | --list\n", argv[0]);
        return 2;
    }
    const wxString folder = wxString::FromUTF8(argv[1]);
    std::vector<GalleryPage> pages;
    for (GalleryPage& page : galleryPages()) {
        bool chosen = argc == 2;
        for (int i = 2; i < argc && !chosen; ++i) {
            chosen = page.name == argv[i];
        }
        if (chosen) {
            pages.push_back(std::move(page));
        }
    }
    if (pages.size() < static_cast<std::size_t>(std::max(argc - 2, 1))) {
        std::fprintf(stderr, "unknown page among the names given (see --list)\n");
        return 2;
    }
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        std::fprintf(stderr, "cannot create the folder %s\n", argv[1]);
        return 2;
    }
    int argcGui = 1;
    if (!startGui(argcGui, argv)) {
        std::fprintf(stderr, "cannot start the GUI library (is a display available?)\n");
        return 2;
    }
    WindowCapture::movePointerAway();
    int failures = 0;
    // A dialog page taller than a small or scaled-up screen cannot be pictured whole on it.
    const wxSize screen = wxGetDisplaySize();
    for (const GalleryPage& page : pages) {
        if (page.size.x > screen.x || page.size.y > screen.y) {
            std::fprintf(stderr, "%s: skipped, larger than the screen (%dx%d)\n", page.name.c_str(),
                         screen.x, screen.y);
        } else if (!savePage(page, folder)) {
            ++failures;
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    checkForLeaksNow();
    return failures == 0 ? 0 : 1;
}
