#pragma once

#include "gui/preferences/PreferencePanel.h"

/// The display settings: sizes, typewriter fonts, fixed page width, global zoom and lines of
/// names; under "ANALYSIS" the code system, names and coding underlines (analysis mode only).
class ViewPreferencePanel : public PreferencePanel {
public:
    static ViewPreferencePanel* create(wxWindow* parent);

private:
    using PreferencePanel::PreferencePanel;
};

/// Switches the AI functions off and on (AI_ENABLED, shown inverted).
class AIPreferencePanel : public PreferencePanel {
public:
    static AIPreferencePanel* create(wxWindow* parent);

private:
    using PreferencePanel::PreferencePanel;
};

/// The hotkeys in six sections, the player's system-wide switch and the copy type.
class HotkeyPreferencePanel : public PreferencePanel {
public:
    /// The number of hotkey rows.
    static constexpr int HOTKEY_ROWS = 55;
    static HotkeyPreferencePanel* create(wxWindow* parent);

private:
    using PreferencePanel::PreferencePanel;
};

/// Text import, text export and SRT options; the two cue limits are enabled only while long
/// paragraphs are split, also when that option changes elsewhere (the SRT export dialog).
class ImportExportPreferencePanel : public PreferencePanel {
public:
    static ImportExportPreferencePanel* create(wxWindow* parent);
    ~ImportExportPreferencePanel() override;

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    /// Enables or disables the limits as the stored split option says.
    void updateSrtSplitOptionControls();

private:
    using PreferencePanel::PreferencePanel;
};

/// The autosave interval and folder, and a button that opens the folder.
class AutosavePreferencePanel : public PreferencePanel {
public:
    static constexpr int PATH_ID = 122;
    static constexpr int SHOW_FOLDER_ID = 121;
    static AutosavePreferencePanel* create(wxWindow* parent);
    void onButton(wxCommandEvent& event) override;

    /// The "file://" address of `directory` with one trailing separator; blanks, "#", "%" and
    /// non-ASCII characters are percent-encoded (UTF-8), so every folder name opens.
    static wxString folderUrl(const wxString& directory);

private:
    using PreferencePanel::PreferencePanel;
};

/// The language of the user interface; a change takes effect at the next start, which the
/// restart hint says.
class LanguagePreferencePanel : public PreferencePanel {
public:
    static LanguagePreferencePanel* create(wxWindow* parent);
    ~LanguagePreferencePanel() override;

private:
    using PreferencePanel::PreferencePanel;
};

/// The version, the online manual, the support mail, and the resets of hints and preferences.
class InfoPreferencePanel : public PreferencePanel {
public:
    static constexpr int MANUAL_ID = 232;
    static constexpr int SUPPORT_MAIL_ID = 225;
    static constexpr int RESET_HINTS_ID = 315;
    static constexpr int RESET_PREFERENCES_ID = 316;
    static InfoPreferencePanel* create(wxWindow* parent);
    void onButton(wxCommandEvent& event) override;

    /// Composes the support mail with the log file; tests replace it. Returns the replaced one.
    using MailSender = std::function<bool(const wxString& logFile)>;
    static MailSender setMailSender(MailSender sender);

private:
    using PreferencePanel::PreferencePanel;
};
