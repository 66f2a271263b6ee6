/*
 * Gathers the fixed strings and characters that parts of the program must agree on. Many of them
 * are data as well as names: preference keys and values, hotkey ids and default key strings are
 * read back from files, so their text has to stay stable even where it differs from the constant's
 * name. A hotkey is spread over three groups that belong together by the constant's name: KEYID_
 * for its id, DEFAULTKEY_ for its default combination and I18N_ for its label. Document characters
 * exist as single characters and as strings, which must keep the same code points.
 */
#pragma once

// The program-wide constants: identifiers of preferences and hotkeys, language ids, version texts,
// the characters and patterns of document content. Each constant is an inline variable, so the
// program holds one copy, initialised before any code of a file that includes this header runs.
// A derived constant refers only to constants defined above it.

#include "utils/EnumNames.h"

#include <wx/string.h>

#include <string>
#include <unordered_set>

// clang-format off

// Functions that a foot-switch button can trigger; the values of the four button preferences.
inline const wxString FS_FUNCTION_PLAY = "FS_FUNCTION_PLAY";
// These values are stored as preferences, so changing the text of one would leave button settings
// that were saved earlier without a matching function.
inline const wxString FS_FUNCTION_STOP = "FS_FUNCTION_STOP";
inline const wxString FS_FUNCTION_REWIND = "FS_FUNCTION_REWIND";
inline const wxString FS_FUNCTION_FORWARD = "FS_FUNCTION_FORWARD";
inline const wxString FS_FUNCTION_INSERT_TIMESTAMP = "FS_FUNCTION_INSERT_TIMESTAMP";

/// The program's version, major.minor.patch.
inline const wxString VERSION = "2026.2.0";
/// Short product name and version, written as the origin of exported REFI-QDA files.
inline const wxString PRODUCT_VERSION = wxString("q7 ") + VERSION;
/// Entry name of the online-service account in the secret store (a name, not a secret).
inline const wxString SECRET_Q7 = "velmora/q7/account";
/// The keyring item of the proxy's password (its user is the proxy's user name).
inline const wxString SECRET_PROXY = "velmora/q7/proxy";
/// Appended to a hint preference's key to remember the answer chosen in that hint's dialog.
inline const wxString PREFSUFFIX_HINT_ACTION = "_ACTION";
/// The ellipsis put into texts cut to fit.
inline const wxString OMISSION_POINTS = wxString(wxUniChar(0x2026));

// Characters of document content, one element per code point.
inline constexpr wchar_t PAR_CHAR = 0x2029;
// 62581 is U+F475, inside the private-use range U+E000 to U+F8FF, where Unicode assigns no
// character. The number is written again in TS_STRING and in mnemonicDelimiters; the three must
// change together.
inline constexpr wchar_t TS_CHAR = 62581;
// U+F476, the code point right after TS_CHAR. It must equal the character in PERSON_STRING and the
// one in mnemonicDelimiters, or code that tests characters and code that searches strings would
// disagree.
inline constexpr wchar_t PERSON_CHAR = 62582;
/// Separates paragraphs inside a document's content.
inline const std::wstring PAR_SIGN = std::wstring(1, wchar_t(0x2029));
/// Stands for one timestamp in a document's content (private use).
inline const std::wstring TS_STRING = std::wstring(1, wchar_t(62581));
/// Marks a speaker in a document's content (private use).
inline const std::wstring PERSON_STRING = std::wstring(1, wchar_t(62582));
// A different character from the plain space in WHITESPACE_CHAR_STRING, so a comparison with one
// does not find the other. It is not among the mnemonicDelimiters either. wxNBSP_STRING is built
// from it and therefore has to stay below.
inline const std::wstring NBSP_STRING = std::wstring(1, wchar_t(0x00A0));
/// Line break used when rich-text documents are converted.
inline const std::wstring NEW_LIGN_SIGN = L"\n";
// The plain space U+0020 only, not white space in general; the word pattern uses \s for that.
inline const std::wstring WHITESPACE_CHAR_STRING = L" ";
// The tab also ends a word, through \s in the word pattern, and ends an abbreviation, through
// mnemonicDelimiters.
inline const std::wstring CHAR_TAB = L"\t";
/// Joins the names of a code's ancestors into its path.
inline const std::wstring CODE_PATH_SEP = std::wstring(L" ") + wchar_t(0x2014) + L" ";
/// The no-break space that the editor types into a document.
inline const wxString wxNBSP_STRING = wxString(NBSP_STRING);

// Word and pause patterns (compiled forms in utils/DefinitionRegexes.h).
/// One word: a maximal run of characters that are neither white space, nor a parenthesis, nor a
/// timestamp or speaker placeholder, nor a paragraph separator.
inline const std::wstring WORD_REGEX_STRING =
    L"[^\\s\\(\\)" + TS_STRING + PERSON_STRING + PAR_SIGN + L"]+";
/// A pause written as dots in parentheses; group 1 holds the dots (one second each).
inline const std::wstring BREAK1_REGEX_STRING = L"\\((\\.+)\\)";
/// A pause written as whole seconds in parentheses, with an optional "s"; group 1 holds the number.
inline const std::wstring BREAK2_REGEX_STRING = L"\\((\\d+)s?\\)";

/// The characters that end the abbreviation of a text substitution typed in the editor.
inline const std::unordered_set<wchar_t> mnemonicDelimiters = {
    L' ', L'\t', L'\n', wchar_t(0x2029), wchar_t(62581), wchar_t(62582), L',', L'.', L';', L'?', L'!'};

// Keys of the main preferences, as written to "prefs.pref".
inline const wxString PREFID_EXPORT_WITH_TIMESTAMPS = "EXPORT_WITH_TIMESTAMPS";
// The text on the right is what the file holds. Changing it makes a value saved under the old key
// unreachable, while renaming the constant does no harm. Mostly the text is the constant's name
// without "PREFID_", but there are exceptions below, so a key should not be derived from the name.
inline const wxString PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS = "EXPORT_WITH_PARAGRAPH_NUMBERS";
// The four SRT_EXPORT_ keys stand apart from the two general EXPORT_ keys above, so a setting for
// one kind of export leaves the other untouched.
inline const wxString PREFID_SRT_EXPORT_WITH_PERSON_LABELS = "SRT_EXPORT_WITH_PERSON_LABELS";
inline const wxString PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS = "SRT_EXPORT_SPLIT_LONG_PARAGRAPHS";
inline const wxString PREFID_SRT_EXPORT_MAX_CUE_CHARS = "SRT_EXPORT_MAX_CUE_CHARS";
// The unit is part of the key. A change to another unit needs a new key, or numbers saved as
// seconds would be read in the new unit.
inline const wxString PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS = "SRT_EXPORT_MAX_CUE_DURATION_SECONDS";
// Its allowed values are the PREFOPT_Q7X_TEXT_COMMENT_ constants below, whose texts start with
// this key.
inline const wxString PREFID_Q7X_TEXT_COMMENT = "Q7X_TEXT_COMMENT";
inline const wxString PREFID_GLOBAL_MODE = "GLOBAL_MODE";
inline const wxString PREFID_EDITOR_GLOBAL_ZOOM_PERCENT = "EDITOR_GLOBAL_ZOOM_PERCENT";
inline const wxString PREFID_PROXY = "PROXY";
inline const wxString PREFID_WINDOW_WIDTH = "WINDOW_WIDTH";
inline const wxString PREFID_WINDOW_HEIGHT = "WINDOW_HEIGHT";
inline const wxString PREFID_WINDOW_MAXIMIZED = "WINDOW_MAXIMIZED";
inline const wxString PREFID_PERSON_ON_ENTER = "PERSON_ON_ENTER";
inline const wxString PREFID_PLAYER_SEEK = "PLAYER_SEEK";
// Names its unit, milliseconds, in the key; the same rule holds as for the cue duration in
// seconds.
inline const wxString PREFID_MEDIA_SEEK_REPEAT_MILLIS = "MEDIA_SEEK_REPEAT_MILLIS";
inline const wxString PREFID_PLAYER_RATE = "PLAYER_RATE";
inline const wxString PREFID_PLAYER_VOLUME = "PLAYER_VOLUME";
inline const wxString PREFID_PERSON_DETECTION_IMPORT = "PERSON_DETECTION_IMPORT";
inline const wxString PREFID_PERSON_DETECTION_WORDS = "PERSON_DETECTION_WORDS";
// Here the stored key itself begins with "PREFID_", unlike its neighbours. Dropping the prefix to
// make it uniform would lose the saved setting.
inline const wxString PREFID_PERSON_DETECTION_ON_COLON = "PREFID_PERSON_DETECTION_ON_COLON";
// The spelling with one R is part of the stored key and has to be kept.
inline const wxString PREFID_PREFERED_PLAYER = "PREFERED_PLAYER";
inline const wxString PREFID_LAST_PATH = "LAST_PATH";
inline const wxString PREFID_LANGUAGE = "LANGUAGE";
inline const wxString PREFID_AUTOSAVE_DIR = "AUTOSAVE_DIR";
inline const wxString PREFID_AUTOSAVE_TIME = "AUTOSAVE_TIME";
inline const wxString PREFID_BOOKING_PAGE_SIZE = "BOOKING_PAGE_SIZE";
inline const wxString PREFID_SEARCHRESULT_WORDRANGE = "SEARCHRESULT_WORDRANGE";
inline const wxString PREFID_LAST_VERSION = "LAST_VERSION";
// The four numbered keys share the text of PREFID_LAST_PROJECT_PREFIX: "LAST_PROJECT_0" followed
// by "1" gives "LAST_PROJECT_01". Both spellings must stay in step. The prefix already contains
// the zero, so it suits the digits 1 to 9 only.
inline const wxString PREFID_LAST_PROJECT_01 = "LAST_PROJECT_01";
inline const wxString PREFID_LAST_PROJECT_02 = "LAST_PROJECT_02";
inline const wxString PREFID_LAST_PROJECT_03 = "LAST_PROJECT_03";
inline const wxString PREFID_LAST_PROJECT_04 = "LAST_PROJECT_04";
inline const wxString PREFID_LINES_CODES = "LINES_CODES";
inline const wxString PREFID_LINES_GROUPS = "LINES_GROUPS";
inline const wxString PREFID_LINES_TEXTS = "LINES_TEXTS";
inline const wxString PREFID_MEDIA_GLOBAL_HOTKEYS = "MEDIA_GLOBAL_HOTKEYS";
inline const wxString PREFID_SPACE_SAVING_MODE = "SPACE_SAVING_MODE";
inline const wxString PREFID_AI_ENABLED = "AI_ENABLED";
inline const wxString PREFID_VISIBLE_CODINGS_IN_EDITOR = "VISIBLE_CODINGS_IN_EDITOR";
inline const wxString PREFID_VISIBLE_CODINGS_IN_COMMENTS = "VISIBLE_CODINGS_IN_COMMENTS";
// Takes one of the PREFOPT_CODESYSTEM_AFTER_OPENING_ texts, which repeat this key and add the
// chosen state.
inline const wxString PREFID_CODESYSTEM_AFTER_OPENING = "CODESYSTEM_AFTER_OPENING";
inline const wxString PREFID_COPY_TYPE = "COPY_TYPE";
inline const wxString PREFID_CODEMANAGER_INSERT_BOTTOM = "CODEMANAGER_INSERT_BOTTOM";
inline const wxString PREFID_STORE_CREDENTIALS = "STORE_CREDENTIALS";
inline const wxString PREFID_TEXT_AS_MONO = "TEXT_AS_MONO";
inline const wxString PREFID_COMMENT_AS_MONO = "COMMENT_AS_MONO";
// The stored key is "FIXED_WIDTH_MODE", which shares little with the constant's name; a search of
// the preference file has to use the stored text.
inline const wxString PREFID_TEXT_IN_FIXED_WIDTH = "FIXED_WIDTH_MODE";
inline const wxString PREFID_VIDEO_ON_TOP = "VIDEO_ON_TOP";
inline const wxString PREFID_VIDEO_PLAYBACK = "VIDEO_PLAYBACK";
// The four button keys hold one of the FS_FUNCTION_ texts. Their ending "_ACTION" equals
// PREFSUFFIX_HINT_ACTION, but here it belongs to the key itself and nothing is to be appended.
inline const wxString PREFID_FS_MID_BUTTON = "FS_MID_BUTTON_ACTION";
inline const wxString PREFID_FS_LEFT_BUTTON = "FS_LEFT_BUTTON_ACTION";
inline const wxString PREFID_FS_RIGHT_BUTTON = "FS_RIGHT_BUTTON_ACTION";
inline const wxString PREFID_FS_FOURTH_BUTTON = "FS_FOURTH_BUTTON_ACTION";
// This key is the beginning of the next one, "TIMESTAMP_ON_ENTER_TYPE", so keys have to be
// compared whole and not by their start.
inline const wxString PREFID_TIMESTAMP_ON_ENTER = "TIMESTAMP_ON_ENTER";
inline const wxString PREFID_TIMESTAMP_ON_ENTER_TYPE = "TIMESTAMP_ON_ENTER_TYPE";
inline const wxString PREFID_TIMESTAMP_FORMAT = "TIMESTAMP_FORMAT";
inline const wxString PREFID_AUTO_PLAYPAUSE_STOPTIME = "AUTO_PLAYPAUSE_STOPTIME";
inline const wxString PREFID_AUTO_PLAYPAUSE_WORDRANGE = "AUTO_PLAYPAUSE_WORDRANGE";
inline const wxString PREFID_CORRECTION_MODE = "CORRECTION_MODE";
inline const wxString PREFID_PLAYPAUSE_MODE = "PLAYPAUSE_MODE";
inline const wxString PREFID_WAVEFORM = "WAVEFORM";

// Keys of the main preferences that are used without a declared default.
inline const wxString PREFID_ASSIGN_FOUND_MEDIA_HINT = "ASSIGN_FOUND_MEDIA_HINT";
// With PREFSUFFIX_HINT_ACTION a hint key yields a second key: "COPY_HINT" becomes
// "COPY_HINT_ACTION". A new key must not collide with such a derived one.
inline const wxString PREFID_COPY_HINT = "COPY_HINT";
inline const wxString PREFID_CODING_NOT_VISIBLE_HINT = "CODING_NOT_VISIBLE_HINT";
inline const wxString PREFID_FUSION_PROJECT_HINT = "FUSION_PROJECT_HINT";
inline const wxString PREFID_REPLACE_TIMESTAMPS_HINT = "REPLACE_TIMESTAMPS_HINT";
inline const wxString PREFID_RESOLUTION_HINT = "RESOLUTION_HINT";
inline const wxString PREFID_SELECT_MEMO_HINT = "SELECT_MEMO_HINT";
inline const wxString PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION = "SHOW_ENABLE_CORRECTIONMODE_QUESTION";
inline const wxString PREFID_SHOW_CORRECTION_MODE_DISABLED_MESSAGE = "SHOW_CORRECTION_MODE_DISABLED_MESSAGE";
// The HIDE_ keys are worded the other way round from the SHOW_ keys above: judging by the words,
// true means hidden here and shown there. Check the sense before copying code from one kind to the
// other.
inline const wxString PREFID_HIDE_QDC_HINT = "HIDE_QDC_HINT";
inline const wxString PREFID_HIDE_REFI_HINT = "HIDE_REFI_HINT";
inline const wxString PREFID_HIDE_REFI_IMPORT_HINT = "HIDE_REFI_IMPORT_HINT";
// Not a complete key but the common start of the four LAST_PROJECT_ keys; a digit has to follow
// it.
inline const wxString PREFID_LAST_PROJECT_PREFIX = "LAST_PROJECT_0";
inline const wxString PREFID_LINES_DIALOGS = "LINES_DIALOGS";
// Separate from LAST_PATH, so the folder remembered under one key does not overwrite the other.
inline const wxString PREFID_LAST_PATH_MNEMONICS = "LAST_PATH_MNEMONICS";
// The stored text has "CURRENT_" in front, which the constant's name leaves out.
inline const wxString PREFID_MNEMONICS_DIRTY = "CURRENT_MNEMONICS_DIRTY";
// Both job option keys are stored with "JOB_OPT_", with an underscore that the constants' names
// lack.
inline const wxString PREFID_JOBOPT_TS_POS = "JOB_OPT_TS_POS";
inline const wxString PREFID_JOBOPT_PAUSE_TYPE = "JOB_OPT_PAUSE_TYPE";

// Allowed values of text preferences.
inline const wxString PREFOPT_TIMESTAMP_ON_PARA_END = "TIMESTAMP_ON_PARA_END";
// The start text is also the beginning of the start-and-end text on the next line. Only a
// comparison of the whole value tells the two apart; a test for the beginning would take "both"
// for "start".
inline const wxString PREFOPT_TIMESTAMP_ON_PARA_START = "TIMESTAMP_ON_PARA_START";
inline const wxString PREFOPT_TIMESTAMP_ON_PARA_START_AND_END = "TIMESTAMP_ON_PARA_START_AND_END";
inline const wxString PREFOPT_Q7X_TEXT_COMMENT_NONE = "Q7X_TEXT_COMMENT_NONE";
// The three values differ only in their last word, and all begin with the preference's key,
// "Q7X_TEXT_COMMENT".
inline const wxString PREFOPT_Q7X_TEXT_COMMENT_SHORT = "Q7X_TEXT_COMMENT_SHORT";
inline const wxString PREFOPT_Q7X_TEXT_COMMENT_LONG = "Q7X_TEXT_COMMENT_LONG";
inline const wxString PREFOPT_CODESYSTEM_AFTER_OPENING_COLLAPSED = "CODESYSTEM_AFTER_OPENING_COLLAPSED";
// The counterpart of the collapsed value; a text that equals neither is not a declared choice.
inline const wxString PREFOPT_CODESYSTEM_AFTER_OPENING_EXPANDED = "CODESYSTEM_AFTER_OPENING_EXPANDED";

// User-interface languages: ids stored in the language preference, and their own names.
inline const wxString LANGID_DE = "de";
// A label is written in its own language and is not translated, so a reader can find it whatever
// language is set. The id, not the label, is what gets stored.
inline const wxString LANGLABEL_DE = "Deutsch";
inline const wxString LANGID_EN = "en";
inline const wxString LANGLABEL_EN = "English";
inline const wxString LANGID_ES = "es";
// Built from a wide literal with an escape. A narrow literal would be converted with the locale in
// force while constants are initialised, before main runs, and letters outside ASCII could be
// lost.
inline const wxString LANGLABEL_ES = wxString(L"Espa\u00f1ol");
inline const wxString LANGID_TR = "tr";
inline const wxString LANGLABEL_TR = wxString(L"T\u00fcrk\u00e7e");
inline const wxString LANGID_FR = "fr";
inline const wxString LANGLABEL_FR = wxString(L"Fran\u00e7ais");
inline const wxString LANGID_PT = "pt";
inline const wxString LANGLABEL_PT = wxString(L"Portugu\u00eas");

// Hotkey ids: the keys of "hotkeys.pref".
inline const wxString KEYID_BOLD = "BOLD_KEY";
// Hotkey ids follow no single pattern: "KEY" stands in front, at the end or not at all. As they
// are keys of a file, they are kept as they are and not made uniform.
inline const wxString KEYID_CODE_WITH_LAST_CODE = "CODE_WITH_LASTCODE_KEY";
inline const wxString KEYID_COPY = "KEY_COPY";
// A second combination for the same command has an id of its own, so both can be stored side by
// side. It has no separate I18N_ text; that group holds one label for copying.
inline const wxString KEYID_COPY2 = "KEY_COPY2";
inline const wxString KEYID_COPY_REFERENCE = "KEY_COPY_REFERENCE";
inline const wxString KEYID_COPY_WITH_REFERENCE = "KEY_COPY_WITH_REFERENCE";
inline const wxString KEYID_COPY_WITH_REFERENCE2 = "KEY_COPY_WITH_REFERENCE2";
inline const wxString KEYID_CUT = "CUT_KEY";
inline const wxString KEYID_CUT2 = "CUT_KEY2";
inline const wxString KEYID_DELETE_WORD_BACKWARD = "DELETE_WORD_BACKWARD_KEY";
inline const wxString KEYID_DELETE_WORD_FORWARD = "DELETE_WORD_FORWARD_KEY";
inline const wxString KEYID_FORWARD = "FORWARD_HOTKEY";
inline const wxString KEYID_FULLSCREEN = "FULLSCREEN_KEY";
inline const wxString KEYID_HELP = "HELP_KEY";
inline const wxString KEYID_ITALIC = "ITALIC_KEY";
inline const wxString KEYID_LOAD = "LOAD_KEY";
inline const wxString KEYID_OPEN_SEARCH = "OPEN_SEARCH_KEY";
inline const wxString KEYID_MEMO = "MEMO_KEY";
inline const wxString KEYID_NEW_CODE = "NEW_CODE_KEY";
inline const wxString KEYID_NEW_GROUP = "NEW_GROUP_KEY";
inline const wxString KEYID_NEW_MNEMONIC = "NEW_MNEMONIC_KEY";
inline const wxString KEYID_NEW_TEXT = "KEY_NEW_TEXT";
inline const wxString KEYID_NO_STYLE = "NO_STYLE_KEY";
inline const wxString KEYID_PASTE = "PASTE_KEY";
inline const wxString KEYID_PASTE2 = "KEY_PASTE2";
// Person ids carry a plain number, "PERSON_1" to "PERSON_10", without a leading zero. The autotext
// ids further down do have one, so the two cannot share one number format.
inline const wxString KEYID_PERSON_1 = "PERSON_1";
inline const wxString KEYID_PERSON_2 = "PERSON_2";
inline const wxString KEYID_PERSON_3 = "PERSON_3";
inline const wxString KEYID_PERSON_4 = "PERSON_4";
inline const wxString KEYID_PERSON_5 = "PERSON_5";
inline const wxString KEYID_PERSON_6 = "PERSON_6";
inline const wxString KEYID_PERSON_7 = "PERSON_7";
inline const wxString KEYID_PERSON_8 = "PERSON_8";
inline const wxString KEYID_PERSON_9 = "PERSON_9";
inline const wxString KEYID_PERSON_10 = "PERSON_10";
inline const wxString KEYID_PLAY = "PLAY_HOTKEY";
// "PLAY_HOTKEY" is the beginning of this id and of "PLAY_HOTKEY_STATIC". Ids must be matched
// whole, or one command would be taken for another.
inline const wxString KEYID_PLAY_ON_POS = "PLAY_HOTKEY_ON_POS";
inline const wxString KEYID_PLAY_PAUSE = "PLAYPAUSE_HOTKEY";
inline const wxString KEYID_PLAY_STATIC = "PLAY_HOTKEY_STATIC";
// An id beside "PLAYPAUSE_HOTKEY", with a default of its own, so both combinations can exist at
// the same time.
inline const wxString KEYID_PLAY_PAUSE_STATIC = "PLAYPAUSE_HOTKEY_STATIC";
inline const wxString KEYID_RATE_MINUS = "RATE_MINUS_KEY";
inline const wxString KEYID_RATE_PLUS = "RATE_PLUS_KEY";
inline const wxString KEYID_REDO = "REDO_KEY";
inline const wxString KEYID_REDO2 = "REDO_KEY2";
// Redo is the one command here with three ids; each has its own default key string.
inline const wxString KEYID_REDO3 = "REDO_KEY3";
inline const wxString KEYID_REPLACE = "REPLACE_KEY";
inline const wxString KEYID_REWIND = "REWIND_HOTKEY";
inline const wxString KEYID_SAVE = "SAVE_KEY";
// Stored as "SAVEAS_KEY", without the underscore that the constant's name has.
inline const wxString KEYID_SAVE_AS = "SAVEAS_KEY";
inline const wxString KEYID_SEARCH_NEXT = "SEARCH_NEXT_KEY";
inline const wxString KEYID_SEARCH_PREV = "SEARCH_PREV_KEY";
inline const wxString KEYID_SELECT_ALL = "SELECT_ALL_KEY";
inline const wxString KEYID_SELECT_MEMO_OR_QUOTE = "SELECT_MEMO_OR_QUOTE_KEY";
inline const wxString KEYID_SHOW_HIDE_MEMOS = "SHOW_HIDE_MEMOS_KEY";
inline const wxString KEYID_SHOW_HIDE_CODINGS = "SHOW_HIDE_CODINGS_KEY";
inline const wxString KEYID_SHOW_HIDE_CODEMANAGER = "KEY_SHOW_HIDE_CODEMANAGER";
inline const wxString KEYID_SHOW_HIDE_TEXTMANAGER = "KEY_SHOW_HIDE_TEXTMANAGER";
inline const wxString KEYID_STOP = "STOP_HOTKEY";
inline const wxString KEYID_TIMESTAMP = "TIMESTAMP_HOTKEY";
inline const wxString KEYID_TIMESTAMP_AREA = "TIMESTAMP_AREA_HOTKEY";
inline const wxString KEYID_UNDERLINE = "UNDERLINE_KEY";
inline const wxString KEYID_STRIKETHROUGH = "STRIKETHROUGH_KEY";
inline const wxString KEYID_UNDO = "UNDO_KEY";
inline const wxString KEYID_UNDO2 = "KEY_UNDO2";
inline const wxString KEYID_VIEW_TEXT = "KEY_VIEW_TEXT";
inline const wxString KEYID_VIEW_SELECTION = "KEY_VIEW_SELECTION";
inline const wxString KEYID_VIEW_AI_DIALOG = "KEY_VIEW_AI_DIALOG";
inline const wxString KEYID_VIEW_SUMMARY = "KEY_VIEW_SUMMARY";
// The stored id says "DISTRIBUTION" where the constant says table; the text in the file decides.
inline const wxString KEYID_VIEW_TABLE = "KEY_VIEW_DISTRIBUTION";
inline const wxString KEYID_VIEW_SEARCH = "KEY_VIEW_SEARCH";
inline const wxString KEYID_VIEW_FORWARD = "KEY_VIEW_FORWARD";
inline const wxString KEYID_VIEW_BACKWARD = "KEY_VIEW_BACKWARD";
inline const wxString KEYID_VOLUME_MINUS = "VOLUME_MINUS_KEY";
inline const wxString KEYID_VOLUME_PLUS = "VOLUME_PLUS_KEY";
inline const wxString KEYID_ZOOM_IN = "ZOOM_IN_KEY";
inline const wxString KEYID_ZOOM_OUT = "ZOOM_OUT_KEY";
// Ends with the whole text of "ZOOM_IN_KEY", so a search for an id by its ending would find both
// zoom commands.
inline const wxString KEYID_GLOBAL_ZOOM_IN = "GLOBAL_ZOOM_IN_KEY";
inline const wxString KEYID_GLOBAL_ZOOM_OUT = "GLOBAL_ZOOM_OUT_KEY";
// Two digits with a leading zero: number 1 gives "KEY_AUTOTEXT_01" and number 10 gives
// "KEY_AUTOTEXT_10". These ten ids have no DEFAULTKEY_ constant and no I18N_ constant, unlike most
// of the ids above.
inline const wxString KEYID_AUTOTEXT_01 = "KEY_AUTOTEXT_01";
inline const wxString KEYID_AUTOTEXT_02 = "KEY_AUTOTEXT_02";
inline const wxString KEYID_AUTOTEXT_03 = "KEY_AUTOTEXT_03";
inline const wxString KEYID_AUTOTEXT_04 = "KEY_AUTOTEXT_04";
inline const wxString KEYID_AUTOTEXT_05 = "KEY_AUTOTEXT_05";
inline const wxString KEYID_AUTOTEXT_06 = "KEY_AUTOTEXT_06";
inline const wxString KEYID_AUTOTEXT_07 = "KEY_AUTOTEXT_07";
inline const wxString KEYID_AUTOTEXT_08 = "KEY_AUTOTEXT_08";
inline const wxString KEYID_AUTOTEXT_09 = "KEY_AUTOTEXT_09";
inline const wxString KEYID_AUTOTEXT_10 = "KEY_AUTOTEXT_10";

// Default key strings of the hotkeys: modifier words CTRL, SHIFT, ALT (in this order, each
// followed by "+") and the key code in decimal. CTRL is the Control key.
inline const wxString DEFAULTKEY_BOLD = "CTRL+66";
// No combination in this group occurs twice. Check a new default against the whole group,
// modifiers included, since many entries share a key code and differ only in the words before it.
inline const wxString DEFAULTKEY_CODE_WITH_LAST_CODE = "CTRL+76";
// Key code 67 serves three commands. With CTRL alone it copies with the reference, with CTRL+SHIFT
// it is this copy, and with ALT it is the reference.
inline const wxString DEFAULTKEY_COPY = "CTRL+SHIFT+67";
inline const wxString DEFAULTKEY_COPY2 = "CTRL+SHIFT+322";
inline const wxString DEFAULTKEY_COPY_REFERENCE = "ALT+67";
inline const wxString DEFAULTKEY_COPY_WITH_REFERENCE = "CTRL+67";
inline const wxString DEFAULTKEY_COPY_WITH_REFERENCE2 = "CTRL+322";
inline const wxString DEFAULTKEY_CUT = "CTRL+88";
inline const wxString DEFAULTKEY_CUT2 = "SHIFT+127";
// Shares key code 8 with DEFAULTKEY_REDO3, "SHIFT+ALT+8"; only SHIFT separates deleting a word
// from redoing, so the modifiers must match exactly.
inline const wxString DEFAULTKEY_DELETE_WORD_BACKWARD = "ALT+8";
inline const wxString DEFAULTKEY_DELETE_WORD_FORWARD = "ALT+127";
// A number alone means a key without modifiers. The same form is used for help, rewind, stop, the
// play keys and the timestamp keys.
inline const wxString DEFAULTKEY_FORWARD = "344";
inline const wxString DEFAULTKEY_FULLSCREEN = "ALT+13";
inline const wxString DEFAULTKEY_HELP = "340";
inline const wxString DEFAULTKEY_ITALIC = "CTRL+73";
inline const wxString DEFAULTKEY_LOAD = "CTRL+79";
inline const wxString DEFAULTKEY_OPEN_SEARCH = "CTRL+70";
inline const wxString DEFAULTKEY_MEMO = "CTRL+77";
inline const wxString DEFAULTKEY_NEW_CODE = "CTRL+78";
inline const wxString DEFAULTKEY_NEW_GROUP = "CTRL+71";
inline const wxString DEFAULTKEY_NEW_MNEMONIC = "CTRL+75";
inline const wxString DEFAULTKEY_NEW_TEXT = "CTRL+84";
inline const wxString DEFAULTKEY_NO_STYLE = "CTRL+SHIFT+84";
inline const wxString DEFAULTKEY_PASTE = "CTRL+86";
inline const wxString DEFAULTKEY_PASTE2 = "SHIFT+322";
// Persons 1 to 9 use the character codes of their digits, 48 plus the number: person 1 has 49 and
// person 9 has 57.
inline const wxString DEFAULTKEY_PERSON_1 = "ALT+49";
inline const wxString DEFAULTKEY_PERSON_2 = "ALT+50";
inline const wxString DEFAULTKEY_PERSON_3 = "ALT+51";
inline const wxString DEFAULTKEY_PERSON_4 = "ALT+52";
inline const wxString DEFAULTKEY_PERSON_5 = "ALT+53";
inline const wxString DEFAULTKEY_PERSON_6 = "ALT+54";
inline const wxString DEFAULTKEY_PERSON_7 = "ALT+55";
inline const wxString DEFAULTKEY_PERSON_8 = "ALT+56";
inline const wxString DEFAULTKEY_PERSON_9 = "ALT+57";
// Breaks the series: 48 is the code of the digit 0, which stands for ten. Continuing with 48 plus
// 10 would give 58, which is no digit.
inline const wxString DEFAULTKEY_PERSON_10 = "ALT+48";
inline const wxString DEFAULTKEY_PLAY = "348";
inline const wxString DEFAULTKEY_PLAY_ON_POS = "345";
inline const wxString DEFAULTKEY_PLAY_PAUSE = "343";
// Codes 49 and 50 are also the defaults of persons 1 and 2, there with ALT and here with CTRL.
inline const wxString DEFAULTKEY_PLAY_STATIC = "CTRL+49";
inline const wxString DEFAULTKEY_PLAY_PAUSE_STATIC = "CTRL+50";
// Codes 314 to 317 with ALT are shared out between two pairs: 314 and 316 lower and raise the
// rate, 317 and 315 lower and raise the volume.
inline const wxString DEFAULTKEY_RATE_MINUS = "ALT+314";
inline const wxString DEFAULTKEY_RATE_PLUS = "ALT+316";
inline const wxString DEFAULTKEY_REDO = "CTRL+89";
inline const wxString DEFAULTKEY_REDO2 = "CTRL+SHIFT+90";
// Shows the required order of the words when CTRL is absent: SHIFT comes before ALT. A string with
// the words swapped would not equal this one in a text comparison.
inline const wxString DEFAULTKEY_REDO3 = "SHIFT+ALT+8";
inline const wxString DEFAULTKEY_REPLACE = "CTRL+82";
inline const wxString DEFAULTKEY_REWIND = "342";
inline const wxString DEFAULTKEY_SAVE = "CTRL+83";
inline const wxString DEFAULTKEY_SAVE_AS = "CTRL+SHIFT+83";
// Key code 13 without modifiers. SHIFT turns it into the search backwards, and ALT into the
// full-screen command.
inline const wxString DEFAULTKEY_SEARCH_NEXT = "13";
inline const wxString DEFAULTKEY_SEARCH_PREV = "SHIFT+13";
inline const wxString DEFAULTKEY_SELECT_ALL = "CTRL+65";
inline const wxString DEFAULTKEY_SELECT_MEMO_OR_QUOTE = "CTRL+SHIFT+65";
inline const wxString DEFAULTKEY_SHOW_HIDE_MEMOS = "CTRL+SHIFT+77";
/// Ctrl+Shift+L: GTK input methods take Ctrl+Shift+U for typing a character by its code point.
inline const wxString DEFAULTKEY_SHOW_HIDE_CODINGS = "CTRL+SHIFT+76";
// Differs from the text manager's default, "CTRL+44", only by SHIFT.
inline const wxString DEFAULTKEY_SHOW_HIDE_CODEMANAGER = "CTRL+SHIFT+44";
inline const wxString DEFAULTKEY_SHOW_HIDE_TEXTMANAGER = "CTRL+44";
inline const wxString DEFAULTKEY_STOP = "341";
inline const wxString DEFAULTKEY_TIMESTAMP = "347";
inline const wxString DEFAULTKEY_TIMESTAMP_AREA = "346";
inline const wxString DEFAULTKEY_UNDERLINE = "CTRL+85";
inline const wxString DEFAULTKEY_STRIKETHROUGH = "CTRL+68";
inline const wxString DEFAULTKEY_UNDO = "CTRL+90";
inline const wxString DEFAULTKEY_UNDO2 = "";
// The view commands put CTRL before codes from 340 to 349. Most of these codes are commands of
// their own without CTRL, for example 340 for help and 341 for stop, so a handler that ignored
// CTRL would run the wrong one.
inline const wxString DEFAULTKEY_VIEW_TEXT = "CTRL+340";
inline const wxString DEFAULTKEY_VIEW_SELECTION = "CTRL+341";
inline const wxString DEFAULTKEY_VIEW_AI_DIALOG = "CTRL+342";
inline const wxString DEFAULTKEY_VIEW_SUMMARY = "CTRL+343";
inline const wxString DEFAULTKEY_VIEW_TABLE = "CTRL+345";
inline const wxString DEFAULTKEY_VIEW_SEARCH = "CTRL+346";
inline const wxString DEFAULTKEY_VIEW_FORWARD = "CTRL+349";
inline const wxString DEFAULTKEY_VIEW_BACKWARD = "CTRL+348";
inline const wxString DEFAULTKEY_VOLUME_MINUS = "ALT+317";
inline const wxString DEFAULTKEY_VOLUME_PLUS = "ALT+315";
// Codes 43 and 45 are the characters plus and minus. With SHIFT they belong to this zoom, without
// it to the global zoom.
inline const wxString DEFAULTKEY_ZOOM_IN = "CTRL+SHIFT+43";
inline const wxString DEFAULTKEY_ZOOM_OUT = "CTRL+SHIFT+45";
inline const wxString DEFAULTKEY_GLOBAL_ZOOM_IN = "CTRL+43";
inline const wxString DEFAULTKEY_GLOBAL_ZOOM_OUT = "CTRL+45";

// Text keys of the hotkey labels.
inline const wxString I18N_BOLD = "HOTKEYLABEL_BOLD";
// These are keys for looking up a text, not texts to show. Their values must match the entries of
// the translations, so a changed value needs the same change there.
inline const wxString I18N_CODE_WITH_LAST_CODE = "HOTKEYLABEL_CODE_WITH_LASTCODE";
inline const wxString I18N_COPY = "HOTKEYLABEL_COPY";
inline const wxString I18N_COPY_REFERENCE = "HOTKEYLABEL_COPY_REFERENCE";
inline const wxString I18N_COPY_WITH_REFERENCE = "HOTKEYLABEL_COPY_WITH_REFERENCE";
inline const wxString I18N_CUT = "HOTKEYLABEL_CUT";
inline const wxString I18N_DELETE_WORD_BACKWARD = "HOTKEYLABEL_DELETE_WORD_BACKWARD";
inline const wxString I18N_DELETE_WORD_FORWARD = "HOTKEYLABEL_DELETE_WORD_FORWARD";
inline const wxString I18N_FORWARD = "HOTKEYLABEL_FORWARD";
inline const wxString I18N_FULLSCREEN = "HOTKEYLABEL_FULLSCREEN";
inline const wxString I18N_HELP = "HOTKEYLABEL_HELP";
inline const wxString I18N_ITALIC = "HOTKEYLABEL_ITALIC";
inline const wxString I18N_LOAD = "HOTKEYLABEL_LOAD";
inline const wxString I18N_OPEN_SEARCH = "HOTKEYLABEL_OPEN_SEARCH";
inline const wxString I18N_MEMO = "HOTKEYLABEL_MEMO";
inline const wxString I18N_NEW_CODE = "HOTKEYLABEL_CODE_WITH_NEWCODE";
// Has no "HOTKEYLABEL_" in front, and neither have the next two, the replace label or the view
// labels. The prefix can therefore not be added or cut off by rule.
inline const wxString I18N_NEW_GROUP = "UNNAMED_GROUP";
inline const wxString I18N_NEW_MNEMONIC = "MNEMONIC_NEW";
inline const wxString I18N_NEW_TEXT = "NEW_TEXT";
inline const wxString I18N_NO_STYLE = "HOTKEYLABEL_NO_STYLE";
inline const wxString I18N_PASTE = "HOTKEYLABEL_PASTE";
// The number follows directly, "PERSON1", while the hotkey id is "PERSON_1"; one cannot be made
// from the other by adding a prefix.
inline const wxString I18N_PERSON_1 = "HOTKEYLABEL_PERSON1";
inline const wxString I18N_PERSON_2 = "HOTKEYLABEL_PERSON2";
inline const wxString I18N_PERSON_3 = "HOTKEYLABEL_PERSON3";
inline const wxString I18N_PERSON_4 = "HOTKEYLABEL_PERSON4";
inline const wxString I18N_PERSON_5 = "HOTKEYLABEL_PERSON5";
inline const wxString I18N_PERSON_6 = "HOTKEYLABEL_PERSON6";
inline const wxString I18N_PERSON_7 = "HOTKEYLABEL_PERSON7";
inline const wxString I18N_PERSON_8 = "HOTKEYLABEL_PERSON8";
inline const wxString I18N_PERSON_9 = "HOTKEYLABEL_PERSON9";
inline const wxString I18N_PERSON_10 = "HOTKEYLABEL_PERSON10";
inline const wxString I18N_PLAY = "HOTKEYLABEL_PLAY";
inline const wxString I18N_PLAY_ON_POS = "HOTKEYLABEL_PLAY_ON_POS";
inline const wxString I18N_PLAY_PAUSE = "HOTKEYLABEL_PLAY_PAUSE";
inline const wxString I18N_RATE_MINUS = "HOTKEYLABEL_RATE_MINUS";
inline const wxString I18N_RATE_PLUS = "HOTKEYLABEL_RATE_PLUS";
inline const wxString I18N_REDO = "HOTKEYLABEL_REDO";
inline const wxString I18N_REPLACE = "REPLACE";
inline const wxString I18N_REWIND = "HOTKEYLABEL_REWIND";
inline const wxString I18N_SAVE = "HOTKEYLABEL_SAVE";
// The one constant whose own name drops an underscore: its partners are KEYID_SAVE_AS and
// DEFAULTKEY_SAVE_AS.
inline const wxString I18N_SAVEAS = "HOTKEYLABEL_SAVEAS";
inline const wxString I18N_SEARCH_NEXT = "HOTKEYLABEL_SEARCH_NEXT";
inline const wxString I18N_SEARCH_PREV = "HOTKEYLABEL_SEARCH_PREV";
inline const wxString I18N_SELECT_ALL = "HOTKEYLABEL_SELECT_ALL";
inline const wxString I18N_SELECT_MEMO_OR_QUOTE = "HOTKEYLABEL_SELECT_MEMO_OR_QUOTE";
inline const wxString I18N_SHOW_HIDE_MEMOS = "HOTKEYLABEL_SHOW_HIDE_MEMOS";
inline const wxString I18N_SHOW_HIDE_CODINGS = "HOTKEYLABEL_SHOW_HIDE_CODINGS";
inline const wxString I18N_SHOW_HIDE_CODEMANAGER = "HOTKEYLABEL_SHOW_HIDE_CODEMANAGER";
inline const wxString I18N_SHOW_HIDE_TEXTMANAGER = "HOTKEYLABEL_SHOW_HIDE_TEXTMANAGER";
inline const wxString I18N_STOP = "HOTKEYLABEL_STOP";
inline const wxString I18N_TIMESTAMP = "HOTKEYLABEL_TIMESTAMP";
inline const wxString I18N_TIMESTAMP_AREA = "HOTKEYLABEL_TIMESTAMP_AREA";
inline const wxString I18N_UNDERLINE = "HOTKEYLABEL_UNDERLINE";
inline const wxString I18N_STRIKETHROUGH = "HOTKEYLABEL_STRIKETHROUGH";
inline const wxString I18N_UNDO = "HOTKEYLABEL_UNDO";
// The numbers at the end do not follow the order of these lines: the AI dialog has 08, the summary
// 05, the table 07 and the search 03. Take the number from here and do not count.
inline const wxString I18N_VIEW_TEXT = "EDITOR_MODE_LABEL_01";
inline const wxString I18N_VIEW_SELECTION = "EDITOR_MODE_LABEL_02";
inline const wxString I18N_VIEW_AI_DIALOG = "EDITOR_MODE_LABEL_08";
inline const wxString I18N_VIEW_SUMMARY = "EDITOR_MODE_LABEL_05";
inline const wxString I18N_VIEW_TABLE = "EDITOR_MODE_LABEL_07";
inline const wxString I18N_VIEW_SEARCH = "EDITOR_MODE_LABEL_03";
// Forward and backward are looked up as "VIEW_NEXT" and "VIEW_PREV", without the words used in the
// ids.
inline const wxString I18N_VIEW_FORWARD = "VIEW_NEXT";
inline const wxString I18N_VIEW_BACKWARD = "VIEW_PREV";
inline const wxString I18N_VOLUME_MINUS = "HOTKEYLABEL_VOLUME_MINUS";
inline const wxString I18N_VOLUME_PLUS = "HOTKEYLABEL_VOLUME_PLUS";
inline const wxString I18N_ZOOM_IN = "HOTKEYLABEL_ZOOM_IN";
inline const wxString I18N_ZOOM_OUT = "HOTKEYLABEL_ZOOM_OUT";
// The global zoom has label keys of its own, so the two zoom commands can be told apart in a list
// of hotkeys.
inline const wxString I18N_GLOBAL_ZOOM_IN = "HOTKEYLABEL_GLOBAL_ZOOM_IN";
inline const wxString I18N_GLOBAL_ZOOM_OUT = "HOTKEYLABEL_GLOBAL_ZOOM_OUT";

// clang-format on
