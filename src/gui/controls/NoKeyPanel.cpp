/*
 * Creates the panel with tab traversal and without a border.
 */
#include "gui/controls/NoKeyPanel.h"

NoKeyPanel::NoKeyPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
}
