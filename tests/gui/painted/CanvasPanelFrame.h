#pragma once

#include "gui/painted/Q7CanvasPanel.h"

#include "gui/draw/ScrollTestSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

/// A borderless frame filled by a canvas panel, for driving canvases with the display's pointer.
/// `close` (or the destructor) destroys it; close it before the slots connected to its canvas go.
class CanvasPanelFrame {
public:
    CanvasPanelFrame(const wxString& title, const wxSize& size)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(60, 60), size, wxBORDER_NONE);
        m_panel = new Q7CanvasPanel(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
    }
    ~CanvasPanelFrame() { close(); }
    CanvasPanelFrame(const CanvasPanelFrame&) = delete;
    CanvasPanelFrame& operator=(const CanvasPanelFrame&) = delete;

    /// Shows the frame and lays the panel out once it is on screen; false when it never shows.
    bool showAndLayout()
    {
        m_frame->Show();
        m_frame->Layout();
        if (!scrolltest::pumpUntil([this] { return m_frame->IsShownOnScreen(); })) {
            return false;
        }
        m_panel->layout();
        return true;
    }
    void close()
    {
        if (m_frame != nullptr) {
            m_frame->Destroy();
            wxTheApp->Yield(true);
            m_frame = nullptr;
            m_panel = nullptr;
        }
    }

    wxFrame* frame() const { return m_frame; }
    Q7CanvasPanel* panel() const { return m_panel; }

private:
    wxFrame* m_frame = nullptr;
    Q7CanvasPanel* m_panel = nullptr;
};
