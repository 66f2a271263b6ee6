#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <vector>

class wxDC;
class wxFont;
class wxGraphicsContext;

/// Static helpers of the GUI code: text cutting with an ellipsis, code labels, colour
/// arithmetic, bordered rectangles, window-tree tests, focus cycling, key emulation, display
/// centres and a file check that tells the user what is wrong. Main thread only.
class GuiUtils {
public:
    GuiUtils() = delete;

    /// `text`, cut with the ellipsis `OMISSION_POINTS` when it is wider than `maxWidth` in the
    /// context's current font: the end (or, with `cutAtFront`, the start) gives way to the
    /// ellipsis, keeping as many characters as fit. A text of one character is never cut; when
    /// no character fits the result is the ellipsis alone. `outSize` receives the width of the
    /// result and the context's character height; an empty text gives (0, character height).
    static wxString cutStringToLength(wxDC& dc, const wxString& text, int maxWidth, wxSize& outSize,
                                      bool cutAtFront = false);
    /// `text` cut in the middle with an ellipsis when it is wider than `maxWidth` in the
    /// context's current font, keeping its beginning and its end (a file's extension, the
    /// number at the end of a name). With `places` (the characters in which the text first
    /// differs from each of the names it stands among, see `distinctPlaces`) the cut keeps every
    /// one of them in sight, each with the word that holds it (a short one with the word
    /// before: "teil 1", "12-01"), with an ellipsis in each gap between the kept parts: the end
    /// from the last part on where it fits, a little of the beginning, then the gaps that cost
    /// least are closed, then what follows each part and the beginning grow while they fit.
    /// Where not all places fit, the later ones stay. No cut separates a character from the
    /// marks that belong to it. A text of one character is never cut; when no character fits
    /// the result is the ellipsis alone. `outSize` receives the width of the result and the
    /// context's character height.
    static wxString cutStringInMiddle(wxDC& dc, const wxString& text, int maxWidth, wxSize& outSize,
                                      const std::vector<std::size_t>& places = {});
    /// For each of `names`, the characters in which it first differs from each of the others
    /// (the lengths of the beginnings it shares with them), in order; the first character and
    /// the end of a name are left out (a name shares nothing with another, or is all beginning
    /// of it, or is the same). O(n log n) plus the places found.
    static std::vector<std::vector<std::size_t>> distinctPlaces(const std::vector<wxString>& names);

    /// The label of a code cut to `maxWidth` (-1 for the full path). `code` is any object with
    /// `getPath()` (the names from the top of the code tree down, joined by the path separator)
    /// and `getName()`, both wide texts. See `getSnippedLabel`.
    template <typename CodeT>
    static wxString getSnippedCodeLabel(wxDC* dc, const CodeT& code, const wxFont& font,
                                        int maxWidth, wxSize& outSize)
    {
        return getSnippedLabel(dc, wxString(code.getPath()), wxString(code.getName()), font,
                               maxWidth, outSize);
    }
    /// A code label from its path and name. With `maxWidth` -1 the label is the full path and,
    /// when `dc` is given, `outSize` is its extent (without `dc`, `outSize` is left alone).
    /// Otherwise (`dc` required; none gives the empty text) the name is cut to the width; when
    /// the whole name fits, the ancestors' part of the path is cut at its end to the room left
    /// and put in front of it. `outSize` is the label's tested width and the name's height.
    /// The font is set on `dc`.
    static wxString getSnippedLabel(wxDC* dc, const wxString& path, const wxString& name,
                                    const wxFont& font, int maxWidth, wxSize& outSize);

    /// Draws a one-line text like `wxDC::DrawText`. A graphics-context DC (every DC on GTK 3)
    /// measures each drawn text again only to track the drawn area, which nothing here asks for
    /// and which doubles the text shaping of a paint: the text goes to the graphics context
    /// directly where that draws the same.
    static void drawText(wxDC& dc, const wxString& text, wxCoord x, wxCoord y);
    static void drawText(wxDC& dc, const wxString& text, const wxPoint& at)
    {
        drawText(dc, text, at.x, at.y);
    }

    /// Draws the text one character at a time, character i at start.x + i x the context's
    /// character width.
    static void drawMonoSpaceTextPerChar(wxDC& dc, const wxString& text, const wxPoint& start);

    /// Fills `rect` (cached solid brush of `fill`; transparent when `fill` is not valid, then
    /// also without outline) and draws the border sides (wxTOP, wxBOTTOM, wxLEFT, wxRIGHT flags)
    /// in `border` with `borderWidth` when `sides` is not 0 and `border` is valid. Sets the
    /// context's brush and pen.
    static void drawBorderedRectangle(wxDC& dc, const wxRect& rect, const wxColour& fill, int sides,
                                      const wxColour& border, int borderWidth);
    /// The same on a graphics context; the bottom and right lines lie on the outer edges.
    static void drawBorderedRectangle(wxGraphicsContext& gc, const wxRect& rect,
                                      const wxColour& fill, int sides, const wxColour& border,
                                      int borderWidth);

    /// Each of red, green and blue lowered (raised) by `amount`, limited to 0..255; opaque.
    static wxColour makeDarker(const wxColour& colour, int amount);
    static wxColour makeLighter(const wxColour& colour, int amount);
    /// Dark colours (luminance below 128) become channel x 0.4 + 153, light ones channel x 0.8;
    /// opaque.
    static wxColour getHoverClr(const wxColour& colour);
    /// 0.2126 red + 0.7152 green + 0.0722 blue.
    static double calcRealtiveLuminance(double red, double green, double blue);
    /// Whether the luminance of the channel values (0 to 255) is below 128.
    static bool isDarkClr(const wxColour& colour);
    static bool isDarkClr(double red, double green, double blue);
    /// red x 65536 + green x 256 + blue.
    static int wxColourToInt(const wxColour& colour);
    /// The Euclidean distance, truncated.
    static int getDistance(const wxPoint& a, const wxPoint& b);

    /// Whether `b` is `a` or lies anywhere below it; false when either is null.
    static bool isChildOf(const wxWindow* a, const wxWindow* b);
    /// Whether the window and every parent up to the top are shown; false for null.
    static bool isHierarchicalVisible(const wxWindow* window);
    /// From the window's parent, `levels` times: lays out the current window when it has a
    /// parent and steps up. Then refreshes the window reached. Never lays out a top-level
    /// window.
    static void ReLayoutParent(wxWindow* window, int levels);

    /// Binds `method`, called on `handler`, to events of `eventType` and `id` (-1 for any) of
    /// `window` and all windows below it, as they are now.
    template <typename EventTag, typename Class, typename EventArg, typename Handler>
    static void connectRecursive(Handler* handler, wxWindow* window, int id,
                                 const EventTag& eventType, void (Class::*method)(EventArg&))
    {
        if (window == nullptr) {
            return;
        }
        window->Bind(eventType, method, handler, id);
        for (wxWindow* child : window->GetChildren()) {
            connectRecursive(handler, child, id, eventType, method);
        }
    }

    /// Moves the focus to the window after the one (of `windows`, walked from the first, or
    /// from the last when not `forward`) that contains the focused window; to the first of the
    /// walk when none contains it or the containing one is the last. Null entries are skipped.
    static void navigateFocus(const std::vector<wxWindow*>& windows, bool forward);

    /// Has `handler` process a character event carrying `keyCode` at once.
    static void emulateKeyPressed(wxEvtHandler* handler, int keyCode);
    /// Does nothing on this platform.
    static void emulateKey(int keyCode);
    /// The number formed by the digits of the numeric-keypad digit keys in `keys`, in order;
    /// other codes are skipped; 0 without any; saturated at the int maximum.
    static int createKeyCodeOfNumpadCombination(const std::vector<int>& keys);

    /// The centre of the primary display (the first that says it is primary, else the last)
    /// or of the display under the mouse pointer (the primary one when the pointer is on none).
    /// (0, 0) when the system reports no display.
    static wxPoint getDisplayCentre(bool primary);
    /// The top-left position that centres a window of `size` on that display.
    static wxPoint getDisplayCentre(const wxSize& size, bool primary);

    /// True when `path` names an existing, readable file. Otherwise tells the user with the
    /// text "ERROR_FILE_NOT_EXISTS" or "ERROR_FILE_NOT_READABLE" (the file's name put in)
    /// over `window` and returns false.
    static bool checkFileExistenceWithGuiErrorNotification(wxWindow* window, const wxString& path);

    /// Always 1.0: the toolkit reports logical pixels.
    static double getDPIScale(const wxWindow* window, const wxDC* dc);
};
