#include "FitCheck.h"

#include "gui/TextContrast.h"
#include "gui/draw/Scrollable.h"
#include "gui/draw/WindowCapture.h"
#include "lang/TextTables.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

#include <boost/core/demangle.hpp>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <typeinfo>
#include <unordered_map>

namespace fitcheck {

namespace {

/// libpng's PNG_FILTER_NONE: the rows stored as they are, with no filter tried or applied.
constexpr int PNG_FILTER_NONE_ONLY = 0x08;

/// Pixels a text may reach past its room before it counts: text extents include the font's
/// leading, and positions are rounded.
constexpr int TOLERANCE = 1;

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

std::string className(const wxObject* object)
{
    return boost::core::demangle(typeid(*object).name());
}

std::string describeTop(const wxTopLevelWindow* top)
{
    const wxString title = top->GetTitle();
    return title.empty() ? className(top) : utf8(title) + " (" + className(top) + ")";
}

std::string describeControl(const wxWindow* window, const wxString& owner)
{
    std::string name = className(window);
    if (!window->GetName().empty() && window->GetName() != "panel") {
        name += " \"" + utf8(window->GetName()) + "\"";
    }
    return owner.empty() ? name : utf8(owner) + " in " + name;
}

/// Where the windows lie on the screen while one check looks at them. Nothing moves meanwhile,
/// and each answer of the toolkit is a round trip to the display: a check asks again and again
/// for the same windows (every text for each window around it and their neighbours), some
/// hundred thousand times in a run.
class ScreenPlaces {
public:
    /// `point` of the window's client area on the screen.
    wxPoint toScreen(const wxWindow* window, const wxPoint& point)
    {
        // Right to left, the toolkit mirrors the point in the client area.
        if (window->GetLayoutDirection() == wxLayout_RightToLeft) {
            return window->ClientToScreen(point);
        }
        auto [place, added] = m_clientOrigins.try_emplace(window);
        if (added) {
            place->second = window->ClientToScreen(wxPoint(0, 0));
        }
        return place->second + point;
    }

    wxRect client(const wxWindow* window)
    {
        return wxRect(toScreen(window, wxPoint(0, 0)), window->GetClientSize());
    }

    wxRect whole(const wxWindow* window)
    {
        auto [place, added] = m_wholeRects.try_emplace(window);
        if (added) {
            place->second = window->GetScreenRect();
        }
        return place->second;
    }

    /// The screen that shows most of `top`.
    wxRect screenOf(const wxWindow* top)
    {
        auto [place, added] = m_screens.try_emplace(top);
        if (added) {
            const int display = wxDisplay::GetFromWindow(top);
            place->second = wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display))
                                .GetGeometry();
        }
        return place->second;
    }

private:
    std::unordered_map<const wxWindow*, wxPoint> m_clientOrigins;
    std::unordered_map<const wxWindow*, wxRect> m_wholeRects;
    std::unordered_map<const wxWindow*, wxRect> m_screens;
};

bool inside(const wxRect& outer, const wxRect& inner)
{
    wxRect grown = outer;
    grown.Inflate(TOLERANCE);
    return grown.Contains(inner);
}

/// Whether `window` scrolls its content along the side(s) where `text` leaves `area`.
/// The size of the part of its content that a scrolling window shows and of the whole content;
/// false for a window that does not scroll.
bool scrollExtent(wxWindow* window, wxSize& view, wxSize& whole)
{
    if (auto* scrollable = dynamic_cast<Scrollable*>(window)) {
        view = scrollable->getScrollViewSize();
        whole = scrollable->getScrollSize();
        return true;
    }
    // A scrolled window of the toolkit's own.
    if (dynamic_cast<wxScrollHelperBase*>(window) != nullptr) {
        view = window->GetClientSize();
        whole = window->GetVirtualSize();
        return true;
    }
    return false;
}

bool scrollsPast(wxWindow* window, const wxRect& area, const wxRect& text)
{
    wxSize view;
    wxSize whole;
    if (!scrollExtent(window, view, whole)) {
        return false;
    }
    const bool horizontal =
        text.x < area.x - TOLERANCE || text.GetRight() > area.GetRight() + TOLERANCE;
    const bool vertical =
        text.y < area.y - TOLERANCE || text.GetBottom() > area.GetBottom() + TOLERANCE;
    return (!horizontal || whole.x > view.x) && (!vertical || whole.y > view.y);
}

void addDescendants(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) {
            out.push_back(child);
            addDescendants(child, out);
        }
    }
}

void refreshAll(wxWindow* window)
{
    window->Refresh();
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) {
            refreshAll(child);
        }
    }
}

std::string sanitized(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ? c : '-';
    }
    return out;
}

/// A native control's text that does not fit its window, or an empty text.
std::string nativeProblem(wxWindow* window)
{
    if (auto* label = dynamic_cast<wxStaticText*>(window)) {
        wxClientDC dc(label);
        dc.SetFont(label->GetFont());
        const wxSize extent = dc.GetMultiLineTextExtent(label->GetLabel());
        const wxSize room = label->GetClientSize();
        if (extent.x > room.x + TOLERANCE || extent.y > room.y + TOLERANCE) {
            return "needs " + std::to_string(extent.x) + "x" + std::to_string(extent.y) +
                   " but has " + std::to_string(room.x) + "x" + std::to_string(room.y);
        }
        return {};
    }
    if (auto* field = dynamic_cast<wxTextCtrl*>(window);
        field != nullptr && !field->IsMultiLine()) {
        // A field that cannot be edited shows its whole text or cuts it; an empty one its hint.
        const wxString text = !field->IsEditable() ? field->GetValue()
                              : field->IsEmpty()   ? field->GetHint()
                                                   : "";
        const int width = field->GetTextExtent(text).x;
        if (!text.empty() && width > field->GetClientSize().x) {
            return "needs " + std::to_string(width) + " pixels but has " +
                   std::to_string(field->GetClientSize().x);
        }
        return {};
    }
    // The generic link is the base of the toolkit's own, so both kinds are measured.
    if (dynamic_cast<wxCheckBox*>(window) != nullptr ||
        dynamic_cast<wxButton*>(window) != nullptr ||
        dynamic_cast<wxGenericHyperlinkCtrl*>(window) != nullptr) {
        const wxSize best = window->GetBestSize();
        const wxSize size = window->GetSize();
        if (best.x > size.x + TOLERANCE || best.y > size.y + TOLERANCE) {
            return "needs " + std::to_string(best.x) + "x" + std::to_string(best.y) + " but has " +
                   std::to_string(size.x) + "x" + std::to_string(size.y);
        }
    }
    return {};
}

/// Blanks and line breaks as single blanks, emphasis marks and ampersand doubling removed.
wxString normalized(wxString text)
{
    text.Replace("<em>", "");
    text.Replace("</em>", "");
    text.Replace("&&", "&");
    text.Replace("\n", " ");
    text.Replace("\t", " ");
    while (text.Replace("  ", " ") > 0) {
    }
    return text.Strip(wxString::both);
}

/// The texts of the program's own in the run's language, normalised.
const std::vector<wxString>& programTexts()
{
    static const std::vector<wxString> texts = [] {
        std::vector<wxString> out;
        for (const auto& [key, text] : buildTextTable(wxString::FromUTF8(FitRun::get().language))) {
            const wxString value = normalized(text);
            if (!value.empty()) {
                out.push_back(value);
            }
        }
        return out;
    }();
    return texts;
}

/// Whether what a text shows (cut at its end or start with the ellipsis, or whole) is a text
/// of the program's own, or the beginning of one, or a figure it computed: names, paths and
/// contents of the user's may be cut to their room, the program's own texts may not.
bool isProgramText(const wxString& shown)
{
    wxString core = normalized(shown);
    const bool cutAtStart = core.StartsWith(OMISSION_POINTS);
    core.Replace(OMISSION_POINTS, "");
    core = core.Strip(wxString::both);
    // A figure the program computed (a count, a percentage) is its own, however short.
    if (!core.empty() && core.find_first_not_of("0123456789%.,:- ") == wxString::npos) {
        return true;
    }
    // A few letters say too little: a short name cut to them would match by chance.
    if (core.length() < 4) {
        return false;
    }
    return std::any_of(programTexts().begin(), programTexts().end(), [&](const wxString& text) {
        if (cutAtStart ? text.EndsWith(core) : text.StartsWith(core)) {
            return true;
        }
        // A text with a placeholder: the shown text begins with the part before it.
        const size_t placeholder = text.find('%');
        return placeholder != wxString::npos && placeholder >= 2 &&
               core.StartsWith(text.Left(placeholder));
    });
}

/// Whether `window` scrolls its content in any direction.
bool scrollsAtAll(wxWindow* window)
{
    wxSize view;
    wxSize whole;
    if (!scrollExtent(window, view, whole)) {
        return false;
    }
    return whole.x > view.x || whole.y > view.y;
}

/// A shown sibling window of `window` that lies over part of `text` (on the screen): a
/// neighbour that hides it.
const wxWindow* coveringSibling(const wxWindow* window, const wxRect& text, ScreenPlaces& places)
{
    const wxWindow* parent = window->GetParent();
    if (window->IsTopLevel() || parent == nullptr || text.IsEmpty()) {
        return nullptr;
    }
    for (const wxWindow* sibling : parent->GetChildren()) {
        if (sibling == window || sibling->IsTopLevel() || !sibling->IsShownOnScreen()) {
            continue;
        }
        const wxRect overlap = places.whole(sibling).Intersect(text);
        if (overlap.width > 2 * TOLERANCE && overlap.height > 2 * TOLERANCE) {
            return sibling;
        }
    }
    return nullptr;
}

/// Below this ratio a text's place shows no text at all (a drawing clipped away, a glyph of
/// blanks): the places of the fit check's texts, not their colours, are what is then wrong.
constexpr double NOTHING_SHOWN_RATIO = 1.1;
/// How far (the sum of the three components) a pixel may lie from the glyphs' colour and still
/// count as a glyph's: the inner pixels of a stroke take its colour, give or take rounding.
constexpr int GLYPH_COLOUR_TOLERANCE = 12;

/// The contrast of the text shown at `text` (screen coordinates) in `picture`, the client area
/// of `client` as the screen shows it: the glyphs' colour against the colour that fills most of
/// the place. Not found when the place lies outside the picture or no pixel there has the
/// glyphs' colour (the text is not where it was drawn: another window lies over it).
textcontrast::Measured measureShown(const wxImage& picture, const wxRect& client,
                                    const wxRect& text, const wxColour& glyphs)
{
    if (!picture.IsOk() || client.IsEmpty() || !glyphs.IsOk()) {
        return {};
    }
    // At a content scale above 1 the picture has more pixels than the window has points.
    const double scale = static_cast<double>(picture.GetWidth()) / client.width;
    const wxRect place(static_cast<int>((text.x - client.x) * scale),
                       static_cast<int>((text.y - client.y) * scale),
                       static_cast<int>(text.width * scale), static_cast<int>(text.height * scale));
    const wxRect inPicture = place.Intersect(wxRect(picture.GetSize()));
    if (inPicture.IsEmpty() || inPicture != place) {
        return {};
    }
    const wxImage part = picture.GetSubImage(inPicture);
    bool glyphShown = false;
    for (int y = 0; y < part.GetHeight() && !glyphShown; ++y) {
        for (int x = 0; x < part.GetWidth() && !glyphShown; ++x) {
            glyphShown = std::abs(part.GetRed(x, y) - glyphs.Red()) +
                             std::abs(part.GetGreen(x, y) - glyphs.Green()) +
                             std::abs(part.GetBlue(x, y) - glyphs.Blue()) <=
                         GLYPH_COLOUR_TOLERANCE;
        }
    }
    if (!glyphShown) {
        return {};
    }
    textcontrast::Measured shown = textcontrast::measure(part);
    shown.text = glyphs;
    shown.ratio = Contrast::ratio(glyphs, shown.background);
    return shown;
}

/// Whether another of the shown windows lies over part of `text` (screen coordinates) of `top`:
/// its picture then shows that window there.
bool underAnotherWindow(const wxTopLevelWindow* top, const wxRect& text,
                        const std::vector<wxTopLevelWindow*>& windows, ScreenPlaces& places)
{
    return std::any_of(windows.begin(), windows.end(), [&](const wxTopLevelWindow* other) {
        return other != top && places.whole(other).Intersects(text);
    });
}

/// The text a native control shows.
wxString shownText(wxWindow* window)
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(window)) {
        return field->IsEmpty() ? field->GetHint() : field->GetValue();
    }
    return window->GetLabel();
}

}  // namespace

const FitRun& FitRun::get()
{
    static const FitRun run = [] {
        FitRun r;
        const char* language = std::getenv("Q7_FIT_LANGUAGE");
        r.language = language != nullptr && *language != '\0' ? language : "en";
        const char* scale = std::getenv("GDK_SCALE");
        r.scale = scale != nullptr ? std::max(1, std::atoi(scale)) : 1;
        return r;
    }();
    return run;
}

std::string FitRun::name() const
{
    return language + "-scale" + std::to_string(scale);
}

void pumpEvents()
{
    // A yield handles the idle time too, once; one refused (inside another yield) does not.
    const bool yielded = wxTheApp->Yield(true);
    while (wxTheApp->Pending()) {
        wxTheApp->Dispatch();
    }
    if (!yielded) {
        wxTheApp->ProcessIdle();
    }
}

std::vector<wxTopLevelWindow*> shownTopLevelWindows()
{
    std::vector<wxTopLevelWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        // Windows of a few pixels are the toolkit's helpers, not the program's.
        if (top != nullptr && top->IsShownOnScreen() && !top->IsBeingDeleted() &&
            top->GetSize().x > 20 && top->GetSize().y > 20) {
            windows.push_back(top);
        }
    }
    // Frames first: the page or main window, then the dialogs over it.
    std::stable_sort(windows.begin(), windows.end(), [](wxTopLevelWindow* a, wxTopLevelWindow* b) {
        return a->GetParent() == nullptr && b->GetParent() != nullptr;
    });
    return windows;
}

FitCheck::FitCheck() = default;
FitCheck::~FitCheck() = default;

void FitCheck::repaint(const std::vector<wxTopLevelWindow*>& windows)
{
    // A layout that a first paint sets off (a label that learns its height from its width)
    // changes the size of a window: then a second paint, once that layout is through, gives the
    // texts checked. Without one the first paint's texts are final: anything that draws anew
    // meanwhile replaces its texts of the first paint in the probe.
    for (int round = 0; round < 2; ++round) {
        const long resizes = m_probe.resizes();
        m_probe.forgetPaints();
        for (wxTopLevelWindow* top : windows) {
            m_probe.forget(top);
            refreshAll(top);
        }
        waitUntilPainted(windows);
        // The layouts that the paints set off, queued as calls and size events.
        testsupport::waitForInputHandled();
        if (m_probe.resizes() == resizes) {
            break;
        }
    }
}

void FitCheck::waitUntilPainted(const std::vector<wxTopLevelWindow*>& windows)
{
    constexpr long PAINT_TIMEOUT_MS = 5000;
    const auto allPainted = [&] {
        return std::all_of(windows.begin(), windows.end(), [this](wxTopLevelWindow* top) {
            const wxWindow* painted = top->GetChildren().empty() ? top : top->GetChildren().front();
            return !top->IsShownOnScreen() || m_probe.painted(painted);
        });
    };
    // Woken by the display's events rather than asking every few milliseconds: each round
    // handles the idle time of every window shown.
    const wxStopWatch clock;
    pumpEvents();
    while (!allPainted() && clock.Time() < PAINT_TIMEOUT_MS) {
        testsupport::waitForEvents(PAINT_TIMEOUT_MS - clock.Time());
        pumpEvents();
    }
    // The paints ran inside the toolkit's frame; the frame has reached the X server once the
    // loop has come round again.
    pumpEvents();
}

bool FitCheck::allowed(const wxString& text) const
{
    return std::any_of(
        m_allowedCuts.begin(), m_allowedCuts.end(),
        [&text](const std::string& part) { return text.Contains(wxString::FromUTF8(part)); });
}

void FitCheck::requireWhole(const std::vector<wxWindow*>& windows)
{
    m_wholeWindows.assign(windows.begin(), windows.end());
}

bool FitCheck::mustBeWhole(const wxWindow* window) const
{
    return std::any_of(
        m_wholeWindows.begin(), m_wholeWindows.end(),
        [window](const wxWeakRef<wxWindow>& whole) { return whole.get() == window; });
}

std::vector<std::string> FitCheck::check(const std::string& where)
{
    WindowCapture::movePointerAway();
    // Windows opened from the event queue (a popup over a page) show up first.
    testsupport::waitForInputHandled();
    repaint(shownTopLevelWindows());
    const std::vector<wxTopLevelWindow*> windows = shownTopLevelWindows();
    std::set<std::string> problems;
    const auto report = [&](const wxTopLevelWindow* top, const wxWindow* window,
                            const wxString& owner, const wxString& text, const std::string& what) {
        if (allowed(text)) {
            return;
        }
        problems.insert(where + " | " + describeTop(top) + " | " + describeControl(window, owner) +
                        " | \"" + utf8(text) + "\" | " + what);
    };

    // The windows as the screen shows them, for the contrast of their texts and for a person.
    std::map<const wxTopLevelWindow*, wxImage> pictures;
    for (wxTopLevelWindow* top : windows) {
        pictures[top] = WindowCapture::captureClientArea(top);
    }

    // Per window, its texts on the screen, for the overlaps and the scrolled views.
    std::map<wxWindow*, std::vector<const DrawnText*>> byWindow;
    ScreenPlaces places;
    for (const DrawnText& drawn : m_probe.texts()) {
        wxWindow* window = drawn.window.get();
        if (window == nullptr || !window->IsShownOnScreen()) {
            continue;
        }
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
        if (std::find(windows.begin(), windows.end(), top) == windows.end()) {
            continue;
        }
        if (drawn.cut || drawn.broken) {
            if (isProgramText(drawn.text) || mustBeWhole(window)) {
                report(top, window, drawn.owner, drawn.text,
                       drawn.cut ? "cut for lack of room" : "a word broken for lack of room");
            }
            continue;
        }
        byWindow[window].push_back(&drawn);
        if (drawn.text.Contains("&&")) {
            report(top, window, drawn.owner, drawn.text, "shows a doubled ampersand");
        }
        const wxRect text(places.toScreen(window, drawn.rect.GetTopLeft()), drawn.rect.GetSize());
        if (!drawn.room.IsEmpty()) {
            const wxRect room(places.toScreen(window, drawn.room.GetTopLeft()),
                              drawn.room.GetSize());
            if (!inside(room, text) && !scrollsPast(window, places.client(window), text)) {
                report(top, window, drawn.owner, drawn.text, "reaches beyond its element");
            }
        }
        bool seenWhole = true;
        bool covered = false;
        // The part of the text its windows show, which no neighbour of them may cover. A view
        // that scrolls may slide its content under a bar that lies over its edge.
        wxRect visible = text;
        const bool scrolls = scrollsAtAll(window);
        for (wxWindow* around = window; around != nullptr; around = around->GetParent()) {
            visible = visible.Intersect(places.client(around));
            const wxWindow* cover = coveringSibling(around, visible, places);
            covered = covered || cover != nullptr;
            if (!scrolls && cover != nullptr) {
                report(top, window, drawn.owner, drawn.text,
                       "covered by " + describeControl(cover, wxString()));
            }
            const wxRect area = places.client(around);
            if (!inside(area, text)) {
                seenWhole = false;
                if (!scrollsPast(around, area, text)) {
                    report(top, window, drawn.owner, drawn.text,
                           around == window
                               ? "reaches beyond its window"
                               : "cut off by the window around it (" + className(around) + ")");
                }
                break;
            }
            if (around == top) {
                break;
            }
        }
        if (seenWhole && !inside(places.screenOf(top), text)) {
            report(top, window, drawn.owner, drawn.text, "reaches beyond the screen");
        }
        // What the user can use must be readable: the text as the screen shows it, glyphs
        // against the background they stand on, wherever its colour was chosen. Disabled
        // controls need not be.
        if (seenWhole && !covered && drawn.enabled && window->IsEnabled() &&
            !underAnotherWindow(top, text, windows, places)) {
            const textcontrast::Measured shown =
                measureShown(pictures[top], places.client(top), text, drawn.colour);
            const double needed =
                drawn.large ? Contrast::MINIMUM_RATIO_LARGE_TEXT : Contrast::MINIMUM_RATIO;
            if (shown.found && shown.ratio >= NOTHING_SHOWN_RATIO && shown.ratio < needed) {
                char ratio[16];
                std::snprintf(ratio, sizeof ratio, "%.2f", shown.ratio);
                report(top, window, drawn.owner, drawn.text,
                       "reads at " + std::string(ratio) + ":1 (" + shown.describe() + "), needs " +
                           (drawn.large ? "3" : "4.5") + ":1");
            }
        }
    }

    for (const auto& [window, texts] : byWindow) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
        int lineHeight = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            lineHeight = std::max(lineHeight, texts[i]->rect.height);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const wxRect overlap = texts[i]->rect.Intersect(texts[j]->rect);
                // The same text again is a repaint at a new place, not a neighbour.
                if (overlap.width > 2 * TOLERANCE && overlap.height > 2 * TOLERANCE &&
                    texts[i]->text != texts[j]->text) {
                    report(top, window, texts[i]->owner, texts[i]->text,
                           "runs into \"" + utf8(texts[j]->text) + "\"" +
                               (texts[j]->owner == texts[i]->owner
                                    ? std::string()
                                    : " of " + utf8(texts[j]->owner)));
                }
            }
        }
        if (auto* scrollable = dynamic_cast<Scrollable*>(window)) {
            const wxSize view = scrollable->getScrollViewSize();
            const wxSize whole = scrollable->getScrollSize();
            if (whole.y > view.y && view.y < std::min(whole.y, 2 * lineHeight)) {
                report(top, window, wxString(), texts.front()->text,
                       "a scrolled view " + std::to_string(view.y) + " pixels high of " +
                           std::to_string(whole.y) + ": less than two lines show");
            }
        }
    }

    for (wxTopLevelWindow* top : windows) {
        std::vector<wxWindow*> all;
        addDescendants(top, all);
        for (wxWindow* window : all) {
            if (!window->IsShownOnScreen()) {
                continue;
            }
            const std::string problem = nativeProblem(window);
            const wxString text = shownText(window);
            if (!problem.empty() && isProgramText(text)) {
                report(top, window, wxString(), text, problem);
            }
        }
    }
    saveScreenshots(where, windows, pictures);
    return {problems.begin(), problems.end()};
}

void FitCheck::saveScreenshots(const std::string& where,
                               const std::vector<wxTopLevelWindow*>& windows,
                               std::map<const wxTopLevelWindow*, wxImage>& pictures)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") +
                            "/build/screenshots/fit/" + wxString::FromUTF8(FitRun::get().name());
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    int index = 0;
    for (wxTopLevelWindow* top : windows) {
        wxImage& picture = pictures[top];
        if (picture.IsOk()) {
            // The pictures are for a person to look at, a hundred or more per run: the fastest
            // compression takes a fifth of the time for files a little larger. Unfiltered rows
            // of flat areas of colour compress as fast and as small as filtered ones, and
            // spare the filter's pass over every byte.
            picture.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
            picture.SetOption(wxIMAGE_OPTION_PNG_FILTER, PNG_FILTER_NONE_ONLY);
            const std::string name =
                sanitized(where) + (index > 0 ? "-" + std::to_string(index) : "");
            picture.SaveFile(folder + "/" + wxString::FromUTF8(name) + ".png", wxBITMAP_TYPE_PNG);
        }
        ++index;
    }
}

}  // namespace fitcheck
