#pragma once

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/WindowCapture.h"
#include "security/SecretStore.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace accounttest {

using dialogtest::settle;
using dialogtest::waitFor;

/// A keyring in memory that can be told to refuse storing, or to be unavailable.
class MemoryBackend : public SecretBackend {
public:
    MemoryBackend(std::map<std::string, Secret>& items, bool& refuse, bool available = true)
        : m_items(items), m_refuse(refuse), m_available(available)
    {
    }
    bool isAvailable() override { return m_available; }
    bool save(const std::string& service, const std::string& user,
              const SecretValue& password) override
    {
        if (m_refuse || !m_available) {
            return false;
        }
        m_items[service] = Secret(user, password);
        return true;
    }
    std::optional<Secret> load(const std::string& service) override
    {
        const auto found = m_items.find(service);
        return found != m_items.end() ? std::optional<Secret>(found->second) : std::nullopt;
    }
    bool remove(const std::string& service) override { return m_items.erase(service) > 0; }

private:
    std::map<std::string, Secret>& m_items;
    bool& m_refuse;
    bool m_available;
};

/// A coordinator of a test's own, beside the process-wide one.
class TestCoordinator : public Q7XAccountCoordinator {
public:
    TestCoordinator() = default;
};

/// Closes every message a test's failing logins show.
class MessageCloser {
public:
    MessageCloser()
    {
        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (MessageDlg* dialog = dialogtest::findShown<MessageDlg>()) {
                dialog->close(wxID_OK);
            }
        });
        m_timer.Start(50);
    }

private:
    wxTimer m_timer;
};

/// Saves a picture of `window` as build/screenshots/<name>.
inline void screenshot(wxWindow* window, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
}

/// Clicks into the native field and types `text` with the keyboard of the display.
inline void typeInto(wxTextCtrl* field, const wxString& text)
{
    dialogtest::click(field);
    waitFor([field] { return wxWindow::FindFocus() == field; }, 2000);
    wxUIActionSimulator simulator;
    simulator.Text(text.utf8_str());
    settle(150);
}

/// Clicks into the native field and presses Enter there.
inline void enterIn(wxTextCtrl* field)
{
    dialogtest::click(field);
    waitFor([field] { return wxWindow::FindFocus() == field; }, 2000);
    wxUIActionSimulator simulator;
    simulator.Char(WXK_RETURN);
    settle(150);
}

/// Presses a key while the pointer rests over `window`.
inline void press(wxWindow* window, int keyCode)
{
    dialogtest::pressKey(window, keyCode);
}

}  // namespace accounttest
