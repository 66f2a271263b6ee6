#include "gui/utils/GuiUtils.h"

#include "gui/utils/MessageNotifier.h"
#include "gui/utils/TextSizeCache.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

class CutTextTest : public ::testing::Test {
protected:
    CutTextTest() : bitmap(10, 10), dc(bitmap)
    {
        dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
        ellipsis = dc.GetTextExtent(OMISSION_POINTS).GetWidth();
    }

    std::vector<int> widths(const wxString& text)
    {
        wxArrayInt extents;
        dc.GetPartialTextExtents(text, extents);
        return std::vector<int>(extents.begin(), extents.end());
    }

    wxBitmap bitmap;
    wxMemoryDC dc;
    int ellipsis = 0;
};

}  // namespace

TEST_F(CutTextTest, TextsThatFitOrCannotBeCutStayWhole)
{
    wxSize size;
    EXPECT_EQ(GuiUtils::cutStringToLength(dc, "", 5, size), "");
    EXPECT_EQ(size, wxSize(0, dc.GetCharHeight()));

    const wxString text = "Interview";
    const int full = widths(text).back();
    EXPECT_EQ(GuiUtils::cutStringToLength(dc, text, full, size), text);
    EXPECT_EQ(size, wxSize(full, dc.GetCharHeight()));

    // One character is never cut, even when it is wider than the room.
    EXPECT_EQ(GuiUtils::cutStringToLength(dc, "W", 1, size), "W");
    EXPECT_EQ(size.GetWidth(), widths("W").back());
}

TEST_F(CutTextTest, CutKeepsTheMostCharactersThatFitBesideTheEllipsis)
{
    const wxString text = "Qualitative interview";
    const std::vector<int> w = widths(text);
    struct Case {
        const char* name;
        bool atFront;
        int keep;  // characters expected beside the ellipsis
    };
    const Case cases[] = {{"end, keep 5", false, 5},
                          {"end, keep 1", false, 1},
                          {"front, keep 4", true, 4},
                          {"front, keep 1", true, 1}};
    const int n = static_cast<int>(w.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int keptWidth = c.atFront ? w[n - 1] - w[n - c.keep - 1] : w[c.keep - 1];
        const int maxWidth = keptWidth + ellipsis;
        wxSize size;
        const wxString result = GuiUtils::cutStringToLength(dc, text, maxWidth, size, c.atFront);
        const wxString expected =
            c.atFront ? OMISSION_POINTS + text.Right(c.keep) : text.Left(c.keep) + OMISSION_POINTS;
        EXPECT_EQ(result, expected);
        EXPECT_EQ(size.GetWidth(), maxWidth);
        EXPECT_LE(size.GetWidth(), maxWidth);
        EXPECT_EQ(size.GetHeight(), dc.GetCharHeight());
        // One pixel less drops one more character.
        const wxString tighter =
            GuiUtils::cutStringToLength(dc, text, maxWidth - 1, size, c.atFront);
        EXPECT_EQ(tighter.length(), result.length() - 1);
    }
}

TEST_F(CutTextTest, WhenNothingFitsOnlyTheEllipsisIsLeft)
{
    for (const bool atFront : {false, true}) {
        SCOPED_TRACE(atFront ? "front" : "end");
        wxSize size;
        EXPECT_EQ(GuiUtils::cutStringToLength(dc, "Memo", 1, size, atFront), OMISSION_POINTS);
        EXPECT_EQ(size.GetWidth(), ellipsis);
    }
}

// Names that share a long beginning stay told apart when they are cut to a narrow row: the cut
// lies in the middle and keeps the part in which each differs from the others in sight.
TEST_F(CutTextTest, AMiddleCutKeepsThePartThatTellsANameFromTheOthers)
{
    const auto recording = [](int n) {
        return wxString::Format("Interview_night_shift_ward_3_participant_0%d_morning_session.flac",
                                n);
    };
    const std::vector<wxString> recordings = {recording(1), recording(2), recording(3)};
    const std::vector<wxString> dialogues = {
        "Night duty on ward 3: the head nurse on the long night of the storm",
        "Night duty on ward 3: the junior doctor on the long night of the storm"};
    struct Case {
        const char* what;
        const std::vector<wxString>& names;
        int room;  // in widths of "x"
        /// What each cut name shows, in the names' order: its beginning and its own part.
        std::vector<std::vector<wxString>> shows;
    };
    const Case cases[] = {
        {"recordings, the distinct end fits",
         recordings,
         40,
         {{"Interview", "01_morning_session.flac"},
          {"Interview", "02_morning_session.flac"},
          {"Interview", "03_morning_session.flac"}}},
        {"recordings, a narrow row",
         recordings,
         18,
         {{"Inte", "01_mor"}, {"Inte", "02_mor"}, {"Inte", "03_mor"}}},
        {"dialogues", dialogues, 30, {{"Night", "head nurse"}, {"Night", "junior doctor"}}},
    };
    const int x = dc.GetTextExtent("x").GetWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<std::size_t>> distinct = GuiUtils::distinctPlaces(c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            wxSize size;
            const wxString cut =
                GuiUtils::cutStringInMiddle(dc, c.names[i], c.room * x, size, distinct[i]);
            SCOPED_TRACE(cut.utf8_string());
            EXPECT_LE(dc.GetTextExtent(cut).GetWidth(), c.room * x);
            EXPECT_EQ(size.GetWidth(), dc.GetTextExtent(cut).GetWidth());
            EXPECT_NE(cut.Find(OMISSION_POINTS), wxNOT_FOUND);
            EXPECT_TRUE(cut.StartsWith(c.shows[i].front()));
            EXPECT_NE(cut.Find(c.shows[i].back()), wxNOT_FOUND);
        }
    }
}

/// `count` names from `pattern`, each "%d" filled in turn with the digits of the name's number
/// in base 2 (the first "%d" the highest): the sets of recordings named by day, part and more.
std::vector<wxString> namesOf(const wxString& pattern, int places)
{
    std::vector<wxString> names;
    for (int n = 0; n < (1 << places); ++n) {
        wxString name = pattern;
        for (int bit = places - 1; bit >= 0; --bit) {
            name.Replace("%d", wxString::Format("%d", ((n >> bit) & 1) + 1), false);
        }
        names.push_back(name);
    }
    return names;
}

// Recordings named by day and part (and more) differ in two or three places: cut to a row, and
// to the narrower row that its hover icons leave, each keeps every place in sight, so that no
// two shown names are the same; also at a very narrow width, in other scripts, and for names
// that differ only at their end.
TEST_F(CutTextTest, NamesThatDifferInSeveralPlacesStayPairwiseDifferentWhenCut)
{
    struct Case {
        const char* what;
        std::vector<wxString> names;
    };
    const Case cases[] = {
        {"two days, two parts",
         namesOf(wxString::FromUTF8("Interview 2026-12-0%d Anna Müller teil %d.mp3"), 2)},
        {"AI dialogues by day and part",
         namesOf(wxString::FromUTF8("Gespräch 2026-12-0%d Station 3 Nachtdienst Teil %d"), 2)},
        {"three places",
         namesOf(wxString::FromUTF8("Interview 2026-12-0%d Station %d Anna Müller teil %d.wav"),
                 3)},
        {"only the end",
         namesOf("Interview_night_shift_ward_3_participant_07_morning_session_take%d.flac", 1)},
        {"Cyrillic", namesOf(wxString::FromUTF8("Интервью 2026-12-0%d Анна часть %d.wav"), 2)},
        {"CJK and emoji",
         namesOf(wxString::FromUTF8("\xF0\x9F\x8E\xA4 会议记录 2026年12月0%d日 第%d部分.flac"), 2)},
        {"the issue's recordings",
         {wxString::FromUTF8("Gespräch.mp3"), wxString::FromUTF8("интервью.wav"),
          wxString::FromUTF8("会议.flac"), wxString::FromUTF8("\xF0\x9F\x8E\xA4 take 1.ogg"),
          wxString::FromUTF8("Ça_va «Øresund».m4a"), "clip.mp4"}},
        {"a name that is the beginning of another", {"Interview", "Interview 2", "Interview 3"}},
    };
    const int x = dc.GetTextExtent("x").GetWidth();
    // The job panel's row at the main window's opening width, the same with the hover icons
    // of the AI Dialogues panel, and a very narrow one.
    const struct {
        const char* what;
        int room;
    } rooms[] = {{"row", 34 * x}, {"hovered row", 26 * x}, {"very narrow", 15 * x}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<std::size_t>> places = GuiUtils::distinctPlaces(c.names);
        for (const auto& room : rooms) {
            SCOPED_TRACE(room.what);
            std::vector<wxString> shown;
            for (std::size_t i = 0; i < c.names.size(); ++i) {
                wxSize size;
                shown.push_back(
                    GuiUtils::cutStringInMiddle(dc, c.names[i], room.room, size, places[i]));
                EXPECT_LE(dc.GetTextExtent(shown.back()).GetWidth(), room.room)
                    << shown.back().utf8_string();
                EXPECT_EQ(size.GetWidth(), dc.GetTextExtent(shown.back()).GetWidth());
            }
            for (std::size_t i = 0; i < shown.size(); ++i) {
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    EXPECT_NE(shown[i], shown[j])
                        << c.names[i].utf8_string() << " and " << c.names[j].utf8_string()
                        << " both show " << shown[i].utf8_string();
                }
            }
        }
    }
    // The same names stay the same, whole where they fit, and cut alike where not.
    const std::vector<wxString> same = {"take.mp3", "take.mp3"};
    const std::vector<std::vector<std::size_t>> none = GuiUtils::distinctPlaces(same);
    wxSize size;
    EXPECT_EQ(GuiUtils::cutStringInMiddle(dc, same[0], 30 * x, size, none[0]), "take.mp3");
    EXPECT_EQ(GuiUtils::cutStringInMiddle(dc, same[0], 5 * x, size, none[0]),
              GuiUtils::cutStringInMiddle(dc, same[1], 5 * x, size, none[1]));
}

// The day and the part are read with their words: the cut of a name of the 2 x 2 set keeps the
// day whole and the part with its name.
TEST_F(CutTextTest, APlaceIsKeptWithTheWordsThatNameIt)
{
    const std::vector<wxString> names =
        namesOf(wxString::FromUTF8("Interview 2026-12-0%d Anna Müller teil %d.mp3"), 2);
    const std::vector<std::vector<std::size_t>> places = GuiUtils::distinctPlaces(names);
    const int x = dc.GetTextExtent("x").GetWidth();
    for (std::size_t i = 0; i < names.size(); ++i) {
        wxSize size;
        const wxString cut = GuiUtils::cutStringInMiddle(dc, names[i], 30 * x, size, places[i]);
        SCOPED_TRACE(cut.utf8_string());
        EXPECT_NE(cut.Find(OMISSION_POINTS), wxNOT_FOUND);
        EXPECT_TRUE(cut.StartsWith("Interview"));
        EXPECT_NE(cut.Find(wxString::Format("12-0%d", static_cast<int>(i / 2) + 1)), wxNOT_FOUND);
        EXPECT_TRUE(cut.EndsWith(wxString::Format("teil %d.mp3", static_cast<int>(i % 2) + 1)));
    }
    // A decomposed letter is never cut from its accent, also where the accent is what tells
    // the name from another.
    const wxString decomposed =
        wxString::FromUTF8("Interview Mu\xCC\x88ller Mu\xCC\x88ller Mu\xCC\x88ller 1.wav");
    const std::vector<std::vector<std::size_t>> accent =
        GuiUtils::distinctPlaces({decomposed, "Interview Muller Muller Muller 1.wav"});
    ASSERT_EQ(accent.front(), std::vector<std::size_t>{12}) << "the accent parts them";
    for (int room = 4; room < 30; ++room) {
        wxSize size;
        const wxString cut =
            GuiUtils::cutStringInMiddle(dc, decomposed, room * x, size, accent.front());
        // Every "u" shown keeps its two dots, and every two dots their "u".
        for (std::size_t at = 0; at < cut.length(); ++at) {
            if (cut[at] == 'u') {
                EXPECT_TRUE(at + 1 < cut.length() && cut[at + 1] == wxUniChar(0x0308))
                    << cut.utf8_string();
            } else if (cut[at] == wxUniChar(0x0308)) {
                EXPECT_TRUE(at > 0 && cut[at - 1] == 'u') << cut.utf8_string();
            }
        }
    }
}

TEST_F(CutTextTest, AMiddleCutWithoutNeighboursKeepsBothEnds)
{
    const wxString name = "Gesprach_mit_der_Stationsleitung_vom_Montag.mp3";
    wxSize size;
    EXPECT_EQ(GuiUtils::cutStringInMiddle(dc, name, widths(name).back(), size), name);
    const wxString cut = GuiUtils::cutStringInMiddle(dc, name, widths(name).back() / 2, size);
    EXPECT_TRUE(cut.StartsWith("Gesprach")) << cut;
    EXPECT_TRUE(cut.EndsWith(".mp3")) << cut;
    EXPECT_LE(size.GetWidth(), widths(name).back() / 2);
    EXPECT_EQ(GuiUtils::cutStringInMiddle(dc, name, 1, size), OMISSION_POINTS);
    EXPECT_EQ(GuiUtils::cutStringInMiddle(dc, "W", 1, size), "W");
}

TEST_F(CutTextTest, EachNameKeepsEveryPlaceWhereItFirstDiffersFromAnother)
{
    using Places = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(GuiUtils::distinctPlaces({"take_01.wav", "take_02.wav", "other.wav", "take_1"}),
              (Places{{5, 6}, {5, 6}, {}, {5}}));
    EXPECT_EQ(GuiUtils::distinctPlaces({"a", "ab"}), (Places{{}, {1}}))
        << "a name that is all beginning of another has nothing of its own";
    EXPECT_EQ(GuiUtils::distinctPlaces({"same", "same"}), (Places{{}, {}}));
    EXPECT_TRUE(GuiUtils::distinctPlaces({}).empty());
    // Two days, two parts: each name differs from one sibling in the day and from the other in
    // the part; both places are its own, not only the later one.
    EXPECT_EQ(
        GuiUtils::distinctPlaces({"day 1 part 1", "day 1 part 2", "day 2 part 1", "day 2 part 2"}),
        (Places{{4, 11}, {4, 11}, {4, 11}, {4, 11}}));
    // A place is found however far in sorted order the name that parts there stands.
    EXPECT_EQ(GuiUtils::distinctPlaces({"ab", "aab", "abc", "b", "aaa"}),
              (Places{{1}, {1, 2}, {1, 2}, {}, {1, 2}}));
}

namespace {

struct FakeCode {
    std::wstring path;
    std::wstring name;
    std::wstring getPath() const { return path; }
    std::wstring getName() const { return name; }
};

}  // namespace

TEST_F(CutTextTest, CodeLabelsPutAsMuchOfThePathAsFitsBeforeTheWholeName)
{
    const wxFont font = dc.GetFont();
    const FakeCode code{L"Emotions" + CODE_PATH_SEP + L"Joy", L"Joy"};
    wxSize size(7, 7);
    EXPECT_EQ(GuiUtils::getSnippedCodeLabel(nullptr, code, font, -1, size), code.path);
    EXPECT_EQ(size, wxSize(7, 7));
    EXPECT_EQ(GuiUtils::getSnippedCodeLabel(&dc, code, font, -1, size), code.path);
    EXPECT_EQ(size, dc.GetTextExtent(code.path));

    const int nameWidth = widths("Joy").back();
    // Room for the name and the ellipsis only: the path prefix shrinks to the ellipsis.
    const wxString label =
        GuiUtils::getSnippedCodeLabel(&dc, code, font, nameWidth + ellipsis, size);
    EXPECT_EQ(label, OMISSION_POINTS + "Joy");
    EXPECT_EQ(size.GetWidth(), nameWidth + ellipsis);

    // A name too wide for the room is cut by itself.
    const FakeCode longName{L"Top" + CODE_PATH_SEP + L"Disappointment", L"Disappointment"};
    const wxString cut =
        GuiUtils::getSnippedCodeLabel(&dc, longName, font, nameWidth + ellipsis, size);
    EXPECT_TRUE(cut.EndsWith(OMISSION_POINTS));
    EXPECT_TRUE(cut.StartsWith("D"));
}

TEST(GuiUtilsColourTest, HoverLuminanceAndPacking)
{
    struct Case {
        wxColour in;
        wxColour hover;
    };
    const Case cases[] = {{wxColour(0, 0, 0), wxColour(153, 153, 153)},
                          {wxColour(255, 255, 255), wxColour(204, 204, 204)},
                          {wxColour(100, 150, 200), wxColour(80, 120, 160)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.GetAsString().utf8_string());
        EXPECT_EQ(GuiUtils::getHoverClr(c.in), c.hover);
    }
    EXPECT_FALSE(GuiUtils::isDarkClr(wxColour(128, 128, 128)));
    EXPECT_TRUE(GuiUtils::isDarkClr(wxColour(127, 128, 128)));
    EXPECT_EQ(GuiUtils::wxColourToInt(wxColour(1, 2, 3)), 65536 + 512 + 3);
    EXPECT_EQ(GuiUtils::makeDarker(wxColour(10, 100, 200), 20), wxColour(0, 80, 180));
    EXPECT_EQ(GuiUtils::makeLighter(wxColour(10, 100, 250), 20), wxColour(30, 120, 255));
    EXPECT_EQ(GuiUtils::getDistance(wxPoint(0, 0), wxPoint(3, 5)), 5);
}

TEST(GuiUtilsKeyTest, NumpadDigitsFormANumber)
{
    struct Case {
        std::vector<int> keys;
        int number;
    };
    const Case cases[] = {{{WXK_NUMPAD1, WXK_NUMPAD0, WXK_NUMPAD5}, 105},
                          {{'1', WXK_F1, WXK_NUMPAD_ADD}, 0},
                          {{WXK_NUMPAD0, WXK_NUMPAD0, WXK_NUMPAD7}, 7},
                          {{WXK_NUMPAD4, 'A', WXK_NUMPAD2}, 42},
                          {std::vector<int>(12, WXK_NUMPAD9), 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(GuiUtils::createKeyCodeOfNumpadCombination(c.keys), c.number);
    }
}

TEST(GuiUtilsDrawTest, BorderedRectangleDrawsOnlyTheChosenSides)
{
    wxBitmap bitmap(12, 12, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        GuiUtils::drawBorderedRectangle(dc, wxRect(2, 2, 8, 8), *wxRED, wxTOP | wxRIGHT, *wxBLUE,
                                        1);
        GuiUtils::drawBorderedRectangle(dc, wxRect(0, 11, 12, 1), *wxGREEN, wxTOP, wxNullColour, 1);
    }
    const wxImage image = bitmap.ConvertToImage();
    const auto at = [&image](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    EXPECT_EQ(at(5, 2), *wxBLUE);    // top
    EXPECT_EQ(at(9, 5), *wxBLUE);    // right, one pixel inside the right edge
    EXPECT_EQ(at(5, 9), *wxRED);     // no bottom line
    EXPECT_EQ(at(2, 5), *wxRED);     // no left line
    EXPECT_EQ(at(5, 5), *wxRED);     // filled
    EXPECT_EQ(at(1, 1), *wxWHITE);   // outside
    EXPECT_EQ(at(5, 11), *wxGREEN);  // invalid border colour: fill only
}

TEST(GuiUtilsWindowTest, WindowTreeTests)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test");
    auto* outer = new wxPanel(frame);
    auto* inner = new wxPanel(outer);
    auto* other = new wxPanel(frame);
    EXPECT_TRUE(GuiUtils::isChildOf(outer, inner));
    EXPECT_TRUE(GuiUtils::isChildOf(inner, inner));
    EXPECT_FALSE(GuiUtils::isChildOf(inner, outer));
    EXPECT_FALSE(GuiUtils::isChildOf(other, inner));
    EXPECT_FALSE(GuiUtils::isChildOf(nullptr, inner));
    EXPECT_FALSE(GuiUtils::isChildOf(outer, nullptr));

    EXPECT_FALSE(GuiUtils::isHierarchicalVisible(inner));  // the frame is not shown yet
    frame->Show();
    EXPECT_TRUE(GuiUtils::isHierarchicalVisible(inner));
    outer->Hide();
    EXPECT_FALSE(GuiUtils::isHierarchicalVisible(inner));

    int clicks = 0;
    struct Counter : wxEvtHandler {
        int* count = nullptr;
        void onChar(wxKeyEvent& event) { *count += event.GetKeyCode(); }
    } counter;
    counter.count = &clicks;
    GuiUtils::connectRecursive(&counter, outer, -1, wxEVT_CHAR, &Counter::onChar);
    GuiUtils::emulateKeyPressed(inner, 5);
    GuiUtils::emulateKeyPressed(outer, 7);
    GuiUtils::emulateKeyPressed(other, 100);
    EXPECT_EQ(clicks, 12);
    frame->Destroy();
}

TEST(GuiUtilsDisplayTest, CentreOfThePrimaryDisplay)
{
    ASSERT_GT(wxDisplay::GetCount(), 0U);
    const wxRect geometry = wxDisplay(0U).GetGeometry();
    const wxPoint centre(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
    EXPECT_EQ(GuiUtils::getDisplayCentre(true), centre);
    EXPECT_EQ(GuiUtils::getDisplayCentre(wxSize(101, 50), true), centre - wxPoint(50, 25));
    EXPECT_EQ(GuiUtils::getDisplayCentre(false), centre);  // one display: the pointer is on it
}

TEST(GuiUtilsFileTest, AMissingFileIsReportedWithItsName)
{
    TempDir dir;
    std::vector<std::string> messages;
    const ScopedHook handler(&MessageNotifier::setHandler,
                             [&messages](wxWindow*, const wxString& message, const wxString&) {
                                 messages.push_back(message.utf8_string());
                             });
    PreferenceManager* previous = languagePrefs;
    PreferenceManager texts("lang");
    texts.Add("ERROR_FILE_NOT_EXISTS", "The file %ls was not found.", false);
    languagePrefs = &texts;

    const boost::filesystem::path file = dir.writeFile("present.txt", "x");
    EXPECT_TRUE(GuiUtils::checkFileExistenceWithGuiErrorNotification(nullptr, file.string()));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(GuiUtils::checkFileExistenceWithGuiErrorNotification(
        nullptr, (dir / "missing 100%s.txt").string()));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], "The file missing 100%s.txt was not found.");
    // A folder is no file.
    EXPECT_FALSE(
        GuiUtils::checkFileExistenceWithGuiErrorNotification(nullptr, dir.path().string()));

    languagePrefs = previous;
}

namespace {

/// The pixels of a 200 x 40 white bitmap after `draw` ran on a memory DC over it.
template <class Draw> std::vector<unsigned char> drawnPixels(Draw&& draw)
{
    wxBitmap bitmap(200, 40, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    return std::vector<unsigned char>(image.GetData(), image.GetData() + 200 * 40 * 3);
}

}  // namespace

TEST(GuiUtilsDrawTest, DrawnTextLooksAsTheDeviceContextDrawsIt)
{
    struct Case {
        const char* name;
        wxString text;
        bool colourAfterFont;
        bool opaque;
    };
    const Case cases[] = {
        {"plain", "Interview 12", false, false},
        {"colour set after the font", wxString::FromUTF8("Grüße, née"), true, false},
        {"opaque background", "marked", false, true},
        {"two lines", "one\ntwo", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prepare = [&](wxDC& dc) {
            if (!c.colourAfterFont) {
                dc.SetTextForeground(wxColour(200, 30, 60));
            }
            dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold());
            if (c.colourAfterFont) {
                dc.SetTextForeground(wxColour(20, 130, 60));
            }
            if (c.opaque) {
                dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
                dc.SetTextBackground(*wxYELLOW);
            }
        };
        const auto byDc = drawnPixels([&](wxDC& dc) {
            prepare(dc);
            dc.DrawText(c.text, 5, 3);
        });
        const auto byHelper = drawnPixels([&](wxDC& dc) {
            prepare(dc);
            GuiUtils::drawText(dc, c.text, wxPoint(5, 3));
        });
        EXPECT_EQ(byHelper, byDc);
        EXPECT_NE(byHelper, drawnPixels([](wxDC&) {}));
    }
}
