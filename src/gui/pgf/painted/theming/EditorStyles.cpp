/*
 * Chooses the margins and background colours of an editor from its theme number. useApplyTheme
 * sets all four margins and the background for each theme it knows, several of them through the
 * two margin helpers. A theme outside the switch leaves the record untouched, and only the pin
 * themes write the highlighted background, so a highlighted colour set before by a pin theme stays
 * when another theme follows.
 */
#include "gui/pgf/painted/theming/EditorStyles.h"

#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"

EditorStyles* EditorStyles::clone() const
{
    return new EditorStyles(*this);
}

void EditorStyles::setDefaultMargins()
{
    setScaledMarginTop(20);
    setScaledMarginBottom(20);
    setScaledMarginLeft(60);
    setScaledMarginRight(74);
}

void EditorStyles::setPinMargins()
{
    // Fills in all four margins first; the next two lines then replace top and right, so bottom 20
    // and left 60 remain. Called after them it would undo both.
    setDefaultMargins();
    setScaledMarginTop(25);
    setScaledMarginRight(ITEM_HEIGHT_BASE + 50);
}

void EditorStyles::useApplyTheme(Theme theme)
{
    switch (theme) {
    case THEME_VIEW_EDITOR:
        setDefaultMargins();
        setBackgroundColor(EDITOR_BG_CLR);
        break;
    case THEME_COMMENT_EDITOR:
        setDefaultMargins();
        setBackgroundColor(COMMENT_AREA_BG_CLR);
        break;
    case THEME_AI_IMPULS_EDITOR:
        setDefaultMargins();
        setBackgroundColor(AI_TEXT_IMPULS_BG_CLR);
        break;
    case THEME_EDIT_DIALOG_EDITOR:
        setScaledMarginTop(EDIT_DIALOG_EDITOR_MARGIN_BASE);
        setScaledMarginBottom(EDIT_DIALOG_EDITOR_MARGIN_BASE);
        setScaledMarginLeft(EDIT_DIALOG_EDITOR_MARGIN_BASE);
        setScaledMarginRight(EDIT_DIALOG_EDITOR_MARGIN_RIGHT_BASE);
        setBackgroundColor(COMMENT_AREA_BG_CLR);
        break;
    case THEME_AI_EDITOR:
        setScaledMarginRight(SCROLLBAR_DEFAULT_WIDTH + BUTTON_SPACE_BASE);
        // The default left margin of 60, reduced by the padding base.
        setScaledMarginLeft(60 - VIEW_AREA_PADDING_LEFT_BASE);
        setScaledMarginTopBottom(15);
        setBackgroundColor(AI_BG_CLR);
        break;
    case THEME_UPLOAD_EDITOR:
        setScaledMarginLeft(8);
        setScaledMarginRight(SCROLLBAR_DEFAULT_WIDTH + 8);
        setScaledMarginTopBottom(8);
        setBackgroundColor(wxColour(255, 255, 255));
        break;
    case THEME_COMMENT_PIN_EDITOR:
        setPinMargins();
        setBackgroundColor(COMMENT_AREA_BG_CLR);
        setBackgroundColorHighlighted(PINBOARD_SELECTION_CLR);
        break;
    case THEME_PASSAGE_PIN_EDITOR:
    case THEME_AIMETAINFO_PIN_EDITOR:
        setPinMargins();
        setBackgroundColor(EDITOR_BG_CLR);
        setBackgroundColorHighlighted(PINBOARD_SELECTION_CLR);
        break;
    default:
        break;
    }
}
