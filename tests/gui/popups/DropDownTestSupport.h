#pragma once

#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/DropDownPopup.h"

#include "../controls/ControlsTestSupport.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

namespace dropdowntest {

/// A key as the control's key hook sees it.
inline wxKeyEvent key(int code, wxChar character = WXK_NONE)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_uniChar = character;
    return event;
}

inline wxKeyEvent letter(char c)
{
    return key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, static_cast<wxChar>(c));
}

/// Counts what a drop-down control sends its parent.
struct ParentEvents {
    int texts = 0;
    int aborts = 0;
    wxString lastText;
};

/// A shown frame holding a drop-down over Alpha, Beta and Bell (Alpha committed) on a parent
/// panel that counts the control's events. The type-ahead clock is a counter the test moves.
class DropDownFixture : public controlstest::ShownFrameTest {
protected:
    void SetUp() override
    {
        m_previousClock = DropDownCtrl::setKeyClock([this] { return m_now; });
        for (const char* title : {"Alpha", "Beta", "Bell"}) {
            m_options.push_back(std::make_unique<DropDownOption>(title));
        }
        m_parent = new wxPanel(frame);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(m_parent, 1, wxEXPAND);
        frame->SetSizer(frameSizer);
        m_control =
            new DropDownCtrl(m_parent, 4711, rawOptions(), m_options[0].get(), BaseSize<int>(30));
        m_control->createComponents();
        m_control->connectComponents();
        m_control->initComponents();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_control, 0, wxALL, 20);
        m_parent->SetSizer(sizer);
        m_parent->Bind(wxEVT_TEXT, &DropDownFixture::onText, this);
        m_parent->Bind(ABORT_DD_SELECTION, &DropDownFixture::onAbort, this);
        controlstest::showAndActivate(frame);
    }
    /// The options go before the frame: the control lets go of them first. The counters stop
    /// here: the frame, destroyed after this fixture, still makes its control send events.
    void TearDown() override
    {
        m_control->clear();
        DropDownCtrl::setKeyClock(m_previousClock);
        m_parent->Unbind(wxEVT_TEXT, &DropDownFixture::onText, this);
        m_parent->Unbind(ABORT_DD_SELECTION, &DropDownFixture::onAbort, this);
    }

    void onText(wxCommandEvent& event)
    {
        if (event.GetEventObject() == m_control) {
            ++m_events.texts;
            m_events.lastText = event.GetString();
        }
    }
    void onAbort(wxCommandEvent&) { ++m_events.aborts; }

    std::vector<DropDownOption*> rawOptions() const
    {
        std::vector<DropDownOption*> out;
        for (const auto& option : m_options) {
            out.push_back(option.get());
        }
        return out;
    }
    /// Hands the key to the control and lets queued events arrive.
    void press(const wxKeyEvent& event)
    {
        m_control->handleKey(event);
        wxTheApp->ProcessPendingEvents();
    }
    void type(char c, long at)
    {
        m_now = at;
        press(letter(c));
    }
    void flush()
    {
        testsupport::waitForInputHandled();
        wxTheApp->ProcessPendingEvents();
    }

    DropDownCtrl::KeyClock m_previousClock;
    long m_now = 10000;
    std::vector<std::unique_ptr<DropDownOption>> m_options;
    wxPanel* m_parent = nullptr;
    DropDownCtrl* m_control = nullptr;
    ParentEvents m_events;
};

}  // namespace dropdowntest
