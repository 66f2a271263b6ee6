#include "gui/dnd/DragProvider.h"

#include "gui/painted/LayoutSupport.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "utils/MainWindowId.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <optional>

DragProvider* DragProvider::create()
{
    auto* frame = new DragProvider(wxWindow::FindWindowById(MAIN_WINDOW_ID));
    if (frame->CanSetTransparent()) {
        frame->SetTransparent(ALPHA);
    }
    return frame;
}

DragProvider::DragProvider(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | (parent != nullptr ? wxFRAME_FLOAT_ON_PARENT : 0), "frame"),
      Q7DialogBase(this)
{
    setShowWithoutActivating(true);
    m_canvas = new Q7Canvas(getContentPanel(), wxID_ANY, 3, wxString(), false);
    m_canvas->setSizer(PaintedAbsoluteSizer::create(1));
    m_canvas->setVirtualToClientSize(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    getContentPanel()->SetSizer(sizer);
}

void DragProvider::clearElement()
{
    // The canvas forgets the element's scopes before the element goes.
    m_canvas->clearCanvas();
    if (PaintedSizer* sizer = m_canvas->getSizer()) {
        sizer->clear();
    }
    m_element.reset();
}

void DragProvider::setDragElement(LayoutSupport* element)
{
    clearElement();
    m_element.reset(element);
    if (element != nullptr) {
        m_canvas->getSizer()->add(element);
        // The element takes the room it needs, not that of the previous one.
        m_canvas->setPrioMaxVirtualSize(wxGetDisplaySize());
        m_canvas->layout(false, LayoutMode::Force);
    }
}

wxPoint DragProvider::positionFor(const wxPoint& pointer)
{
    return pointer + wxPoint(POINTER_OFFSET, POINTER_OFFSET);
}

bool DragProvider::start()
{
    PaintedSizer* sizer = m_canvas->getSizer();
    if (sizer == nullptr || sizer->isEmpty()) {
        return false;
    }
    const std::optional<wxSize> extent = m_element ? m_element->getFullScopeSize() : std::nullopt;
    const wxSize size = extent.value_or(m_canvas->getSpanningRect().GetSize());
    const wxPoint position = positionFor(wxGetMousePosition());
    SetClientSize(size);
    // A frame hidden before the display mapped it may still count as shown, and an open
    // dialog would only be raised.
    if (IsShown()) {
        Hide();
    }
    open(position);
    // The toolkit may give a frame shown again its former geometry.
    SetClientSize(size);
    setPosition(position, false);
    Layout();
    m_canvas->Refresh();
    return true;
}

void DragProvider::update()
{
    setPosition(positionFor(wxGetMousePosition()), false);
}

void DragProvider::stop()
{
    if (isOpen() || IsShown()) {
        close();
    }
    clearElement();
}
