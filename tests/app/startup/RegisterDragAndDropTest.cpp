// The drag-and-drop hooks that start-up puts into the application: the event filter's left
// button ends and stops the drag clipboard's drag, and shut-down lets the controller forget its
// drag image frame.
#include "app/AppHooks.h"
#include "app/startup/RegisterUserInterface.h"
#include "dragdrop/DragClipboard.h"
#include "gui/dnd/DnDController.h"
#include "gui/dnd/DragProvider.h"
#include "gui/dnd/DropSourceBase.h"
#include "gui/painted/PaintedArea.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

namespace {

class HeldObject : public Dragable {
public:
    DragObjectType getDragObjectType() override { return DragObjectType::NONE; }
    void onDragStopped() override { ++stops; }
    int stops = 0;
};

/// The hooks as start-up leaves them; the previous ones come back afterwards.
class RegisterDragAndDropTest : public ::testing::Test {
protected:
    RegisterDragAndDropTest() : m_previous(AppHooks::get()) { registerUserInterface(); }
    ~RegisterDragAndDropTest() override
    {
        DragClipboard::setDragObject(nullptr);
        DragClipboard::clear();
        AppHooks::set(m_previous);
    }

    AppHooks m_previous;
    HeldObject m_object;
};

}  // namespace

TEST_F(RegisterDragAndDropTest, LeftButtonStopsOnReleaseAndEndsOnPress)
{
    const AppHooks& hooks = AppHooks::get();
    hooks.stopDragOnLeftUp();
    hooks.endDragOnLeftDown();
    EXPECT_EQ(m_object.stops, 0) << "nothing held, nothing happens";

    DragClipboard::setDragObject(&m_object);
    hooks.stopDragOnLeftUp();
    EXPECT_EQ(m_object.stops, 1);
    EXPECT_FALSE(DragClipboard::isDraging());
    EXPECT_EQ(DragClipboard::getDragObject(), &m_object) << "a release keeps the object";

    DragClipboard::setDragObject(&m_object);
    hooks.endDragOnLeftDown();
    EXPECT_EQ(m_object.stops, 2);
    EXPECT_FALSE(DragClipboard::isDraging());
    EXPECT_EQ(DragClipboard::getDragObject(), nullptr) << "a press forgets it";
}

TEST_F(RegisterDragAndDropTest, ShutDownForgetsTheDragImageAndDragsGoOnWithoutIt)
{
    DnDController* controller = DnDController::getInstance();
    wxWeakRef<DragProvider> frame = controller->getDragProvider();
    ASSERT_TRUE(frame);

    AppHooks::get().cleanupDragAndDrop();
    EXPECT_EQ(controller->getDragProvider(), nullptr);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame) << "the frame is destroyed";

    // A drag afterwards shows no image and still frees its drag element.
    auto* window = new wxFrame(nullptr, wxID_ANY, "source");
    {
        wxTextDataObject data("label");
        DropSourceBase source(window, DropSourceId(2));
        source.SetData(data);
        source.setDragElement(new PaintedArea());
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        EXPECT_EQ(source.DoDragDrop(wxDrag_CopyOnly), wxDragNone);
        EXPECT_EQ(source.getDragElement(), nullptr);
        EXPECT_FALSE(controller->isInternalDragging());
    }
    window->Destroy();
}
