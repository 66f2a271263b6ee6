/*
 * Builds the two global preference stores: one for settings, one for interface texts. Settings
 * come first, because the text step reads the chosen language from them. Both stores are filled in
 * layers: declared defaults and then the settings file for the one, the English table, a
 * translated table and finally the configured addresses for the other. What a later layer does not
 * supply keeps the value of the layer below it.
 */
#include "Inits.h"

#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

// Evaluated while the defaults are being declared, so the application object must already exist at
// that point for the documents folder to become the default path.
wxString documentsDir()
{
    // The standard paths need the application object; without one (tools, tests) the home
    // folder stands in.
    return wxAppConsole::GetInstance() != nullptr ? wxStandardPaths::Get().GetDocumentsDir()
                                                  : wxGetHomeDir();
}

// The last argument marks a preference as resettable. It is false for values that record state or
// the user's surroundings, such as window size, recent projects, paths and language, so they are
// declared apart from plain options. `dir` must already end with the path separator, because
// folder names are appended to it directly.
void declareMainPrefs(PreferenceManager* prefs, const wxString& dir)
{
    prefs->Add(PREFID_EXPORT_WITH_TIMESTAMPS, true, true);
    prefs->Add(PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS, true, true);
    prefs->Add(PREFID_SRT_EXPORT_WITH_PERSON_LABELS, true, true);
    prefs->Add(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, true, true);
    prefs->Add(PREFID_SRT_EXPORT_MAX_CUE_CHARS, 80, true);
    prefs->Add(PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS, 6, true);
    prefs->Add(PREFID_Q7X_TEXT_COMMENT, PREFOPT_Q7X_TEXT_COMMENT_SHORT, true);
    prefs->Add(PREFID_GLOBAL_MODE, 1, true);
    prefs->Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
    prefs->Add(PREFID_PROXY, wxString(), false);
    prefs->Add(PREFID_WINDOW_WIDTH, -1, false);
    prefs->Add(PREFID_WINDOW_HEIGHT, -1, false);
    prefs->Add(PREFID_WINDOW_MAXIMIZED, false, false);
    prefs->Add(PREFID_PERSON_ON_ENTER, true, true);
    prefs->Add(PREFID_PLAYER_SEEK, 2000, true);
    prefs->Add(PREFID_MEDIA_SEEK_REPEAT_MILLIS, 80, true);
    prefs->Add(PREFID_PLAYER_RATE, 100, true);
    prefs->Add(PREFID_PLAYER_VOLUME, 100, true);
    prefs->Add(PREFID_PERSON_DETECTION_IMPORT, true, true);
    prefs->Add(PREFID_PERSON_DETECTION_WORDS, 3, true);
    prefs->Add(PREFID_PERSON_DETECTION_ON_COLON, true, true);
    prefs->Add(PREFID_PREFERED_PLAYER, 4, true);
    prefs->Add(PREFID_LAST_PATH, documentsDir(), false);
    // "NONE" matches no language id in `localeLanguage`, so the texts stay English until a
    // language is stored.
    prefs->Add(PREFID_LANGUAGE, wxString("NONE"), false);
    // With `dir` "/home/u/cfg/" the default becomes "/home/u/cfg/autosave".
    prefs->Add(PREFID_AUTOSAVE_DIR, dir + "autosave", false);
    prefs->Add(PREFID_AUTOSAVE_TIME, 5, true);
    prefs->Add(PREFID_BOOKING_PAGE_SIZE, 10, true);
    prefs->Add(PREFID_SEARCHRESULT_WORDRANGE, 10, true);
    // Without a stored entry this reads as the running version, not as an older one.
    prefs->Add(PREFID_LAST_VERSION, VERSION, false);
    prefs->Add(PREFID_LAST_PROJECT_01, wxString(), false);
    prefs->Add(PREFID_LAST_PROJECT_02, wxString(), false);
    prefs->Add(PREFID_LAST_PROJECT_03, wxString(), false);
    prefs->Add(PREFID_LAST_PROJECT_04, wxString(), false);
    prefs->Add(PREFID_LINES_CODES, 3, true);
    prefs->Add(PREFID_LINES_GROUPS, 1, true);
    prefs->Add(PREFID_LINES_TEXTS, 1, true);
    prefs->Add(PREFID_MEDIA_GLOBAL_HOTKEYS, true, true);
    prefs->Add(PREFID_SPACE_SAVING_MODE, false, true);
    prefs->Add(PREFID_AI_ENABLED, true, true);
    prefs->Add(PREFID_VISIBLE_CODINGS_IN_EDITOR, 4, true);
    prefs->Add(PREFID_VISIBLE_CODINGS_IN_COMMENTS, 1, true);
    prefs->Add(PREFID_CODESYSTEM_AFTER_OPENING, PREFOPT_CODESYSTEM_AFTER_OPENING_EXPANDED, true);
    prefs->Add(PREFID_COPY_TYPE, true, true);
    prefs->Add(PREFID_CODEMANAGER_INSERT_BOTTOM, false, true);
    prefs->Add(PREFID_STORE_CREDENTIALS, false, true);
    prefs->Add(PREFID_TEXT_AS_MONO, false, false);
    prefs->Add(PREFID_COMMENT_AS_MONO, false, false);
    prefs->Add(PREFID_TEXT_IN_FIXED_WIDTH, false, false);
    prefs->Add(PREFID_VIDEO_ON_TOP, true, true);
    prefs->Add(PREFID_VIDEO_PLAYBACK, true, true);
    prefs->Add(PREFID_FS_MID_BUTTON, FS_FUNCTION_PLAY, true);
    prefs->Add(PREFID_FS_LEFT_BUTTON, FS_FUNCTION_REWIND, true);
    prefs->Add(PREFID_FS_RIGHT_BUTTON, FS_FUNCTION_FORWARD, true);
    prefs->Add(PREFID_FS_FOURTH_BUTTON, FS_FUNCTION_INSERT_TIMESTAMP, true);
    prefs->Add(PREFID_TIMESTAMP_ON_ENTER, true, true);
    prefs->Add(PREFID_TIMESTAMP_ON_ENTER_TYPE, PREFOPT_TIMESTAMP_ON_PARA_END, true);
    prefs->Add(PREFID_TIMESTAMP_FORMAT, wxString("#HH:MM:SS#"), true);
    prefs->Add(PREFID_AUTO_PLAYPAUSE_STOPTIME, 2000, true);
    prefs->Add(PREFID_AUTO_PLAYPAUSE_WORDRANGE, 10, true);
    prefs->Add(PREFID_CORRECTION_MODE, false, true);
    prefs->Add(PREFID_PLAYPAUSE_MODE, false, true);
    prefs->Add(PREFID_WAVEFORM, true, true);
}

}  // namespace

void Inits::setMainPrefs(const wxString& settingsDir)
{
    wxString dir = settingsDir;
    if (!dir.EndsWith(wxFILE_SEP_PATH)) {
        dir += wxFILE_SEP_PATH;
    }
    // The new store is constructed before the old one is deleted, so an exception from the
    // constructor leaves `mainPrefs` intact. Pointers to the earlier store dangle after a repeated
    // call; fetch `mainPrefs` anew.
    auto* prefs = new PreferenceManager(dir + "prefs.pref");
    delete mainPrefs;
    mainPrefs = prefs;

    // Declaring comes before loading, so that a missing file still leaves a value for each
    // declared preference.
    declareMainPrefs(prefs, dir);
    prefs->Load();
    // Each hint puts two keys on the list, its own and the one with the action suffix, so the nine
    // hints here make 18 entries.
    for (const wxString& hint :
         {PREFID_ASSIGN_FOUND_MEDIA_HINT, PREFID_COPY_HINT, PREFID_CODING_NOT_VISIBLE_HINT,
          PREFID_FUSION_PROJECT_HINT, PREFID_REPLACE_TIMESTAMPS_HINT, PREFID_RESOLUTION_HINT,
          PREFID_SELECT_MEMO_HINT, PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION,
          PREFID_SHOW_CORRECTION_MODE_DISABLED_MESSAGE}) {
        prefs->AddToRemoveList(hint);
        prefs->AddToRemoveList(hint + PREFSUFFIX_HINT_ACTION);
    }
}

// The comparison is exact and case-sensitive: "de" gives German, while "DE" or "de_DE" gives
// unknown. `setLanguage` takes unknown as the sign to add no translated table.
wxLanguage Inits::localeLanguage(const wxString& languageId)
{
    if (languageId == LANGID_DE) {
        return wxLANGUAGE_GERMAN;
    }
    if (languageId == LANGID_FR) {
        return wxLANGUAGE_FRENCH;
    }
    if (languageId == LANGID_TR) {
        return wxLANGUAGE_TURKISH;
    }
    if (languageId == LANGID_PT) {
        return wxLANGUAGE_PORTUGUESE;
    }
    if (languageId == LANGID_ES) {
        return wxLANGUAGE_SPANISH;
    }
    return wxLANGUAGE_UNKNOWN;
}

void Inits::setLanguage(const TextAddresses& addresses)
{
    if (!languagePrefs) {
        languagePrefs = new PreferenceManager("lang");
    }
    // Without a settings store the language is empty, which leads to the English texts.
    const wxString language = mainPrefs ? mainPrefs->GetPref(PREFID_LANGUAGE) : wxString();
    LogManager::getInstance()->log(wxString::Format("Init locale to %s", language).utf8_string());

    // English goes in first as the base, so a text that a translation lacks still shows in
    // English.
    languagePrefs->SetPreferences(get_en_lang());
    const wxLanguage wxLanguageId = localeLanguage(language);
    if (wxLanguageId != wxLANGUAGE_UNKNOWN) {
        // Spanish is the final branch without a test of its own. A language added to
        // `localeLanguage` needs a branch here too, or it would get the Spanish table.
        preferenceMap (*const table)() = language == LANGID_DE   ? get_de_lang
                                         : language == LANGID_FR ? get_fr_lang
                                         : language == LANGID_TR ? get_tr_lang
                                         : language == LANGID_PT ? get_pt_lang
                                                                 : get_es_lang;
        languagePrefs->SetPreferences(table());

        // The language cannot change while the program runs, so one locale serves the process
        // and is never removed.
        static wxLocale* locale = nullptr;
        // When the system lacks the locale the pointer stays null and only the translated texts
        // apply; a later call tries again. Once set, it stays: a call with "de" and then one with
        // "fr" gives French texts under the German locale. Creating a wxLocale also changes the C
        // locale of the process, so number formatting and parsing through the C library can then
        // use a decimal comma.
        if (!locale && wxLocale::IsAvailable(wxLanguageId)) {
            locale = new wxLocale(wxLanguageId, wxLOCALE_LOAD_DEFAULT);
        }
    }
    // Runs for English too, and last, since a language table laid in afterwards could overwrite
    // the texts that carry the addresses. One filled field is enough to build the table.
    if (!addresses.webPages.empty() || !addresses.supportMail.empty()) {
        languagePrefs->SetPreferences(buildTextTable(language, addresses));
    }
    LogManager::getInstance()->log("Init locale finished");
}
