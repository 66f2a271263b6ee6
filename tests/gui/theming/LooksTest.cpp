/*
 * Pins down what the style records contain after a theme has been applied: sizes, colours, fonts
 * and opacities for buttons, editors, entities, groups, options, scroll bars and switches. A
 * typical test constructs a record for a theme, calls applyTheme() and reads the getters; until
 * that call the record holds only defaults. Sizes that depend on the element style are read after
 * scale(), which changes the record itself. Further tests cover unknown themes, highlighting and
 * cloning.
 */
#include "gui/pgf/painted/theming/ButtonStyles.h"
#include "gui/pgf/painted/theming/EditorStyles.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/pgf/painted/theming/OptionStyles.h"
#include "gui/pgf/painted/theming/ScrollBarStyles.h"
#include "gui/pgf/painted/theming/SwitchStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const wxColour WHITE(255, 255, 255);

/// The value a record shows for a property after rescaling it to `style` at factor 1.
template <typename Record, typename Getter>
int valueAt(Record& record, ElementStyle style, Getter getter)
{
    record.scale(1.0, style);
    return (record.*getter)();
}

// Compares a sample of properties with their defaults: no scalable sizes, opacity 100, font
// FONT_30, and cursor and plain colours unset. Hovered, selected and border colours are not looked
// at.
bool isUntouched(const Styles& styles)
{
    return styles.countScalableSizes() == 0 && !styles.getCursor().IsOk() &&
           styles.getOpacity() == 100 && !styles.getBackgroundColor().IsOk() &&
           !styles.getForegroundColor().IsOk() && styles.getFont() == FONT_30;
}

}  // namespace

TEST(ButtonStylesTest, NoThemeLeavesTheRecordAsConstructed)
{
    ButtonStyles styles(THEME_NONE);
    // The theme is passed explicitly because a Themeable that stores THEME_NONE does not call its
    // hook for a bare applyTheme(), and then the test would not reach the code that handles this
    // theme.
    styles.applyTheme(THEME_NONE);
    EXPECT_TRUE(isUntouched(styles));
}

TEST(ButtonStylesTest, UnknownNumbersSetOnlyCursorAndImageOpacities)
{
    // The cursor and the opacities are set for these numbers although no sizes or background
    // follow, so isUntouched() would be false here, unlike for THEME_NONE. The last number, 254,
    // is the direct neighbour of THEME_NONE, which is 255.
    for (const int theme : {21, 25, 29, 31, 34, 38, 41, 100, 254}) {
        SCOPED_TRACE(theme);
        ButtonStyles styles(static_cast<Theme>(theme));
        styles.applyTheme();
        EXPECT_TRUE(styles.getCursor().IsOk());
        EXPECT_EQ(styles.getOpacity(), 50);
        EXPECT_EQ(styles.getOpacityDisabled(), 30);
        EXPECT_EQ(styles.getOpacityFocused(), 80);
        EXPECT_EQ(styles.getOpacityHovered(), 100);
        EXPECT_EQ(styles.getOpacitySelected(), 90);
        EXPECT_EQ(styles.countScalableSizes(), 0);
        EXPECT_FALSE(styles.getBackgroundColor().IsOk());
        EXPECT_EQ(styles.getFont(), FONT_30);
    }
}

TEST(ButtonStylesTest, CommonButtonSizesComeBeforeTheThemesOwn)
{
    ButtonStyles styles(THEME_LIGHT_LABEL_BUTTON);
    styles.applyTheme();
    // Read without a call of scale(), so these are the sizes as applyTheme() leaves them.
    EXPECT_EQ(styles.getHeight(), 32);
    EXPECT_EQ(styles.getScaledPaddingLeft(), 9);
    EXPECT_EQ(styles.getScaledPaddingTop(), 4);
    EXPECT_EQ(styles.getFont(), FONT_3);
    EXPECT_EQ(styles.getBackgroundColor(), BUTTON_INNER_CLR);
    EXPECT_EQ(styles.getBackgroundColorSelected(), BUTTON_SELECTED_CLR);
    EXPECT_EQ(styles.getBorderColorHovered(), BUTTON_BORDER_HOVERED_CLR);
}

TEST(ButtonStylesTest, LabelButtonEndsWithTheToolBarLook)
{
    ButtonStyles styles(THEME_LABEL_BUTTON);
    styles.applyTheme();
    EXPECT_EQ(styles.getBorderColor(), BUTTON_BORDER_CLR);
    EXPECT_EQ(styles.getBackgroundColor(), BUTTON_INNER_CLR);
    EXPECT_EQ(styles.getForegroundColor(), BUTTON_LABEL_CLR);
    // The light label button above has a top padding of 4; the 9 here shows that the values
    // written last are the ones that stay.
    EXPECT_EQ(styles.getScaledPaddingTop(), 9);
    EXPECT_EQ(styles.getScaledSpace(), 9);
}

TEST(ButtonStylesTest, PerStyleSizesOfTheThemes)
{
    ButtonStyles option(THEME_OPTION_PANEL_BUTTON);
    option.applyTheme();
    for (const ElementStyle style : {0, 1, 2}) {
        SCOPED_TRACE(int(style));
        // The height is tied to the shared table and not to a fixed number, so a change of the
        // base heights moves this button along, always 2 below.
        EXPECT_EQ(valueAt(option, style, &Styles::getHeight), BUTTON_HEIGHT_BASE.get(style) - 2);
    }

    ButtonStyles rounded(THEME_SERVICE_ROUNDED_BUTTON);
    rounded.applyTheme();
    // The styles are read from 2 down to 0 on the same record. Each rescaling has to start from
    // the base sizes and not from the previous result, or the later values would be off.
    EXPECT_EQ(valueAt(rounded, 2, &Styles::getWidth), 130);
    EXPECT_EQ(valueAt(rounded, 1, &Styles::getWidth), 130);
    EXPECT_EQ(valueAt(rounded, 0, &Styles::getWidth), 100);
    EXPECT_EQ(valueAt(rounded, 2, &Styles::getScaledBorderRadius), 14);
    EXPECT_EQ(valueAt(rounded, 0, &Styles::getScaledBorderRadius), 11);

    ButtonStyles selector(THEME_AREA_SELECTOR);
    selector.applyTheme();
    EXPECT_EQ(valueAt(selector, 2, &Styles::getScaledPaddingRight), 1);
    EXPECT_EQ(valueAt(selector, 1, &Styles::getScaledPaddingRight), 1);
    EXPECT_EQ(valueAt(selector, 0, &Styles::getScaledPaddingRight), 9);

    ButtonStyles tab(THEME_VIEW_SELECTOR_TAB);
    tab.applyTheme();
    EXPECT_EQ(valueAt(tab, 2, &Styles::getScaledPaddingLeft), 32);
    EXPECT_EQ(valueAt(tab, 1, &Styles::getScaledPaddingLeft), 20);
    EXPECT_EQ(valueAt(tab, 0, &Styles::getScaledPaddingLeft), 16);

    ButtonStyles tile(THEME_TILE_BUTTON);
    tile.applyTheme();
    // Style 0 at factor 2 gives 320, which is a side of 160 at factor 1.
    tile.scale(2.0, 0);
    EXPECT_EQ(tile.getSize(), wxSize(320, 320));
}

TEST(ButtonStylesTest, ThemesAddUp)
{
    ButtonStyles styles(THEME_NONE);
    // The second theme is written over the first without clearing the record, so the order of the
    // two calls matters. getTheme() reports only the one applied last.
    styles.applyTheme(THEME_IMAGE_BUTTON);
    styles.applyTheme(THEME_SHOW_PANEL_BUTTON);
    EXPECT_EQ(styles.getScaledPaddingLeft(), 0);
    EXPECT_EQ(styles.getScaledPaddingRight(), 0);
    EXPECT_EQ(styles.getWidth(), 9);
    EXPECT_EQ(styles.getBackgroundColor(), HEADER_BG_CLR);
    EXPECT_EQ(styles.getBackgroundColorHovered(), wxColour(55, 62, 68));
    EXPECT_EQ(styles.getTheme(), THEME_SHOW_PANEL_BUTTON);
}

TEST(ButtonStylesTest, CloneIsEqualAndIndependent)
{
    ButtonStyles source(THEME_DARK_LABEL_BUTTON);
    source.applyTheme();
    source.scale(2.0, ELEMENT_STYLE_SMALL);
    // clone() returns a plain pointer that the caller has to own. The copy carries the scaled
    // state along: a height of 32 at factor 2 reads 64 without another scale().
    std::unique_ptr<ButtonStyles> copy(source.clone());
    EXPECT_EQ(copy->getHeight(), 64);
    EXPECT_EQ(copy->getBorderColor(), BUTTON_BORDER_CLR_ON_DARK_BG);
    EXPECT_EQ(copy->getTheme(), THEME_DARK_LABEL_BUTTON);
    EXPECT_EQ(copy->countScalableSizes(), source.countScalableSizes());
    EXPECT_DOUBLE_EQ(copy->getScaleFactor(), 2.0);

    // Changing the copy must not reach the source, so the two may share no sizes or colours.
    copy->setScaledHeight(5);
    copy->setBorderColor(*wxRED);
    EXPECT_EQ(source.getHeight(), 64);
    EXPECT_EQ(source.getBorderColor(), BUTTON_BORDER_CLR_ON_DARK_BG);
}

TEST(EditorStylesTest, MarginsAndBackgroundsPerTheme)
{
    EditorStyles unknown(THEME_MENU_OPTION);
    unknown.applyTheme();
    EXPECT_TRUE(isUntouched(unknown));

    EditorStyles view(THEME_VIEW_EDITOR);
    view.applyTheme();
    EXPECT_EQ(view.getScaledMarginTop(), 20);
    EXPECT_EQ(view.getScaledMarginLeft(), 60);
    EXPECT_EQ(view.getScaledMarginRight(), 74);
    EXPECT_EQ(view.getBackgroundColor(), EDITOR_BG_CLR);

    EditorStyles ai(THEME_AI_EDITOR);
    ai.applyTheme();
    // Style 2 is not simply a smaller margin than style 0 throughout: here the left margin grows
    // from 30 to 36, while the right margin of the pin editor below shrinks from 94 to 82.
    EXPECT_EQ(valueAt(ai, 2, &Styles::getScaledMarginLeft), 30);
    EXPECT_EQ(valueAt(ai, 0, &Styles::getScaledMarginLeft), 36);  // 60 - 24
    EXPECT_EQ(valueAt(ai, 2, &Styles::getScaledMarginRight), 33);
    EXPECT_EQ(ai.getBackgroundColor(), AI_BG_CLR);

    EditorStyles upload(THEME_UPLOAD_EDITOR);
    upload.applyTheme();
    EXPECT_EQ(upload.getScaledMarginRight(), 32);
    EXPECT_EQ(upload.getBackgroundColor(), WHITE);

    EditorStyles pin(THEME_PASSAGE_PIN_EDITOR);
    pin.applyTheme();
    EXPECT_EQ(valueAt(pin, 2, &Styles::getScaledMarginTop), 25);
    EXPECT_EQ(valueAt(pin, 2, &Styles::getScaledMarginRight), 94);
    EXPECT_EQ(valueAt(pin, 0, &Styles::getScaledMarginRight), 82);
    EXPECT_EQ(pin.getBackgroundColorHighlighted(), PINBOARD_SELECTION_CLR);
    EXPECT_EQ(pin.countScalableSizes(), 4);
}

TEST(EntityStylesTest, CommonSettingsForEveryThemeColoursOnlyForKnownOnes)
{
    // Unlike buttons, entities get padding, font and opacity even for THEME_NONE. Only the colours
    // wait for a theme the class knows.
    for (const Theme theme : {THEME_NONE, THEME_DARK_LABEL_BUTTON}) {
        EntityStyles styles(theme);
        styles.applyTheme(theme);
        EXPECT_EQ(styles.getScaledPaddingLeft(), 22);
        EXPECT_EQ(styles.getFont(), FONT_10);
        EXPECT_EQ(styles.getOpacity(), 50);
        EXPECT_FALSE(styles.getBackgroundColor().IsOk());
        EXPECT_FALSE(styles.getForegroundColor().IsOk());
    }
    EntityStyles dark(THEME_DARK_ENTITY);
    // Set before the theme to prove that applyTheme() actively clears this colour. Without it the
    // check below would pass on a record that never had one.
    dark.setForegroundColorSelected(*wxRED);
    dark.applyTheme();
    EXPECT_EQ(dark.getForegroundColor(), PAINTED_ENTITY_DARK_FG_CLR);
    EXPECT_EQ(dark.getBackgroundColorDragging(), BUTTON_INNER_CLR_ON_DARK_BG);
    EXPECT_FALSE(dark.getForegroundColorSelected().IsOk());

    EntityStyles light(THEME_LIGHT_ENTITY);
    light.applyTheme();
    EXPECT_EQ(light.getBackgroundColor(), COMMENT_EDITOR_BG_CLR);
    // Unset means that a dragged light row falls back to its plain background.
    EXPECT_FALSE(light.getBackgroundColorDragging().IsOk());
}

TEST(EntityStylesTest, HighlightChangesTheNormalBackgroundUntilItEnds)
{
    EntityStyles dark(THEME_DARK_ENTITY);
    dark.applyTheme();
    // Highlighting overwrites the plain background itself, so ending it has to bring back the
    // colour of the theme. The group checks that its own background returns and not that of an
    // entity with the same theme.
    dark.setHighlighted(true);
    EXPECT_EQ(dark.getBackgroundColor(), PINPOPUP_SELECTION_CLR);
    dark.setHighlighted(false);
    EXPECT_EQ(dark.getBackgroundColor(), PAINTED_ENTITY_DARK_BG_CLR);

    GroupStyles group(THEME_DARK_ENTITY);
    group.applyTheme();
    EXPECT_EQ(group.getBackgroundColor(), WIDGET_FILTER_ITEM_GROUP_BG_CLR);
    group.setHighlighted(true);
    EXPECT_EQ(group.getBackgroundColor(), PINPOPUP_SELECTION_CLR);
    group.setHighlighted(false);
    EXPECT_EQ(group.getBackgroundColor(), WIDGET_FILTER_ITEM_GROUP_BG_CLR);

    EntityStyles pin(THEME_PIN_ENTITY);
    pin.applyTheme();
    pin.setHighlighted(true);
    EXPECT_EQ(pin.getBackgroundColor(), PINBOARD_SELECTION_CLR);
    std::unique_ptr<EntityStyles> copy(group.clone());
    // Held through a base pointer, the copy must still be a GroupStyles; a copy made as a plain
    // EntityStyles would lose the group's background.
    EXPECT_NE(dynamic_cast<GroupStyles*>(copy.get()), nullptr);
}

TEST(OptionStylesTest, DeleteEntryEndsRed)
{
    OptionStyles menu(THEME_MENU_OPTION);
    menu.applyTheme();
    EXPECT_EQ(menu.getForegroundColor(), LABEL_CLR);
    EXPECT_EQ(menu.getScaledStandardHeight(), 44);
    EXPECT_TRUE(menu.isExpand());
    EXPECT_EQ(menu.getFont(), FONT_33);

    OptionStyles remove(THEME_MENU_DELETE_OPTION);
    remove.applyTheme();
    // The delete entry keeps the menu background and differs in its text colour.
    EXPECT_EQ(remove.getForegroundColor(), MENU_DELETE_OPTION_TEXT_CLR);
    EXPECT_EQ(remove.getBackgroundColor(), MENU_BG_CLR);

    OptionStyles dropDown(THEME_DROPDOWN_OPTION);
    dropDown.applyTheme();
    EXPECT_EQ(dropDown.getBackgroundColorSelected(), DROPDOWN_POPUP_SELECTION_CLR);
    EXPECT_FALSE(dropDown.getBorderColorFocused().IsOk());

    OptionStyles none(THEME_NONE);
    none.applyTheme(THEME_NONE);
    EXPECT_TRUE(isUntouched(none));
}

TEST(ScrollBarStylesTest, OnlyTheTwoEditorThemesColour)
{
    ScrollBarStyles ai(THEME_AI_EDITOR);
    ai.applyTheme();
    EXPECT_EQ(ai.getBackgroundColor(), AI_BG_CLR);
    ScrollBarStyles upload(THEME_UPLOAD_EDITOR);
    upload.applyTheme();
    EXPECT_EQ(upload.getBackgroundColor(), DIALOG_BG_CLR);
    // A theme the editors know can still mean nothing to the scroll bars, which then keep their
    // defaults.
    ScrollBarStyles other(THEME_VIEW_EDITOR);
    other.applyTheme();
    EXPECT_TRUE(isUntouched(other));
}

TEST(SwitchStylesTest, WholeElementGetsTheHeightSidesTheSelectedColours)
{
    // The scope decides which part of the theme is applied. The full scope gets height, space and
    // the plain background, while the sides get the font and the selected colours.
    SwitchStyles whole(THEME_MEDIA_SETTINGS_SWITCH, SCOPE_FULL);
    whole.applyTheme();
    EXPECT_EQ(whole.getHeight(), 36);
    EXPECT_EQ(whole.getScaledSpace(), 4);
    EXPECT_EQ(whole.getBackgroundColor(), GLOBAL_SWITCH_BG);
    EXPECT_FALSE(whole.getBackgroundColorSelected().IsOk());

    for (const ScopeId side : {SCOPE_SWITCH_LEFT, SCOPE_SWITCH_RIGHT}) {
        SwitchStyles styles(THEME_MEDIA_SETTINGS_SWITCH, side);
        styles.applyTheme();
        // A height of -1 is what the getter returns when none was set.
        EXPECT_EQ(styles.getHeight(), -1);
        EXPECT_EQ(styles.getBackgroundColorSelected(), Q7_ORANGE);
        EXPECT_EQ(styles.getForegroundColorSelected(), LABEL_CLR);
        EXPECT_EQ(styles.getFont(), FONT_27);
        std::unique_ptr<SwitchStyles> copy(styles.clone());
        // The scope has to survive cloning, since a copy that is themed again would otherwise be
        // treated as another part of the switch.
        EXPECT_EQ(copy->getScopeId(), side);
    }

    SwitchStyles other(THEME_DARK_ENTITY, SCOPE_FULL);
    other.applyTheme();
    EXPECT_TRUE(isUntouched(other));
}
