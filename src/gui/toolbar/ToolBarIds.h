#pragma once

/// The window ids of the tool bars' buttons and the command ids of their popup entries. The
/// entry ids are the main window's command ids: the tool bar posts them and the main window
/// carries them out.
namespace ToolBarId {

// Buttons.
constexpr int MAIN_BUTTON = 250;
constexpr int LOAD_BUTTON = 251;
constexpr int SAVE_BUTTON = 258;
constexpr int EXPORT_BUTTON = 249;
constexpr int UNDO_BUTTON = 260;
constexpr int REDO_BUTTON = 257;
constexpr int MEMO_BUTTON = 247;
constexpr int SEARCH_BUTTON = 170;
constexpr int PIN_BUTTON = 299;

// Commands that toggle memos and the search bar like the buttons, for menus and keys.
constexpr int TOGGLE_MEMOS = 248;
constexpr int TOGGLE_SEARCH = 171;

// Popups and their entries.
constexpr int SEPARATOR = 259;
constexpr int SAVE_POPUP = 252;
constexpr int LOAD_POPUP = 312;
constexpr int NEW_PROJECT = 282;
constexpr int PREFERENCES = 304;
constexpr int EXIT = 176;
constexpr int OPEN_PROJECT = 307;
constexpr int FUSION_PROJECT = 213;
constexpr int SAVE_PROJECT = 308;
constexpr int SAVE_PROJECT_AS = 309;
constexpr int EXPORT_CURRENT_VIEW = 186;
constexpr int EXPORT_THEMATIC_SUMMARIES = 181;
constexpr int EXPORT_CASE_SUMMARIES = 180;
constexpr int EXPORT_GROUP_COMMENTS = 183;
constexpr int EXPORT_TABLE = 182;
constexpr int EXPORT_ALL_TEXTS = 177;
constexpr int EXPORT_ALL_TEXTS_SRT = 178;
constexpr int EXPORT_AI_DOCUMENTATION = 179;
constexpr int EXPORT_XHTML = 187;
constexpr int EXPORT_REFI = 185;

}  // namespace ToolBarId
