/*
 * Checks the shared font registry through its numbered fonts, its reaction to element-style
 * changes and the windows registered with it. The registry is a single instance for the whole
 * process, so style and registrations carry over from one test to the next. The tests expect the
 * sizes of the normal style at their start, and each one that changes the style therefore ends by
 * going back to it. Style changes go through changeStyle, which passes one event through the
 * registry's four steps in a fixed order.
 */
#include "gui/fonts/Fonts.h"

#include <gtest/gtest.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>

namespace {

/// Walks the registry through an element-style change the way the controller does.
void changeStyle(ElementStyle style)
{
    const ElementStyleEvent event(style, PREFERENCE);
    Fonts* fonts = Fonts::getInstance();
    // The same event goes through all four calls: the update first, then the before, on and after
    // steps. A test that left one out would not see the complete change.
    fonts->updateElementStyle(event);
    fonts->beforeElementStyleChange(event);
    fonts->onElementStyleChange(event);
    fonts->afterElementStyleChange(event);
}

bool installed(const wxString& face)
{
    // The list is read from the system on each call, and the false below makes the lookup ignore
    // case.
    const wxArrayString faces = wxFontEnumerator::GetFacenames();
    return faces.Index(face, false) != wxNOT_FOUND;
}

}  // namespace

TEST(FontsTest, ThirtyFiveNamedFontsOnInstalledFaces)
{
    Fonts* fonts = Fonts::getInstance();
    EXPECT_EQ(Fonts::getFontCount(), 35);
    for (int name = FONT_1; name <= FONT_35; ++name) {
        SCOPED_TRACE(name);
        // A null font ends the test here, before the next line would dereference it.
        const wxFont* font = Fonts::getFont(static_cast<FontName>(name));
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsOk());
    }
    // 36 is one past FONT_35; a number without a font gives null, not a neighbouring font.
    EXPECT_EQ(Fonts::getFont(static_cast<FontName>(36)), nullptr);

    // The faces come from the candidate lists and are installed (the system GUI font may be a
    // fontconfig alias such as "Sans").
    const wxString systemFace = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    EXPECT_TRUE(fonts->getUiFace() == systemFace || installed(fonts->getUiFace()));
    EXPECT_TRUE(installed(fonts->getEditorFace())) << fonts->getEditorFace();
    EXPECT_TRUE(installed(fonts->getMonoFace())) << fonts->getMonoFace();
    EXPECT_EQ(Fonts::getFont(FONT_9)->GetFaceName(), fonts->getMonoFace());
    EXPECT_EQ(Fonts::getFont(FONT_8)->GetFaceName(), fonts->getEditorFace());
    EXPECT_TRUE(Fonts::getFont(FONT_32)->GetUnderlined());
    EXPECT_EQ(Fonts::getFont(FONT_1)->GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(Fonts::getFont(FONT_7)->GetNumericWeight(), 300);
    EXPECT_EQ(Fonts::getFont(FONT_9)->GetFamily(), wxFONTFAMILY_TELETYPE);
}

TEST(FontsTest, ElementStyleChangesResizeTheSameFontObjects)
{
    wxFont* one = Fonts::getFont(FONT_1);
    wxFont* eleven = Fonts::getFont(FONT_11);
    // Holds only while the normal style is in effect; the sizes below are measured against it.
    ASSERT_EQ(one->GetPointSize(), 18);

    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    // The font object is resized in place from 18 to 14 points, so a pointer fetched earlier stays
    // valid and shows the new size.
    EXPECT_EQ(Fonts::getFont(FONT_1), one);
    EXPECT_EQ(one->GetPointSize(), 14);
    EXPECT_EQ(eleven->GetPointSize(), 30);
    EXPECT_EQ(Fonts::getFont(FONT_26)->GetPointSize(), 10);
    EXPECT_EQ(Fonts::getFont(FONT_8)->GetPointSize(), 14);

    changeStyle(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(one->GetPointSize(), 18);
    EXPECT_EQ(Fonts::getInstance()->getFontBase(FONT_1).getBaseSize().get(ELEMENT_STYLE_SMALL), 18);
}

TEST(FontsTest, RegisteredWindowsFollowOnlyStyledFonts)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts");
    auto* styled = new wxStaticText(frame, wxID_ANY, "styled");
    auto* fixed = new wxStaticText(frame, wxID_ANY, "fixed");
    auto* removed = new wxStaticText(frame, wxID_ANY, "removed");
    Fonts* fonts = Fonts::getInstance();
    fonts->addWindow(styled, FONT_3);
    fonts->addWindow(fixed, FONT_5);
    fonts->addWindow(removed, FONT_3);
    fonts->removeWindow(removed);
    // Adding a window gives it the font at once, without waiting for a style change.
    EXPECT_EQ(styled->GetFont().GetPointSize(), 16);
    EXPECT_EQ(fixed->GetFont().GetPointSize(), 17);

    changeStyle(ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(styled->GetFont().GetPointSize(), 13);
    EXPECT_EQ(removed->GetFont().GetPointSize(), 16);
    // A size set by hand reveals whether the registry touches this window: reapplying FONT_5 would
    // bring back 17.
    fixed->SetFont(wxFontInfo(8));
    changeStyle(ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(styled->GetFont().GetPointSize(), 16);
    EXPECT_EQ(fixed->GetFont().GetPointSize(), 8);  // not remembered, so not touched

    // The registry outlives the test, so the windows are taken out before the frame destroys them.
    fonts->removeWindow(styled);
    fonts->removeWindow(fixed);
    frame->Destroy();
}
