#pragma once

#include "gui/draw/DrawingSupportContext.h"
#include "gui/styles/FontName.h"

#include <wx/affinematrix2d.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class wxBitmap;
class wxDC;
class wxGraphicsContext;
class Q7ImageResource;

/// The drawing object of self-drawn windows and painted elements: shapes, bitmaps and texts,
/// including wrapped texts with "<em>" emphasis and an ellipsis at a line limit. It owns no
/// device: every primitive draws on the DC (or, for a content scale above 1, the graphics
/// context) of the `DrawingSupportContext` it points at, which must hold a DC while drawing.
/// Pens and brushes come from the shared caches.
class DrawingSupport {
public:
    /// An emphasised character range [start, end) of the plain text.
    struct EmphasisRange {
        int start = 0;
        int end = 0;
        bool operator==(const EmphasisRange&) const = default;
    };

    /// A text with its emphasis marks removed and the ranges they enclosed.
    struct ParsedEmphasis {
        wxString text;
        std::vector<EmphasisRange> ranges;
    };

    /// Measured tokens broken into lines for one width and line limit.
    struct TokenInfo {
        struct Token {
            wxString text;
            int width = 0;
            bool emphasized = false;
        };
        struct Line {
            int firstToken = 0;
            /// One past the line's last token.
            int endToken = 0;
            /// Sum of the widths of the line's tokens.
            int width = 0;
        };

        std::vector<Token> tokens;
        std::vector<Line> lines;
        int lineHeight = 0;
        /// The text did not fit into the line limit; an ellipsis follows the last line.
        bool truncated = false;
        /// A word wider than a whole line was broken between its characters.
        bool brokenWord = false;
        int lineCount = 0;
        /// The maximal width the layout was made for.
        int width = 0;
        bool ok = false;

        TokenInfo() = default;
        TokenInfo(std::vector<Token> tokens, std::vector<Line> lines, int width, int lineHeight,
                  bool truncated);
        TokenInfo(const TokenInfo&) = default;
        TokenInfo& operator=(const TokenInfo&) = default;

        bool isOk() const { return ok; }
        bool isMultiLine() const { return lineCount >= 2; }
    };

    DrawingSupport() = default;
    virtual ~DrawingSupport() = default;

    // Context handling.
    void setDrawingContext(DrawingSupportContext* context) { m_context = context; }
    DrawingSupportContext* getDrawingContext() const { return m_context; }
    wxDC* getDc() const;
    wxGraphicsContext* getGc() const;
    double getRetinaScale() const;
    double getDcDefaultScale() const;
    double getDpiScale() const;
    bool hasDpiScale() const;
    void enableRetinaTranslation();
    void disableRetinaTranslation();
    /// Sets the matrix on the DC and, in graphics-context mode, on the graphics context.
    /// Requires a context with a DC.
    void setTransformMatrix(const wxAffineMatrix2D& matrix);
    wxAffineMatrix2D getTransformMatrix() const;
    /// Resets a non-identity DC matrix (and the graphics context's to match); no context or DC,
    /// or an identity matrix: nothing.
    void resetTransformMatrix();

    // Primitives; all require a context with a DC.
    void drawRectangle(const wxRect& rect, const wxColour& fill, const wxColour& border) const;
    void drawRectangle(const wxRect& rect, const wxColour& colour) const;
    /// The sides of `rect` named by the `wxDirection` bits; nothing for an invalid colour or no
    /// direction. A graphics context always strokes 1 pixel wide.
    void drawBorder(const wxRect& rect, const wxColour& colour, int directions,
                    int width = 1) const;
    void drawBorderOnDc(const wxRect& rect, const wxColour& colour, int directions,
                        int width = 1) const;
    /// A filled rounded rectangle whose corners on the sides named in `squareSides` are square.
    void drawRoundedRectangle(const wxRect& rect, const wxColour& colour, double radius,
                              int squareSides = 0) const;
    void drawLine(const wxPoint& from, const wxPoint& to, const wxColour& colour,
                  int width = 1) const;
    void drawCircle(const wxPoint& centre, int radius, const wxColour& fill,
                    const wxColour& border) const;
    void drawCircle(const wxPoint& centre, int radius, const wxColour& colour) const;
    /// `bitmapHiRes` is drawn, at 1 / content scale, only in graphics-context mode.
    void drawBitmap(const wxPoint& point, const wxBitmap& bitmap,
                    const wxBitmap& bitmapHiRes) const;
    void drawBitmap(Q7ImageResource* image, const wxSize& size, int opacity,
                    const wxPoint& point) const;
    void drawText(const wxString& text, const FontName& font, const wxColour& colour,
                  const wxPoint& point) const;
    /// Centred in a rectangle of `size` at the origin.
    void drawText(const wxString& text, const FontName& font, const wxColour& colour,
                  const wxSize& size) const;
    void drawText(const wxString& text, const FontName& font, const wxColour& colour,
                  const wxRect& rect) const;

    // Text layout with emphasis marks "<em>"..."</em>" (not nested).
    static ParsedEmphasis parseEmphasis(const wxString& text);
    static bool isPositionEmphasized(int position, const std::vector<EmphasisRange>& ranges);
    /// `token` cut into maximal runs of equal emphasis; `offset` is its first character's
    /// position in the plain text.
    static std::vector<std::pair<wxString, bool>>
    splitTokenByEmphasis(const wxString& token, int offset,
                         const std::vector<EmphasisRange>& ranges);
    /// Breaks `text` into lines of at most `maxWidth` in the DC's font, at most `maxLines`
    /// lines; a cut text is marked truncated and its last line leaves room for the ellipsis.
    TokenInfo layoutTokens(wxDC* dc, const wxString& text, const std::vector<EmphasisRange>& ranges,
                           int maxWidth, int maxLines) const;
    /// `layoutTokens` of the text with its marks parsed.
    TokenInfo tokenizeText(wxDC* dc, const wxString& text, int maxWidth, int maxLines) const;
    /// Draws (or with `measureOnly` only measures) a layout at `origin`; emphasised tokens take
    /// `emphasisColour` when it is valid. Returns the drawn size; the DC's text colour is kept.
    wxSize drawText(wxDC* dc, const TokenInfo& layout, bool measureOnly, const wxPoint& origin,
                    wxAlignment alignment, const wxColour& emphasisColour) const;
    /// A width below 1 draws the raw text on one line; otherwise the text is laid out left
    /// aligned with emphasis in the DC's text colour.
    wxSize drawText(wxDC* dc, bool measureOnly, const wxString& text, const wxPoint& point,
                    int maxWidth, int maxLines) const;
    void drawText(const wxString& text, const wxPoint& point, int maxWidth, int maxLines) const;

protected:
    DrawingSupportContext* m_context = nullptr;

private:
    bool isRetina() const { return m_context != nullptr && m_context->retina; }
    double translation() const { return m_context->translation; }
};

/// Each coordinate truncated toward zero.
wxPoint toWxPoint(const wxPoint2DDouble& point);
wxPoint transformPoint(const wxAffineMatrix2D& matrix, const wxPoint& point);
/// Width and height exchanged.
wxSize invertSize(const wxSize& size);
wxRect invertSize(const wxRect& rect);
