/*
 * Cuts and draws text, paints bordered rectangles, derives colours, walks the window tree, moves
 * the focus and finds display centres, keeping no state of its own between calls. A code label
 * passes through the cutting routine twice: first its name, then the part of the path before it,
 * in the room the name leaves. Rectangles take their pens and brushes from shared caches and leave
 * them set on the context, so callers that need others must set them afterwards. Colour changes
 * share one clamp, focus cycling rests on the parent walk, and both centre functions rest on one
 * choice of display.
 */
#include "GuiUtils.h"

#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/MessageNotifier.h"
#include "gui/utils/TextFitProbe.h"
#include "gui/utils/TextSizeCache.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/crt.h>
#include <wx/dc.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

unsigned char clampChannel(int value)
{
    // Clamping comes before the narrowing: a plain cast would wrap 260 to 4 and turn a bright
    // channel nearly black.
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

/// The text of `key` with the first "%ls" (or "%s") replaced by `argument`. The table text is
/// never used as a printf format.
wxString formatText(const wxString& key, const wxString& argument)
{
    wxString text = languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
    // An empty text falls back to the key itself, so the user still sees something useful, such as
    // "ERROR_FILE_NOT_EXISTS a.txt".
    if (text.empty()) {
        text = key + " %ls";
    }
    // "%ls" is looked for in the whole text before "%s" is tried. The return after the first
    // replacement keeps a "%s" inside the argument, which may be a file name, from being replaced
    // in turn. A text with neither placeholder comes back without the argument.
    for (const char* placeholder : {"%ls", "%s"}) {
        const size_t at = text.find(placeholder);
        if (at != wxString::npos) {
            return text.substr(0, at) + argument + text.substr(at + wxStrlen(placeholder));
        }
    }
    return text;
}

// The index of the display to use, or wxNOT_FOUND without any display; callers must test for that
// before they cast it to unsigned.
int displayIndex(bool primary)
{
    const int count = static_cast<int>(wxDisplay::GetCount());
    if (count <= 0) {
        return wxNOT_FOUND;
    }
    if (!primary) {
        const int underPointer = wxDisplay::GetFromPoint(wxGetMousePosition());
        if (underPointer != wxNOT_FOUND) {
            return underPointer;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (wxDisplay(static_cast<unsigned>(i)).IsPrimary()) {
            return i;
        }
    }
    return count - 1;
}

}  // namespace

wxString GuiUtils::cutStringToLength(wxDC& dc, const wxString& text, int maxWidth, wxSize& outSize,
                                     bool cutAtFront)
{
    const int charHeight = dc.GetCharHeight();
    if (text.empty()) {
        outSize = wxSize(0, charHeight);
        return text;
    }
    // Entry i is the width of the first i + 1 characters, so the width of any run is a difference
    // of two entries and the loop below needs no further measuring.
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    const int n = static_cast<int>(widths.size());
    if (n == 0) {
        outSize = wxSize(0, charHeight);
        return text;
    }
    const int full = widths[n - 1];
    int width = full;
    wxString result = text;
    // A text exactly as wide as the limit stays whole.
    if (n >= 2 && full > maxWidth) {
        const double scale = resolutionScaleOf(dc);
        const int ellipsis = TextSizeCache::getInstance()
                                 ->getTextExtent(dc, dc.GetFont(), scale,
                                                 dc.GetContentScaleFactor(), OMISSION_POINTS)
                                 .GetWidth();
        // kept: the number of characters that stay beside the ellipsis.
        int kept = n - 1;
        // Takes the longest part that fits. With widths 10, 20, 30, 40, 50, an ellipsis of 12 and
        // a limit of 35, keeping 4 gives 52, 3 gives 42 and 2 gives 32, which fits. At the front
        // cut the same 2 characters measure 50 - widths[2] = 20, again 32 in all. Since kept
        // starts at n - 1, the index n - kept - 1 is never below 0.
        for (; kept > 0; --kept) {
            const int keptWidth = cutAtFront ? full - widths[n - kept - 1] : widths[kept - 1];
            if (keptWidth + ellipsis <= maxWidth) {
                break;
            }
        }
        if (kept == 0) {
            width = ellipsis;
            result = OMISSION_POINTS;
        } else if (cutAtFront) {
            width = full - widths[n - kept - 1] + ellipsis;
            result = OMISSION_POINTS + text.substr(static_cast<size_t>(n - kept));
        } else {
            width = widths[kept - 1] + ellipsis;
            result = text.substr(0, static_cast<size_t>(kept)) + OMISSION_POINTS;
        }
    }
    // For a cut text the width is the sum of the two separate measures; the joined string is not
    // measured again.
    outSize = wxSize(width, charHeight);
    return result;
}

wxString GuiUtils::getSnippedLabel(wxDC* dc, const wxString& path, const wxString& name,
                                   const wxFont& font, int maxWidth, wxSize& outSize)
{
    // The font must be set before any measuring, as both the extent and the cutting use the
    // context's current font. It stays set after the call.
    if (dc != nullptr) {
        dc->SetFont(font);
    }
    if (maxWidth == -1) {
        if (dc != nullptr) {
            outSize = dc->GetTextExtent(path);
        }
        return path;
    }
    if (dc == nullptr) {
        return wxString();
    }
    const wxString cutName = cutStringToLength(*dc, name, maxWidth, outSize, false);
    // A shortened name has used up the room, so no part of the path is put before it.
    if (cutName != name) {
        return cutName;
    }
    wxString prefix;
    // The prefix keeps the separator at its end, so joining it with the name gives the path back.
    // Where the path does not end with the name, or equals it, the prefix stays empty, adds no
    // width and the label is the name alone.
    if (path.length() > name.length() && path.EndsWith(name)) {
        prefix = path.substr(0, path.length() - name.length());
    }
    wxSize prefixSize;
    const wxString cutPrefix =
        cutStringToLength(*dc, prefix, maxWidth - outSize.GetWidth(), prefixSize, false);
    outSize.SetWidth(outSize.GetWidth() + prefixSize.GetWidth());
    return cutPrefix + name;
}

void GuiUtils::drawText(wxDC& dc, const wxString& text, wxCoord x, wxCoord y)
{
    // Called ahead of the branch, so the probe gets the text whichever way it is drawn.
    TextFitProbe::drawn(dc, text, x, y);
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // Anything the context would not draw as the DC does goes the DC's way: several lines, an
    // opaque text background, a logical function other than copying.
    if (context == nullptr || text.empty() || text.find('\n') != wxString::npos ||
        dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT || dc.GetLogicalFunction() != wxCOPY) {
        dc.DrawText(text, x, y);
        return;
    }
    context->DrawText(text, x, y);
}

void GuiUtils::drawMonoSpaceTextPerChar(wxDC& dc, const wxString& text, const wxPoint& start)
{
    // One fixed step for all characters keeps columns aligned even where a glyph's own width
    // differs, as with a fallback font.
    const wxCoord charWidth = dc.GetCharWidth();
    wxCoord x = start.x;
    for (const wxUniChar character : text) {
        drawText(dc, wxString(character), x, start.y);
        x += charWidth;
    }
}

void GuiUtils::drawBorderedRectangle(wxDC& dc, const wxRect& rect, const wxColour& fill, int sides,
                                     const wxColour& border, int borderWidth)
{
    if (fill.IsOk()) {
        dc.SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(fill, wxBRUSHSTYLE_SOLID));
        // The outline has the fill's colour, since DrawRectangle also strokes with the current pen
        // and would otherwise use whatever pen was set before.
        dc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(fill, 1, wxPENSTYLE_SOLID));
    } else {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
    }
    dc.DrawRectangle(rect.x, rect.y, rect.width, rect.height);
    if (sides == 0 || !border.IsOk()) {
        return;
    }
    dc.SetPen(
        *CachedPenList::getInstance()->findOrCreatePen(border, borderWidth, wxPENSTYLE_SOLID));
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    if ((sides & wxTOP) != 0) {
        dc.DrawLine(x, y, x + w, y);
    }
    if ((sides & wxBOTTOM) != 0) {
        // The last row inside the rectangle: with y = 10 and h = 20 the line lies at 29, and the
        // right side follows the same rule.
        dc.DrawLine(x, y + h - 1, x + w, y + h - 1);
    }
    if ((sides & wxLEFT) != 0) {
        dc.DrawLine(x, y, x, y + h);
    }
    if ((sides & wxRIGHT) != 0) {
        dc.DrawLine(x + w - 1, y, x + w - 1, y + h);
    }
}

void GuiUtils::drawBorderedRectangle(wxGraphicsContext& gc, const wxRect& rect,
                                     const wxColour& fill, int sides, const wxColour& border,
                                     int borderWidth)
{
    if (fill.IsOk()) {
        gc.SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(fill, wxBRUSHSTYLE_SOLID));
        gc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(fill, 1, wxPENSTYLE_SOLID));
    } else {
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.SetPen(*wxTRANSPARENT_PEN);
    }
    const double x = rect.x;
    const double y = rect.y;
    const double w = rect.width;
    const double h = rect.height;
    gc.DrawRectangle(x, y, w, h);
    if (sides == 0 || !border.IsOk()) {
        return;
    }
    gc.SetPen(
        *CachedPenList::getInstance()->findOrCreatePen(border, borderWidth, wxPENSTYLE_SOLID));
    if ((sides & wxTOP) != 0) {
        gc.StrokeLine(x, y, x + w, y);
    }
    if ((sides & wxBOTTOM) != 0) {
        // Coordinates here are edges rather than pixel rows, so y = 10 and h = 20 put this line at
        // 30, where the device context version uses 29.
        gc.StrokeLine(x, y + h, x + w, y + h);
    }
    if ((sides & wxLEFT) != 0) {
        gc.StrokeLine(x, y, x, y + h);
    }
    if ((sides & wxRIGHT) != 0) {
        gc.StrokeLine(x + w, y, x + w, y + h);
    }
}

wxColour GuiUtils::makeDarker(const wxColour& colour, int amount)
{
    return wxColour(clampChannel(colour.Red() - amount), clampChannel(colour.Green() - amount),
                    clampChannel(colour.Blue() - amount));
}

wxColour GuiUtils::makeLighter(const wxColour& colour, int amount)
{
    // A negative amount raises the channels; the clamp then works at the upper end, so 250 lighter
    // by 20 gives 255.
    return makeDarker(colour, -amount);
}

wxColour GuiUtils::getHoverClr(const wxColour& colour)
{
    // Decided once for the whole colour, so all three channels move the same way. Dark colours get
    // lighter (a channel of 50 becomes 173) and light ones darker (200 becomes 160).
    const bool dark = isDarkClr(colour);
    const auto hover = [dark](unsigned char channel) {
        const double value = dark ? channel * 0.4 + 153 : channel * 0.8;
        return clampChannel(static_cast<int>(value));
    };
    return wxColour(hover(colour.Red()), hover(colour.Green()), hover(colour.Blue()));
}

double GuiUtils::calcRealtiveLuminance(double red, double green, double blue)
{
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

bool GuiUtils::isDarkClr(const wxColour& colour)
{
    return isDarkClr(colour.Red(), colour.Green(), colour.Blue());
}

bool GuiUtils::isDarkClr(double red, double green, double blue)
{
    // The weights add up to 1, so the result stays in the channels' range and 128 is its middle.
    // Green counts most: pure green gives about 182 and is light, pure red about 54 and is dark.
    return calcRealtiveLuminance(red, green, blue) < 128;
}

int GuiUtils::wxColourToInt(const wxColour& colour)
{
    // Packs the channels as 0xRRGGBB, without alpha: (1, 2, 3) gives 65536 + 512 + 3 = 66051.
    return colour.Red() * 65536 + colour.Green() * 256 + colour.Blue();
}

int GuiUtils::getDistance(const wxPoint& a, const wxPoint& b)
{
    // Converted before subtracting, so far-apart coordinates cannot overflow an int.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool GuiUtils::isChildOf(const wxWindow* a, const wxWindow* b)
{
    if (a == nullptr) {
        return false;
    }
    // The walk does not stop at top-level windows, so a dialog counts as a child of the frame that
    // is its parent.
    for (const wxWindow* current = b; current != nullptr; current = current->GetParent()) {
        if (current == a) {
            return true;
        }
    }
    return false;
}

bool GuiUtils::isHierarchicalVisible(const wxWindow* window)
{
    if (window == nullptr) {
        return false;
    }
    for (const wxWindow* current = window; current != nullptr; current = current->GetParent()) {
        if (!current->IsShown()) {
            return false;
        }
        // Stops after testing the top-level window itself: a dialog can be on screen while its
        // parent frame is hidden.
        if (current->IsTopLevel()) {
            break;
        }
    }
    return true;
}

void GuiUtils::ReLayoutParent(wxWindow* window, int levels)
{
    wxWindow* current = window != nullptr ? window->GetParent() : nullptr;
    for (int i = 0; i < levels; ++i) {
        // Once the walk meets a top-level window or one without a parent, the remaining rounds do
        // nothing. For a window in panel P in panel Q in a frame, 1 level lays out P and refreshes
        // Q; 2 or more lay out P, then Q, and refresh the frame.
        if (current != nullptr && current->GetParent() != nullptr && !current->IsTopLevel()) {
            current->Layout();
            current = current->GetParent();
        }
    }
    if (current != nullptr) {
        current->Refresh(true);
    }
}

void GuiUtils::navigateFocus(const std::vector<wxWindow*>& windows, bool forward)
{
    std::vector<wxWindow*> walk;
    for (wxWindow* window : windows) {
        if (window != nullptr) {
            walk.push_back(window);
        }
    }
    if (walk.empty()) {
        return;
    }
    // Reversing the list lets one search serve both directions. From A in A, B, C going backwards,
    // the walk is C, B, A; A is last, so the focus wraps to C.
    if (!forward) {
        std::reverse(walk.begin(), walk.end());
    }
    const wxWindow* focused = wxWindow::FindFocus();
    std::size_t target = 0;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        // The focus may sit on an inner control of an entry, hence the test for containment.
        // Without any focused window nothing matches and target stays 0.
        if (isChildOf(walk[i], focused)) {
            target = i + 1 < walk.size() ? i + 1 : 0;
            break;
        }
    }
    walk[target]->SetFocus();
}

void GuiUtils::emulateKeyPressed(wxEvtHandler* handler, int keyCode)
{
    if (handler == nullptr) {
        return;
    }
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = keyCode;
    // Both codes are set, because handlers may read either the key code or the Unicode character.
    event.m_uniChar = static_cast<wxChar>(keyCode);
    handler->ProcessEvent(event);
}

void GuiUtils::emulateKey(int /*keyCode*/)
{
}

int GuiUtils::createKeyCodeOfNumpadCombination(const std::vector<int>& keys)
{
    // Wider than int so that the check can follow the step: a value of at most INT_MAX times 10
    // plus 9 still fits. Keypad keys 1 and 2 give 12.
    long long value = 0;
    for (const int key : keys) {
        if (key < WXK_NUMPAD0 || key > WXK_NUMPAD9) {
            continue;
        }
        value = value * 10 + (key - WXK_NUMPAD0);
        if (value > INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(value);
}

wxPoint GuiUtils::getDisplayCentre(bool primary)
{
    const int index = displayIndex(primary);
    if (index == wxNOT_FOUND) {
        return wxPoint(0, 0);
    }
    const wxRect geometry = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
    // The origin matters with several displays: one that starts at x = 1920 and is 1280 wide has
    // its centre at 2560.
    return wxPoint(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
}

wxPoint GuiUtils::getDisplayCentre(const wxSize& size, bool primary)
{
    const wxPoint centre = getDisplayCentre(primary);
    return wxPoint(centre.x - size.x / 2, centre.y - size.y / 2);
}

bool GuiUtils::checkFileExistenceWithGuiErrorNotification(wxWindow* window, const wxString& path)
{
    const wxFileName file(path);
    wxString key;
    // Existence is tested first, as a missing file is not readable either and would get the wrong
    // message.
    if (!file.FileExists()) {
        key = "ERROR_FILE_NOT_EXISTS";
    } else if (!file.IsFileReadable()) {
        key = "ERROR_FILE_NOT_READABLE";
    } else {
        return true;
    }
    MessageNotifier::notify(window, formatText(key, file.GetFullName()), wxString());
    return false;
}

double GuiUtils::getDPIScale(const wxWindow* /*window*/, const wxDC* /*dc*/)
{
    return 1.0;
}
