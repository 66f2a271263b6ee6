/*
 * Checks that text stands out from what is behind it, first by testing the contrast arithmetic on
 * known pairs and then by applying it to the program's colours. For the looks, a factory builds a
 * style record per family and theme number, the state table picks a foreground and a background
 * getter, and unset colours fall back step by step before the ratio is compared with the minimum
 * for the record's font. Colours that windows set outside the looks are listed as plain pairs
 * instead. A new look that draws text is picked up by the walk, while a new window colour has to
 * be added to its table by hand.
 */
#include "gui/styles/Contrast.h"
#include "gui/pgf/painted/theming/ButtonStyles.h"
#include "gui/pgf/painted/theming/EditorStyles.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/pgf/painted/theming/GroupStyles.h"
#include "gui/pgf/painted/theming/OptionStyles.h"
#include "gui/pgf/painted/theming/ScopeId.h"
#include "gui/pgf/painted/theming/SwitchStyles.h"
#include "gui/styles/Colours.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const wxColour PURE_WHITE(255, 255, 255);
const wxColour PURE_BLACK(0, 0, 0);

/// One state of an element: which colours it reads before falling back to the plain ones.
struct ElementState {
    // Goes into the failure message only; the walk does not choose anything by it.
    const char* name;
    // The getters are held as pointers to members, so one loop can read all the states. Dragging
    // and highlighted pair the plain foreground with a background of their own, which means that
    // the normal text colour has to be readable on those backgrounds too.
    const wxColour& (Styles::*foreground)() const;
    const wxColour& (Styles::*background)() const;
};

// Disabled states are left out: inactive controls need not be readable.
const ElementState ELEMENT_STATES[] = {
    {"normal", &Styles::getForegroundColor, &Styles::getBackgroundColor},
    {"hovered", &Styles::getForegroundColorHovered, &Styles::getBackgroundColorHovered},
    {"focused", &Styles::getForegroundColorFocused, &Styles::getBackgroundColorFocused},
    {"selected", &Styles::getForegroundColorSelected, &Styles::getBackgroundColorSelected},
    {"dragging", &Styles::getForegroundColor, &Styles::getBackgroundColorDragging},
    {"highlighted", &Styles::getForegroundColor, &Styles::getBackgroundColorHighlighted},
};

// An unset colour is one whose IsOk() is false. A record without a hovered background, for
// example, yields the plain one passed in. The plain colour may itself be unset, so callers still
// have to test the result.
wxColour colourInState(const Styles& styles, const wxColour& (Styles::*getter)() const,
                       const wxColour& plain)
{
    const wxColour& colour = (styles.*getter)();
    return colour.IsOk() ? colour : plain;
}

using MakeStyles = std::function<std::unique_ptr<Styles>(Theme)>;

// Each call of the returned function builds a new record that the caller owns. applyTheme() has to
// run before the record is read, because a record that has only been constructed still shows the
// defaults.
template <typename Family> MakeStyles makeLook()
{
    return [](Theme theme) -> std::unique_ptr<Styles> {
        auto styles = std::make_unique<Family>(theme);
        styles->applyTheme();
        return styles;
    };
}

/// Entity rows marked on a pin board or in a popup.
template <typename Family> MakeStyles makeHighlightedLook()
{
    // Highlighting comes second because it replaces the normal background that applyTheme() sets.
    // The walk therefore sees the marked colour through getBackgroundColor(), which is a different
    // route from the "highlighted" state, where getBackgroundColorHighlighted() is read.
    return [](Theme theme) -> std::unique_ptr<Styles> {
        auto styles = std::make_unique<Family>(theme);
        styles->applyTheme();
        styles->setHighlighted(true);
        return styles;
    };
}

// SwitchStyles takes a scope besides the theme, so makeLook() cannot build it. The scope is
// captured by value since the function is called after makeSwitch() has returned.
MakeStyles makeSwitch(ScopeId scope)
{
    return [scope](Theme theme) -> std::unique_ptr<Styles> {
        auto styles = std::make_unique<SwitchStyles>(theme, scope);
        styles->applyTheme();
        return styles;
    };
}

struct LookFamily {
    // Also the key into HOST_BACKGROUNDS, so a renamed family must be renamed there as well.
    const char* name;
    MakeStyles makeStyles;
    /// The colour of the text the family's elements draw when their record names none.
    wxColour defaultText;
    /// Whether an element of the family shows its parent's background where its record has
    /// none; editors without one of their own looks are no editors of this family.
    bool paintsWithoutBackground;
};

/// Where an element's record leaves the background unset, the element shows its parent's.
struct HostBackground {
    const char* family;
    Theme theme;
    wxColour background;
};

// A look that draws text but has no background of its own needs a row here, or the walk below
// stops at it. Rows are matched by family and theme together, since the same theme number can be
// given to several families.
const HostBackground HOST_BACKGROUNDS[] = {
    // Tiles stand on the dark window background.
    {"button", THEME_TILE_BUTTON, WINDOW_BG_CLR},
};

// The names are compared as strings because comparing the char pointers would compare addresses.
// The result points into the static table and is null when no row matches, which the caller has to
// check.
const wxColour* hostBackground(const char* family, Theme theme)
{
    for (const HostBackground& host : HOST_BACKGROUNDS) {
        if (std::string(host.family) == family && host.theme == theme) {
            return &host.background;
        }
    }
    return nullptr;
}

// Gives the form used in style sheets: red 255, green 25, blue 84 becomes "#FF1954".
std::string describeColour(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

}  // namespace

TEST(ContrastTest, RatioFollowsTheRelativeLuminanceOfSrgb)
{
    struct Case {
        wxColour first;
        wxColour second;
        double expected;
    };
    // Black on white gives the largest ratio, (1.0 + 0.05) / (0.0 + 0.05) = 21, and a colour on
    // itself gives 1. The first two rows swap the colours to show that the order does not matter.
    // The greys 119 and 118 are neighbours on either side of the 4.5 limit, so a small error in
    // the sRGB conversion would show there.
    const Case cases[] = {
        {PURE_BLACK, PURE_WHITE, 21.0},
        {PURE_WHITE, PURE_BLACK, 21.0},
        {PURE_WHITE, PURE_WHITE, 1.0},
        {wxColour(119, 119, 119), PURE_WHITE, 4.48},
        {wxColour(118, 118, 118), PURE_WHITE, 4.54},
        {wxColour(0, 128, 192), wxColour(94, 94, 94), 1.50},
        {wxColour(255, 25, 84), wxColour(94, 94, 94), 1.70},
        {PURE_WHITE, wxColour(254, 216, 177), 1.34},
        {wxColour(255, 0, 0), PURE_WHITE, 4.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describeColour(c.first) + " on " + describeColour(c.second));
        // The expected values are rounded to two decimals, so the tolerance is half a unit of the
        // last one. Pure red on white comes to about 3.998 and passes as 4.00.
        EXPECT_NEAR(Contrast::ratio(c.first, c.second), c.expected, 0.005);
    }
    EXPECT_DOUBLE_EQ(Contrast::relativeLuminance(PURE_BLACK), 0.0);
    EXPECT_DOUBLE_EQ(Contrast::relativeLuminance(PURE_WHITE), 1.0);
}

TEST(ContrastTest, OnlyBoldFontsOfFourteenPointsCountAsLargeText)
{
    // Large text gets by with 3.0 and the rest needs 4.5. Both numbers are exact in binary, so
    // comparing doubles with EXPECT_EQ is sound here.
    EXPECT_EQ(Contrast::minimumRatio(FONT_1), 3.0);
    EXPECT_EQ(Contrast::minimumRatio(FONT_11), 3.0);
    // Bold, but 12 points in the extra-small element style.
    EXPECT_EQ(Contrast::minimumRatio(FONT_27), 4.5);
    EXPECT_EQ(Contrast::minimumRatio(FONT_3), 4.5);
    EXPECT_EQ(Contrast::minimumRatio(FONT_NONE), 4.5);
}

// Every look of every family, in every state an element can show, against the background the
// element paints behind its text.
TEST(ContrastTest, EveryLookKeepsItsTextReadableInEveryState)
{
    // The null colours mean that the family has no default text: a state for which its record
    // names no text colour is skipped. The editor family is the exception and falls back to
    // EDITOR_TXT_CLR.
    const LookFamily families[] = {
        {"button", makeLook<ButtonStyles>(), wxNullColour, true},
        {"entity", makeLook<EntityStyles>(), wxNullColour, true},
        {"group", makeLook<GroupStyles>(), wxNullColour, true},
        {"highlighted entity", makeHighlightedLook<EntityStyles>(), wxNullColour, true},
        {"option", makeLook<OptionStyles>(), wxNullColour, true},
        {"switch side", makeSwitch(SCOPE_SWITCH_LEFT), wxNullColour, true},
        {"editor", makeLook<EditorStyles>(), EDITOR_TXT_CLR, false},
    };
    // Counts the comparisons really made. Seven families with six states offer at most 42 for one
    // theme number, and many of these are skipped, so without the check at the end the test could
    // pass while comparing nothing.
    int checked = 0;
    for (const LookFamily& family : families) {
        for (int number = 0; number <= THEME_PIN_ENTITY; ++number) {
            const auto theme = static_cast<Theme>(number);
            // A fresh record for each number is needed because themes applied to the same record
            // add up, and colours of the previous number would hide unset ones.
            const std::unique_ptr<Styles> styles = family.makeStyles(theme);
            const wxColour plainText = styles->getForegroundColor().IsOk()
                                           ? styles->getForegroundColor()
                                           : family.defaultText;
            for (const ElementState& state : ELEMENT_STATES) {
                const wxColour text = colourInState(*styles, state.foreground, plainText);
                // No colour for this state, no plain one and no family default: the look draws no
                // text here. The switch family gives such records for themes that are not its own.
                if (!text.IsOk()) {
                    continue;
                }
                // The state's own background is tried first, then the plain one. Both can be
                // unset, which the next two steps deal with.
                wxColour background =
                    colourInState(*styles, state.background, styles->getBackgroundColor());
                // EditorStyles leaves a record untouched for a theme it does not know, yet the
                // family default would still supply a text colour. Without this skip such numbers
                // would be taken for editors with an unknown background.
                if (!background.IsOk() && !family.paintsWithoutBackground) {
                    continue;
                }
                const std::string where = std::string(family.name) + " look " +
                                          std::to_string(number) + ", " + state.name;
                if (!background.IsOk()) {
                    const wxColour* host = hostBackground(family.name, theme);
                    // This ends the whole test and not just the current state, because the pointer
                    // is read on the next line. Looks that come later in the walk stay unchecked
                    // until the background is known.
                    ASSERT_NE(host, nullptr) << where << ": no background known behind its text";
                    background = *host;
                }
                SCOPED_TRACE(where + ": " + describeColour(text) + " on " +
                             describeColour(background));
                // The limit follows the record's font, so a colour pair of ratio 3.5 passes with a
                // large bold font and fails with a normal one.
                EXPECT_GE(Contrast::ratio(text, background),
                          Contrast::minimumRatio(styles->getFont()));
                ++checked;
            }
        }
    }
    // The walk reached the looks that draw text (so a family that stops setting colours fails).
    EXPECT_GT(checked, 60);
}

// The texts the windows colour themselves, outside the looks, on the backgrounds they stand on.
TEST(ContrastTest, EveryTextColourOfTheWindowsReadsOnItsBackground)
{
    // The same text colour appears in several rows because a pair that reads well says nothing
    // about the next background. Selected, hovered and dragged variants therefore have rows of
    // their own.
    struct Case {
        const char* place;
        wxColour text;
        wxColour background;
    };
    // clang-format off
    const Case cases[] = {
        {"AI Impulses row of the code system", AI_WORD_CLR_ON_DARK_BG, CODE_MANAGER_CODELABEL_BG_CLR},
        {"AI Impulses row, selected", AI_WORD_CLR_ON_DARK_BG, CODE_MANAGER_CODELABEL_SELECTED_BG_CLR},
        {"AI rows of the filters, the table and the code assignment", AI_WORD_CLR_ON_DARK_BG, PAINTED_ENTITY_DARK_BG_CLR},
        {"AI rows, dragged", AI_WORD_CLR_ON_DARK_BG, BUTTON_INNER_CLR_ON_DARK_BG},
        {"AI tab of the view selector", AI_WORD_CLR_ON_DARK_BG, VIEW_SELECTOR_TAB_BG_CLR},
        {"AI tab of the view selector, selected", AI_WORD_CLR_ON_DARK_BG, VIEW_SELECTOR_TAB_SELECTED_BG_CLR},
        {"AI entry of the preference navigation", AI_WORD_CLR_ON_DARK_BG, NAV_ENTRY_BG_CLR},
        {"AI entry of the preference navigation, hovered", AI_WORD_CLR_ON_DARK_BG, NAV_ENTRY_HOVER_BG_CLR},
        {"AI entry of the preference navigation, selected", AI_WORD_CLR_ON_DARK_BG, NAV_ENTRY_SELECTED_BG_CLR},
        {"AI in the dialogs and the information popups", AI_WORD_CLR_ON_DARK_BG, DIALOG_BG_CLR},
        {"AI in the head of the AI dialogue manager", AI_WORD_CLR_ON_DARK_BG, AIDIALOG_MANAGER_BG_CLR},
        {"AI in the filter hints", AI_WORD_CLR, EDITOR_FILTER_BG},
        {"AI in the menus and the preference pages", AI_WORD_CLR, MENU_BG_CLR},
        {"AI in the selection option panel", AI_WORD_CLR, BUTTON_INNER_CLR},
        {"AI texts in the AI editors", AI_WORD_CLR, AI_BG_CLR},
        {"AI texts in the AI comments", AI_WORD_CLR, AI_COMMENT_BG_CLR},
        {"follow-up link under the pointer", AI_IMPULS_FOLLOW_UP_LINK_HOVER_CLR, AI_BG_CLR},
        {"follow-up text", QUOTE_SRC_CLR, AI_BG_CLR},
        {"quote sources", QUOTE_SRC_CLR, EDITOR_BG_CLR},
        {"counts of light entity rows", QUOTE_SRC_CLR, COMMENT_EDITOR_BG_CLR},
        {"counts of dark entity rows", ENTITY_COUNT_ON_DARK_BG_CLR, PAINTED_ENTITY_DARK_BG_CLR},
        {"counts of dark group rows", ENTITY_COUNT_ON_DARK_BG_CLR, WIDGET_FILTER_ITEM_GROUP_BG_CLR},
        {"counts of dragged dark rows", ENTITY_COUNT_ON_DARK_BG_CLR, BUTTON_INNER_CLR_ON_DARK_BG},
        {"Register link of the sign-in dialog", Q7X_LINK_ON_DARK_BG_CLR, DIALOG_BG_CLR},
        {"Register link, hovered", Q7X_LINK_HOVER_ON_DARK_BG_CLR, DIALOG_BG_CLR},
        {"password-lost link", DIALOG_SECONDARY_TEXT_CLR, DIALOG_BG_CLR},
        {"service links of the preference pages", Q7X_BG_CLR, MENU_BG_CLR},
        {"service links of the preference pages, hovered", Q7X_BG_HOVER_CLR, MENU_BG_CLR},
        {"web link of the message dialogs", DIALOG_LINK_CLR, DIALOG_BG_CLR},
        {"web link of the message dialogs, hovered", TEXT_CLR_ON_DARK_BG, DIALOG_BG_CLR},
        {"dialog texts", DIALOG_TEXT_CLR, DIALOG_BG_CLR},
        {"validation errors", DIALOG_VALIDATION_ERROR_CLR, DIALOG_BG_CLR},
        {"validation errors of the preference pages", VALIDATION_ERROR_ON_LIGHT_BG_CLR, MENU_BG_CLR},
        {"emphasis in the accent's hue", ACCENT_TEXT_ON_LIGHT_BG_CLR, PURE_WHITE},
        {"password rules met", PASSWORD_POLICY_MATCHED_CLR, DIALOG_BG_CLR},
        {"password rules open", PASSWORD_POLICY_NEUTRAL_CLR, DIALOG_BG_CLR},
        {"hotkey field", LABEL_CLR, PURE_WHITE},
        {"hotkey field under the pointer", LABEL_CLR, KEY_FIELD_HOVER_BG_CLR},
        {"hotkey field while it captures", LABEL_CLR, Q7_ORANGE},
        {"manager headlines", MANAGER_HEADLINE_TEXT_CLR, MANAGER_BG_CLR},
        {"text rows", TEXT_MANAGER_TEXTLABEL_TEXT_CLR, TEXT_MANAGER_BG_CLR},
        {"group rows", GROUP_MANAGER_GROUPLABEL_TEXT_CLR, GROUP_MANAGER_BG_CLR},
        {"hotkey manager headline", MNEMONICS_MANAGER_HEADLINE_TEXT_CLR, MNEMONICS_MANAGER_BG_CLR},
        {"code rows", CODE_MANAGER_CODELABEL_TEXT_CLR, CODE_MANAGER_CODELABEL_BG_CLR},
        {"automatic functions", AUTOMATIC_FUNCTIONS_LABEL_CLR, MANAGER_BG_CLR},
        {"navigation sections", NAV_SECTION_TEXT_CLR, NAV_SECTION_BG_CLR},
        {"navigation sub-sections", NAV_SUBSECTION_TEXT_CLR, NAV_SUBSECTION_BG_CLR},
        {"start page body", TEXT_VIEW_INFO_SECONDARY_TEXT_CLR, TEXT_VIEW_ANALYSIS_INFO_PANEL_BG},
        {"start page body, transcription", TEXT_VIEW_INFO_SECONDARY_TEXT_CLR, TEXT_VIEW_TRANSCRIPTION_INFO_PANEL_BG},
        {"start page hint", TEXT_VIEW_INFO_HINT_TEXT_CLR, TEXT_VIEW_ANALYSIS_INFO_PANEL_BG},
        {"start page hint, transcription", TEXT_VIEW_INFO_HINT_TEXT_CLR, TEXT_VIEW_TRANSCRIPTION_INFO_PANEL_BG},
        {"comment selector tabs", COMMENT_LABEL_CLR, COMMENT_SELECTOR_TAB_CLR},
        {"comment selector tab, selected", COMMENT_LABEL_CLR_SELECTED, COMMENT_SELECTOR_TAB_SELECTED_BG_CLR},
        {"editor placeholder", EDITOR_PLACEHOLDER_CLR, EDITOR_BG_CLR},
        {"comment editor placeholder", EDITOR_PLACEHOLDER_CLR, COMMENT_EDITOR_BG_CLR},
        {"editor text", EDITOR_TXT_CLR, EDITOR_BG_CLR},
        {"selected editor text", EDITOR_SEL_CLR_FG, EDITOR_SEL_CLR},
        {"media bar time", MEDIABAR_CURTIME_CLR, MEDIABAR_BG_CLR},
        {"media bar length", MEDIABAR_MAXTIME_CLR, MEDIABAR_BG_CLR},
        {"status line", STATUS_NORMAL_CLR, HEADER_BG_CLR},
        {"status line alert", STATUS_ALERT_CLR, HEADER_BG_CLR},
        {"account e-mail", QUOTA_LABEL_CLR, MANAGER_BG_CLR},
        {"table values", TABLE_VALUE_TEXT_CLR, PURE_WHITE},
        {"table value under the pointer", TABLE_VALUE_TEXT_CLR, TABLE_CELL_HOVER_BG_CLR},
        {"table totals column and row", TABLE_TOTALS_TEXT_CLR, PURE_WHITE},
        {"editor paragraph numbers", PARAGRAPH_NUMBER_CLR, EDITOR_BG_CLR},
        {"switch side not chosen", SWITCH_UNCHOSEN_TEXT_CLR, GLOBAL_SWITCH_BG},
        {"chosen switch side, chosen tab and preview on the accent", TEXT_ON_ACCENT_CLR, Q7_ORANGE},
        {"chosen analysis side", PURE_BLACK, Q7A_BG_CLR},
        {"no waveform loaded on the media bar", WAVEFORM_PLACEHOLDER_CLR, MEDIABAR_BG_CLR},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + ": " + describeColour(c.text) + " on " +
                     describeColour(c.background));
        // Rows carry no font, so all of them are held to the one general minimum, even where a
        // window might draw the text large.
        EXPECT_GE(Contrast::ratio(c.text, c.background), Contrast::MINIMUM_RATIO);
    }
}

TEST(ContrastTest, EntityCountsTakeTheColourThatReadsOnTheirRow)
{
    // The candidate with the higher contrast against the third colour wins. The same two
    // candidates swap places between the dark and the light row, which shows that the background
    // decides and not the argument order.
    EXPECT_EQ(Contrast::moreReadable(QUOTE_SRC_CLR, ENTITY_COUNT_ON_DARK_BG_CLR,
                                     PAINTED_ENTITY_DARK_BG_CLR),
              ENTITY_COUNT_ON_DARK_BG_CLR);
    EXPECT_EQ(Contrast::moreReadable(QUOTE_SRC_CLR, ENTITY_COUNT_ON_DARK_BG_CLR,
                                     PAINTED_ENTITY_LIGHT_BG_CLR),
              QUOTE_SRC_CLR);
    // Without a valid background nothing can be compared and the first candidate is returned, so
    // callers should pass their usual colour first.
    EXPECT_EQ(Contrast::moreReadable(QUOTE_SRC_CLR, ENTITY_COUNT_ON_DARK_BG_CLR, wxNullColour),
              QUOTE_SRC_CLR);
}
