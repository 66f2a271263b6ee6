#include "gui/draw/Q7VerticalLabel.h"

#include "gui/LogCapture.h"
#include "gui/draw/WindowCapture.h"
#include "gui/fonts/Fonts.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/styles/Colours.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdlib>

namespace {

/// Walks every registered component (the fonts first) through a change to `style`, as the
/// controller does.
void walkTo(ElementStyle style)
{
    const ElementStyleEvent event(style, PREFERENCE);
    auto* controller = ElementStyleAwarenessController::getInstance();
    controller->process([&event](ElementStyleAwareness* c) { c->updateElementStyle(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->beforeElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->onElementStyleChange(event); });
    controller->process([&event](ElementStyleAwareness* c) { c->afterElementStyleChange(event); });
}

class Q7VerticalLabelTest : public ::testing::Test {
protected:
    Q7VerticalLabelTest()
    {
        Fonts::initFonts();
        frame = new wxFrame(nullptr, wxID_ANY, "vertical label", wxPoint(0, 0));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
    }
    ~Q7VerticalLabelTest() override
    {
        walkTo(ELEMENT_STYLE_NORMAL);
        frame->Destroy();
    }

    /// The width of `text` in the current size of the named font.
    int textLength(const wxString& text, FontName font) const
    {
        wxClientDC dc(panel);
        dc.SetFont(*Fonts::getFont(font));
        return dc.GetTextExtent(text).x;
    }

    // The font registry reports its choice of faces; the toolkit would show that in a box.
    LogCapture log;
    wxFrame* frame;
    wxPanel* panel;
};

/// The rows and columns of a picture that hold text pixels (far darker than the white ground).
struct Ink {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;

    explicit Ink(const wxImage& image)
    {
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    }
    bool any() const { return top >= 0; }
};

}  // namespace

TEST_F(Q7VerticalLabelTest, BestSizeIsOneItemHeightWideAndAsHighAsTheTextIsLong)
{
    auto* label = new Q7VerticalLabel(panel, "Interviews");
    EXPECT_EQ(label->GetLabel(), "Interviews");
    EXPECT_EQ(label->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(label->GetName(), "panel");
    EXPECT_EQ(label->GetBestSize(), wxSize(44, textLength("Interviews", FONT_31)));

    label->setLabel("Interviews and field notes");
    EXPECT_EQ(label->GetLabel(), "Interviews and field notes");
    EXPECT_EQ(label->GetBestSize(), wxSize(44, textLength("Interviews and field notes", FONT_31)));
}

TEST_F(Q7VerticalLabelTest, BestSizeFollowsTheElementStyle)
{
    auto* label = new Q7VerticalLabel(panel, BaseSize<wxString>("Documents").xsmall("Docs"));
    label->setFont(FONT_33);  // 16 pt, 13 pt in the extra-small style
    EXPECT_EQ(label->getText(), "Documents");
    const int normalLength = textLength("Documents", FONT_33);
    EXPECT_EQ(label->GetBestSize(), wxSize(44, normalLength));

    walkTo(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(label->getText(), "Docs");
    EXPECT_EQ(label->GetLabel(), "Docs");
    EXPECT_EQ(label->GetBestSize(), wxSize(32, textLength("Docs", FONT_33)));

    walkTo(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(label->GetBestSize(), wxSize(44, normalLength));
}

TEST_F(Q7VerticalLabelTest, TextRunsUpFromTheBottomEdgeCentredAndIsCutAtTheTop)
{
    struct Case {
        const char* name;
        wxString text;
        bool reachesTop;
    };
    const Case cases[] = {
        {"a short text stays at the bottom", "Abc", false},
        {"a long text is cut at the top", wxString('M', 40), true},
    };
    constexpr int height = 160;
    frame->SetClientSize(44, height);
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = new Q7VerticalLabel(panel, c.text);
        label->SetSize(0, 0, 44, height);
        const wxImage picture = WindowCapture::captureWhenSettled(label, 10000);
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetSize(), wxSize(44, height));
        const Ink ink(picture);
        ASSERT_TRUE(ink.any());
        // The first letter sits on the bottom edge (a small margin for the font's descent).
        EXPECT_GE(ink.bottom, height - 12);
        if (c.reachesTop) {
            EXPECT_EQ(ink.top, 0);
        } else {
            EXPECT_GT(ink.top, height / 2);
        }
        // Centred across the width: the glyphs' line height is centred, the ink within it.
        EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 22), 6);
        label->Destroy();
    }
}
