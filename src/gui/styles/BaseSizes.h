#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/gdicmn.h>

#include <vector>

// Lengths, distances and sizes shared by several windows, in pixels at display scale 1 (the
// scaled value registries multiply them by the display scale); -1 is the GUI library's default
// and stays -1 when scaled. Only the extra-small element style has values of its own here.
// A constant defined from others is computed once, during static initialisation, style by style.
// Usable during static initialisation by statics of any translation unit that includes this
// header first.

inline const BaseSize<int> ZERO_BASE(0);
inline const BaseSize<int> ZERO_INT_BASE_SIZE(0);
inline const BaseSize<wxRect> ZERO_WX_BASE_RECT(wxRect(0, 0, 0, 0));
inline const BaseSize<int> DEFAULT_INT_BASE_SIZE(-1);
inline const BaseSize<wxSize> DEFAULT_WX_BASE_SIZE =
    toWxBaseSize(DEFAULT_INT_BASE_SIZE, DEFAULT_INT_BASE_SIZE);
inline const BaseSize<int> HEIGHT_BASE = BaseSize<int>(44).xsmall(32);
inline const BaseSize<int> HEADLINE_HEIGHT_BASE = HEIGHT_BASE;
inline const BaseSize<wxPoint> HEADLINE_HIDER_OFFSET_BASE =
    toWxBasePoint(BaseSize<int>(0), HEADLINE_HEIGHT_BASE);
inline const BaseSize<wxSize> HEADLINE_WX_HEIGHT_BASE =
    toWxBaseSize(BaseSize<int>(-1), HEADLINE_HEIGHT_BASE);
inline const BaseSize<int> SLIDER_PADDING_LEFT_RIGHT_BASE(9);
inline const BaseSize<int> SLIDER_PADDING_TOP_BOTTOM_BASE(9);
inline const BaseSize<int> SLIDER_THICKNESS(3);
inline const BaseSize<int> SLIDER_HANDLE_SIZE(11);
inline const BaseSize<int> BUTTON_DEFAULT_IMAGE_HEIGHT(18);
inline const BaseSize<wxSize> BUTTON_DEFAULT_IMAGE_SIZE(wxSize(18, 18));
inline const BaseSize<wxSize> DIALOG_CLOSE_BUTTON_IMAGE_SIZE =
    BaseSize<wxSize>(wxSize(24, 24)).xsmall(wxSize(20, 20));
inline const BaseSize<int> BUTTON_PADDING_LEFT_RIGHT_BASE(9);
inline const BaseSize<int> BUTTON_HEIGHT_BASE(32);
inline const BaseSize<int> BUTTON_SPACE_BASE(9);
inline const BaseSize<int> BUTTON_CTA_MIN_WIDTH_BASE(70);
inline const BaseSize<int> COLOR_BAR_WIDTH_BASE(8);
inline const BaseSize<int> DRAG_RECEIVER_HEIGHT_BASE(5);
inline const BaseSize<wxSize> DRAG_RECEIVER_SIZE_BASE(wxSize(-1, 5));
inline const BaseSize<int> ENTITY_LABEL_MARGIN = BaseSize<int>(2).xsmall(1);
inline const BaseSize<int> WAVEFORM_HEIGHT(30);
inline const BaseSize<int> MEDIA_BAR_PADDING_TOP_BOTTOM(9);
inline const BaseSize<int> MEDIA_BAR_HEIGHT =
    2 * MEDIA_BAR_PADDING_TOP_BOTTOM + 2 * BUTTON_HEIGHT_BASE;
inline const BaseSize<int> ENTITY_COLLAPSIBLE_WITH_BASE = BaseSize<int>(20).xsmall(18);
inline const BaseSize<wxSize> ENTITY_COLLAPSIBLE_IMAGE_SIZE_BASE =
    BaseSize<wxSize>(wxSize(16, 16)).xsmall(wxSize(14, 14));
inline const BaseSize<int> ITEM_HEIGHT_BASE = HEIGHT_BASE;
/// The padding either side of a view tab's label, while the tabs fit their bar.
inline const BaseSize<int> VIEW_SELECTOR_TAB_PADDING_BASE = BaseSize<int>(32).small(20).xsmall(16);
inline const BaseSize<int> HIDER_WIDTH_BASE(9);
inline const BaseSize<wxSize> HIDER_ARROW_SIZE_BASE =
    toWxBaseSize(HIDER_WIDTH_BASE, HIDER_WIDTH_BASE);
inline const BaseSize<int> DIALOG_LABEL_MARGIN_BOTTOM_BASE(2);
inline const BaseSize<int> DIALOG_ROW_SPACE_BASE(11);
inline const BaseSize<int> DIALOG_PADDING_SMALL_BASE(5);
inline const BaseSize<int> DIALOG_PADDING_BASE(9);
inline const BaseSize<int> DIALOG_PADDING_BIG_BASE(20);
inline const BaseSize<int> EDIT_DIALOG_EDITOR_MARGIN_BASE(14);
inline const BaseSize<int> EDIT_DIALOG_EDITOR_MARGIN_RIGHT_BASE(24);
inline const BaseSize<int> MESSAGE_DIALOG_LABEL_MARGIN_TOP = DIALOG_PADDING_BIG_BASE;
inline const BaseSize<int> MESSAGE_DIALOG_CONTROL_MARGIN_TOP = DIALOG_PADDING_BIG_BASE;
inline const BaseSize<int> CONTENT_PADDING_TOP_BASE = BaseSize<int>(32).xsmall(24);
inline const BaseSize<int> MANAGER_PADDING_TOP_BOTTOM_BASE = CONTENT_PADDING_TOP_BASE;
inline const BaseSize<int> MANAGER_PADDING_LEFT_BASE = BaseSize<int>(30).xsmall(16);
inline const BaseSize<int> MANAGER_PADDING_RIGHT_BASE(30);
inline const BaseSize<int> MANAGER_HEAD_MARGIN_BOTTOM_BASE(8);
inline const BaseSize<wxSize> MANAGER_PLUS_BUTTON_SIZE_BASE =
    BaseSize<wxSize>(wxSize(22, 22)).xsmall(wxSize(20, 20));
inline const BaseSize<int> MANAGER_ALL_MEMO_TOP_BASE = BaseSize<int>(32).xsmall(24);
inline const BaseSize<wxSize> MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE =
    BaseSize<wxSize>(wxSize(18, 18)).xsmall(wxSize(16, 16));
inline const BaseSize<wxSize> Q7X_JOB_ACTION_IMAGE_SIZE_BASE =
    BaseSize<wxSize>(wxSize(14, 14)).xsmall(wxSize(12, 12));
inline const BaseSize<int> MANAGER_ENTITY_PADDING_LEFT_RIGHT(16);
inline const BaseSize<int> PREFERENCE_PANEL_HEIGHT_BASE(32);
inline const BaseSize<int> PREFERENCE_PANEL_HORIZONTAL_GAP_BASE(20);
inline const BaseSize<int> PREFERENCE_PANEL_PADDING_BASE(32);
inline const BaseSize<int> PREFERENCE_PANEL_VERTICAL_SPACE_BASE(8);
inline const BaseSize<int> NAV_SELECTION_MARKER_WIDTH_BASE(4);
inline const BaseSize<wxSize> NAV_SELECTION_MARKER_SIZE_BASE =
    toWxBaseSize(NAV_SELECTION_MARKER_WIDTH_BASE, PREFERENCE_PANEL_HEIGHT_BASE);
inline const BaseSize<wxSize> NAV_ACTION_IMAGE_SIZE_BASE(wxSize(18, 18));
inline const BaseSize<int> FILTER_ITEM_SPACE_BASE = BaseSize<int>(4).xsmall(2);
inline const BaseSize<int> FILTER_ITEM_PADDING_LEFT_RIGHT_BASE = BaseSize<int>(22).xsmall(16);
inline const BaseSize<int> HALF_FILTER_ITEM_SPACE_BASE = BaseSize<int>(2).xsmall(1);
inline const BaseSize<int> FILTER_ITEM_IMAGE_WITH_BASE = BaseSize<int>(18).xsmall(14);
inline const BaseSize<wxSize> FILTER_ITEM_IMAGE_SIZE_BASE =
    toWxBaseSize(FILTER_ITEM_IMAGE_WITH_BASE, FILTER_ITEM_IMAGE_WITH_BASE);
inline const BaseSize<int> ICON_SPACE_BASE(8);
inline const BaseSize<int> FILTER_PADDING_LEFT_RIGHT_BASE(24);
inline const BaseSize<int> FILTER_PADDING_TOP_BOTTOM_BASE = CONTENT_PADDING_TOP_BASE;
inline const BaseSize<int> FILTER_AREA_SPACE_BASE = BaseSize<int>(24).xsmall(16);
inline const BaseSize<int> FILTER_LABEL_MARGIN_BOTTOM_BASE = FILTER_AREA_SPACE_BASE;
inline const BaseSize<int> FILTER_MARGIN_BOTTOM_BASE = BaseSize<int>(16).xsmall(12);
inline const BaseSize<int> FILTER_SPLITTER_WIDTH(10);
inline const BaseSize<int> FILTER_SCROLLBAR_WIDTH = BaseSize<int>(16).xsmall(12);
inline const BaseSize<int> FILTER_SCROLLBAR_PICKER_WIDTH = BaseSize<int>(8).xsmall(6);
inline const BaseSize<int> SCROLLBAR_DEFAULT_WIDTH(24);
inline const BaseSize<int> SCROLLBAR_DEFAULT_PICKER_WIDTH = FILTER_SCROLLBAR_PICKER_WIDTH;
inline const BaseSize<int> SPLITTER_BUTTON_HEIGHT_BASE(1);
inline const BaseSize<int> TABLE_BASE_WITH = BaseSize<int>(280).xsmall(240);
inline const BaseSize<int> TABLE_BASE_HEIGHT = BaseSize<int>(4).xsmall(3) * ITEM_HEIGHT_BASE +
                                               BaseSize<int>(3).xsmall(2) * BUTTON_SPACE_BASE +
                                               BaseSize<int>(5).xsmall(10);
inline const BaseSize<int> VIEW_AREA_PADDING_LEFT_BASE = BaseSize<int>(30).xsmall(24);
inline const BaseSize<int> VIEW_AREA_PADDING_RIGHT_BASE = BaseSize<int>(30).xsmall(24);
inline const BaseSize<int> VIEW_AREA_PADDING_TOP_BASE = BaseSize<int>(32).xsmall(24);
inline const BaseSize<int> VIEW_AREA_PADDING_BOTTOM_BASE = BaseSize<int>(32).xsmall(24);
inline const BaseSize<int> VIEW_AREA_SPLITTER_SENSITIVITY(8);
inline const BaseSize<int> VIEW_AREA_SPLITTER_HEIGHT_BASE(10);
inline const BaseSize<int> COMMENTAREA_EDITOR_MARGIN_TOP_BASE(20);
inline const BaseSize<int> COMMENTAREA_PADDING_TOP_BASE = VIEW_AREA_PADDING_TOP_BASE;
inline const BaseSize<wxSize> COMMENTAREA_KEBAP_BUTTON_SIZE =
    BaseSize<wxSize>(wxSize(22, 22)).xsmall(wxSize(20, 20));
inline const BaseSize<int> COMMENTAREA_SELECTOR_HEIGHT_BASE = BaseSize<int>(60).xsmall(48);
inline const BaseSize<int> COMMENT_AREA_DEFAULT_HEIGHTBASE =
    2 * MANAGER_PADDING_TOP_BOTTOM_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE + 3 * ITEM_HEIGHT_BASE +
    4 * ENTITY_LABEL_MARGIN;
/// The room the status line needs for its messages beside the mode switch; with less it takes a
/// row of its own.
inline const BaseSize<int> STATUS_LINE_LEAST_WIDTH_BASE(160);
/// The least height of a side panel in a column of several: its head and two whole rows, so that
/// a list of several items still reads as one.
inline const BaseSize<int> MANAGER_LEAST_HEIGHT_BASE =
    2 * MANAGER_PADDING_TOP_BOTTOM_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE + 3 * ITEM_HEIGHT_BASE +
    3 * ENTITY_LABEL_MARGIN;
/// The height of a side panel's head alone, with the room above and below it.
inline const BaseSize<int> MANAGER_HEAD_HEIGHT_BASE =
    2 * MANAGER_PADDING_TOP_BOTTOM_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE + ITEM_HEIGHT_BASE +
    ENTITY_LABEL_MARGIN;
inline const BaseSize<int> PROMPT_AREA_DEFAULT_HEIGHTBASE =
    2 * MANAGER_PADDING_TOP_BOTTOM_BASE + MANAGER_HEAD_MARGIN_BOTTOM_BASE + 3 * ITEM_HEIGHT_BASE +
    4 * ENTITY_LABEL_MARGIN;
inline const BaseSize<int> GROUPMANAGER_DEFAULT_HEIGHTBASE =
    BaseSize<int>(COMMENT_AREA_DEFAULT_HEIGHTBASE + 2 * HEIGHT_BASE + 10).xsmall(254);
inline const BaseSize<int> MNEMONICMANAGER_DEFAULT_HEIGHTBASE = GROUPMANAGER_DEFAULT_HEIGHTBASE;
inline const BaseSize<int> MNEMONIC_BASE_HEIGHT = ITEM_HEIGHT_BASE;
inline const BaseSize<int> INDENT_BASE = BaseSize<int>(15).xsmall(9);
inline const BaseSize<int> SWITCH_HEIGHT_BASE = BaseSize<int>(36).xsmall(26);
inline const BaseSize<int> SWITCH_SPACE_BASE = FILTER_ITEM_SPACE_BASE;
inline const BaseSize<int> SWITCH_BASED_BUTTON_HEIGHT = SWITCH_HEIGHT_BASE - 2 * SWITCH_SPACE_BASE;
inline const BaseSize<int> EDITOR_POINT_SIZE_BASE(14);

/// No rectangle, for example the caret rectangle of a block that holds no caret.
inline const wxRect NULL_RECT(-1, -1, -1, -1);
/// No size.
inline const wxSize NULL_SIZE(-1, -1);

/// Layout breakpoints of the main window's width, ascending. The horizontal breakpoint of a
/// window is the largest entry not above its width; the first entry 0 catches every width.
inline const std::vector<int> HORIZONTAL_BREAKPOINTS = {0,    960,  1200, 1500, 1800, 2100, 2400,
                                                        2700, 3000, 3600, 4200, 6000, 7200};
/// Layout breakpoints of the main window's height, ascending.
inline const std::vector<int> VERTICAL_BREAKPOINTS = {0, 1080, 1440};
