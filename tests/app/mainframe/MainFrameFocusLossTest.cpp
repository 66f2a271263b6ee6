// A popup of the main window closes when the user turns to the desktop or another program, as
// menus do: another program's window takes the focus after a click on it.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/toolbar/ToolBar.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

// After every wx header: Xlib's macros clash with their names.
#include <X11/Xlib.h>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// A plain window of another X client (a connection of its own), as the desktop or another
/// program shows one; it takes the keyboard focus when told to, as a window manager gives it on
/// a click.
class ForeignWindow {
public:
    explicit ForeignWindow(const wxRect& rect) : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr) {
            return;
        }
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                                       static_cast<unsigned>(rect.width),
                                       static_cast<unsigned>(rect.height), 0, 0, 0xffffff);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~ForeignWindow()
    {
        if (m_display != nullptr) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool isViewable() const
    {
        XWindowAttributes attributes{};
        return m_display != nullptr && XGetWindowAttributes(m_display, m_window, &attributes) &&
               attributes.map_state == IsViewable;
    }
    void takeFocus()
    {
        XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window = 0;
};

class MainFrameFocusLossTest : public mainframetest::MainFrameTest {
protected:
    MainFrameFocusLossTest() { showAt(1400, 900); }

    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameFocusLossTest, TheMainMenuClosesWhenAnotherProgramTakesTheFocus)
{
    openingtest::AppFilter filter(main);
    Q7MenuPopup* popup = main->getToolBar()->getMainMenu();
    ASSERT_NE(popup, nullptr);
    // Beside the main window, where the desktop shows.
    const wxRect desktop(1500, 700, 300, 200);
    ForeignWindow other(desktop);
    ASSERT_TRUE(waitFor([&] { return other.isViewable(); }, 2000));

    mainframetest::clickCentre(simulator, main->getToolBar()->getMainButton());
    ASSERT_TRUE(waitFor([&] { return popup->IsShown(); }, 2000));
    // The popup holds the activation now; it stays open while the program keeps it.
    testsupport::waitForInputHandled();
    ASSERT_TRUE(popup->IsShown()) << "opening moved the activation inside the program only";

    ASSERT_TRUE(scrolltest::movePointer(
        simulator, wxPoint(desktop.x + desktop.width / 2, desktop.y + desktop.height / 2)));
    simulator.MouseClick();
    other.takeFocus();
    EXPECT_TRUE(waitFor([&] { return !popup->IsShown(); }, 3000))
        << "the popup closes when the program loses the activation";
    EXPECT_FALSE(popup->isOpen());
    // The pointer goes back over the window: with no window manager, the keys of the tests
    // that follow go to the window under it.
    const wxRect window = main->GetScreenRect();
    scrolltest::movePointer(simulator, window.GetPosition() + window.GetSize() / 2);
}
