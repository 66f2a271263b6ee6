// Drop sources: the order of their notifications around the platform's drag, the drag image they
// hand over, the refusal without an event loop and the drag-handle table.
#include "gui/dnd/DropSource.h"
#include "gui/dnd/DragProvider.h"
#include "gui/styles/Styles.h"

#include "DnDTestSupport.h"
#include "gui/LogCapture.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/evtloop.h>

using dndtest::CanvasWindow;
using dndtest::CountedArea;
using dndtest::Journal;

namespace {

// Runs drags from drop sources and checks the notifications, the drag image and the flags chosen
// for the platform. Tests that need the real sequence make an event loop active first and let the
// platform end the drag at once, while FlagRecordingSource replaces DoDragDrop, so that the choice
// made by dragAndDrop can be read without a loop. A Journal has to be connected before the drag,
// since it notes what is sent from then on. The counter m_deleted shows whether the drag image was
// freed.
constexpr DropSourceId SOURCE_CODES = DropSourceId(2);

/// A drop source that records the flags of the drag instead of running the platform's loop.
class FlagRecordingSource : public DropSource {
public:
    using DropSource::DropSource;
    wxDragResult DoDragDrop(int flags) override
    {
        recordedFlags = flags;
        // A fixed result different from wxDragNone, so a test can tell a drag that got here from
        // one refused earlier.
        return wxDragCopy;
    }
    std::optional<int> recordedFlags;
};

class DropSourceTest : public ::testing::Test {
protected:
    CanvasWindow m_window;
    Journal m_journal;
    wxTextDataObject m_data{"label"};
    int m_deleted = 0;
};

}  // namespace

TEST_F(DropSourceTest, DragImageIsProvidedBeforeTheStartAndTheStopFollowsThePlatformLoop)
{
    DropSourceBase source(m_window.canvas(), SOURCE_CODES);
    source.SetData(m_data);
    // The source gets this image but doesn't keep it: after the drag its pointer is null and the
    // area has been deleted once.
    source.setDragElement(new CountedArea(&m_deleted, wxSize(40, 12)));
    m_journal.listenTo(source);
    m_journal.noteImage = true;

    // An active loop without a pressed button: the platform refuses the drag at once, and the
    // source still sends the whole sequence.
    wxGUIEventLoop loop;
    // Makes the loop the active one for this scope only and puts the previous one back at the end,
    // which the test without a loop relies on.
    wxEventLoopActivator active(&loop);
    EXPECT_EQ(source.DoDragDrop(wxDrag_CopyOnly), wxDragNone);

    // The image is there until the source has started and is already gone at both stop notices, so
    // a slot for the stop can't count on getDragElement.
    const std::vector<std::string> expected = {"element provided, image", "dnd started, image",
                                               "source started, image", "dnd stopped, no image",
                                               "source stopped, no image"};
    EXPECT_EQ(m_journal.lines, expected);
    EXPECT_EQ(source.getDragElement(), nullptr);
    EXPECT_EQ(m_deleted, 1) << "the frame frees the image when it stops showing it";
}

TEST_F(DropSourceTest, WithoutADragElementNoImageIsProvided)
{
    DropSourceBase source(m_window.canvas(), SOURCE_CODES);
    source.SetData(m_data);
    m_journal.listenTo(source);

    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    source.DoDragDrop(wxDrag_CopyOnly);

    const std::vector<std::string> expected = {"dnd started", "source started", "dnd stopped",
                                               "source stopped"};
    EXPECT_EQ(m_journal.lines, expected);
}

TEST_F(DropSourceTest, WithoutAnEventLoopTheDragIsRefusedAndLogged)
{
    ASSERT_EQ(wxEventLoopBase::GetActive(), nullptr);
    DropSource source(m_window.canvas(), SOURCE_CODES);
    source.SetData(m_data);
    CountedArea handle(&m_deleted, wxSize(40, 12));
    handle.getStyles()->setDragHandleType(2);
    source.setDragHandle(&handle);
    m_journal.listenTo(source);
    LogCapture log;

    // Style 2 with request 2 is a pair that the table test below lets through, so the error here
    // comes from the missing loop alone.
    EXPECT_EQ(source.dragAndDrop(2), wxDragError);

    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "Drag & Drop aborted. Event loop necessary for Drag & Drop"});
    EXPECT_TRUE(m_journal.lines.empty()) << "no notification";
    EXPECT_EQ(source.getDragElement(), nullptr) << "no drag image was made";
    EXPECT_FALSE(handle.isActiveDragElement());
}

TEST_F(DropSourceTest, DragHandleTypesDecideTheDrag)
{
    struct Case {
        int styleType;
        ScopeDragHandleType requested;
        std::optional<int> flags;
    };
    // The style of the handle limits what a request can get. Style 1 turns requests 1 to 3 into a
    // copy; style 2 copies on 1 and allows a move on 2; style 3 accepts only 2 and moves by
    // default. In the pairs tried here, request 0 and the styles 0 and 4 start no drag.
    const Case cases[] = {
        {1, 1, wxDrag_CopyOnly}, {1, 2, wxDrag_CopyOnly},    {1, 3, wxDrag_CopyOnly},
        {2, 1, wxDrag_CopyOnly}, {2, 2, wxDrag_AllowMove},   {2, 3, std::nullopt},
        {3, 1, std::nullopt},    {3, 2, wxDrag_DefaultMove}, {3, 3, std::nullopt},
        {0, 1, std::nullopt},    {0, 2, std::nullopt},       {4, 2, std::nullopt},
        {1, 0, std::nullopt},    {3, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.styleType << ", requested " << int(c.requested));
        CountedArea handle(&m_deleted, wxSize(40, 12));
        handle.getStyles()->setDragHandleType(c.styleType);
        FlagRecordingSource source(m_window.canvas(), SOURCE_CODES);
        source.setDragHandle(&handle);
        const wxDragResult result = source.dragAndDrop(c.requested);
        EXPECT_EQ(source.recordedFlags, c.flags);
        EXPECT_EQ(result, c.flags ? wxDragCopy : wxDragNone);
    }
}

TEST_F(DropSourceTest, WithoutADragHandleTypeOneCopiesAndTypeTwoMoves)
{
    // With no handle the request alone decides: 2 gives wxDrag_DefaultMove here, whereas a handle
    // of style 2 turns it into wxDrag_AllowMove, and 3 starts nothing.
    const std::pair<ScopeDragHandleType, std::optional<int>> cases[] = {
        {1, wxDrag_CopyOnly}, {2, wxDrag_DefaultMove}, {0, std::nullopt}, {3, std::nullopt}};
    for (const auto& [requested, flags] : cases) {
        SCOPED_TRACE(int(requested));
        FlagRecordingSource source(m_window.canvas(), SOURCE_CODES);
        source.dragAndDrop(requested);
        EXPECT_EQ(source.recordedFlags, flags);
    }
}

TEST_F(DropSourceTest, GrabbedElementLooksDraggedOnlyDuringTheDrag)
{
    CountedArea handle(&m_deleted, wxSize(40, 12));
    handle.getStyles()->setDragHandleType(3);
    DropSource source(m_window.canvas(), SOURCE_CODES);
    source.SetData(m_data);
    source.setDragHandle(&handle);
    bool activeWhileDragging = false;
    struct Probe {
        // Runs in the middle of dragAndDrop, because the dragged look is gone again once that call
        // returns; NEXT_SLOT lets the slots after this one run too.
        SlotResult onStarted(DropSourceActionSlotData)
        {
            *active = handle->isActiveDragElement();
            return SlotResult::NEXT_SLOT;
        }
        CountedArea* handle;
        bool* active;
    } probe{&handle, &activeWhileDragging};
    source.connectDropSourceAction(DropSourceAction::INTERNAL_DRAGGING_STARTED, &Probe::onStarted,
                                   &probe);

    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    source.dragAndDrop(2);

    EXPECT_TRUE(activeWhileDragging);
    EXPECT_FALSE(handle.isActiveDragElement());
    EXPECT_EQ(source.getDragHandle(), nullptr) << "the handle is forgotten after the drag";
    EXPECT_EQ(m_deleted, 1) << "the image, a copy of the handle, is freed; the handle is not";
}

#if defined(__WXGTK__)
// GTK draws the icon of the drag result in a window beside the pointer (a page symbol unless the
// source gives one); the program's own drag image is all that is to be seen.
TEST_F(DropSourceTest, TheToolkitShowsNoIconOfItsOwnBesideTheDragImage)
{
    DropSource source(m_window.canvas(), SOURCE_CODES);
    for (const wxIcon* icon : {&source.m_iconCopy, &source.m_iconMove, &source.m_iconNone}) {
        ASSERT_TRUE(icon->IsOk());
        EXPECT_EQ(icon->GetWidth(), 1);
        EXPECT_EQ(icon->GetHeight(), 1);
        wxBitmap bitmap;
        bitmap.CopyFromIcon(*icon);
        const wxImage image = bitmap.ConvertToImage();
        // One pixel is the whole image, so alpha 0 at (0, 0) is enough; an image without alpha has
        // to carry a mask instead.
        EXPECT_TRUE(!image.HasAlpha() ? image.HasMask() : image.GetAlpha(0, 0) == 0)
            << "transparent";
    }
}
#endif
