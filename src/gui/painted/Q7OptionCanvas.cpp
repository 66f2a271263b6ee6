#include "gui/painted/Q7OptionCanvas.h"

#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/styles/BaseSizes.h"

#include <algorithm>

Q7OptionCanvas::Q7OptionCanvas(wxWindow* parent, int id, long style, const wxString& name,
                               bool connect)
    : Q7Canvas(parent, id, style, name, connect)
{
    m_maxItems = ScalingSizes<int>::addScalableSize(DEFAULT_INT_BASE_SIZE);
    setVirtualToClientWidth(true);
}

void Q7OptionCanvas::setScalableMaxItems(const BaseSize<int>& maxItems)
{
    ScalingSizes<int>::updateScalableSize(m_maxItems, maxItems);
}

std::size_t Q7OptionCanvas::itemCount() const
{
    return getSizer() != nullptr ? getSizer()->size() : 0;
}

bool Q7OptionCanvas::isTallerThanTheLimit() const
{
    return m_maxVisibleHeight >= 0 && m_rowsHeight > m_maxVisibleHeight;
}

// A negative maximum compares as a huge unsigned number and so never limits.
bool Q7OptionCanvas::hasToScroll() const
{
    return getSizer() != nullptr &&
           (itemCount() > static_cast<std::size_t>(*m_maxItems) || isTallerThanTheLimit());
}

void Q7OptionCanvas::reLayout(int width)
{
    if (m_vScrollBar != nullptr && hasToScroll() && !m_vScrollBar->isReserveSpace()) {
        width -= m_vScrollBar->GetClientSize().x;
    }
    setPrioMaxVirtualSize(wxSize(width, -1));
    reLayout(LayoutMode::Force);
}

void Q7OptionCanvas::useAfterLayout()
{
    wxRect spanning = PaintedPanel::SPANNING_BASE_RECT;
    wxRect all = PaintedPanel::SPANNING_BASE_RECT;
    if (PaintedSizer* sizer = getSizer()) {
        const auto shown = static_cast<std::size_t>(*m_maxItems);
        std::size_t index = 0;
        for (const PaintedSizerItem& item : sizer->getSizerItems()) {
            if (item.getLayoutResult().isValid()) {
                const wxRect rect = item.getLayoutResult().getClientBoundaries();
                all.Union(rect);
                if (index < shown) {
                    spanning.Union(rect);
                }
            }
            ++index;
        }
    }
    m_rowsHeight = all.GetHeight();
    const bool scrolls = hasToScroll();
    wxSize best = spanning.GetSize();
    if (m_maxVisibleHeight >= 0) {
        best.y = std::min(best.y, m_maxVisibleHeight);
    }
    InvalidateBestSize();
    setBestSize(best);

    if (m_vScrollBar == nullptr) {
        return;
    }
    if (m_vScrollBar->IsShown() != scrolls) {
        if (m_vScrollBar->Show(scrolls) && GetParent() != nullptr) {
            GetParent()->Fit();
        }
    }
    m_vScrollBar->setScrollPosition(getRecommendedScrollPos().y, ScrollBar::SCROLL_PLAIN);
    m_vScrollBar->Refresh();
}
