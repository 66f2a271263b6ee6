// Every kind of window that q7 opens over the main window is transient for it as the X server
// holds it (WM_TRANSIENT_FOR): the window manager then keeps it in front of the main window, so
// that no question and no video opens behind it.
#include "MainFrameTestSupport.h"

#include "app/mainframe/MainCommandIds.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/CodeManager.h"
#include "gui/player/VideoDlg.h"
#include "gui/preferences/PreferenceDlg.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>

#include <functional>
#include <string>

// After every wx header: Xlib's macros clash with their names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

using controlstest::waitFor;
using mainframetest::MainFrameTest;

namespace {

/// The X window of a realised top-level window; 0 before it has one.
Window xWindowOf(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? gdk_x11_window_get_xid(gdk) : 0;
}

/// The window that `window` is transient for, as the X server holds it; 0 when none.
Window transientForOf(wxWindow* window)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window own = xWindowOf(window);
    Window owner = 0;
    return own != 0 && XGetTransientForHint(display, own, &owner) != 0 ? owner : 0;
}

/// Waits, also inside the modal loop of the window opened meanwhile, until `find` gives a window
/// shown on screen, reads whom it is transient for once the X server has it (or after a bound
/// for a window that never gets it), and closes the window again.
class TransientWatch {
public:
    TransientWatch(std::function<wxTopLevelWindow*()> find, Window expected)
        : m_find(std::move(find)), m_expected(expected)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(30);
    }
    bool done() const { return m_done; }
    Window owner() const { return m_owner; }

private:
    void poll()
    {
        wxTopLevelWindow* window = m_find();
        if (window == nullptr || !window->IsShownOnScreen()) {
            return;
        }
        m_owner = transientForOf(window);
        // The hint arrives with the mapping; a window without it is given a second to get it.
        if (m_owner != m_expected && ++m_looks < 30) {
            return;
        }
        m_timer.Stop();
        m_done = true;
        if (Q7DialogBase* dialog = Q7DialogBase::fromWindow(window)) {
            dialog->close();
        } else {
            window->Hide();
        }
    }

    std::function<wxTopLevelWindow*()> m_find;
    Window m_expected;
    Window m_owner = 0;
    int m_looks = 0;
    bool m_done = false;
    wxTimer m_timer;
};

template <typename W> std::function<wxTopLevelWindow*()> shown()
{
    return [] { return dialogtest::findShown<W>(); };
}

using MainFrameTransientTest = MainFrameTest;

}  // namespace

TEST_F(MainFrameTransientTest, EveryKindOfWindowOpensTransientForTheMainWindow)
{
    showAt(1400, 900);
    Q7XAccountCoordinator* const account = Q7XAccountCoordinator::getInstance();
    account->initialize(main);
    const Window mainWindow = xWindowOf(main);
    ASSERT_NE(mainWindow, 0u);
    const auto command = [](int id) {
        return [id](MainFrame* frame) {
            wxCommandEvent event(wxEVT_MENU, id);
            frame->ProcessWindowEvent(event);
        };
    };
    const auto openFirst = [](auto* window) {
        if (window != nullptr) {
            Q7DialogBase::fromWindow(window)->open();
        }
    };
    struct Case {
        const char* name;
        std::function<void(MainFrame*)> open;
        std::function<wxTopLevelWindow*()> find;
    };
    const Case cases[] = {
        {"a message over the main window",
         [](MainFrame* frame) { MessageDlg::notify(frame, "Saved.", wxString()); },
         shown<MessageDlg>()},
        // As the operations without a window of their own tell the user.
        {"a message without a parent", [](MainFrame*) { MessageDlg::notify("Saved.", wxString()); },
         shown<MessageDlg>()},
        {"a question without a parent", [](MainFrame*) { MessageDlg::askIfYes("Delete it?"); },
         shown<MessageDlg>()},
        {"the preferences", command(MainCommandId::PREFERENCES), shown<PreferenceDlg>()},
        {"the information page", command(MainCommandId::ABOUT), shown<PreferenceDlg>()},
        {"the sign-in", [account](MainFrame* frame) { account->requestLogin(frame); },
         shown<Q7XLoginDlg>()},
        {"the code edit dialog",
         [openFirst](MainFrame*) { openFirst(MainFrame::getCodeManager()->getCodeEditDlg()); },
         shown<CodeEditDlg>()},
        {"the video window",
         [openFirst](MainFrame* frame) {
             for (wxWindow* window : wxTopLevelWindows) {
                 if (auto* video = dynamic_cast<VideoDlg*>(window);
                     video != nullptr && video->GetParent() == frame) {
                     openFirst(video);
                     return;
                 }
             }
         },
         shown<VideoDlg>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransientWatch watch(c.find, mainWindow);
        c.open(main);
        ASSERT_TRUE(waitFor([&watch] { return watch.done(); }, 10000)) << "never shown";
        EXPECT_EQ(watch.owner(), mainWindow);
        waitFor([&c] { return c.find() == nullptr; }, 3000);
    }
    account->shutdown();
}
