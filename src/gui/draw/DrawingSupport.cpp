/*
 * Draws shapes, bitmaps and text on the device context and graphics context held in a shared
 * drawing context. Rectangles, borders and bitmaps go to the graphics context in the retina case
 * and to the device context otherwise; lines and text use the device context, and rounded shapes a
 * temporary wxGCDC on top of it. The scale getters and translation switches tolerate a missing
 * drawing context, but the draw methods dereference it, so it has to be set before them.
 */
#include "gui/draw/DrawingSupport.h"

#include "gui/fonts/Fonts.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <algorithm>

namespace {

const wxPen& pen(const wxColour& colour, int width)
{
    return *CachedPenList::getInstance()->findOrCreatePen(colour, width);
}

const wxBrush& brush(const wxColour& colour)
{
    return *CachedBrushList::getInstance()->findOrCreateBrush(colour);
}

// The affine matrix comes apart into a 2 by 2 part and a translation, which make up the six values
// a graphics matrix takes.
wxGraphicsMatrix toGraphicsMatrix(wxGraphicsContext* gc, const wxAffineMatrix2D& matrix)
{
    wxMatrix2D m;
    wxPoint2DDouble tr;
    matrix.Get(&m, &tr);
    return gc->CreateMatrix(m.m_11, m.m_12, m.m_21, m.m_22, tr.m_x, tr.m_y);
}

}  // namespace

wxDC* DrawingSupport::getDc() const
{
    return m_context ? m_context->dc : nullptr;
}

wxGraphicsContext* DrawingSupport::getGc() const
{
    return m_context ? m_context->gc : nullptr;
}

// Without a drawing context the scale getters answer 1.0, which leaves sizes multiplied or divided
// by them unchanged.
double DrawingSupport::getRetinaScale() const
{
    return m_context ? m_context->retinaScale : 1.0;
}

double DrawingSupport::getDcDefaultScale() const
{
    return m_context ? m_context->dcDefaultScale : 1.0;
}

double DrawingSupport::getDpiScale() const
{
    return m_context ? m_context->dpiScale : 1.0;
}

bool DrawingSupport::hasDpiScale() const
{
    return m_context && m_context->dpiScale > 1.0;
}

// Half a unit moves a one-unit line from the edge between two units to the middle of one, so that
// its stroke does not straddle both.
void DrawingSupport::enableRetinaTranslation()
{
    if (m_context) {
        m_context->translation = 0.5;
    }
}

void DrawingSupport::disableRetinaTranslation()
{
    if (m_context) {
        m_context->translation = 0.0;
    }
}

void DrawingSupport::setTransformMatrix(const wxAffineMatrix2D& matrix)
{
    // Both contexts get the same matrix, because the draw methods use one or the other and their
    // output has to line up.
    m_context->dc->SetTransformMatrix(matrix);
    if (m_context->gc) {
        m_context->gc->SetTransform(toGraphicsMatrix(m_context->gc, matrix));
    }
}

wxAffineMatrix2D DrawingSupport::getTransformMatrix() const
{
    return m_context->dc->GetTransformMatrix();
}

void DrawingSupport::resetTransformMatrix()
{
    // The device context's matrix decides for both: when it is the identity already, the graphics
    // context is not touched either.
    if (!m_context || !m_context->dc || m_context->dc->GetTransformMatrix().IsIdentity()) {
        return;
    }
    m_context->dc->ResetTransformMatrix();
    if (m_context->gc) {
        // Read back after the reset, the device context's matrix is the identity, which then
        // replaces the one in the graphics context.
        m_context->gc->SetTransform(
            toGraphicsMatrix(m_context->gc, m_context->dc->GetTransformMatrix()));
    }
}

void DrawingSupport::drawRectangle(const wxRect& rect, const wxColour& fill,
                                   const wxColour& border) const
{
    if (isRetina()) {
        wxGraphicsContext* gc = m_context->gc;
        const double t = translation();
        gc->SetBrush(brush(fill));
        gc->SetPen(pen(border, 1));
        // The shift also enlarges the sides: with a shift of 0.5, a rectangle at 10, 20 sized 30
        // by 40 is drawn at 10.5, 20.5 sized 30.5 by 40.5.
        gc->DrawRectangle(rect.x + t, rect.y + t, rect.width + t, rect.height + t);
        return;
    }
    wxDC* dc = m_context->dc;
    dc->SetBrush(brush(fill));
    dc->SetPen(pen(border, 1));
    dc->DrawRectangle(rect.x, rect.y, rect.width, rect.height);
}

void DrawingSupport::drawRectangle(const wxRect& rect, const wxColour& colour) const
{
    drawRectangle(rect, colour, colour);
}

void DrawingSupport::drawBorder(const wxRect& rect, const wxColour& colour, int directions,
                                int width) const
{
    if (!colour.IsOk() || directions == 0) {
        return;
    }
    if (!isRetina()) {
        drawBorderOnDc(rect, colour, directions, width);
        return;
    }
    wxGraphicsContext* gc = m_context->gc;
    const double t = translation();
    const double left = rect.x + t;
    const double top = rect.y + t;
    // The last column inside the rectangle, not the first one past it: x 10 and width 30 give 39
    // before the shift.
    const double right = rect.x + rect.width - 1 + t;
    const double bottom = rect.y + rect.height - 1 + t;
    // Each requested side starts with its own move, so sides that were not asked for are not
    // joined up, and a single stroke draws them all.
    wxGraphicsPath path = gc->CreatePath();
    if (directions & wxTOP) {
        path.MoveToPoint(left, top);
        path.AddLineToPoint(right, top);
    }
    if (directions & wxBOTTOM) {
        path.MoveToPoint(left, bottom);
        path.AddLineToPoint(right, bottom);
    }
    if (directions & wxLEFT) {
        path.MoveToPoint(left, top);
        path.AddLineToPoint(left, bottom);
    }
    if (directions & wxRIGHT) {
        path.MoveToPoint(right, top);
        path.AddLineToPoint(right, bottom);
    }
    gc->SetPen(pen(colour, 1));
    gc->StrokePath(path);
}

void DrawingSupport::drawBorderOnDc(const wxRect& rect, const wxColour& colour, int directions,
                                    int width) const
{
    wxDC* dc = m_context->dc;
    dc->SetPen(pen(colour, width));
    const int left = rect.x;
    const int top = rect.y;
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    if (directions & wxTOP) {
        dc->DrawLine(left, top, right, top);
    }
    if (directions & wxBOTTOM) {
        dc->DrawLine(left, bottom, right, bottom);
    }
    if (directions & wxLEFT) {
        dc->DrawLine(left, top, left, bottom);
    }
    if (directions & wxRIGHT) {
        dc->DrawLine(right, top, right, bottom);
    }
}

void DrawingSupport::drawRoundedRectangle(const wxRect& rect, const wxColour& colour, double radius,
                                          int squareSides) const
{
    wxRect r = rect;
    if (isRetina()) {
        const double t = translation();
        // The casts cut off fractions: with a shift of 0.5, a rectangle at 10, 20 sized 30 by 40
        // becomes 11, 21 sized 29 by 39.
        r = wxRect(static_cast<int>(rect.x + 2 * t), static_cast<int>(rect.y + 2 * t),
                   static_cast<int>(rect.width - t), static_cast<int>(rect.height - t));
    }
    // The wxGCDC takes ownership of the new graphics context and releases it at the end of this
    // call.
    wxGCDC gcdc(wxGraphicsContext::CreateFromUnknownDC(*m_context->dc));
    gcdc.SetBrush(brush(colour));
    gcdc.SetPen(pen(colour, 1));
    gcdc.DrawRoundedRectangle(r, radius);
    // The strips that square the corners are as thick as the radius but no thicker than the shape:
    // a radius of 8 on a width of 5 gives 5.
    const int rw = std::min(static_cast<int>(radius), r.width);
    const int rh = std::min(static_cast<int>(radius), r.height);
    // Corners are squared by painting over them in the same colour, a side at a time. The left
    // strip runs the full height and so squares both left corners.
    if (squareSides & wxLEFT) {
        gcdc.DrawRectangle(r.x, r.y, rw, r.height);
    }
    if (squareSides & wxRIGHT) {
        gcdc.DrawRectangle(r.x + r.width - rw, r.y, rw, r.height);
    }
    if (squareSides & wxTOP) {
        gcdc.DrawRectangle(r.x, r.y, r.width, rh);
    }
    if (squareSides & wxBOTTOM) {
        gcdc.DrawRectangle(r.x, r.y + r.height - rh, r.width, rh);
    }
}

void DrawingSupport::drawLine(const wxPoint& from, const wxPoint& to, const wxColour& colour,
                              int width) const
{
    m_context->dc->SetPen(pen(colour, width));
    m_context->dc->DrawLine(from, to);
}

void DrawingSupport::drawCircle(const wxPoint& centre, int radius, const wxColour& fill,
                                const wxColour& border) const
{
    wxGCDC gcdc(wxGraphicsContext::CreateFromUnknownDC(*m_context->dc));
    gcdc.SetBrush(brush(fill));
    gcdc.SetPen(pen(border, 1));
    // The ellipse is given by its bounding box: centre 50, 40 and radius 5 give a box at 45, 35
    // sized 10 by 10.
    gcdc.DrawEllipse(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
}

void DrawingSupport::drawCircle(const wxPoint& centre, int radius, const wxColour& colour) const
{
    drawCircle(centre, radius, colour, colour);
}

void DrawingSupport::drawBitmap(const wxPoint& point, const wxBitmap& bitmap,
                                const wxBitmap& bitmapHiRes) const
{
    // Dividing by the scale keeps the size on screen while using the finer pixels: 64 pixels at
    // scale 2 cover 32 units. Without a valid high-resolution bitmap the ordinary one is drawn
    // below.
    if (isRetina() && bitmapHiRes.IsOk()) {
        const double scale = m_context->retinaScale;
        m_context->gc->DrawBitmap(bitmapHiRes, point.x, point.y, bitmapHiRes.GetWidth() / scale,
                                  bitmapHiRes.GetHeight() / scale);
        return;
    }
    if (bitmap.IsOk()) {
        m_context->dc->DrawBitmap(bitmap, point.x, point.y, false);
    }
}

void DrawingSupport::drawBitmap(Q7ImageResource* image, const wxSize& size, int opacity,
                                const wxPoint& point) const
{
    if (isRetina()) {
        const double scale = m_context->retinaScale;
        // The image is requested at device resolution and drawn at its logical size: 16 by 16 at
        // scale 2 asks for 32 by 32 pixels and covers 16 by 16 units. The leading colons are
        // needed because the local variable hides the function of the same name.
        const wxBitmap bitmap = image->getBitmapWithAlpha(::scale(size, scale), opacity);
        if (bitmap.IsOk()) {
            m_context->gc->DrawBitmap(bitmap, point.x, point.y, bitmap.GetWidth() / scale,
                                      bitmap.GetHeight() / scale);
        }
        return;
    }
    const wxBitmap bitmap = image->getBitmapWithAlpha(size, opacity);
    if (bitmap.IsOk()) {
        m_context->dc->DrawBitmap(bitmap, point.x, point.y, false);
    }
}

void DrawingSupport::drawText(const wxString& text, const FontName& font, const wxColour& colour,
                              const wxPoint& point) const
{
    wxDC* dc = m_context->dc;
    dc->SetFont(*Fonts::getFont(font));
    dc->SetTextForeground(colour);
    GuiUtils::drawText(*dc, text, point);
}

void DrawingSupport::drawText(const wxString& text, const FontName& font, const wxColour& colour,
                              const wxSize& size) const
{
    // The size becomes a rectangle at the origin, so the text is centred within it.
    drawText(text, font, colour, wxRect(wxPoint(0, 0), size));
}

void DrawingSupport::drawText(const wxString& text, const FontName& font, const wxColour& colour,
                              const wxRect& rect) const
{
    wxDC* dc = m_context->dc;
    const wxFont& shown = *Fonts::getFont(font);
    dc->SetFont(shown);
    dc->SetTextForeground(colour);
    // The cached extent depends on the font and both scale factors as well as the text, so all of
    // them are handed over with it.
    const wxSize extent = TextSizeCache::getInstance()->getTextExtent(
        *dc, shown, resolutionScaleOf(*dc), dc->GetContentScaleFactor(), text);
    // A text 60 wide in a rectangle 100 wide starts 20 in from the left. One 140 wide starts 20
    // before the left edge and sticks out equally on both sides, as nothing is clipped here.
    GuiUtils::drawText(*dc, text, rect.x + (rect.width - extent.x) / 2,
                       rect.y + (rect.height - extent.y) / 2);
}

wxPoint toWxPoint(const wxPoint2DDouble& point)
{
    // The casts drop the fraction towards zero instead of rounding: 3.9 becomes 3 and -3.9 becomes
    // -3.
    return wxPoint(static_cast<int>(point.m_x), static_cast<int>(point.m_y));
}

wxPoint transformPoint(const wxAffineMatrix2D& matrix, const wxPoint& point)
{
    return toWxPoint(matrix.TransformPoint(wxPoint2DDouble(point.x, point.y)));
}

wxSize invertSize(const wxSize& size)
{
    return wxSize(size.y, size.x);
}

// Just the sides are exchanged; the top left corner stays where it is, so this is not a rotation
// about the centre.
wxRect invertSize(const wxRect& rect)
{
    return wxRect(rect.x, rect.y, rect.height, rect.width);
}
