/*
 * Checks how a component takes over its window's cursor and gives it back, both when called
 * directly and when the shared CursorManager drives it. The fixture resets the manager and gives a
 * panel a cross cursor, so a restored cross differs from the cursors set later. The counting
 * subclass counts each call and passes it on to the base class, which makes registration visible
 * as a number.
 */
#include "gui/draw/CursorAwareness.h"

#include "gui/draw/CursorManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

namespace {

bool shows(const wxWindow* window, wxStockCursor kind)
{
    return window->GetCursor().IsSameAs(CursorManager::stockCursor(kind));
}

/// Counts the calls that reach a component, so a test can tell it was registered.
class CountingComponent : public CursorAwareness {
public:
    explicit CountingComponent(wxWindow* window) : CursorAwareness(window) {}
    void overrideCursor(const wxCursor& cursor) override
    {
        ++overrides;
        CursorAwareness::overrideCursor(cursor);
    }
    void restoreCursor() override
    {
        ++restores;
        CursorAwareness::restoreCursor();
    }
    int overrides = 0;
    int restores = 0;
};

class CursorAwarenessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is one object shared by all tests, so a lock or window left by an earlier
        // test is cleared first.
        manager->forceReset();
        frame = new wxFrame(nullptr, wxID_ANY, "cursor awareness");
        window = new wxPanel(frame);
        window->SetCursor(CursorManager::stockCursor(wxCURSOR_CROSS));
    }
    void TearDown() override
    {
        manager->forceReset();
        // Deletes the child panel too; a panel already deleted by a test has left the frame's
        // children.
        delete frame;
    }

    CursorManager* manager = CursorManager::getInstance();
    wxFrame* frame = nullptr;
    wxPanel* window = nullptr;
};

TEST_F(CursorAwarenessTest, RestoresTheCursorOfConstructionTimeNotALaterOne)
{
    // The cross is remembered here, in the constructor.
    CursorAwareness component(window);
    window->SetCursor(CursorManager::stockCursor(wxCURSOR_HAND));  // not remembered

    component.overrideCursor(CursorManager::stockCursor(wxCURSOR_WAIT));
    EXPECT_TRUE(shows(window, wxCURSOR_WAIT));
    component.restoreCursor();
    EXPECT_TRUE(shows(window, wxCURSOR_CROSS));
}

TEST_F(CursorAwarenessTest, WithoutWindowItRegistersAndIgnoresBothCalls)
{
    auto component = std::make_unique<CountingComponent>(nullptr);
    manager->busy(nullptr, nullptr);
    manager->reset(nullptr);
    EXPECT_EQ(component->overrides, 1);
    EXPECT_EQ(component->restores, 1);

    component.reset();  // unregisters: the manager must not call it any more
    manager->busy(nullptr, nullptr);
    manager->reset(nullptr);
}

TEST_F(CursorAwarenessTest, AfterItsWindowIsDestroyedBothCallsDoNothing)
{
    CountingComponent component(window);
    delete window;
    window = nullptr;

    manager->busy(nullptr, nullptr);
    manager->reset(nullptr);
    component.overrideCursor(CursorManager::stockCursor(wxCURSOR_WAIT));
    component.restoreCursor();
    // One call came through the manager and one directly: losing the window does not unregister
    // the component.
    EXPECT_EQ(component.overrides, 2);
    EXPECT_EQ(component.restores, 2);
}

}  // namespace
