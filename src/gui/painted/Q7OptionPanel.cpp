#include "gui/painted/Q7OptionPanel.h"

#include "gui/draw/ScrollBar.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

#include <optional>

Q7OptionPanel::Q7OptionPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "panel"),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles())
{
    createComponents();
    layoutComponents();
    connectComponents();
    updatePPI();
}

Q7OptionPanel::~Q7OptionPanel()
{
    disconnectComponents();
    m_scrollBar->removeAsScrollElement();
    m_canvas->setVScrollBar(nullptr);
    m_scrollBar->Destroy();
    m_scrollBar = nullptr;
}

void Q7OptionPanel::createComponents()
{
    if (GetParent() != nullptr) {
        SetBackgroundColour(GetParent()->GetBackgroundColour());
    }
    m_canvas = new Q7OptionCanvas(this, wxID_ANY, wxTAB_TRAVERSAL, wxEmptyString, true);
    m_canvas->SetBackgroundColour(GetBackgroundColour());
    m_canvas->setVirtualToClientWidth(true);
    m_scrollBar = new ScrollBar(this, wxID_ANY);
    // The view follows the bar at once, so a row scrolled into view is there on return.
    m_scrollBar->setUseSynchronousScrollEvents(true);
    m_scrollBar->setScrollObject(m_canvas, true);
    m_scrollBar->addAsScrollElement();
    m_scrollBar->SetBackgroundColour(GetBackgroundColour());
    m_canvas->setVScrollBar(m_scrollBar);
}

void Q7OptionPanel::layoutComponents()
{
    m_scrollBar->setReserveSpace(false);
    m_scrollBar->setWidth(SCROLLBAR_DEFAULT_PICKER_WIDTH + 2 * DIALOG_PADDING_SMALL_BASE,
                          SCROLLBAR_DEFAULT_PICKER_WIDTH);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_canvas, 1, wxEXPAND);
    row->Add(m_scrollBar, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    SetSizer(column);

    PaintedBoxSizer* rows = PaintedBoxSizer::create(20, wxVERTICAL);
    rows->getStyles()->setExpand(true);
    m_canvas->setSizer(rows);
}

void Q7OptionPanel::connectComponents()
{
    Bind(wxEVT_SCROLLBAR, &Q7OptionPanel::onVScrollEvent, this, m_scrollBar->GetId());
}

void Q7OptionPanel::disconnectComponents()
{
    Unbind(wxEVT_SCROLLBAR, &Q7OptionPanel::onVScrollEvent, this, m_scrollBar->GetId());
}

// The bar sends its position as the event's integer.
void Q7OptionPanel::onVScrollEvent(wxCommandEvent& event)
{
    m_canvas->scroll(event.GetInt());
}

std::vector<Painted*> Q7OptionPanel::rows() const
{
    std::vector<Painted*> out;
    if (PaintedSizer* sizer = m_canvas->getSizer()) {
        out.reserve(sizer->size());
        for (const PaintedSizerItem& item : sizer->getSizerItems()) {
            if (Painted* painted = item.getReference().getPainted()) {
                out.push_back(painted);
            }
        }
    }
    return out;
}

void Q7OptionPanel::refreshCanvas()
{
    m_canvas->refresh();
}

void Q7OptionPanel::select(Painted* painted)
{
    if (painted != nullptr && painted->isSelected()) {
        return;
    }
    for (Painted* row : rows()) {
        row->setSelected(row == painted);
    }
    refreshCanvas();
}

void Q7OptionPanel::focus(Painted* painted)
{
    if (painted != nullptr && painted->isFocused()) {
        return;
    }
    for (Painted* row : rows()) {
        row->setFocused(row == painted && row->isInteractive());
    }
    refreshCanvas();
}

Painted* Q7OptionPanel::navigateNext(bool forward, const Filter& filter,
                                     const std::function<bool(Painted*)>& isCurrent,
                                     const std::function<void(Painted*, bool)>& setCurrent,
                                     const std::function<void()>& afterChange)
{
    const std::vector<Painted*> all = rows();
    if (all.empty()) {
        return nullptr;
    }
    auto change = [&](Painted* from, Painted* to) {
        if (from != nullptr) {
            setCurrent(from, false);
        }
        setCurrent(to, true);
        afterChange();
        refreshCanvas();
        return to;
    };

    Painted* first = nullptr;
    Painted* last = nullptr;
    Painted* current = nullptr;
    Painted* previous = nullptr;
    for (Painted* row : all) {
        if (!filter(row)) {
            continue;
        }
        if (first == nullptr) {
            first = row;
        }
        if (forward && current != nullptr) {
            return change(current, row);
        }
        if (current == nullptr && isCurrent(row)) {
            current = row;
            if (!forward && previous != nullptr) {
                return change(current, previous);
            }
        }
        previous = row;
        last = row;
    }
    if (first == nullptr) {
        return nullptr;
    }
    return change(current, forward ? first : last);
}

Painted* Q7OptionPanel::selectNext(bool forward)
{
    return navigateNext(
        forward, m_selectableFilter, [](Painted* row) { return row->isSelected(); },
        [](Painted* row, bool on) { row->setSelected(on); }, [this] { scrollToSelected(); });
}

Painted* Q7OptionPanel::focusNext(bool forward)
{
    return navigateNext(
        forward, m_focusableFilter, [](Painted* row) { return row->isFocused(); },
        [](Painted* row, bool on) { row->setFocused(on && row->isInteractive()); },
        [this] { scrollToFocused(); });
}

Painted* Q7OptionPanel::getSelectedPainted() const
{
    for (Painted* row : rows()) {
        if (row->isSelected()) {
            return row;
        }
    }
    return nullptr;
}

Painted* Q7OptionPanel::getFocusedPainted() const
{
    for (Painted* row : rows()) {
        if (row->isFocused()) {
            return row;
        }
    }
    return nullptr;
}

void Q7OptionPanel::scrollToFirst(const std::function<bool(Painted*)>& test)
{
    PaintedSizer* sizer = m_canvas->getSizer();
    if (sizer == nullptr) {
        return;
    }
    for (const PaintedSizerItem& item : sizer->getSizerItems()) {
        Painted* row = item.getReference().getPainted();
        if (row == nullptr || !test(row)) {
            continue;
        }
        const wxRect rect = item.getLayoutResult().getClientBoundaries();
        const int middle = rect.y + rect.height / 2;
        const int top = m_scrollBar->getScrollPosition();
        const int view = m_canvas->GetClientSize().y;
        if (middle < top || middle > top + view) {
            m_scrollBar->setScrollPosition(middle, ScrollBar::SCROLL_CENTER);
        } else if (rect.height <= view && rect.GetBottom() + 1 > top + view) {
            // A tall row whose middle shows but whose end is cut comes into view whole.
            m_scrollBar->setScrollPosition(rect.GetBottom() + 1, ScrollBar::SCROLL_TO_END);
        } else if (rect.y < top) {
            m_scrollBar->setScrollPosition(rect.y, ScrollBar::SCROLL_PLAIN);
        }
        m_scrollBar->Refresh();
        return;
    }
}

void Q7OptionPanel::scrollToSelected()
{
    scrollToFirst([](Painted* row) { return row->isSelected(); });
}

void Q7OptionPanel::scrollToFocused()
{
    scrollToFirst([](Painted* row) { return row->isFocused(); });
}

void Q7OptionPanel::setSelectableFilter(Filter filter)
{
    m_selectableFilter = filter ? std::move(filter) : Filter(&Q7OptionPanel::defaultFilter);
}

void Q7OptionPanel::setFocusableFilter(Filter filter)
{
    m_focusableFilter = filter ? std::move(filter) : Filter(&Q7OptionPanel::defaultFilter);
}

void Q7OptionPanel::setScalableMaxItems(const BaseSize<int>& maxItems)
{
    m_canvas->setScalableMaxItems(maxItems);
}

void Q7OptionPanel::clear()
{
    m_canvas->clear();
}
