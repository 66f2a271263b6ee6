/*
 * Defines the colours of the user interface as inline constants, so that the whole program shares
 * one object per name. A few base colours, such as WINDOW_BG_CLR, SELECTED_BG_CLR,
 * MANAGER_HEADLINE_TEXT_CLR, COMMENT_CLR and LABEL_CLR, hold the numbers, and the colours of
 * single panels and controls copy them under names of their own. A copy is made once, during
 * static initialisation and in the order written here, so a colour has to stand below the one it
 * copies. Changing the numbers of a base colour moves its copies, but not a colour that spells out
 * the same numbers itself.
 */
#pragma once

#include <wx/colour.h>

#include <array>

// The program's palette. Every colour is fully opaque and fixed; none is read from a file or
// changed at run time. A colour that repeats another is defined as that colour, so that the
// relation stays visible and both change together. Usable during static initialisation: a
// static of any translation unit that includes this header after its own includes may read
// them.

/// The palette of code colours: three rows of eight in the colour dialog (0-7, 8-15, 16-23).
inline const std::array<wxColour, 24> CODE_CLRS = {
    wxColour(210, 162, 215),  // 0
    wxColour(152, 187, 223),  // 1
    wxColour(183, 252, 189),  // 2
    wxColour(220, 238, 127),  // 3
    wxColour(242, 255, 127),  // 4
    wxColour(255, 167, 133),  // 5
    wxColour(255, 194, 224),  // 6
    wxColour(255, 255, 255),  // 7
    wxColour(186, 79, 147),   // 8
    wxColour(73, 147, 199),   // 9
    wxColour(7, 192, 178),    // 10
    wxColour(124, 179, 33),   // 11
    wxColour(235, 218, 114),  // 12
    wxColour(239, 124, 0),    // 13
    wxColour(224, 0, 43),     // 14
    wxColour(165, 165, 165),  // 15
    wxColour(102, 0, 165),    // 16
    wxColour(4, 75, 155),     // 17
    wxColour(7, 146, 112),    // 18
    wxColour(29, 106, 50),    // 19
    wxColour(242, 201, 53),   // 20
    wxColour(154, 76, 37),    // 21
    wxColour(128, 7, 18),     // 22
    wxColour(0, 0, 0),        // 23
};

// Both info panel grounds are nearly white, one tinted blue and one tinted orange, so dark text is
// needed on either of them.
inline const wxColour TEXT_VIEW_ANALYSIS_INFO_PANEL_BG(248, 250, 253);
inline const wxColour TEXT_VIEW_TRANSCRIPTION_INFO_PANEL_BG(253, 235, 228);
inline const wxColour TEXT_VIEW_INFO_SECONDARY_TEXT_CLR(105, 109, 114);
inline const wxColour TEXT_VIEW_INFO_HINT_TEXT_CLR(73, 112, 147);
// Taken by position, the second entry of the third palette row, (4, 75, 155). Reordering CODE_CLRS
// changes this default too, and the index has to stay below 24 because operator[] does not check
// it.
inline const wxColour CODE_DEFAULT_CLR = CODE_CLRS[17];
// The base for selected rows and buttons. It is darker than WINDOW_BG_CLR (36 against 71), so a
// selected row looks sunken, while a hovered navigation entry (85) looks raised.
inline const wxColour SELECTED_BG_CLR(36, 36, 36);
inline const wxColour TEXT_CLR_ON_DARK_BG(255, 255, 255);
inline const wxColour DRAG_LABEL_CLR(192, 192, 192);
inline const wxColour AUTOMATIC_FUNCTIONS_LABEL_CLR(181, 181, 181);
inline const wxColour QUOTA_CAPTION_LABEL_CLR(124, 124, 124);
inline const wxColour QUOTA_LABEL_CLR(217, 217, 217);
inline const wxColour Q7A_LOGO_CLR(150, 192, 232);
inline const wxColour Q7A_BG_CLR(203, 222, 243);
/// The service's accent behind white text, and its hovered form (lighter, still readable).
inline const wxColour Q7X_BG_CLR(231, 0, 59);
// White text on this has a WCAG contrast ratio of about 4.53, against about 4.7 on Q7X_BG_CLR. The
// usual minimum for normal text is 4.5, so a still lighter hover colour would soon fall below it.
inline const wxColour Q7X_BG_HOVER_CLR(236, 0, 61);
/// The service's links on the dark dialogs and panels, and their hovered form.
inline const wxColour Q7X_LINK_ON_DARK_BG_CLR(255, 201, 215);
// On a dark ground hovering makes the link lighter: green rises from 201 to 222 and blue from 215
// to 230, while red is already at 255.
inline const wxColour Q7X_LINK_HOVER_ON_DARK_BG_CLR(255, 222, 230);
inline const wxColour BG_CLR_BLUE(204, 213, 224);
/// The accent colour. White text does not read on it: a text on the accent takes
/// TEXT_ON_ACCENT_CLR, and a text in the accent's hue on a dark ground takes
/// ACCENT_TEXT_ON_DARK_BG_CLR.
inline const wxColour Q7_ORANGE(247, 107, 50);
// The contrast ratio of this dark grey on Q7_ORANGE is about 5.3, where white reaches only about
// 3.0.
inline const wxColour TEXT_ON_ACCENT_CLR(36, 36, 36);
// Slightly lighter than Q7_ORANGE to gain contrast. On MEDIABAR_BG_CLR it reaches a ratio of about
// 5.0, where the plain accent stays at about 4.4.
inline const wxColour ACCENT_TEXT_ON_DARK_BG_CLR(250, 125, 75);
inline const wxColour ACCENT_TEXT_ON_LIGHT_BG_CLR(196, 72, 20);
inline const wxColour HEADER_BG_CLR(24, 24, 24);
// Has the value of SELECTED_BG_CLR but numbers of its own, so a change to the selection colour
// leaves the switch as it is.
inline const wxColour GLOBAL_SWITCH_BG(36, 36, 36);
/// The side of a switch that is not chosen, on GLOBAL_SWITCH_BG: a choice the user can click.
inline const wxColour SWITCH_UNCHOSEN_TEXT_CLR(150, 150, 150);
// The ground of the main panels. The managers, navigation entries, filter items and dark painted
// entities copy it, so a new value here shifts them together. Check the greys chosen relative to
// it as well, such as 36 for selected, 85 for hovered and 94 for code labels.
inline const wxColour WINDOW_BG_CLR(71, 71, 71);
inline const wxColour MANAGER_HEADLINE_TEXT_CLR(182, 181, 181);
inline const wxColour MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour TEXT_MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour TEXT_MANAGER_HEADLINE_TEXT_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour TEXT_MANAGER_TEXTLABEL_TEXT_CLR(182, 181, 181);
inline const wxColour TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR(255, 255, 255);
inline const wxColour TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR(107, 107, 107);
inline const wxColour TEXT_MANAGER_TEXTLABEL_SELECTED_BG_CLR = SELECTED_BG_CLR;
// Person labels follow the text labels in their normal, selected and disabled text colours; only
// the selected background is set separately.
inline const wxColour TEXT_MANAGER_PERSONLABEL_TEXT_CLR = TEXT_MANAGER_TEXTLABEL_TEXT_CLR;
inline const wxColour TEXT_MANAGER_PERSONLABEL_SELECTED_TEXT_CLR =
    TEXT_MANAGER_TEXTLABEL_SELECTED_TEXT_CLR;
inline const wxColour TEXT_MANAGER_PERSONLABEL_DISABLED_TEXT_CLR =
    TEXT_MANAGER_TEXTLABEL_DISABLED_TEXT_CLR;
// Lighter than the panel ground (85 against 71), unlike the selected text label, which is darker
// (36).
inline const wxColour TEXT_MANAGER_PERSONLABEL_SELECTED_BG_CLR(85, 85, 85);
inline const wxColour NAV_BG_CLR = WINDOW_BG_CLR;
// The navigation levels differ by small steps of grey: 58 for a section, 64 for a subsection and
// 71 for an entry, which therefore merges with the navigation's ground. Keep the steps in this
// order if one of them changes.
inline const wxColour NAV_SECTION_BG_CLR(58, 58, 58);
inline const wxColour NAV_SECTION_TEXT_CLR(255, 255, 255);
inline const wxColour NAV_SUBSECTION_BG_CLR(64, 64, 64);
inline const wxColour NAV_SUBSECTION_TEXT_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour NAV_ENTRY_BG_CLR = WINDOW_BG_CLR;
inline const wxColour NAV_ENTRY_HOVER_BG_CLR(85, 85, 85);
inline const wxColour NAV_ENTRY_SELECTED_BG_CLR = SELECTED_BG_CLR;
inline const wxColour NAV_ENTRY_TEXT_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour NAV_ENTRY_HOVER_TEXT_CLR(255, 255, 255);
inline const wxColour NAV_ENTRY_SELECTED_TEXT_CLR(255, 255, 255);
inline const wxColour NAV_SELECTION_MARKER_CLR = Q7_ORANGE;
inline const wxColour GROUP_MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour GROUP_MANAGER_HEADLINE_TEXT_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour GROUP_MANAGER_GROUPLABEL_TEXT_CLR(182, 181, 181);
inline const wxColour GROUP_MANAGER_GROUPLABEL_SELECTED_TEXT_CLR(255, 255, 255);
inline const wxColour GROUP_MANAGER_GROUPLABEL_DISABLED_TEXT_CLR(107, 107, 107);
inline const wxColour GROUP_MANAGER_GROUPLABEL_SELECTED_BG_CLR = SELECTED_BG_CLR;
inline const wxColour AIDIALOG_MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour MNEMONICS_MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour MNEMONICS_MANAGER_HEADLINE_TEXT_CLR(182, 181, 181);
inline const wxColour CODE_MANAGER_BG_CLR = WINDOW_BG_CLR;
inline const wxColour CODE_MANAGER_HEADLINE_TEXT_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour CODE_MANAGER_CODELABEL_TEXT_CLR(255, 255, 255);
// The same white as the unselected text, so the selection shows only in the background, which
// drops from 94 to 36.
inline const wxColour CODE_MANAGER_CODELABEL_SELECTED_TEXT_CLR(255, 255, 255);
inline const wxColour CODE_MANAGER_CODELABEL_DISABLED_TEXT_CLR(131, 136, 139);
inline const wxColour CODE_MANAGER_CODELABEL_BG_CLR(94, 94, 94);
inline const wxColour CODE_MANAGER_CODELABEL_SELECTED_BG_CLR = SELECTED_BG_CLR;
// A disabled code label keeps the normal background, so only its greyer text, (131, 136, 139)
// instead of white, tells it apart.
inline const wxColour CODE_MANAGER_CODELABEL_DISABLED_BG_CLR = CODE_MANAGER_CODELABEL_BG_CLR;
// The pale yellow shared by the comment area, its editor, the selected comment tab and the memos
// in the editor. They copy it so that they look like one surface.
inline const wxColour COMMENT_CLR(255, 255, 206);
inline const wxColour COMMENT_AREA_BG_CLR = COMMENT_CLR;
inline const wxColour COMMENT_EDITOR_BG_CLR = COMMENT_CLR;
inline const wxColour COMMENT_EDITOR_SCROLLBAR_CLR(230, 228, 221);
inline const wxColour COMMENT_SELECTOR_BG_CLR = WINDOW_BG_CLR;
inline const wxColour COMMENT_SELECTOR_TAB_CLR(230, 228, 221);
// Equal to COMMENT_AREA_BG_CLR through COMMENT_CLR, so the selected tab runs into the area while
// the other tabs stay greyer.
inline const wxColour COMMENT_SELECTOR_TAB_SELECTED_BG_CLR = COMMENT_CLR;
inline const wxColour COMMENT_LABEL_CLR(98, 102, 106);
inline const wxColour COMMENT_LABEL_CLR_SELECTED(77, 69, 56);
inline const wxColour COMMENT_IN_EDITOR_BG_CLR = COMMENT_CLR;
inline const wxColour PINBOARD_SELECTION_CLR(255, 230, 30);
inline const wxColour PINPOPUP_SELECTION_CLR(36, 36, 36);
inline const wxColour FADE_OUT_BG_CLR = WINDOW_BG_CLR;
// A text colour used as a background here: adjusting the manager headlines also changes this hover
// state.
inline const wxColour FADE_OUT_BG_HOVER_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour CODELABEL_RECEIVER_FG_CLR(192, 192, 192);
inline const wxColour FILTER_SCROLLBAR_PICKER_CLR(207, 205, 210);
// Stands out from WINDOW_BG_CLR (94 against 71), but would vanish on DIALOG_BG_CLR, which has the
// same value.
inline const wxColour DARK_BG_SCROLLBAR_PICKER_CLR(94, 94, 94);
inline const wxColour DIALOG_BG_CLR(94, 94, 94);
inline const wxColour DIALOG_TEXT_CLR = TEXT_CLR_ON_DARK_BG;
inline const wxColour DIALOG_BORDER_CLR(207, 205, 210);
// A pale red, because it is read on the dark dialog ground; the strong red for light pages would
// be too dark here.
inline const wxColour DIALOG_VALIDATION_ERROR_CLR(242, 207, 207);
/// A validation error on the white preference pages.
inline const wxColour VALIDATION_ERROR_ON_LIGHT_BG_CLR(180, 0, 0);
/// Secondary texts and links of the dialogs.
inline const wxColour DIALOG_SECONDARY_TEXT_CLR(215, 215, 215);
/// Web links in the message dialogs.
inline const wxColour DIALOG_LINK_CLR(194, 218, 242);
inline const wxColour FEEDBACK_FAILED_BG_CLR(253, 237, 237);
inline const wxColour FEEDBACK_FAILED_BORDER_CLR(211, 47, 47);
inline const wxColour PASSWORD_POLICY_MATCHED_CLR(179, 227, 184);
inline const wxColour PASSWORD_POLICY_NEUTRAL_CLR = DIALOG_SECONDARY_TEXT_CLR;
inline const wxColour MESSAGE_DLG_BG_CLR(230, 230, 230);
inline const wxColour COLOR_DIALOG_BG_CLR(255, 255, 255);
inline const wxColour VIEW_SELECTOR_BG_CLR = HEADER_BG_CLR;
// The same grey as WINDOW_BG_CLR, but written out. If the window ground changes, this needs the
// same change for the selected tab to keep matching it.
inline const wxColour VIEW_SELECTOR_TAB_SELECTED_BG_CLR(71, 71, 71);
inline const wxColour VIEW_SELECTOR_TAB_BG_CLR = HEADER_BG_CLR;
inline const wxColour VIEW_SELECTOR_TEXTLABEL_SELECTED_FG_CLR(255, 255, 255);
inline const wxColour VIEW_SELECTOR_TEXTLABEL_FG_CLR = MANAGER_HEADLINE_TEXT_CLR;
inline const wxColour WIDGET_DROPDOWN_BUTTON_BG_CLR = WINDOW_BG_CLR;
inline const wxColour WIDGET_FILTER_ITEM_BG_CLR = WINDOW_BG_CLR;
inline const wxColour WIDGET_FILTER_ITEM_GROUP_BG_CLR(85, 85, 85);
inline const wxColour WIDGET_FILTER_ITEM_SELECTED_BG_CLR = SELECTED_BG_CLR;
// A darker orange than the accent, since EDITOR_SEL_CLR_FG is white: the contrast ratio is about
// 4.55 here and would be about 3.0 on Q7_ORANGE.
inline const wxColour EDITOR_SEL_CLR(219, 58, 0);
inline const wxColour EDITOR_SEL_CLR_FG(255, 255, 255);
inline const wxColour EDITOR_TXT_CLR(0, 0, 0);
// The three AI backgrounds copy Q7A_BG_CLR directly and not each other, so one of them can be
// given its own value without moving the other two.
inline const wxColour AI_BG_CLR = Q7A_BG_CLR;
inline const wxColour AI_TEXT_IMPULS_BG_CLR = Q7A_BG_CLR;
inline const wxColour AI_SHORT_IMPULS_BG_CLR = Q7A_BG_CLR;
/// The word AI and AI texts on the light panels, and on the dark ones.
inline const wxColour AI_WORD_CLR(0, 102, 153);
inline const wxColour AI_WORD_CLR_ON_DARK_BG(161, 224, 255);
inline const wxColour AI_COMMENT_BG_CLR(233, 241, 245);
inline const wxColour AI_IMPULS_FOLLOW_UP_LINE_CLR(179, 203, 228);
// Three quarters of AI_WORD_CLR in each channel (102 becomes 77, 153 becomes 115). Hovering
// darkens on a light ground, the reverse of the links on dark grounds.
inline const wxColour AI_IMPULS_FOLLOW_UP_LINK_HOVER_CLR(0, 77, 115);
inline const wxColour EDITOR_MEMO_BG_CLR = COMMENT_CLR;
// COMMENT_CLR with blue lowered from 206 to 165, which makes the yellow stronger. It does not
// follow COMMENT_CLR, so the two have to be adjusted together.
inline const wxColour EDITOR_MEMO_BG_HOVER_CLR(255, 255, 165);
inline const wxColour AI_SHORT_IMPULS_BG_HOVER_CLR(183, 209, 238);
inline const wxColour EDITOR_MEMO_COMMENT_BG_CLR(246, 246, 240);
// EDITOR_MEMO_COMMENT_BG_CLR with 47 taken off each channel: 246 becomes 199 and 240 becomes 193.
inline const wxColour EDITOR_MEMO_COMMENT_SELECTED_BG_CLR(199, 199, 193);
inline const wxColour EDITOR_MEMO_COMMENT_UNDERLINE_CLR = EDITOR_MEMO_COMMENT_BG_CLR;
// The same step of 47 below AI_COMMENT_BG_CLR: (233, 241, 245) becomes (186, 194, 198). Keeping
// the step equal makes both kinds of comment darken alike when selected.
inline const wxColour EDITOR_AIMEMO_COMMENT_SELECTED_BG_CLR(186, 194, 198);
inline const wxColour EDITOR_AIMEMO_COMMENT_UNDERLINE_CLR = AI_COMMENT_BG_CLR;
inline const wxColour EDITOR_BG_CLR(255, 255, 255);
inline const wxColour EDITOR_FILTER_BG(236, 236, 236);
// About as light as a grey can be on the white editor and still keep a contrast ratio above 4.5;
// it reaches about 4.7.
inline const wxColour EDITOR_PLACEHOLDER_CLR(116, 116, 116);
/// The paragraph numbers beside the editor's text, while the pointer is not on them.
inline const wxColour PARAGRAPH_NUMBER_CLR(110, 114, 117);
inline const wxColour NULL_CODE_CLR(190, 190, 190);
inline const wxColour QUOTE_SRC_CLR(93, 97, 100);
/// The counts of entity rows on the dark backgrounds.
inline const wxColour ENTITY_COUNT_ON_DARK_BG_CLR(214, 216, 217);
inline const wxColour QUOTE_SRC_SELECTED_CLR(0, 0, 0);
inline const wxColour LABEL_CLR(36, 36, 36);
inline const wxColour LABEL_CLR_DISABLED(165, 176, 185);
inline const wxColour BUTTON_DISABLED_CLR(230, 230, 230);
inline const wxColour BUTTON_BORDER_CLR(207, 205, 210);
// The border stays the same under the pointer; it is the focus that changes it, from (207, 205,
// 210) to the much darker 98.
inline const wxColour BUTTON_BORDER_HOVERED_CLR = BUTTON_BORDER_CLR;
inline const wxColour BUTTON_BORDER_FOCUSED_CLR(98, 98, 98);
inline const wxColour BUTTON_HOVER_CLR(204, 213, 224);
// Tied to the filter's ground, so a new EDITOR_FILTER_BG also changes the fill of buttons
// elsewhere.
inline const wxColour BUTTON_INNER_CLR = EDITOR_FILTER_BG;
inline const wxColour BUTTON_LABEL_CLR = LABEL_CLR;
inline const wxColour BUTTON_LABEL_SELECTED_CLR(255, 255, 255);
inline const wxColour BUTTON_LABEL_HOVERED_CLR(255, 255, 255);
inline const wxColour BUTTON_SELECTED_CLR = SELECTED_BG_CLR;
// The fill equals the dialog's ground, so on a dialog only the border outlines the button: 170
// normally and white with the focus.
inline const wxColour BUTTON_INNER_CLR_ON_DARK_BG = DIALOG_BG_CLR;
inline const wxColour BUTTON_BORDER_CLR_ON_DARK_BG(170, 170, 170);
inline const wxColour BUTTON_BORDER_FOCUSED_CLR_ON_DARK_BG(255, 255, 255);
inline const wxColour MEDIABAR_BG_CLR(47, 50, 53);
inline const wxColour MEDIABAR_CURTIME_CLR(255, 255, 255);
inline const wxColour MEDIABAR_MAXTIME_CLR(150, 153, 156);
inline const wxColour MEDIABAR_MEDIADILE_CLR = MEDIABAR_MAXTIME_CLR;
inline const wxColour SLIDER_FG_CLR = Q7_ORANGE;
inline const wxColour SLIDER_BG_CLR(71, 71, 71);
inline const wxColour SLIDER_FG_BORDER_CLR(153, 82, 40);
inline const wxColour SLIDER_BG_BORDER_CLR(59, 61, 62);
inline const wxColour PREF_SLIDER_FG_CLR(59, 61, 62);
inline const wxColour PREF_SLIDER_BG_CLR(64, 64, 64);
inline const wxColour WAVEFORM_BG(232, 232, 232);
inline const wxColour WAVEFORM_FG = Q7_ORANGE;
/// "no waveform loaded" on the media bar.
inline const wxColour WAVEFORM_PLACEHOLDER_CLR = ACCENT_TEXT_ON_DARK_BG_CLR;
inline const wxColour WAVEFORM_TIME_BG(239, 8, 8);
inline const wxColour WAVEFORM_TICK_CLR(98, 97, 97);
inline const wxColour TAG_TEXT_CLR(132, 132, 132);
inline const wxColour TEXTCTRL_BG_CLR(255, 255, 255);
inline const wxColour TEXTCTRL_BG_DARK_CLR(113, 113, 113);
inline const wxColour TEXTCTRL_BORDER_CLR = BUTTON_BORDER_CLR;
// Border and ground are equal, so a dark text field shows no visible outline, unlike the light
// one, which takes the button border.
inline const wxColour TEXTCTRL_BORDER_DARK_CLR = TEXTCTRL_BG_DARK_CLR;
inline const wxColour TEXTCTRL_TEXT_CLR = LABEL_CLR;
inline const wxColour TEXTCTRL_TEXT_DARK_CLR(255, 255, 255);
inline const wxColour PREF_CATEGORY_HEADLINE = BUTTON_BORDER_CLR;
inline const wxColour MENU_BG_CLR(255, 255, 255);
inline const wxColour SCROLLBAR_PICKER_CLR(245, 245, 247);
// On white the normal picker (245, 245, 247) differs by 10 at most and is hardly visible; this one
// differs by 18 in each channel.
inline const wxColour SCROLLBAR_PICKER_ALTERNATIVE_IF_WHITE_BG_CLR(237, 237, 237);
inline const wxColour STATUS_NORMAL_CLR(200, 200, 200);
inline const wxColour STATUS_ALERT_CLR(255, 50, 50);
// The dark label text colour serves as a background here, so text on it has to be light.
inline const wxColour SELECTIVE_VIEW_AREA_SELECTOR_BG_SELECTED_CLR = LABEL_CLR;
inline const wxColour SELECTIVE_VIEW_AREA_FILTER_SPLITTER_CLR(216, 216, 216);
inline const wxColour DROPDOWN_POPUP_BG_CLR(255, 255, 255);
inline const wxColour DROPDOWN_POPUP_HOVER_CLR(232, 232, 232);
inline const wxColour DROPDOWN_POPUP_SELECTION_CLR(250, 122, 32);
inline const wxColour PAINTED_ENTITY_DARK_BG_CLR = WINDOW_BG_CLR;
inline const wxColour PAINTED_ENTITY_DARK_FG_CLR(255, 255, 255);
// Use the light and dark pairs whole: the light foreground is nearly black and the dark one is
// white, so mixing the pairs makes an entity unreadable.
inline const wxColour PAINTED_ENTITY_LIGHT_BG_CLR(255, 255, 255);
inline const wxColour PAINTED_ENTITY_LIGHT_FG_CLR = LABEL_CLR;
/// The analysis table on white: its values in black, on TABLE_CELL_HOVER_BG_CLR under the
/// pointer, and its totals column and row in a grey that sets them apart and still reads.
inline const wxColour TABLE_VALUE_TEXT_CLR(0, 0, 0);
inline const wxColour TABLE_CELL_HOVER_BG_CLR(248, 220, 160);
inline const wxColour TABLE_TOTALS_TEXT_CLR(105, 105, 105);
// Not pure white but a light grey, 217, still clearly lighter than MNEMONICCTRL_GRAY at 166.
inline const wxColour MNEMONICCTRL_WHITE(217, 217, 217);
inline const wxColour MNEMONICCTRL_GRAY(166, 166, 166);
/// A hotkey field under the pointer.
inline const wxColour KEY_FIELD_HOVER_BG_CLR(254, 216, 177);
/// The delete entry of the context menus.
inline const wxColour MENU_DELETE_OPTION_TEXT_CLR(212, 0, 0);
