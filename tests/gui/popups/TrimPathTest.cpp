/*
 * Checks how a path is shortened for display: up to 80 characters it stays whole, beyond that the
 * folder part and the name are cut separately. One table of paths and expected results drives the
 * single test.
 */
#include "gui/popups/Q7LastFilesMenuPopup.h"

#include <gtest/gtest.h>

namespace {

wxString repeat(char c, std::size_t count)
{
    return wxString(c, count);
}

const wxString ELLIPSIS = wxString::FromUTF8("\u2026");

TEST(TrimPathTest, ShortensLongPathsByFolderAndName)
{
    struct Case {
        const char* name;
        wxString path;
        wxString expected;
    };
    // "/" + 79 characters = 80 in all.
    const wxString whole80 = "/" + repeat('d', 70) + "/" + repeat('f', 8);
    // The folder of 71 is the same as in whole80, so the total length decides, not the folder.
    // Here 81 characters become 49 + ellipsis + separator + 9 = 60.
    const wxString long81 = "/" + repeat('d', 70) + "/" + repeat('f', 9);
    // A folder of 75 and a name of 10 characters: 86 with the separator.
    const wxString folder75 = "/" + repeat('d', 74);
    // A folder of 45 and a name of 40 characters.
    const wxString folder45 = "/" + repeat('d', 44);
    const Case cases[] = {
        {"80 characters stay whole", whole80, whole80},
        {"81 characters are shortened: the folder of 71 is cut", long81,
         long81.Left(49) + ELLIPSIS + "/" + repeat('f', 9)},
        {"a long folder is cut to 49 characters and the ellipsis", folder75 + "/" + repeat('n', 10),
         folder75.Left(49) + ELLIPSIS + "/" + repeat('n', 10)},
        {"a long name keeps the separator and 28 of its characters",
         folder45 + "/" + repeat('n', 40), folder45 + "/" + repeat('n', 28) + ELLIPSIS},
        {"folder and name both cut", "/" + repeat('d', 60) + "/" + repeat('n', 40),
         "/" + repeat('d', 48) + ELLIPSIS + "/" + repeat('n', 28) + ELLIPSIS},
    };
    // Only the part that is too long is cut: the folder of 45 keeps its full length while its name
    // of 40 shrinks to 28 and the ellipsis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Q7LastFilesMenuPopup::trimPath(c.path), c.expected);
    }
}

}  // namespace
