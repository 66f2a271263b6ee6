// Runs the widget gallery at content scales 1 and 2 and checks its pictures: one per page, at the
// page's size times the scale, and showing something (not one flat colour).
#include "gui/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PageSize {
    std::string name;
    int width = 0;
    int height = 0;
};

/// Runs `command` in the shell; its exit status, with what it printed in `output`.
int run(const std::string& command, std::string& output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::vector<PageSize> listPages()
{
    std::string output;
    if (run(quoted(Q7_GALLERY_PATH) + " --list", output) != 0) {
        return {};
    }
    std::vector<PageSize> pages;
    std::istringstream lines(output);
    PageSize page;
    while (lines >> page.name >> page.width >> page.height) {
        pages.push_back(page);
    }
    return pages;
}

bool isFlat(const wxImage& image)
{
    const unsigned char* pixels = image.GetData();
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 1; i < count; ++i) {
        if (std::memcmp(pixels, pixels + 3 * i, 3) != 0) {
            return false;
        }
    }
    return true;
}

class GalleryTest : public ::testing::TestWithParam<int> {
protected:
    GalleryTest()
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
    }

    // A picture that cannot be read is reported by the toolkit's log, which would show a box.
    LogCapture log;
};

}  // namespace

TEST_P(GalleryTest, SavesEveryPageAtItsSizeTimesTheScale)
{
    const int scale = GetParam();
    const std::vector<PageSize> pages = listPages();
    ASSERT_FALSE(pages.empty());

    const TempDir folder;
    std::string output;
    const std::string command = "GDK_SCALE=" + std::to_string(scale) + " " +
                                quoted(Q7_GALLERY_PATH) + " " + quoted(folder.path().string()) +
                                " 2>&1";
    ASSERT_EQ(run(command, output), 0) << output;

    // The gallery skips the pages that do not fit on this screen at the scale.
    const wxSize screen = wxGetDisplaySize();
    for (const PageSize& page : pages) {
        SCOPED_TRACE(page.name);
        if (page.width * scale > screen.x || page.height * scale > screen.y) {
            continue;
        }
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile((folder / (page.name + ".png")).string(), wxBITMAP_TYPE_PNG));
        EXPECT_EQ(picture.GetSize(), wxSize(page.width * scale, page.height * scale));
        EXPECT_FALSE(isFlat(picture));
    }
}

INSTANTIATE_TEST_SUITE_P(ContentScale, GalleryTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });
