/*
 * Checks the one drag holder that the whole process shares through static calls. An object goes in
 * with setDragObject, stopDrag ends the drag but keeps the object, and clear notifies the object
 * once more and lets it go. Because this state outlives a test, the fixture resets it on the way
 * out.
 */
#include "dragdrop/DragClipboard.h"

#include <gtest/gtest.h>

namespace {

const DragObjectType KIND = DragObjectType::NONE;
const DragObjectType OTHER = static_cast<DragObjectType>(1);

class Dragged : public Dragable {
public:
    DragObjectType getDragObjectType() override { return KIND; }
    void onDragStopped() override { ++stops; }
    int stops = 0;
};

class DragClipboardTest : public ::testing::Test {
protected:
    ~DragClipboardTest() override
    {
        // With no object held, clear() leaves the drag flag as it was, so a real object goes in
        // first. It must still live during clear(), which calls its onDragStopped().
        Dragged reset;
        DragClipboard::setDragObject(&reset);
        DragClipboard::clear();
    }
};

}  // namespace

TEST_F(DragClipboardTest, EmptyHolderIgnoresClearAndStop)
{
    DragClipboard::clear();
    DragClipboard::stopDrag();
    EXPECT_EQ(DragClipboard::getDragObject(), nullptr);
    EXPECT_FALSE(DragClipboard::isDraging());
    // NONE is the kind asked for, yet without an object the answer stays false.
    EXPECT_FALSE(DragClipboard::isDragObjectSet(KIND));
}

TEST_F(DragClipboardTest, StopKeepsObjectAndNotifiesEachTime)
{
    Dragged object;
    DragClipboard::setDragObject(&object);
    EXPECT_TRUE(DragClipboard::isDraging());
    EXPECT_TRUE(DragClipboard::isDragingFor(KIND));
    EXPECT_FALSE(DragClipboard::isDragingFor(OTHER));

    DragClipboard::stopDrag();
    EXPECT_FALSE(DragClipboard::isDraging());
    EXPECT_FALSE(DragClipboard::isDragingFor(KIND));
    EXPECT_TRUE(DragClipboard::isDragObjectSet(KIND));
    EXPECT_FALSE(DragClipboard::isDragObjectSet(OTHER));
    EXPECT_EQ(DragClipboard::getDragObject(), &object);
    DragClipboard::stopDrag();
    EXPECT_EQ(object.stops, 2);

    DragClipboard::clear();
    // Clearing counts as a stop too: two calls before, now three.
    EXPECT_EQ(object.stops, 3);
    EXPECT_EQ(DragClipboard::getDragObject(), nullptr);
}

TEST_F(DragClipboardTest, NullObjectLeavesDragFlagSet)
{
    DragClipboard::setDragObject(nullptr);
    EXPECT_TRUE(DragClipboard::isDraging());
    EXPECT_FALSE(DragClipboard::isDragingFor(KIND));
    EXPECT_FALSE(DragClipboard::isDragObjectSet(KIND));
    DragClipboard::clear();
    DragClipboard::stopDrag();
    EXPECT_TRUE(DragClipboard::isDraging());
}
