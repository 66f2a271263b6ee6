#pragma once

#include <cstdint>

/// The look number of an element. Each look family reads only the numbers it knows and leaves
/// its record unchanged for the others.
using Theme = std::uint8_t;

/// Image-and-label buttons of the online-service dialogs.
inline constexpr Theme THEME_SERVICE_IMAGE_LABEL_BUTTON = 0;
/// Arrow buttons that show a hidden side panel.
inline constexpr Theme THEME_SHOW_PANEL_BUTTON = 2;
/// Arrow buttons inside the side panels that hide them.
inline constexpr Theme THEME_HIDE_PANEL_BUTTON = 3;
/// Filled buttons of the service dialogs and account pages.
inline constexpr Theme THEME_SERVICE_FILLED_BUTTON = 4;
/// Rounded service buttons.
inline constexpr Theme THEME_SERVICE_ROUNDED_BUTTON = 5;
/// Painted buttons of the transcription-job rows.
inline constexpr Theme THEME_JOB_ROW_BUTTON = 6;
/// Outlined image-and-label button under the job list.
inline constexpr Theme THEME_JOB_LIST_BUTTON = 7;
/// Large square tile button.
inline constexpr Theme THEME_TILE_BUTTON = 8;
/// Image-only button.
inline constexpr Theme THEME_IMAGE_BUTTON = 9;
/// Plain label button.
inline constexpr Theme THEME_LABEL_BUTTON = 10;
/// Menu-like left-aligned button.
inline constexpr Theme THEME_MENU_BUTTON = 11;
/// Dark label buttons.
inline constexpr Theme THEME_DARK_LABEL_BUTTON = 12;
/// Light label buttons.
inline constexpr Theme THEME_LIGHT_LABEL_BUTTON = 13;
/// AI action buttons.
inline constexpr Theme THEME_AI_ACTION_BUTTON = 14;
/// Entries of the preference dialog's navigation.
inline constexpr Theme THEME_PREFERENCE_NAV_BUTTON = 15;
/// Image-and-label button of the comment selector.
inline constexpr Theme THEME_COMMENT_SELECTOR_BUTTON = 16;
/// Buttons of the floating selection option panel.
inline constexpr Theme THEME_OPTION_PANEL_BUTTON = 17;
/// One-pixel separator in the selection option panel.
inline constexpr Theme THEME_OPTION_PANEL_SEPARATOR = 18;
/// The splitter handle of the main window.
inline constexpr Theme THEME_SPLITTER_HANDLE = 19;
/// Area selector of the selective and table views.
inline constexpr Theme THEME_AREA_SELECTOR = 20;
/// Editors of the views and the AI prompt dialog.
inline constexpr Theme THEME_VIEW_EDITOR = 21;
/// The comment area's editor for ordinary comments.
inline constexpr Theme THEME_COMMENT_EDITOR = 22;
/// The comment area's editor for AI impulses.
inline constexpr Theme THEME_AI_IMPULS_EDITOR = 23;
/// Editors of the edit dialogs.
inline constexpr Theme THEME_EDIT_DIALOG_EDITOR = 24;
/// AI editors; also their scroll bars.
inline constexpr Theme THEME_AI_EDITOR = 25;
/// The upload dialog's editor; also its scroll bar.
inline constexpr Theme THEME_UPLOAD_EDITOR = 26;
/// Entries of the own menu popups.
inline constexpr Theme THEME_MENU_OPTION = 27;
/// The delete entry of the managers' context menus.
inline constexpr Theme THEME_MENU_DELETE_OPTION = 28;
/// Entries of drop-down lists.
inline constexpr Theme THEME_DROPDOWN_OPTION = 29;
/// Tabs of the view selector.
inline constexpr Theme THEME_VIEW_SELECTOR_TAB = 30;
/// Editors of comment pins.
inline constexpr Theme THEME_COMMENT_PIN_EDITOR = 31;
/// Editors of passage and table-selection pins.
inline constexpr Theme THEME_PASSAGE_PIN_EDITOR = 32;
/// Editors of AI meta-information pins.
inline constexpr Theme THEME_AIMETAINFO_PIN_EDITOR = 33;
/// Quote styles of the editor.
inline constexpr Theme THEME_QUOTE_1 = 34;
inline constexpr Theme THEME_QUOTE_2 = 35;
inline constexpr Theme THEME_QUOTE_3 = 36;
/// The switch of the media settings.
inline constexpr Theme THEME_MEDIA_SETTINGS_SWITCH = 37;
/// Entity rows of the comment selector.
inline constexpr Theme THEME_LIGHT_ENTITY = 38;
/// Dark entity rows; tool bar buttons of the managers.
inline constexpr Theme THEME_DARK_ENTITY = 39;
/// The drop-indicator button shown while dragging.
inline constexpr Theme THEME_DROP_INDICATOR_BUTTON = 40;
/// Entity rows inside passage pins.
inline constexpr Theme THEME_PIN_ENTITY = 41;
/// No theme.
inline constexpr Theme THEME_NONE = 255;
