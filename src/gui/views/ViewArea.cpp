#include "gui/views/ViewArea.h"

ViewArea::ViewArea(wxWindow* parent, int viewId)
    : wxPanel(parent, viewId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
}

ViewArea::~ViewArea() = default;

void ViewArea::doSetActive(bool)
{
}
