/*
 * Tests two small popups: one stacks titled explanations, bullets and paragraphs, the other lists
 * entries under a trigger button. The first is checked through its sizer, whose items are read
 * back as a string of letters and whose labels are compared with a table of colours and margins.
 * The second is filled through its canvas, opened, and then measured on the screen together with
 * its scroll bar and trigger. A popup may appear some time after it is opened, so the tests wait
 * until it is shown before they read sizes.
 */
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/popups/CommentPopup.h"

#include "gui/controls/Q7Button.h"
#include "gui/draw/ScrollBar.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedSpacer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include "gui/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

using controlstest::settle;
using controlstest::waitFor;

namespace {

/// The root sizer's items as text: "S9" a spacer of 9, "T" / "D" / "P" a label in the title,
/// detail or paragraph look, "B" a bullet row.
std::string describe(AutomaticFunctionsInfos& info)
{
    std::string text;
    const Styles* title = nullptr;
    // A gap appears as a plain "S" without its size, and an item of another kind adds nothing to
    // the text.
    for (PaintedSizerItem& item : info.getRootSizer()->getSizerItems()) {
        LayoutSupport* object = PaintedSizer::getPrimaryLayoutReference(item);
        if (dynamic_cast<PaintedSpacer*>(object) != nullptr) {
            text += "S";
        } else if (dynamic_cast<PaintedSizer*>(object) != nullptr) {
            text += "B";
        } else if (auto* label = dynamic_cast<PaintedLabel*>(object)) {
            // The first label found defines the title look, and later labels are compared with it
            // by style pointer, not by style values. Each label with another style gives "L", so
            // the text does not tell a detail from a paragraph.
            if (title == nullptr) {
                title = label->getStyles();
            }
            text += label->getStyles() == title ? "T" : "L";
        }
    }
    return text;
}

class SmallPopupsTest : public controlstest::ShownFrameTest {
protected:
    SmallPopupsTest() { show(); }
    // This runs after the destructor of a derived fixture, so events left behind by destroying its
    // popup are handled while the frame still exists.
    ~SmallPopupsTest() override { testsupport::waitForInputHandled(); }
};

TEST_F(SmallPopupsTest, InfoEntriesAreSeparatedFromWhatCameBefore)
{
    auto* info = new AutomaticFunctionsInfos(frame);
    info->addInfo("First", "Explained");
    EXPECT_EQ(describe(*info), "TL") << "no gap before the first entry";
    info->addBullet("point");
    info->addParagraph("text");
    info->addInfo("Second", "Explained too");
    // The first entry gives "TL", the bullet "B", the paragraph "L", and the second entry "STL"
    // with its gap in front.
    EXPECT_EQ(describe(*info), "TLBLSTL") << "a later entry opens with a gap, also after others";

    // The indexes follow the order of the calls above: title, detail, bullet row, paragraph.
    const auto& items = info->getRootSizer()->getSizerItems();
    auto* title = dynamic_cast<PaintedLabel*>(PaintedSizer::getPrimaryLayoutReference(items[0]));
    auto* detail = dynamic_cast<PaintedLabel*>(PaintedSizer::getPrimaryLayoutReference(items[1]));
    auto* bullet = dynamic_cast<PaintedSizer*>(PaintedSizer::getPrimaryLayoutReference(items[2]));
    auto* paragraph =
        dynamic_cast<PaintedLabel*>(PaintedSizer::getPrimaryLayoutReference(items[3]));
    // A cast to the wrong type gives null, and the code below uses these pointers without a
    // further check.
    ASSERT_TRUE(title && detail && bullet && paragraph);
    // A bullet row is a sizer of its own, with the mark first and the text second.
    auto* mark = dynamic_cast<PaintedLabel*>(
        PaintedSizer::getPrimaryLayoutReference(bullet->getSizerItems()[0]));
    auto* bulletText = dynamic_cast<PaintedLabel*>(
        PaintedSizer::getPrimaryLayoutReference(bullet->getSizerItems()[1]));
    ASSERT_TRUE(mark && bulletText);
    EXPECT_EQ(mark->getText(), wxString::FromUTF8("\u2022"));

    struct Case {
        const char* name;
        PaintedLabel* label;
        wxColour colour;
        int marginTop;
        int marginBottom;
    };
    const Case cases[] = {
        {"title", title, TEXT_CLR_ON_DARK_BG, 0, 0},
        {"detail", detail, TEXT_CLR_ON_DARK_BG, 9, 9},
        {"bullet mark", mark, TEXT_CLR_ON_DARK_BG, 0, 0},
        {"bullet text", bulletText, AI_WORD_CLR_ON_DARK_BG, 0, 3},
        {"paragraph", paragraph, AI_WORD_CLR_ON_DARK_BG, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label->getStyles()->getForegroundColor(), c.colour);
        EXPECT_EQ(c.label->getStyles()->getScaledMarginTop(), c.marginTop);
        EXPECT_EQ(c.label->getStyles()->getScaledMarginBottom(), c.marginBottom);
    }

    info->open(frame->ClientToScreen(wxPoint(10, 10)));
    ASSERT_TRUE(waitFor([info] { return info->IsShownOnScreen(); }));
    const double scale = info->GetContentScaleFactor();
    // The product is cut to whole pixels: at a scale of 1.25 the width is 375.
    EXPECT_EQ(info->getLayoutWidth(), static_cast<int>(300 * scale));
    // The content may be narrower than the layout width but never wider, so long text has to wrap.
    EXPECT_LE(info->getCanvas()->getBestSize().x, info->getLayoutWidth());
    EXPECT_GT(info->getCanvas()->getBestSize().y, 50);
    info->cancel();
    // The test created this popup and no fixture member holds it, so it is destroyed here.
    info->Destroy();
}

TEST_F(SmallPopupsTest, EmptyInfoPopupOpensWithItsPadding)
{
    auto* info = new AutomaticFunctionsInfos(frame);
    info->open(frame->ClientToScreen(wxPoint(10, 10)));
    ASSERT_TRUE(waitFor([info] { return info->IsShownOnScreen(); }));
    // Without entries only the padding gives the popup a size. The 18 pixels are a lower limit,
    // not the exact size.
    EXPECT_GE(info->GetClientSize().x, 18);
    EXPECT_GE(info->GetClientSize().y, 18);
    info->cancel();
    info->Destroy();
}

/// A comment popup under a trigger button with `count` entries of 20 pixels.
class CommentPopupTest : public SmallPopupsTest {
protected:
    CommentPopupTest()
    {
        auto* panel = new wxPanel(frame);
        trigger = Q7Button::createLabelButton(panel, wxID_ANY, "Comments", THEME_DARK_LABEL_BUTTON);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(trigger, 0, wxALL | wxALIGN_RIGHT, 20);
        panel->SetSizer(sizer);
        // The frame's layout gives the panel its size, and only then can the panel's layout place
        // the trigger. The tests later click at the trigger's position on the screen.
        frame->Layout();
        panel->Layout();
        popup = new CommentPopup(frame, trigger);
    }
    // Only the popup is destroyed by hand; the trigger sits in a panel of the frame and goes with
    // it.
    ~CommentPopupTest() override { popup->Destroy(); }

    std::vector<PaintedArea*> fill(int count)
    {
        std::vector<PaintedArea*> entries;
        // Clearing first lets a test fill the same popup again with another number of entries.
        popup->clear();
        for (int i = 0; i < count; ++i) {
            auto* entry = new PaintedArea(BaseSize<wxSize>(wxSize(-1, 20)), *wxWHITE);
            // The width of -1 leaves the entry's width open, and expanding makes it take what the
            // list offers. That way the entry's width shows how much room the bar takes.
            entry->getStyles()->setExpand(true);
            popup->getCanvas()->getSizer()->add(entry);
            entries.push_back(entry);
        }
        return entries;
    }

    void clickAt(const wxPoint& screen)
    {
        simulator.MouseMove(screen);
        // The move is handled before the click, so the window under the pointer has seen it when
        // the button goes down.
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }

    Q7Button* trigger;
    CommentPopup* popup;
};

TEST_F(CommentPopupTest, BarAppearsFromElevenEntriesAndNarrowsThem)
{
    // Ten entries of 20 pixels make 200 and need no bar; eleven make 220 and do.
    std::vector<PaintedArea*> entries = fill(10);
    popup->open();
    ASSERT_TRUE(waitFor([this] { return popup->IsShownOnScreen(); }));
    EXPECT_FALSE(popup->getScrollBar()->IsShown());
    // Kept as a plain number, because the next fill clears the list and the entries of this round
    // are not used after that.
    const int fullWidth = entries[0]->getFullScopeSize()->x;
    popup->cancel();

    entries = fill(11);
    popup->open();
    ASSERT_TRUE(waitFor([this] { return popup->IsShownOnScreen(); }));
    EXPECT_TRUE(popup->getScrollBar()->IsShown());
    // The bar takes its room from the entries; it does not lie over them.
    EXPECT_EQ(entries[0]->getFullScopeSize()->x,
              fullWidth - popup->getScrollBar()->GetClientSize().x);

    // Moving the bar scrolls the list to the bar's position.
    popup->getScrollBar()->setScrollPosition(15, 0);
    ASSERT_TRUE(waitFor([this] { return popup->getCanvas()->getScrollPos().y == 15; }));
    popup->cancel();
}

TEST_F(CommentPopupTest, TriggerOpensAndClosesIt)
{
    fill(3);
    const wxRect button = trigger->GetScreenRect();
    const wxPoint centre = button.GetPosition() + button.GetSize() / 2;
    clickAt(centre);
    ASSERT_TRUE(waitFor([this] { return popup->IsShown(); }));
    // Right edges together (the placement overlaps by a pixel), the list below the trigger.
    EXPECT_NEAR(popup->GetScreenRect().GetRight(), button.GetRight(), 1);
    EXPECT_GE(popup->GetScreenRect().y, button.GetBottom());
    // The same point is clicked again. The list starts below the trigger and does not cover it, so
    // the click reaches the trigger, and it must close the popup without opening it anew.
    clickAt(centre);
    EXPECT_TRUE(waitFor([this] { return !popup->IsShown(); }));
}

}  // namespace
