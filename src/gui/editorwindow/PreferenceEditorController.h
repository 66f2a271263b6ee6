#pragma once

#include "settings/PreferenceObserver.h"

#include <wx/string.h>

#include <map>
#include <vector>

class Editor;
class PreferenceManager;

/// Joins editors to the preferences that change how they show text: the underline rows of the
/// codings (`PREFID_VISIBLE_CODINGS_IN_EDITOR`, `..._IN_COMMENTS`), monospaced texts and
/// comments and the fixed text width (`PREFID_TEXT_AS_MONO`, `PREFID_COMMENT_AS_MONO`,
/// `PREFID_TEXT_IN_FIXED_WIDTH`), the timestamp format (`PREFID_TIMESTAMP_FORMAT`) and the
/// global editor zoom (`PREFID_EDITOR_GLOBAL_ZOOM_PERCENT`, 80..180 percent). An editor
/// registers per key; the key is observed once for all editors, and every change reaches each
/// registered editor. Main thread only.
class PreferenceEditorController : public PreferenceObserver {
public:
    static constexpr int MIN_ZOOM_PERCENT = 80;
    static constexpr int MAX_ZOOM_PERCENT = 180;
    /// The text width in characters while "FIXED_WIDTH_MODE" is 1.
    static constexpr int FIXED_WIDTH_CHARACTERS = 62;

    static PreferenceEditorController& getInstance();

    /// Appends the editor to the key's list (a second registration counts twice) and applies
    /// the preference to it at once.
    void registerFor(Editor* editor, const wxString& key);
    /// Removes the editor's first registration for the key.
    void deregisterFor(Editor* editor, const wxString& key);
    bool isRegisteredFor(const Editor* editor, const wxString& key) const;
    /// Applies the key's preference to the editor: underline rows, the monospace rule and the
    /// fixed width, the timestamp format by re-rendering, the zoom percent clamped (a value
    /// outside the range is written back clamped) as global factor.
    void updateEditor(Editor* editor, const wxString& key, bool consolidate);
    /// The next global-zoom change also puts every editor's own zoom back to its default.
    void requestGlobalZoomConsolidation() { m_consolidationRequested = true; }

    /// The preference store read and observed; the program's main store unless replaced (tests).
    /// Returns the store it replaced. Call with no editor registered.
    PreferenceManager* setPreferences(PreferenceManager* preferences);
    /// The store read and observed now.
    PreferenceManager* getPreferences() const { return preferences(); }

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

private:
    PreferenceEditorController() = default;
    PreferenceManager* preferences() const;
    /// The clamped percent of the zoom preference, written back when it was out of range.
    int readZoomPercent();
    /// Monospaced when comments are to be and the editor follows that key, else when a text key
    /// it follows asks for it.
    void applyFont(Editor* editor);

    std::map<wxString, std::vector<Editor*>> m_editors;
    bool m_consolidationRequested = false;
    PreferenceManager* m_preferences = nullptr;
    bool m_ownPreferences = false;
};
