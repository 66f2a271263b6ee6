#pragma once

#include "gui/dnd/DropDragContext.h"
#include "gui/draw/DrawingSupport.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

#include "gui/painted/CanvasPanelFrame.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <memory>
#include <utility>

class Memoable;

/// Entity rows' shared look with an indent of 20 pixels per level, spanning the list's width.
class IndentedEntityStyles : public EntityStyles {
public:
    IndentedEntityStyles() : EntityStyles(THEME_LIGHT_ENTITY)
    {
        setScaledStandardHeight(ITEM_HEIGHT_BASE);
        setScaledIndent(BaseSize<int>(20));
        setExpand(true);
        applyTheme(THEME_LIGHT_ENTITY);
        setShared(true);
    }
};

/// A shown frame whose canvas lists rows in one box sizer that takes move and copy drops, as
/// the side panels and filters do.
class DropListCanvas {
public:
    explicit DropListCanvas(wxOrientation orientation = wxVERTICAL,
                            const wxSize& size = wxSize(600, 400))
        : m_window("drop", size)
    {
        m_sizerStyles.setDropTarget(true);
        m_sizerStyles.setShared(true);
        m_box = PaintedBoxSizer::create(&m_sizerStyles, 16, orientation, true);
    }
    ~DropListCanvas() { m_window.close(); }
    DropListCanvas(const DropListCanvas&) = delete;
    DropListCanvas& operator=(const DropListCanvas&) = delete;

    /// Appends the row (the list owns it) with the business id.
    template <class Row> Row* add(Row* row, int businessId)
    {
        row->setBusinessId(businessId);
        m_box->addPainted(row);
        return row;
    }

    /// Shows the frame and lays the list out.
    bool show()
    {
        canvas()->setSizer(m_box);
        return m_window.showAndLayout();
    }

    Q7Canvas* canvas() const { return m_window.panel()->getCanvas(); }
    PaintedBoxSizer* box() const { return m_box; }

    /// The row's full scope as laid out (virtual coordinates).
    PaintedScope scopeOf(Painted* row) const
    {
        const auto scope =
            canvas()->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
        EXPECT_TRUE(scope.has_value());
        return scope.value_or(PaintedScope());
    }
    wxRect rectOf(Painted* row) const { return scopeOf(row).getRect(); }
    /// The client point of a virtual point.
    wxPoint client(const wxPoint& virtualPos) const
    {
        return canvas()->virtualToClientPos(virtualPos);
    }

    /// What the canvas paints, drop indicator included, drawn off screen.
    wxImage paint() const
    {
        Q7Canvas* target = canvas();
        wxBitmap bitmap(target->GetClientSize());
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawingSupportContext context;
        context.dc = &dc;
        DrawingSupportContext* own = target->getDrawingContext();
        target->setDrawingContext(&context);
        target->draw();
        target->setDrawingContext(own);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    /// A drag of the item, started on the handle.
    static DropDragContext dragOf(const std::shared_ptr<Memoable>& item,
                                  LayoutSupport* handle = nullptr)
    {
        DropDragContext drag;
        drag.internalData = std::weak_ptr<Memoable>(item);
        drag.dragHandle = handle;
        return drag;
    }

private:
    Styles m_sizerStyles;
    CanvasPanelFrame m_window;
    PaintedBoxSizer* m_box = nullptr;
};
