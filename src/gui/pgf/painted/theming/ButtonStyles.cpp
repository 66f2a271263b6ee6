/*
 * Translates a theme into the concrete look of a button: sizes, font, and colours for the normal,
 * hovered, focused, selected and disabled states. Applying a theme runs in stages: the settings
 * common to the themes, a range check, a first switch with the measures that several themes share,
 * and a second switch with what is particular to one theme. The stages write to the same style
 * record, so a later one overrides an earlier one. No case clears what a previously applied theme
 * has set.
 */
#include "gui/pgf/painted/theming/ButtonStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

#include <wx/cursor.h>

namespace {
const wxColour WHITE(255, 255, 255);
}

ButtonStyles* ButtonStyles::clone() const
{
    return new ButtonStyles(*this);
}

// Sets the normal state only; height, font, padding and the colours of the other states are left
// to the calling case.
void ButtonStyles::applyToolBarButtonLook()
{
    setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
    setBorderColor(BUTTON_BORDER_CLR);
    setForegroundColor(BUTTON_LABEL_CLR);
    setBackgroundColor(BUTTON_INNER_CLR);
}

// To add a button theme, give it a case in the second switch, and list it in the first as well if
// it uses the shared height, side padding and font.
void ButtonStyles::useApplyTheme(Theme theme)
{
    // No theme leaves the record entirely as it was, cursor and opacities included.
    if (theme == THEME_NONE) {
        return;
    }
    setCursor(wxCursor(wxCURSOR_ARROW));
    setDefaultImageResourceOpacities();
    // Relies on the order of the theme values: those after the drop indicator button get only the
    // cursor and the image opacities. A theme placed behind it would never reach its case below.
    if (theme > THEME_DROP_INDICATOR_BUTTON) {
        return;
    }
    // Runs before the second switch, so that a case there can still replace one of these three
    // values.
    switch (theme) {
    case THEME_SERVICE_FILLED_BUTTON:
    case THEME_DARK_LABEL_BUTTON:
    case THEME_LIGHT_LABEL_BUTTON:
    case THEME_AI_ACTION_BUTTON:
    case THEME_COMMENT_SELECTOR_BUTTON:
    case THEME_DARK_ENTITY:
    case THEME_DROP_INDICATOR_BUTTON:
        setScaledHeight(BUTTON_HEIGHT_BASE);
        setScaledPaddingLeftRight(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setFont(FONT_3);
        break;
    default:
        break;
    }

    switch (theme) {
    // Not in the shared group above, so it sets font and height itself; the side padding is not
    // set.
    case THEME_SERVICE_IMAGE_LABEL_BUTTON:
        setFont(FONT_3);
        setScaledHeight(BUTTON_HEIGHT_BASE);
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledPaddingTopBottom(4);
        setForegroundColor(TEXT_CLR_ON_DARK_BG);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setBackgroundColor(BUTTON_INNER_CLR_ON_DARK_BG);
        break;
    // This and the next case differ only in their colours; both fix the width and leave the height
    // open.
    case THEME_SHOW_PANEL_BUTTON:
        setBackgroundColor(HEADER_BG_CLR);
        setBackgroundColorHovered(wxColour(55, 62, 68));
        setScaledWidth(HIDER_WIDTH_BASE);
        break;
    case THEME_HIDE_PANEL_BUTTON:
        setBackgroundColor(FADE_OUT_BG_CLR);
        setBackgroundColorHovered(FADE_OUT_BG_HOVER_CLR);
        setScaledWidth(HIDER_WIDTH_BASE);
        break;
    // Height, side padding and font come from the first switch. A border colour is given for the
    // focused state only.
    case THEME_SERVICE_FILLED_BUTTON:
        setBackgroundColor(Q7X_BG_CLR);
        setBackgroundColorHovered(Q7X_BG_HOVER_CLR);
        setForegroundColor(WHITE);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR_ON_DARK_BG);
        setBackgroundColorDisabled(TEXTCTRL_BG_DARK_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        break;
    case THEME_SERVICE_ROUNDED_BUTTON:
        setFont(FONT_27);
        setBackgroundColor(Q7X_BG_CLR);
        setBackgroundColorHovered(Q7X_BG_HOVER_CLR);
        setForegroundColor(WHITE);
        setScaledHeight(SWITCH_BASED_BUTTON_HEIGHT);
        // A radius of half the height turns the left and right ends into half circles; the two
        // must change together.
        setScaledBorderRadius(SWITCH_BASED_BUTTON_HEIGHT / 2);
        // 130 wide as a rule, 100 at the extra small size.
        setScaledWidth(BaseSize<int>(130).xsmall(100));
        break;
    // Shares colours, height and radius with the rounded service button, but sets no width, has a
    // font of its own and adds disabled colours.
    case THEME_JOB_ROW_BUTTON:
        setFont(FONT_4);
        setBackgroundColor(Q7X_BG_CLR);
        setBackgroundColorHovered(Q7X_BG_HOVER_CLR);
        setForegroundColor(WHITE);
        // The row of a deleted job keeps its place under the pointer, its buttons dimmed.
        setBackgroundColorDisabled(BUTTON_DISABLED_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setScaledHeight(SWITCH_BASED_BUTTON_HEIGHT);
        setScaledBorderRadius(SWITCH_BASED_BUTTON_HEIGHT / 2);
        // Normal, focused and selected get the same opacity, so these states do not differ by it.
        setOpacity(100);
        setOpacityFocused(100);
        setOpacitySelected(100);
        break;
    // The hovered background equals the normal one, so hovering shows in the text and border
    // colours alone. The focused border likewise equals the normal border.
    case THEME_JOB_LIST_BUTTON:
        setFont(FONT_3);
        setBackgroundColor(TEXT_MANAGER_BG_CLR);
        setBackgroundColorHovered(TEXT_MANAGER_BG_CLR);
        setForegroundColor(Q7X_LINK_ON_DARK_BG_CLR);
        setForegroundColorHovered(Q7X_LINK_HOVER_ON_DARK_BG_CLR);
        setBorderColor(Q7X_BG_CLR);
        setBorderColorHovered(Q7X_BG_HOVER_CLR);
        setBorderColorFocused(Q7X_BG_CLR);
        setScaledHeight(BUTTON_HEIGHT_BASE);
        setScaledBorderRadius(0);
        setScaledPaddingLeftRight(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setContentAlignment(wxALIGN_CENTER);
        break;
    case THEME_TILE_BUTTON:
        // A square tile: 180 by 180, or 160 by 160 at the extra small size.
        setScaledSize(BaseSize<wxSize>(wxSize(180, 180)).xsmall(wxSize(160, 160)));
        setScaledSpace(32);
        setForegroundColor(MANAGER_HEADLINE_TEXT_CLR);
        setForegroundColorFocused(TEXT_CLR_ON_DARK_BG);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setForegroundColorHovered(BUTTON_LABEL_HOVERED_CLR);
        setForegroundColorSelected(BUTTON_LABEL_SELECTED_CLR);
        // The only background set for a tile; the normal state gets none here.
        setBackgroundColorHovered(HEADER_BG_CLR);
        break;
    case THEME_IMAGE_BUTTON:
        setScaledPaddingLeftRight(0);
        break;
    // The closing helper call supplies border and background; it also writes the foreground and
    // the space again, with the values already set here. A different foreground would therefore
    // have to be set after that call.
    case THEME_LABEL_BUTTON:
        setScaledHeight(BUTTON_HEIGHT_BASE);
        setPadding(9);
        setForegroundColor(BUTTON_LABEL_CLR);
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        applyToolBarButtonLook();
        break;
    // Hovered background, hovered border and focused border are one grey: under the pointer the
    // border merges with the fill, while focus alone draws a frame around the menu background.
    case THEME_MENU_BUTTON:
        setScaledHeight(BUTTON_HEIGHT_BASE);
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setPadding(9);
        setContentAlignment(wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT);
        setForegroundColor(wxColour(32, 32, 32));
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setBackgroundColor(MENU_BG_CLR);
        setBackgroundColorHovered(wxColour(210, 210, 210));
        setBorderColorHovered(wxColour(210, 210, 210));
        setBorderColorFocused(wxColour(210, 210, 210));
        break;
    // The hovered border keeps the normal colour, so hovering changes background and text but not
    // the frame.
    case THEME_DARK_LABEL_BUTTON:
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledPaddingTopBottom(4);
        setForegroundColor(TEXT_CLR_ON_DARK_BG);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setForegroundColorHovered(BUTTON_LABEL_HOVERED_CLR);
        setForegroundColorSelected(BUTTON_LABEL_SELECTED_CLR);
        setBackgroundColor(BUTTON_INNER_CLR_ON_DARK_BG);
        setBackgroundColorHovered(HEADER_BG_CLR);
        setBackgroundColorSelected(HEADER_BG_CLR);
        setBorderColor(BUTTON_BORDER_CLR_ON_DARK_BG);
        setBorderColorDisabled(LABEL_CLR_DISABLED);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR_ON_DARK_BG);
        setBorderColorHovered(BUTTON_BORDER_CLR_ON_DARK_BG);
        break;
    // The counterpart of the dark label button for light surroundings, with a disabled background
    // in addition. Disabled fill and border share one colour, so the frame disappears.
    case THEME_LIGHT_LABEL_BUTTON:
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledPaddingTopBottom(4);
        setForegroundColor(BUTTON_LABEL_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setForegroundColorHovered(BUTTON_LABEL_HOVERED_CLR);
        setForegroundColorSelected(BUTTON_LABEL_SELECTED_CLR);
        setBackgroundColor(BUTTON_INNER_CLR);
        setBackgroundColorHovered(HEADER_BG_CLR);
        setBackgroundColorSelected(BUTTON_SELECTED_CLR);
        setBackgroundColorDisabled(BUTTON_DISABLED_CLR);
        setBorderColor(BUTTON_BORDER_CLR);
        setBorderColorDisabled(BUTTON_DISABLED_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR);
        setBorderColorHovered(BUTTON_BORDER_HOVERED_CLR);
        break;
    // The border keeps the strong colour while the fill turns to the pale one on hovering, which
    // leaves an outlined button with a dark label colour in place of white. Disabled, fill and
    // border are both pale.
    case THEME_AI_ACTION_BUTTON:
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledPaddingTopBottom(4);
        setForegroundColor(WHITE);
        setForegroundColorHovered(LABEL_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setBackgroundColor(AI_WORD_CLR);
        setBackgroundColorHovered(AI_BG_CLR);
        setBackgroundColorDisabled(AI_BG_CLR);
        setBorderColor(AI_WORD_CLR);
        setBorderColorHovered(AI_WORD_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR);
        setBorderColorDisabled(AI_BG_CLR);
        break;
    // Entries are left-aligned with a padding of 16, and a border colour is given for focus only.
    // Font and disabled colours are not set.
    case THEME_PREFERENCE_NAV_BUTTON:
        setContentAlignment(wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT);
        setScaledPaddingLeftRight(16);
        setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
        setBackgroundColor(NAV_ENTRY_BG_CLR);
        setBackgroundColorHovered(NAV_ENTRY_HOVER_BG_CLR);
        setBackgroundColorSelected(NAV_ENTRY_SELECTED_BG_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR);
        setForegroundColor(NAV_ENTRY_TEXT_CLR);
        setForegroundColorHovered(NAV_ENTRY_HOVER_TEXT_CLR);
        setForegroundColorSelected(NAV_ENTRY_SELECTED_TEXT_CLR);
        break;
    // The same values as the dark label button, except that no normal and no disabled border
    // colour is set.
    case THEME_COMMENT_SELECTOR_BUTTON:
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setScaledPaddingTopBottom(4);
        setForegroundColor(TEXT_CLR_ON_DARK_BG);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setForegroundColorHovered(BUTTON_LABEL_HOVERED_CLR);
        setForegroundColorSelected(BUTTON_LABEL_SELECTED_CLR);
        setBackgroundColor(BUTTON_INNER_CLR_ON_DARK_BG);
        setBackgroundColorHovered(HEADER_BG_CLR);
        setBackgroundColorSelected(HEADER_BG_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR_ON_DARK_BG);
        setBorderColorHovered(BUTTON_BORDER_CLR_ON_DARK_BG);
        break;
    // Kept out of the shared group because its height is 2 less than the usual one.
    case THEME_OPTION_PANEL_BUTTON:
        setScaledHeight(BUTTON_HEIGHT_BASE - 2);
        setScaledPaddingLeftRight(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setFont(FONT_3);
        setForegroundColor(BUTTON_LABEL_CLR);
        setForegroundColorDisabled(LABEL_CLR_DISABLED);
        setForegroundColorHovered(BUTTON_LABEL_HOVERED_CLR);
        setForegroundColorSelected(BUTTON_LABEL_SELECTED_CLR);
        setBackgroundColor(BUTTON_INNER_CLR);
        setBackgroundColorHovered(HEADER_BG_CLR);
        setBackgroundColorSelected(BUTTON_SELECTED_CLR);
        setBackgroundColorDisabled(BUTTON_DISABLED_CLR);
        // Normal, hovered and disabled borders match the background of their state, so a frame
        // stands out only with the focus.
        setBorderColor(BUTTON_INNER_CLR);
        setBorderColorHovered(HEADER_BG_CLR);
        setBorderColorFocused(BUTTON_BORDER_FOCUSED_CLR);
        setBorderColorDisabled(BUTTON_DISABLED_CLR);
        break;
    case THEME_OPTION_PANEL_SEPARATOR:
        setScaledWidth(1);
        setBackgroundColor(wxColour(210, 210, 210));
        break;
    case THEME_SPLITTER_HANDLE:
        setScaledHeight(SPLITTER_BUTTON_HEIGHT_BASE);
        setBackgroundColor(wxColour(131, 136, 139));
        break;
    // Normal and selected swap a white fill with dark text for a coloured fill with white text.
    // Right padding and radius have values of their own for the extra small size: 9 instead of 1,
    // and 16 instead of 22.
    case THEME_AREA_SELECTOR:
        setFont(FONT_12);
        setScaledPaddingRight(BaseSize<int>(1).xsmall(9));
        setBackgroundColor(WHITE);
        setBackgroundColorSelected(SELECTIVE_VIEW_AREA_SELECTOR_BG_SELECTED_CLR);
        setForegroundColor(LABEL_CLR);
        setForegroundColorSelected(WHITE);
        setScaledHeight(ITEM_HEIGHT_BASE);
        setScaledBorderRadius(BaseSize<int>(22).xsmall(16));
        break;
    // Tabs distinguish only normal and selected; no hovered, focused or disabled colours are set.
    case THEME_VIEW_SELECTOR_TAB:
        setFont(FONT_1);
        setScaledHeight(HEADLINE_HEIGHT_BASE);
        setScaledPaddingLeftRight(VIEW_SELECTOR_TAB_PADDING_BASE);
        setBackgroundColor(VIEW_SELECTOR_TAB_BG_CLR);
        setBackgroundColorSelected(VIEW_SELECTOR_TAB_SELECTED_BG_CLR);
        setForegroundColor(VIEW_SELECTOR_TEXTLABEL_FG_CLR);
        setForegroundColorSelected(VIEW_SELECTOR_TEXTLABEL_SELECTED_FG_CLR);
        break;
    // Its height, side padding and font come from the first switch, the rest from the helper.
    case THEME_DARK_ENTITY:
        applyToolBarButtonLook();
        break;
    // Uses the helper's space and border, but its own text and fill colours. Its value is also the
    // upper limit of the range check above.
    case THEME_DROP_INDICATOR_BUTTON:
        setScaledSpace(BUTTON_PADDING_LEFT_RIGHT_BASE);
        setBorderColor(BUTTON_BORDER_CLR);
        setForegroundColor(LABEL_CLR);
        setBackgroundColor(Q7_ORANGE);
        break;
    default:
        break;
    }
}
