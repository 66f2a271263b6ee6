#pragma once

#include <wx/defs.h>

/// The command ids that the main window dispatches: menu entries, tool-bar and side-panel popup
/// entries (button command events that travel up to the window) and the file drop panel.
namespace MainCommandId {
constexpr int ABOUT = wxID_ABOUT;              // 5014
constexpr int PREFERENCES = wxID_PREFERENCES;  // 5022
constexpr int PREFERENCES_BUTTON = 304;
constexpr int UNDO = wxID_UNDO;  // 5007
constexpr int REDO = wxID_REDO;  // 5008
constexpr int EXIT = wxID_EXIT;  // 5006, the system's quit command
constexpr int EXIT_BUTTON = 176;
constexpr int CLOSE = wxID_CLOSE;  // 5002, bound, sent by no entry
constexpr int NEW_PROJECT = 282;
constexpr int OPEN_PROJECT = 307;
constexpr int SAVE = 308;
constexpr int SAVE_AS = 309;
constexpr int MERGE_PROJECT = 213;
constexpr int COPY = 151;
constexpr int COPY_REFERENCE = 152;
constexpr int COPY_WITH_REFERENCE = 153;
constexpr int CUT = 157;
constexpr int PASTE = 288;
constexpr int SELECT_ALL = 318;
constexpr int NEW_TEXT = 283;
constexpr int IMPORT_TEXTS = 226;
constexpr int LOAD_MEDIA_FILE = 231;
constexpr int CLEAR_RECENT = 254;
/// The recent projects of the menu bar: the file history's ids, the first file upward.
constexpr int RECENT_FIRST = wxID_FILE1;  // 5051
constexpr int RECENT_LAST = wxID_FILE9;   // 5059
/// A recent project chosen in the tool bar's popup; the path is the event's string.
constexpr int RECENT_FROM_POPUP = 312;
constexpr int EXPORT_ALL_TEXTS = 177;
constexpr int EXPORT_ALL_TEXTS_SRT = 178;
constexpr int EXPORT_AI_DOCUMENTATION = 179;
constexpr int EXPORT_CASE_SUMMARIES = 180;
constexpr int EXPORT_THEMATIC_SUMMARIES = 181;
constexpr int EXPORT_TABLE = 182;
constexpr int EXPORT_GROUP_COMMENTS = 183;
constexpr int EXPORT_UNUSED = 184;
constexpr int EXPORT_QDPX = 185;
constexpr int EXPORT_CURRENT_VIEW = 186;
constexpr int EXPORT_XHTML = 187;
constexpr int EXPORT_AI_DIALOG = 110;
constexpr int EXPORT_TEXT = 343;
constexpr int EXPORT_TEXT_SRT = 344;
constexpr int FILE_DROP = 208;
}  // namespace MainCommandId
