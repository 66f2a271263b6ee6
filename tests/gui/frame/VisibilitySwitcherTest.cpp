// The visibility switcher: process-wide ids and one shown group at a time.
#include "gui/frame/VisibilitySwitcher.h"

#include "gui/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

TEST(VisibilitySwitcherTest, IdsAreUniqueAcrossSwitchersAndOneGroupIsShownAtATime)
{
    VisibilitySwitcher first;
    VisibilitySwitcher second;
    // The counter is shared by the whole process, and other tests may have drawn from it, so the
    // ids are checked relative to the first one: if that is 7, base is 6 and the next three must
    // be 8, 9 and 10.
    const int base = VisibilitySwitcher::createId() - 1;
    const int a = base + 1;
    const int b = VisibilitySwitcher::createId();
    const int c = VisibilitySwitcher::createId();
    const int d = VisibilitySwitcher::createId();
    EXPECT_EQ(b, base + 2);
    EXPECT_EQ(c, base + 3);
    EXPECT_EQ(d, base + 4);

    controlstest::logToStderr();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "switch");
    auto* one = new wxWindow(frame, wxID_ANY);
    auto* two = new wxWindow(frame, wxID_ANY);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* three = new wxWindow(frame, wxID_ANY);
    wxSizerItem* spacer = outer->AddSpacer(10);
    sizer->Add(three);
    outer->Add(sizer);
    frame->SetSizer(outer);

    first.addWindow(a, one);
    first.addWindow(b, two);
    // -1 stands for no group chosen yet; adding windows does not choose one.
    EXPECT_EQ(first.getShownId(), -1);
    EXPECT_TRUE(first.showOnly(a));
    EXPECT_TRUE(one->IsShown());
    EXPECT_FALSE(two->IsShown());
    // The same id again touches nothing, even after other code changed a member.
    two->Show();
    // The switcher compares the id with the one it remembers and stops there, without looking at
    // the windows.
    EXPECT_FALSE(first.showOnly(a));
    EXPECT_TRUE(two->IsShown());
    // Only windows, all already as asked: nothing changed.
    EXPECT_TRUE(first.showOnly(b));
    // Brings both windows by hand into the state that group a asks for, so the switch below has
    // nothing to change but still remembers a.
    one->Show();
    two->Hide();
    EXPECT_FALSE(first.showOnly(a)) << "every window already as asked";
    EXPECT_FALSE(first.showOnly(a));
    EXPECT_TRUE(first.showOnly(b));
    // Group c has no members in this switcher, so showing it hides the members of a and b.
    EXPECT_TRUE(first.showOnly(c) || !one->IsShown()) << "an id without members hides all";
    EXPECT_FALSE(one->IsShown());
    EXPECT_FALSE(two->IsShown());

    second.addSizerItem(c, spacer);
    second.addSizer(d, sizer);
    EXPECT_TRUE(second.showOnly(c)) << "sizer members always count";
    EXPECT_TRUE(spacer->IsShown());
    // Hiding the sizer of group d hides the window inside it as well.
    EXPECT_FALSE(three->IsShown());
    EXPECT_TRUE(second.show(true));
    EXPECT_TRUE(three->IsShown());
    // show(true) makes every group visible but leaves the remembered id at c.
    EXPECT_EQ(second.getShownId(), c);
    EXPECT_TRUE(second.hide());
    EXPECT_FALSE(spacer->IsShown());
    frame->Destroy();
}

TEST(VisibilitySwitcherTest, ShowWithOnlyWindowsReportsWhetherAnyChanged)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "switch");
    auto* one = new wxWindow(frame, wxID_ANY);
    VisibilitySwitcher switcher;
    const int id = VisibilitySwitcher::createId();
    switcher.addWindow(id, one);
    // Child windows are created visible, so there is nothing to change.
    EXPECT_FALSE(switcher.show(true)) << "already shown";
    EXPECT_TRUE(switcher.hide());
    // The second hide finds the window already hidden and reports no change.
    EXPECT_FALSE(switcher.hide());
    frame->Destroy();
}

}  // namespace
