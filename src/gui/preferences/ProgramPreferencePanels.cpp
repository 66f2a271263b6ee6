/*
 * Builds the program pages of the preferences window. A static create makes each page under the
 * given parent, appends headings and rows that are tied to preference keys, and returns the page.
 * Values are read from and written to the shared mainPrefs, while hotkey names and hotkey resets
 * go through HotkeyManager. The import/export and language pages also register with mainPrefs as
 * observers, so their destructors must deregister them. Pages with buttons of their own tell them
 * apart by id in onButton, so the ids given in create and those tested there must stay the same.
 */
#include "gui/preferences/ProgramPreferencePanels.h"

#include "app/Mail.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Slider.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/frame/StatusController.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LogManager.h"

#include <wx/filename.h>

#include <array>

namespace {

// Wide enough for "180%" in the value label's font.
const BaseSize<int> ZOOM_LABEL_WIDTH_BASE(64);

}  // namespace

ViewPreferencePanel* ViewPreferencePanel::create(wxWindow* parent)
{
    auto* page = new ViewPreferencePanel(parent);
    // The list serves the three combos for lines of text, group and code names, so a number added
    // here appears in all of them.
    const Options lines = numberOptions({1, 2, 3, 5, 10});
    const Options oneToTen = numberOptions({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    page->addCategory(wxID_ANY, "PREF_CAT_VIEW", wxNullColour);
    page->addSubCategory(wxID_ANY, "GENERAL");
    page->addCheckBox(wxID_ANY, "SPACE_SAVING_MODE", PREFID_SPACE_SAVING_MODE, wxString(), false);
    page->addCheckBox(wxID_ANY, "PREF_TEXT_AS_MONO", PREFID_TEXT_AS_MONO, wxString(), false);
    page->addCheckBox(wxID_ANY, "PREF_COMMENT_AS_MONO", PREFID_COMMENT_AS_MONO, wxString(), false);
    page->addCheckBox(wxID_ANY, "PREF_TEXT_IN_FIXED_WIDTH", PREFID_TEXT_IN_FIXED_WIDTH,
                      text("FIXED_WIDTH_REQUEST"), false);

    SliderPrefCtrl* zoom =
        page->addSlider(wxID_ANY, "GLOBAL_EDITOR_ZOOM", PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 80, 180);
    // Gives the slider the eleven stops 80, 90, 100 and so on up to 180. The bounds repeat the
    // range passed to addSlider and must change together with it, or part of the slider would have
    // no stop.
    for (long value = 80; value <= 180; value += 10) {
        zoom->getSlider()->addSnapValue(value);
    }
    zoom->getSlider()->allowOnlySnapValues();
    // Stores the snapped value back, before the consolidation request exists.
    zoom->setValue(mainPrefs->GetPrefLong(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT));
    // A stored 120 is shown as "120%"; the doubled percent sign prints one. A wider range may need
    // a larger ZOOM_LABEL_WIDTH_BASE, which is sized for three digits and the sign.
    zoom->setValueLabel([](long value) { return wxString::Format("%ld%%", value); });
    zoom->setValueLabelWidthBase(ZOOM_LABEL_WIDTH_BASE);
    // The action captures nothing and looks up the controller when it runs, so it holds no pointer
    // to this page.
    zoom->setBeforeValueChangeAction(
        [] { PreferenceEditorController::getInstance().requestGlobalZoomConsolidation(); });

    page->addCombo(wxID_ANY, "LINES_TEXTS", PREFID_LINES_TEXTS, lines);
    page->addCombo(wxID_ANY, "SEARCH_RESULT_WORD_RANGE", PREFID_SEARCHRESULT_WORDRANGE,
                   numberOptions({1, 3, 5, 10, 15, 20, 25, 30, 35, 40}));
    page->addToAnalysisOnly(page->addSubCategory(wxID_ANY, "ANALYSIS"));
    page->addCombo(wxID_ANY, "CODESYSTEM_AFTER_OPENING", PREFID_CODESYSTEM_AFTER_OPENING,
                   keyOptions({PREFOPT_CODESYSTEM_AFTER_OPENING_EXPANDED,
                               PREFOPT_CODESYSTEM_AFTER_OPENING_COLLAPSED}));
    // The options carry the stored text as their second part: "0" puts new codes at the top, "1"
    // at the bottom.
    page->addToAnalysisOnly(page->addCombo(wxID_ANY, "INSERT_CODES",
                                           PREFID_CODEMANAGER_INSERT_BOTTOM,
                                           {{text("TOP"), "0"}, {text("BOTTOM"), "1"}}));
    page->addToAnalysisOnly(page->addCombo(wxID_ANY, "LINES_GROUPS", PREFID_LINES_GROUPS, lines));
    page->addToAnalysisOnly(page->addCombo(wxID_ANY, "LINES_CODES", PREFID_LINES_CODES, lines));
    page->addToAnalysisOnly(page->addCombo(wxID_ANY, "VISIBLE_CODINGS_IN_EDITOR",
                                           PREFID_VISIBLE_CODINGS_IN_EDITOR, oneToTen));
    page->addToAnalysisOnly(page->addCombo(wxID_ANY, "VISIBLE_CODINGS_IN_COMMENTS",
                                           PREFID_VISIBLE_CODINGS_IN_COMMENTS, oneToTen));
    return page;
}

AIPreferencePanel* AIPreferencePanel::create(wxWindow* parent)
{
    auto* page = new AIPreferencePanel(parent);
    page->addCategory(wxID_ANY, "PREF_AI_FUNCTIONS", AI_WORD_CLR);
    // The label speaks of disabling while the preference says enabled, hence the final true, which
    // inverts the box: a stored true shows as unticked, and ticking the box stores false.
    page->addCheckBox(wxID_ANY, "PREF_AI_DISABLE", PREFID_AI_ENABLED, wxString(), true);
    return page;
}

// The sections hold 7, 18, 15, 2, 3 and 10 hotkey rows, which add up to the 55 of HOTKEY_ROWS.
// Adding or removing a row here means changing that constant too. The global hotkey check box and
// the copy type combo are not part of the count.
HotkeyPreferencePanel* HotkeyPreferencePanel::create(wxWindow* parent)
{
    auto* page = new HotkeyPreferencePanel(parent);
    const std::vector<int> none;
    // Key code 0 names no key: these rows, like the others, take F1 to F12 without modifiers.
    const std::vector<int> functionKeysOnly(13, 0);
    // Returns the new row so that a caller can hand it on to addToAnalysisOnly; addAll drops it,
    // for rows that need no such treatment. Both lambdas refer to locals of this function and must
    // not outlive it.
    const auto add = [page, &none](const wxString& id) {
        return page->addHotkey(wxID_ANY, id, none);
    };
    const auto addAll = [&add](std::initializer_list<wxString> ids) {
        for (const wxString& id : ids) {
            add(id);
        }
    };

    page->addCategory(wxID_ANY, "HOTKEYS", wxNullColour);
    page->addSubCategory(wxID_ANY, "PREF_CAT_PROJECT");
    page->addHotkey(wxID_ANY, KEYID_FULLSCREEN, functionKeysOnly);
    addAll({KEYID_HELP, KEYID_NEW_TEXT, KEYID_NEW_GROUP, KEYID_SAVE, KEYID_SAVE_AS, KEYID_LOAD});

    page->addSubCategory(wxID_ANY, "TRANSCRIPTION");
    // Where system-wide hotkeys are not supported the row is left out altogether, so code that
    // looks for this check box can't count on finding it.
    if (HotkeyManager::supportsGlobalHotkeys()) {
        page->addCheckBox(wxID_ANY, "GLOBAL_HOTKEYS_FOR_PLAYER_ACTIVE", PREFID_MEDIA_GLOBAL_HOTKEYS,
                          wxString(), false);
    }
    addAll({KEYID_PLAY, KEYID_PLAY_PAUSE, KEYID_PLAY_ON_POS, KEYID_STOP, KEYID_REWIND,
            KEYID_FORWARD, KEYID_TIMESTAMP, KEYID_NEW_MNEMONIC, KEYID_PERSON_1, KEYID_PERSON_2,
            KEYID_PERSON_3, KEYID_PERSON_4, KEYID_PERSON_5, KEYID_PERSON_6, KEYID_PERSON_7,
            KEYID_PERSON_8, KEYID_PERSON_9, KEYID_PERSON_10});

    page->addSubCategory(wxID_ANY, "PREF_TEXT_AND_SEARCH");
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    // Both options use the same translated pattern with the two hotkey names swapped: "0" names
    // the copy hotkey first, "1" the copy with reference hotkey. The pattern must therefore take
    // exactly two strings. The names are read once, while the page is built.
    const wxString copy = hotkeys->getLabel(KEYID_COPY);
    const wxString copyWithReference = hotkeys->getLabel(KEYID_COPY_WITH_REFERENCE);
    const wxString copyWith = text("PREF_COPY_WITH");
    page->addCombo(wxID_ANY, "PREF_COPY_TYPE", PREFID_COPY_TYPE,
                   {{wxString::Format(copyWith, copy, copyWithReference), "0"},
                    {wxString::Format(copyWith, copyWithReference, copy), "1"}});
    addAll({KEYID_COPY_REFERENCE, KEYID_SELECT_MEMO_OR_QUOTE, KEYID_OPEN_SEARCH});
    page->addHotkey(wxID_ANY, KEYID_SEARCH_PREV, functionKeysOnly);
    page->addHotkey(wxID_ANY, KEYID_SEARCH_NEXT, functionKeysOnly);
    addAll({KEYID_REPLACE, KEYID_ZOOM_IN, KEYID_ZOOM_OUT, KEYID_GLOBAL_ZOOM_IN,
            KEYID_GLOBAL_ZOOM_OUT, KEYID_BOLD, KEYID_ITALIC, KEYID_UNDERLINE, KEYID_STRIKETHROUGH,
            KEYID_NO_STYLE});

    page->addSubCategory(wxID_ANY, "MEMOS");
    addAll({KEYID_MEMO, KEYID_SHOW_HIDE_MEMOS});

    page->addToAnalysisOnly(page->addSubCategory(wxID_ANY, "ANALYSIS"));
    // The rows are added one at a time because each has to be passed to addToAnalysisOnly, as the
    // heading above was.
    for (const wxString& id :
         {KEYID_CODE_WITH_LAST_CODE, KEYID_NEW_CODE, KEYID_SHOW_HIDE_CODINGS}) {
        page->addToAnalysisOnly(add(id));
    }

    page->addSubCategory(wxID_ANY, "VIEWS");
    // These eight rows are limited to analysis mode, but the heading is not, since the two rows
    // for the text and code managers below it are added without that limit.
    for (const wxString& id :
         {KEYID_VIEW_TEXT, KEYID_VIEW_SELECTION, KEYID_VIEW_AI_DIALOG, KEYID_VIEW_SUMMARY,
          KEYID_VIEW_TABLE, KEYID_VIEW_SEARCH, KEYID_VIEW_FORWARD, KEYID_VIEW_BACKWARD}) {
        page->addToAnalysisOnly(add(id));
    }
    addAll({KEYID_SHOW_HIDE_TEXTMANAGER, KEYID_SHOW_HIDE_CODEMANAGER});
    return page;
}

ImportExportPreferencePanel* ImportExportPreferencePanel::create(wxWindow* parent)
{
    auto* page = new ImportExportPreferencePanel(parent);
    page->addCategory(wxID_ANY, "IMPORT_AND_EXPORT_LABEL", wxNullColour);
    page->addSubCategory(wxID_ANY, "IMPORT_TEXT");
    page->addCheckBox(wxID_ANY, "PERSON_DETECTION_IMPORT", PREFID_PERSON_DETECTION_IMPORT,
                      wxString(), false);
    page->addSubCategory(wxID_ANY, "EXPORT_TEXT");
    page->addCheckBox(wxID_ANY, "EXPORT_TEXT_WITH_TIMESTAMPS", PREFID_EXPORT_WITH_TIMESTAMPS,
                      wxString(), false);
    page->addCheckBox(wxID_ANY, "EXPORT_TEXT_WITH_PARA_NUMBERS",
                      PREFID_EXPORT_WITH_PARAGRAPH_NUMBERS, wxString(), false);
    page->addSubCategory(wxID_ANY, "EXPORT_TEXT_SRT_TITLE");
    // The add functions return the new control, which lets the tooltip be set in the same
    // statement.
    page->addCheckBox(wxID_ANY, "SRT_EXPORT_WITH_PERSON_LABELS",
                      PREFID_SRT_EXPORT_WITH_PERSON_LABELS, wxString(), false)
        ->SetToolTip(text("SRT_EXPORT_WITH_PERSON_LABELS_TOOLTIP"));
    page->addCheckBox(wxID_ANY, "SRT_EXPORT_SPLIT_LONG_PARAGRAPHS",
                      PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, wxString(), false)
        ->SetToolTip(text("SRT_EXPORT_SPLIT_LONG_PARAGRAPHS_TOOLTIP"));

    Options characters;
    // Each number gives a label from the translated pattern, which needs one integer placeholder,
    // and the bare digits as the stored value: 40 is stored as "40".
    for (const int count : {40, 60, 80, 100, 120}) {
        characters.emplace_back(wxString::Format(text("SRT_EXPORT_CHARS_OPTION"), count),
                                wxString::Format("%d", count));
    }
    page->addCombo(wxID_ANY, "SRT_EXPORT_MAX_CUE_CHARS", PREFID_SRT_EXPORT_MAX_CUE_CHARS,
                   characters)
        ->SetToolTip(text("SRT_EXPORT_MAX_CUE_CHARS_TOOLTIP"));
    Options seconds;
    for (const int count : {3, 4, 6, 8, 10}) {
        seconds.emplace_back(wxString::Format(text("SRT_EXPORT_SECONDS_OPTION"), count),
                             wxString::Format("%d", count));
    }
    page->addCombo(wxID_ANY, "SRT_EXPORT_MAX_CUE_DURATION_SECONDS",
                   PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS, seconds)
        ->SetToolTip(text("SRT_EXPORT_MAX_CUE_DURATION_SECONDS_TOOLTIP"));

    // Registered once the split option and both limits have their rows. The direct call then sets
    // the starting state, because onPreferenceEvent updates the limits only when the option
    // changes.
    mainPrefs->registerObserver(page, PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS, false);
    page->updateSrtSplitOptionControls();
    return page;
}

// Undoes the registration made in create; without it mainPrefs could notify a page that no longer
// exists.
ImportExportPreferencePanel::~ImportExportPreferencePanel()
{
    mainPrefs->deregisterObserver(this, PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS);
}

void ImportExportPreferencePanel::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    // A change of the split option is dealt with here and goes no further. Other keys, and other
    // event types for this key, are passed to the base class.
    if (key == PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS && type == PreferenceObserver::CHANGED) {
        updateSrtSplitOptionControls();
        return;
    }
    PreferencePanel::onPreferenceEvent(key, type);
}

// Works from the stored value, not from the check box, so it gives the same result whoever changed
// the option. The limits are switched by preference key through mainPrefs, which is why the page
// keeps no pointers to the two combos.
void ImportExportPreferencePanel::updateSrtSplitOptionControls()
{
    if (mainPrefs->GetPrefBool(PREFID_SRT_EXPORT_SPLIT_LONG_PARAGRAPHS)) {
        mainPrefs->Enable(PREFID_SRT_EXPORT_MAX_CUE_CHARS);
        mainPrefs->Enable(PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS);
    } else {
        mainPrefs->Disable(PREFID_SRT_EXPORT_MAX_CUE_CHARS);
        mainPrefs->Disable(PREFID_SRT_EXPORT_MAX_CUE_DURATION_SECONDS);
    }
}

AutosavePreferencePanel* AutosavePreferencePanel::create(wxWindow* parent)
{
    auto* page = new AutosavePreferencePanel(parent);
    page->addCategory(wxID_ANY, "AUTOSAVE", wxNullColour);
    page->addCombo(wxID_ANY, "AUTOSAVE_INTERVAL", PREFID_AUTOSAVE_TIME,
                   numberOptions({1, 2, 5, 10, 20, 30, 40, 50, 60}));
    page->addFile(PATH_ID, "AUTOSAVE_LOCATION", PREFID_AUTOSAVE_DIR);
    page->addButton(SHOW_FOLDER_ID, "TO_AUTOSAVE_DIR");
    return page;
}

wxString AutosavePreferencePanel::folderUrl(const wxString& directory)
{
    const wxString path = directory + wxFileName::GetPathSeparator();
    wxString url = "file://";
    // The buffer may merely borrow the string's memory, so path has to be a named local that lives
    // as long as the loop.
    const wxScopedCharBuffer utf8 = path.utf8_str();
    for (std::size_t i = 0; i < utf8.length(); ++i) {
        // Plain char may be signed. Without the cast, the first byte of a two-byte character, such
        // as 0xC3, could turn negative and be printed as FFFFFFC3 instead of C3.
        const auto byte = static_cast<unsigned char>(utf8.data()[i]);
        // Spelled out as ASCII ranges so that the result does not depend on the locale. The slash
        // stays as it is to keep the path's levels, while "%" is encoded too: "50%" becomes
        // "50%25", which can't be mistaken for an escape.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        url += plain ? wxString(static_cast<char>(byte)) : wxString::Format("%%%02X", byte);
    }
    return url;
}

void AutosavePreferencePanel::onButton(wxCommandEvent& event)
{
    if (event.GetId() != SHOW_FOLDER_ID) {
        return;
    }
    // The folder is read at the moment of the click, so a location changed while the page is open
    // is the one shown.
    openUrl(folderUrl(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR)));
}

LanguagePreferencePanel* LanguagePreferencePanel::create(wxWindow* parent)
{
    auto* page = new LanguagePreferencePanel(parent);
    page->addCategory(wxID_ANY, "LANGUAGE", wxNullColour);
    // Pairs the name shown for each language with the id that is stored.
    page->addCombo(wxID_ANY, "LANGUAGE", PREFID_LANGUAGE,
                   {{LANGLABEL_DE, LANGID_DE},
                    {LANGLABEL_EN, LANGID_EN},
                    {LANGLABEL_FR, LANGID_FR},
                    {LANGLABEL_ES, LANGID_ES},
                    {LANGLABEL_PT, LANGID_PT},
                    {LANGLABEL_TR, LANGID_TR}});
    // This class does not override onPreferenceEvent, so the notification runs the handler
    // inherited from PreferencePanel. The destructor holds the matching deregistration.
    mainPrefs->registerObserver(page, PREFID_LANGUAGE, false);
    return page;
}

LanguagePreferencePanel::~LanguagePreferencePanel()
{
    mainPrefs->deregisterObserver(this, PREFID_LANGUAGE);
}

namespace {

// One sender shared by all info pages, constructed on first use and empty until setMailSender
// fills it. Empty means that onButton falls back to Mail::createSupportMail.
InfoPreferencePanel::MailSender& mailSender()
{
    static InfoPreferencePanel::MailSender sender;
    return sender;
}

}  // namespace

// The old sender is moved out before the new one takes its place, so a caller can keep the result
// and pass it back later to restore it. Passing an empty function brings back the built-in mail.
InfoPreferencePanel::MailSender InfoPreferencePanel::setMailSender(MailSender sender)
{
    MailSender previous = std::move(mailSender());
    mailSender() = std::move(sender);
    return previous;
}

InfoPreferencePanel* InfoPreferencePanel::create(wxWindow* parent)
{
    auto* page = new InfoPreferencePanel(parent);
    page->addCategory(wxID_ANY, "PREF_CAT_INFO", wxNullColour);
    page->addInfo(wxID_ANY, "INFO_LABEL_VERSION", VERSION);
    page->addButton(MANUAL_ID, "PREF_MANUAL");
    page->addButton(SUPPORT_MAIL_ID, "HELP_PER_MAIL");
    page->addButton(RESET_HINTS_ID, "HINTS_TO_DEFAULT");
    page->addButton(RESET_PREFERENCES_ID, "PREFERENCES_TO_DEFAULT");
    return page;
}

void InfoPreferencePanel::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case MANUAL_ID:
        openUrl(text("MANUAL_LINK"));
        break;
    case SUPPORT_MAIL_ID: {
        // Goes through the wide string so that non-ASCII characters in the path do not depend on a
        // narrow encoding.
        const wxString log = wxString(LogManager::getInstance()->getLogFilePath().wstring());
        if (mailSender()) {
            mailSender()(log);
        } else {
            Mail::createSupportMail(log);
        }
        break;
    }
    case RESET_HINTS_ID:
        // Clearing the list changes only mainPrefs in memory; the Save after it makes the hints
        // come back for later sessions as well.
        mainPrefs->RemoveAllFromRemoveList();
        mainPrefs->Save();
        StatusController::getInstance()->setStatusText(text("HINTS_TO_DEFAULT_STATUS"));
        break;
    // Hotkeys and preferences are kept by separate managers, so each is reset and saved on its
    // own. Both are done before the message opens, so closing it can't undo or delay anything. The
    // braces are required because the locals would otherwise be in scope at the default label.
    case RESET_PREFERENCES_ID: {
        HotkeyManager* hotkeys = HotkeyManager::getInstance();
        hotkeys->resetToDefaultKeys();
        hotkeys->save();
        mainPrefs->ResetAll();
        mainPrefs->Save();
        StatusController::getInstance()->setStatusText(text("PREFERENCES_TO_DEFAULT_STATUS"));
        MessageDlg message(Q7DialogBase::resolveDialogParent(this), text("RESET_SETTINGS"),
                           MessageDlg::INFO);
        // Adds one line to the message for each of these text keys; they are looked up as
        // translations, not as preference keys.
        for (const char* key : {"PREF_TEXT_AS_MONO", "PREF_COMMENT_AS_MONO",
                                "PREF_TEXT_IN_FIXED_WIDTH", "AUTOSAVE_DIR"}) {
            message.addLabel(text(key), ZERO_BASE, true);
        }
        message.open(wxString());
        break;
    }
    default:
        break;
    }
}
