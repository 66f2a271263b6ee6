// The tool tip of a tool bar button that opens a popup: shown while the pointer rests on the
// button, gone once the popup opens, so that it never covers the popup's first entry.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/toolbar/ToolBar.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <vector>

// After every wx header: Xlib's macros clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// The screen rectangles of the tool tips shown on the display, as the X server has them.
class ShownToolTips {
public:
    ShownToolTips() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display != nullptr) {
            m_type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
            m_tooltip = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
        }
    }
    ~ShownToolTips()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    ShownToolTips(const ShownToolTips&) = delete;
    ShownToolTips& operator=(const ShownToolTips&) = delete;

    std::vector<wxRect> rects() const
    {
        std::vector<wxRect> found;
        if (m_display == nullptr) {
            return found;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children,
                       &count) == 0) {
            return found;
        }
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable && isToolTip(children[i])) {
                found.emplace_back(attributes.x, attributes.y, attributes.width, attributes.height);
            }
        }
        XFree(children);
        return found;
    }

private:
    bool isToolTip(Window window) const
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, m_type, 0, 8, False, XA_ATOM, &actualType,
                               &format, &items, &after, &data) != Success ||
            data == nullptr) {
            return false;
        }
        bool tip = false;
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            tip = tip || atoms[i] == m_tooltip;
        }
        XFree(data);
        return tip;
    }

    Display* m_display;
    Atom m_type = 0;
    Atom m_tooltip = 0;
};

class MainFrameToolTipTest : public mainframetest::MainFrameTest {
protected:
    MainFrameToolTipTest() { showAt(1400, 900); }

    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameToolTipTest, TheButtonsTipGoesWhenItsPopupOpens)
{
    openingtest::AppFilter filter(main);
    ShownToolTips tips;
    struct Case {
        const char* name;
        Q7Button* button;
        Q7MenuPopup* popup;
        bool waitForTip;
    };
    ToolBar* bar = main->getToolBar();
    const Case cases[] = {
        {"main menu, clicked under its tip", bar->getMainButton(), bar->getMainMenu(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString tip = c.button->GetToolTipText();
        ASSERT_FALSE(tip.empty());
        // From a place without a tip, so that the toolkit waits before it shows one.
        ASSERT_TRUE(scrolltest::movePointer(simulator, wxPoint(700, 600)));
        ASSERT_TRUE(waitFor([&] { return tips.rects().empty(); }, 3000));
        const wxRect area = c.button->GetScreenRect();
        ASSERT_TRUE(scrolltest::movePointer(simulator, area.GetPosition() + area.GetSize() / 2));
        if (c.waitForTip) {
            ASSERT_TRUE(waitFor([&] { return !tips.rects().empty(); }, 5000));
        }
        simulator.MouseClick();
        ASSERT_TRUE(waitFor([&] { return c.popup->IsShown(); }, 2000));
        EXPECT_TRUE(waitFor([&] { return tips.rects().empty(); }, 2000)) << "the tip goes";
        // Longer than the toolkit waits before it shows a tip under a resting pointer.
        settle(800);
        EXPECT_TRUE(tips.rects().empty()) << "no tip over the open popup";
        c.popup->close(wxID_CANCEL);
        EXPECT_EQ(c.button->GetToolTipText(), tip) << "closed, the button has its tip back";
    }
}
