/*
 * Runs a window's paint events through `draw`, with a drawing context that is filled before the
 * call and reset after it. `onPaint` creates the paint DC, and `enterGraphicsMode` adds a graphics
 * context on scaled screens. Both are reached through `m_paintContext` and exist only during the
 * paint.
 */
#include "gui/draw/wxDrawingSupport.h"

#include "gui/utils/GuiUtils.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <memory>

wxDrawingSupport::wxDrawingSupport()
{
    m_context = &m_paintContext;
}

wxDrawingSupport::wxDrawingSupport(wxWindow* window) : wxDrawingSupport()
{
    bindPainting(window);
}

wxDrawingSupport::~wxDrawingSupport() = default;

// Moves the paint handler from the previous window to `window`; null only detaches it.
void wxDrawingSupport::bindPainting(wxWindow* window)
{
    if (m_window) {
        m_window->Unbind(wxEVT_PAINT, &wxDrawingSupport::onPaint, this);
    }
    m_window = window;
    if (m_window) {
        m_window->Bind(wxEVT_PAINT, &wxDrawingSupport::onPaint, this);
    }
}

void wxDrawingSupport::enterGraphicsMode()
{
    // On GTK the content scale factor is the GDK window scale.
    m_paintContext.retinaScale = m_window->GetContentScaleFactor();
    // At scale 1.0, or outside a paint where `dc` is null, only `retinaScale` changes and no
    // graphics context is made.
    if (m_paintContext.retinaScale > 1.0 && m_paintContext.dc) {
        m_paintContext.retina = true;
        // A repeated call within one paint replaces the context made before.
        delete m_paintContext.gc;
        m_paintContext.gc = wxGraphicsContext::CreateFromUnknownDC(*m_paintContext.dc);
        // The toolkit's own half-pixel offset of thin lines would add to the translation.
        if (m_paintContext.gc) {
            m_paintContext.gc->DisableOffset();
        }
        double scaleY = 1.0;
        m_paintContext.dc->GetUserScale(&m_paintContext.dcDefaultScale, &scaleY);
    }
}

void wxDrawingSupport::updateRetinaScale()
{
    if (m_window) {
        enterGraphicsMode();
    }
}

void wxDrawingSupport::onPaint(wxPaintEvent& /*event*/)
{
    auto paintDc = std::make_unique<wxPaintDC>(m_window);
    m_paintContext.dc = paintDc.get();
    m_context = &m_paintContext;
    enterGraphicsMode();
    m_paintContext.dpiScale = GuiUtils::getDPIScale(m_window, paintDc.get());

    draw();

    // The graphics context draws on the paint DC, so it is deleted while that DC still exists.
    if (m_paintContext.retina) {
        delete m_paintContext.gc;
        m_paintContext.gc = nullptr;
    }
    m_paintContext.retina = false;
    m_paintContext.retinaScale = 1.0;
    m_paintContext.dcDefaultScale = 1.0;
    paintDc.reset();
    m_paintContext.dc = nullptr;
    m_paintContext.dpiScale = 1.0;
    m_context = &m_paintContext;
}
