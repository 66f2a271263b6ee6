// The tool bar's menus of the real main window on a screen of 1600 × 1000 pixels, driven by the
// real pointer and keyboard through the application's event filter. The screen is a virtual
// display of that size started for the test; the test program runs again on it as a child.
#include "app/AppEventFilter.h"
#include "app/AppHooks.h"
#include "app/MainWindowLink.h"
#include "app/mainframe/MainFrame.h"
#include "app/startup/RegisterUserInterface.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolBarIds.h"
#include "settings/Inits.h"
#include "support/OwnDisplay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

// Last: Xlib defines macros (Status, None, Bool) that clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using controlstest::settle;
using controlstest::waitFor;

namespace {

constexpr const char* SMALL_SCREEN_VARIABLE = "Q7_SMALL_SCREEN_CHILD";

/// The real main window as start-up builds it, shown on the lower part of the small screen (so
/// that the export menu has less room below its button than it is tall) with one text in its
/// project (so that the exports are offered), and the application's event filter in front of
/// it.
class MenusOnASmallScreenTest : public ::testing::Test, public wxEventFilter {
protected:
    void SetUp() override
    {
        if (std::getenv(SMALL_SCREEN_VARIABLE) == nullptr) {
            GTEST_SKIP() << "runs only as the child of MenusOnASmallScreen.RunOnTheirScreen";
        }
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        // Once per program, as at the program's start: windows keep the preferences they saw.
        static const bool started = [] {
            static TempDir settings;
            Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
            Inits::setLanguage();
            registerUserInterface();
            return true;
        }();
        ASSERT_TRUE(started);
        const wxRect screen = wxDisplay(0U).GetClientArea();
        ASSERT_EQ(screen.GetSize(), wxSize(1600, 1000));
        link = AppHooks::get().createMainWindow(TOP_LEFT, wxSize(1400, 600));
        main = dynamic_cast<MainFrame*>(link);
        ASSERT_NE(main, nullptr);
        wxEvtHandler::AddFilter(this);
        main->Move(TOP_LEFT);
        controlstest::showAndActivate(main);
        main->finishStartup();
        auto text = DocumentRegistry::createText(L"Interview", L"Some words.", {0},
                                                 Project::getActiveProject());
        DocumentRegistry::insert(text, -1, Project::getActiveProject(), true);
        exportButton = main->getToolBar()->getExportButton();
        ASSERT_TRUE(waitFor([this] { return exportButton->IsEnabled(); }));
        // The menu entries the tool bar hands on are recorded here and go no further.
        main->getToolBar()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (dynamic_cast<Q7Button*>(event.GetEventObject()) != nullptr) {
                event.Skip();
            } else {
                chosen.push_back(event.GetId());
            }
        });
        testsupport::waitForInputHandled();
    }
    void TearDown() override
    {
        if (main != nullptr) {
            wxEvtHandler::RemoveFilter(this);
            main->Destroy();
            testsupport::waitForInputHandled();
        }
    }

    int FilterEvent(wxEvent& event) override { return AppEventFilter::filter(event, link); }

    void clickAt(const wxPoint& point)
    {
        simulator.MouseMove(point);
        waitFor([point] { return wxGetMousePosition() == point; });
        testsupport::waitForInputHandled();
        simulator.MouseClick();
    }
    /// One step of the real wheel towards the end, as the X server reports it (button 5).
    static void wheelDown()
    {
        auto* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
        XTestFakeButtonEvent(display, 5, True, CurrentTime);
        XTestFakeButtonEvent(display, 5, False, CurrentTime);
        XFlush(display);
    }
    static wxPoint centreOf(const wxRect& rect)
    {
        return rect.GetTopLeft() + wxPoint(rect.width / 2, rect.height / 2);
    }
    /// Opens the menu with a click on its button and waits until it has the keyboard.
    void openByClick(Q7MenuPopup* menu, Q7Button* button)
    {
        clickAt(centreOf(button->GetScreenRect()));
        ASSERT_TRUE(waitFor([menu] { return menu->IsActive(); }));
        testsupport::waitForInputHandled();
    }
    /// The screen rectangle of the menu's row with the id.
    static wxRect rowOnScreen(Q7MenuPopup* menu, int id)
    {
        Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
        std::vector<PaintedScope> scopes;
        canvas->getSizer()->collect(scopes);
        for (const PaintedScope& scope : scopes) {
            if (scope.getPainted() != nullptr && scope.getPainted()->getBusinessId() == id) {
                return wxRect(canvas->virtualToScreenPos(scope.getRect().GetPosition()),
                              scope.getRect().GetSize());
            }
        }
        return {};
    }

    inline static const wxPoint TOP_LEFT{0, 400};

    MainWindowLink* link = nullptr;
    MainFrame* main = nullptr;
    Q7Button* exportButton = nullptr;
    std::vector<int> chosen;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST(MenusOnASmallScreen, RunOnTheirScreen)
{
    const testsupport::OwnDisplay screen(1600, 1000);
    ASSERT_FALSE(screen.name().empty()) << "no virtual display of 1600 x 1000";
    EXPECT_EQ(testsupport::runThisProgramOn(screen.name(), "MenusOnASmallScreenTest.*",
                                            std::string(SMALL_SCREEN_VARIABLE) + "=1"),
              0);
}

TEST_F(MenusOnASmallScreenTest, TheExportMenuFitsTheScreenAndItsLastEntryIsReached)
{
    Q7MenuPopup* menu = main->getToolBar()->getExportMenu();
    const wxRect screen = wxDisplay(0U).GetClientArea();
    struct Case {
        const char* name;
        bool byKeys;
    };
    const Case cases[] = {{"Up and Return", true}, {"the wheel and a click", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        openByClick(menu, exportButton);
        const wxRect rect = menu->GetScreenRect();
        EXPECT_TRUE(screen.Contains(rect))
            << rect.y << " + " << rect.height << " on a screen of " << screen.height;
        Q7OptionCanvas* canvas = menu->getOptionPanel()->getCanvas();
        EXPECT_TRUE(canvas->hasToScroll());
        const wxRect visible = canvas->GetScreenRect();
        EXPECT_FALSE(visible.Contains(rowOnScreen(menu, ToolBarId::EXPORT_REFI)));
        if (c.byKeys) {
            simulator.Char(WXK_UP);
            ASSERT_TRUE(waitFor(
                [&] { return visible.Contains(rowOnScreen(menu, ToolBarId::EXPORT_REFI)); }));
            simulator.Char(WXK_RETURN);
        } else {
            simulator.MouseMove(centreOf(visible));
            testsupport::waitForInputHandled();
            const auto refiShows = [&] {
                return visible.Contains(rowOnScreen(menu, ToolBarId::EXPORT_REFI));
            };
            for (int turn = 0; turn < 40 && !refiShows(); ++turn) {
                wheelDown();
                waitFor(refiShows, 100);
            }
            ASSERT_TRUE(refiShows());
            clickAt(centreOf(rowOnScreen(menu, ToolBarId::EXPORT_REFI)));
        }
        ASSERT_TRUE(waitFor([this] { return !chosen.empty(); }));
        EXPECT_EQ(chosen, std::vector<int>{ToolBarId::EXPORT_REFI});
        EXPECT_FALSE(menu->IsShown());
    }
}

TEST_F(MenusOnASmallScreenTest, MenusCloseOnEscapeAndOnAClickElsewhereWithoutChoosing)
{
    ToolBar* bar = main->getToolBar();
    struct Menu {
        const char* name;
        Q7MenuPopup* menu;
        Q7Button* button;
    };
    const Menu menus[] = {{"main", bar->getMainMenu(), bar->getMainButton()},
                          {"save", bar->getSaveMenu(), bar->getSaveButton()},
                          {"export", bar->getExportMenu(), exportButton}};
    const wxPoint elsewhere = centreOf(main->GetScreenRect()) + wxPoint(200, 100);
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        openByClick(m.menu, m.button);
        simulator.Char(WXK_DOWN);
        simulator.Char(WXK_ESCAPE);
        ASSERT_TRUE(waitFor([&] { return !m.menu->IsShown(); }));

        openByClick(m.menu, m.button);
        clickAt(elsewhere);
        ASSERT_TRUE(waitFor([&] { return !m.menu->IsShown(); }));
        testsupport::waitForInputHandled();
    }
    EXPECT_TRUE(chosen.empty());
}
