#pragma once

#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/WindowCapture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace accounttest {

/// Saves the client area of the shown `window` as "build/screenshots/<name>.png" of the source
/// tree, with the pointer out of the way.
inline void saveScreenshot(wxWindow* window, const wxString& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
    ASSERT_TRUE(picture.IsOk()) << name;
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

/// Tells whether anything opened or read a file in a folder since it was made.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder)
        : m_fd(inotify_init1(IN_NONBLOCK)),
          m_watch(inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS))
    {
    }
    ~FolderWatch() { close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool isValid() const { return m_fd >= 0 && m_watch >= 0; }
    bool sawAccess() const
    {
        alignas(inotify_event) char buffer[4096];
        return read(m_fd, buffer, sizeof(buffer)) > 0;
    }

private:
    int m_fd;
    int m_watch;
};

}  // namespace accounttest
