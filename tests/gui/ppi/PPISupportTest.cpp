/*
 * Exercises the scaling mixin on a real but never shown window: sizes, spacers, borders, panels,
 * style records and device contexts are registered with it, then an element-style change is sent
 * and the new values are read back. The fixture supplies the window and walks it through the
 * change in four calls. The later tests check the bookkeeping: locks, lists of shared styles and
 * process-wide resource counts, which have to return to their earlier values. The last test reads
 * the resource report through a log target of its own.
 */
#include "gui/ppi/PPISupport.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A panel that gets its sizes through the mixin, as the program's windows do.
class ScaledPanel : public wxPanel, public PPISupport {
public:
    explicit ScaledPanel(wxWindow* parent) : wxPanel(parent), PPISupport(this, new Styles()) {}

    // Counts the calls of the hook, which lets a test tell a scaling that reached the window from
    // one that was skipped.
    void updateSizes() override { ++updates; }

    int updates = 0;
};

class PPISupportTest : public ::testing::Test {
protected:
    PPISupportTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "ppi");
        panel = new ScaledPanel(frame);
    }
    // The panel is a child of the frame and goes with it. A frame is deleted by wxWidgets with a
    // delay, from idle processing.
    ~PPISupportTest() override { frame->Destroy(); }

    /// The element-style change as the controller walks a window through it.
    void changeStyle(ElementStyle style)
    {
        // The same event object passes through all four calls. Afterwards the scaling lock must be
        // free again, unless the caller already held it.
        const ElementStyleEvent event(style, PREFERENCE);
        panel->updateElementStyle(event);
        panel->beforeElementStyleChange(event);
        panel->onElementStyleChange(event);
        panel->afterElementStyleChange(event);
    }

    wxFrame* frame;
    ScaledPanel* panel;
};

}  // namespace

TEST_F(PPISupportTest, AWindowGetsItsScaledSizesAndFollowsTheElementStyle)
{
    // The returned pointer stays valid across changes and the value behind it is rewritten: 10 in
    // the normal style, 4 in the extra small one. Read through the pointer each time rather than
    // keeping a copy.
    int* width = panel->addScalableSize(BaseSize<int>(10).xsmall(4));
    wxSize* size = panel->addScalableSize(BaseSize<wxSize>(wxSize(30, 20)).xsmall(wxSize(15, 10)));
    wxString* text = panel->addScalableSize(BaseSize<wxString>("wide").xsmall("narrow"));
    panel->updatePPI();
    EXPECT_EQ(*width, 10);
    EXPECT_EQ(*size, wxSize(30, 20));
    EXPECT_TRUE(panel->isAutoUpdateEnabled());
    EXPECT_EQ(panel->updates, 1);

    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(*width, 4);
    EXPECT_EQ(*size, wxSize(15, 10));
    EXPECT_EQ(*text, "narrow");
    EXPECT_EQ(panel->updates, 2);
    EXPECT_FALSE(panel->isScalingLocked());
    // The pointer also serves as the key by which the unscaled base size is found again.
    EXPECT_EQ(panel->getScalableBaseSize(width).get(ELEMENT_STYLE_EXTRA_SMALL), 4);

    changeStyle(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(*width, 10);
}

TEST_F(PPISupportTest, PlainSizesDoNotRegisterWithTheController)
{
    // A base size without an extra small variant has nothing to follow, so automatic updating
    // stays off. The value 12 is there at once, without a call of updatePPI.
    int* cell = panel->addScalableSize(BaseSize<int>(12));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    panel->addScalableSpacer(sizer, BaseSize<int>(3));
    EXPECT_EQ(*cell, 12);
    EXPECT_FALSE(panel->isAutoUpdateEnabled());
}

TEST_F(PPISupportTest, SpacersFollowTheirSizersOrientationAndStayHidden)
{
    auto* vertical = new wxBoxSizer(wxVERTICAL);
    auto* horizontal = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGridSizer(2);
    vertical->Add(horizontal);
    vertical->Add(grid);
    panel->SetSizer(vertical);
    // One base size gives different spacers: the vertical sizer uses it as a height, (0, 2) in the
    // extra small style, the horizontal one as a width, (2, 0).
    const BaseSize<int> size = BaseSize<int>(8).xsmall(2);
    wxSizerItem* down = panel->addScalableSpacer(vertical, size);
    wxSizerItem* across = panel->addScalableSpacer(horizontal, size);
    // A grid sizer has no orientation; its spacer is expected to take the width.
    wxSizerItem* inGrid = panel->insertScalableSpacer(grid, 0, size);
    EXPECT_EQ(down->GetSpacer(), wxSize(0, 8));  // as the box sizer added it
    // Giving a spacer its new size must not make a hidden one visible again.
    across->Show(false);

    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(down->GetSpacer(), wxSize(0, 2));
    EXPECT_EQ(across->GetSpacer(), wxSize(2, 0));
    EXPECT_EQ(inGrid->GetSpacer(), wxSize(2, 0));
    EXPECT_FALSE(across->IsShown());

    panel->updateScalableSpacer(down, BaseSize<int>(5));
    EXPECT_EQ(down->GetSpacer(), wxSize(0, 5));
    // A spacer that the sizer deletes leaves the support's lists.
    vertical->Remove(2);
    // Index 2 was the spacer "down", behind the two sizers at 0 and 1. Its pointer is dead from
    // here on, so only "across" is read after this change, which would touch the deleted item if
    // it were still listed.
    changeStyle(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(across->GetSpacer(), wxSize(8, 0));
}

TEST_F(PPISupportTest, BordersAndPanelsAreRescaled)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* child = new wxPanel(panel);
    wxSizerItem* item = sizer->Add(child, 0, wxALL, 0);
    // The border goes from 0 to 6 as soon as the item is added, before any style change.
    panel->addScalableBorderItem(item, BaseSize<int>(6).xsmall(3));
    EXPECT_EQ(item->GetBorder(), 6);

    auto* inner = new wxPanel(panel);
    auto* gone = new wxPanel(panel);
    panel->addScalablePanel(inner, BaseSize<wxSize>(wxSize(40, 30)).xsmall(wxSize(20, 15)));
    // The new size is applied at once, yet the base stored for later changes is still the first.
    // That is why the style change below ends at 20 x 15, a size the second base does not contain.
    panel->addScalablePanel(inner, BaseSize<wxSize>(wxSize(99, 99)));  // keeps the first base
    panel->addScalablePanel(gone, BaseSize<wxSize>(wxSize(50, 50)).xsmall(wxSize(5, 5)));
    EXPECT_EQ(inner->GetSize(), wxSize(99, 99));
    EXPECT_EQ(inner->GetMinSize(), wxSize(99, 99));
    // The style change below must pass over this panel; an entry left behind would lead to a
    // deleted window.
    delete gone;

    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(item->GetBorder(), 3);
    EXPECT_EQ(inner->GetSize(), wxSize(20, 15));
    EXPECT_EQ(inner->GetMinSize(), wxSize(20, 15));
}

TEST_F(PPISupportTest, AStyleChangeDuringAScalingIsSkippedAndLeavesTheGuard)
{
    int* cell = panel->addScalableSize(BaseSize<int>(10).xsmall(4));
    // The test takes the lock itself and so plays the part of a scaling in progress. The style
    // change may neither rescale nor release a lock it did not take.
    ASSERT_TRUE(panel->tryLockScaling());  // a scaling of this window is under way
    const int updatesBefore = panel->updates;
    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(*cell, 10);
    EXPECT_EQ(panel->updates, updatesBefore);
    // The mark for a skipped change lasts only for the change itself, while the lock stays with
    // its holder.
    EXPECT_FALSE(panel->isStyleChangeSkipped());
    EXPECT_TRUE(panel->isScalingLocked());
    panel->unlockScaling();
    // The new style was noted although the scaling was skipped, so an ordinary update after the
    // unlock brings the size from 10 to 4.
    panel->updatePPI();
    EXPECT_EQ(*cell, 4);
}

TEST_F(PPISupportTest, SharedStylesAreAdoptedRemovedAndCollectedAtShutdown)
{
    Styles* shared = panel->createStyles();
    EXPECT_TRUE(shared->isShared());
    auto* twice = new Styles();
    // Adding the same record twice makes one entry. After a single removal only the record from
    // createStyles is left, hence the size of 1.
    panel->addStyles(twice);
    panel->addStyles(twice);
    Styles stranger;
    EXPECT_FALSE(panel->removeStyles(&stranger));
    EXPECT_TRUE(panel->removeStyles(twice));
    EXPECT_EQ(panel->getSharedStyles().size(), 1U);
    // Removing a record takes it off the list and does not delete it; that is left to the caller.
    delete twice;

    // The clone carries the base width of 20 and 10 with it and follows the style once it is
    // added. The source is taken off the list before it is deleted, so that the list holds no dead
    // pointer.
    auto* record = shared->setScaledWidth(BaseSize<int>(20).xsmall(10)).clone();
    panel->removeStyles(shared);
    delete shared;
    panel->addStyles(record);
    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(record->getScaledWidth(), 10);
    // Disposing empties the window's list but leaves the records alive until cleanUp, so the test
    // must not delete the clone itself.
    panel->disposeSharedStyles();
    EXPECT_TRUE(panel->getSharedStyles().empty());
    PPISupport::cleanUp();  // deletes the record
}

TEST_F(PPISupportTest, SilentDcsAreCountedAndReleased)
{
    // The count covers the whole process, so the checks compare with its value at the start
    // instead of with zero.
    const int before = PPISupport::getSilentDCCount();
    {
        PPISupport windowless(new Styles());
        EXPECT_EQ(windowless.getSilentDc(), nullptr);
        EXPECT_EQ(PPISupport::getSilentDCCount(), before);
    }
    ASSERT_NE(panel->getSilentDc(), nullptr);
    // Repeated calls return the same DC, which is therefore counted once.
    EXPECT_EQ(panel->getSilentDc(), panel->getSilentDc());
    EXPECT_EQ(PPISupport::getSilentDCCount(), before + 1);
    panel->deleteSilentDC();
    EXPECT_EQ(PPISupport::getSilentDCCount(), before);
    // Finding the scale must leave no DC behind, as the unchanged count shows.
    EXPECT_EQ(panel->determineLinuxScale(), 1.0);
    EXPECT_EQ(PPISupport::getSilentDCCount(), before);

    // A window destroyed while holding its DC releases it.
    auto* other = new ScaledPanel(frame);
    other->getSilentDc();
    EXPECT_EQ(PPISupport::getSilentDCCount(), before + 1);
    delete other;
    EXPECT_EQ(PPISupport::getSilentDCCount(), before);

    // Declared outside the block so that it outlives the support that points to it. A DC set from
    // outside is not counted, and deleteSilentDC leaves it in place.
    wxMemoryDC external;
    {
        PPISupport support(new Styles());
        support.setSilentDc(&external);
        support.deleteSilentDC();
        EXPECT_EQ(support.getSilentDc(), &external);
    }
    EXPECT_EQ(PPISupport::getSilentDCCount(), before);
    EXPECT_EQ(PPISupport::getGUIResourceInfo().silentDCs, before);
}

TEST(PPISupportReportTest, TheResourceReportHasFiveLines)
{
    struct Lines : wxLog {
        std::vector<std::string> lines;
        // Overriding at this level delivers the bare message, without a time or level prefix, so a
        // test can check how a line begins.
        void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
        {
            lines.push_back(message.utf8_string());
        }
    } capture;
    Fonts::getInstance();
    wxLog* previous = wxLog::SetActiveTarget(&capture);
    PPISupport::logGUIResourceInfo();
    // The target is put back before the first assertion, because a failing ASSERT returns from the
    // test and the log would be left pointing at a local object.
    wxLog::SetActiveTarget(previous);
    ASSERT_EQ(capture.lines.size(), 5U);
    // With a start position of 0, rfind can match only at the beginning, so this is a test for a
    // prefix.
    EXPECT_EQ(capture.lines[0].rfind("Silent DCs: ", 0), 0U);
    EXPECT_EQ(capture.lines[4].rfind("wxFont Objects: ", 0), 0U);
    EXPECT_EQ(PPISupport::getGUIResourceInfo().fontObjects, 35);
}
