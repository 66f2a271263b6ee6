#include "gui/views/ViewArea.h"

#include <utility>

ViewArea::ViewArea(wxWindow* parent, int viewId)
    : wxPanel(parent, viewId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
}

ViewArea::~ViewArea() = default;

void ViewArea::doSetActive(bool)
{
}

void ViewArea::makeContent()
{
    if (m_contentMade) {
        return;
    }
    m_contentMade = true;
    buildContent();
    if (m_contentMadeHandler) {
        m_contentMadeHandler(*this);
    }
}

void ViewArea::setContentMadeHandler(std::function<void(ViewArea&)> handler)
{
    m_contentMadeHandler = std::move(handler);
    if (m_contentMade && m_contentMadeHandler) {
        m_contentMadeHandler(*this);
    }
}
