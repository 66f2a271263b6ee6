/*
 * Keeps a list of editors per preference key and passes preference changes on to them. The first
 * editor of a key starts the observation of that key and the last one to leave ends it. A change
 * arrives in `onPreferenceEvent`, which calls `updateEditor` for the editors of the key;
 * registration uses the same method for the initial state. Reads go through `preferences()`, which
 * falls back on the main store while no other is set.
 */
#include "gui/editorwindow/PreferenceEditorController.h"

#include "gui/editorwindow/Editor.h"
#include "gui/fonts/Fonts.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>

PreferenceEditorController& PreferenceEditorController::getInstance()
{
    static PreferenceEditorController instance;
    return instance;
}

// Only the pointer changes: observers registered with the previous store are not moved. A null
// result means that the main store was in use, and passing null returns to it.
PreferenceManager* PreferenceEditorController::setPreferences(PreferenceManager* preferences)
{
    PreferenceManager* previous = m_preferences;
    m_preferences = preferences;
    return previous;
}

PreferenceManager* PreferenceEditorController::preferences() const
{
    return m_preferences != nullptr ? m_preferences : mainPrefs;
}

void PreferenceEditorController::registerFor(Editor* editor, const wxString& key)
{
    if (editor == nullptr) {
        return;
    }
    auto& editors = m_editors[key];
    // Must come before the editor is appended, since the empty list tells that the key is not
    // observed yet.
    if (editors.empty() && preferences() != nullptr) {
        preferences()->registerObserver(this, key);
    }
    editors.push_back(editor);
    updateEditor(editor, key, false);
}

void PreferenceEditorController::deregisterFor(Editor* editor, const wxString& key)
{
    auto found = m_editors.find(key);
    if (found == m_editors.end()) {
        return;
    }
    const auto entry = std::find(found->second.begin(), found->second.end(), editor);
    if (entry == found->second.end()) {
        return;
    }
    // Removes one entry only, so an editor registered twice stays in the list and the key stays
    // observed.
    found->second.erase(entry);
    if (found->second.empty()) {
        m_editors.erase(found);
        if (preferences() != nullptr) {
            preferences()->deregisterObserver(this, key);
        }
    }
}

bool PreferenceEditorController::isRegisteredFor(const Editor* editor, const wxString& key) const
{
    auto found = m_editors.find(key);
    return found != m_editors.end() &&
           std::find(found->second.begin(), found->second.end(), editor) != found->second.end();
}

// Without a store the zoom is 100. A stored 200 is returned as 180 and a stored 50 as 80.
int PreferenceEditorController::readZoomPercent()
{
    PreferenceManager* prefs = preferences();
    if (prefs == nullptr) {
        return 100;
    }
    const int percent = prefs->GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT);
    const int clamped = std::clamp(percent, MIN_ZOOM_PERCENT, MAX_ZOOM_PERCENT);
    if (clamped != percent) {
        // Notifies the observers again with the clamped value; that pass finds it in range.
        prefs->ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, clamped);
    }
    return clamped;
}

void PreferenceEditorController::updateEditor(Editor* editor, const wxString& key, bool consolidate)
{
    if (editor == nullptr) {
        return;
    }
    PreferenceManager* prefs = preferences();
    // Zoom and timestamp format come before the null check because they can be applied without a
    // store; the branches after it read `prefs`.
    if (key == PREFID_EDITOR_GLOBAL_ZOOM_PERCENT) {
        editor->setGlobalZoomFactor(readZoomPercent() / 100.0, consolidate);
    } else if (key == PREFID_TIMESTAMP_FORMAT) {
        editor->renderAll(false, wxEmptyString);
    } else if (prefs == nullptr) {
        return;
    } else if (key == PREFID_VISIBLE_CODINGS_IN_EDITOR ||
               key == PREFID_VISIBLE_CODINGS_IN_COMMENTS) {
        editor->setMaxUnderlines(prefs->GetPrefInt(key));
    } else if (key == PREFID_COMMENT_AS_MONO || key == PREFID_TEXT_AS_MONO) {
        applyFont(editor);
    } else if (key == PREFID_TEXT_IN_FIXED_WIDTH) {
        applyFont(editor);
        // The value 1 sets the fixed width of 62 characters, any other value passes -1.
        editor->setFixedWidth(prefs->GetPrefInt(key) == 1 ? FIXED_WIDTH_CHARACTERS : -1);
    }
}

// Needs a store, which `updateEditor` has checked. A key counts only if it is set and this editor
// registered for it, so a comment preference does not touch an editor that follows just the text
// keys.
void PreferenceEditorController::applyFont(Editor* editor)
{
    PreferenceManager* prefs = preferences();
    const auto follows = [&](const wxString& key) {
        return prefs->GetPrefBool(key) && isRegisteredFor(editor, key);
    };
    bool mono = false;
    if (follows(PREFID_COMMENT_AS_MONO)) {
        mono = true;
    } else {
        mono = follows(PREFID_TEXT_IN_FIXED_WIDTH) || follows(PREFID_TEXT_AS_MONO);
    }
    // The font is set only when the mode changes, and kept if the wanted one cannot be had.
    if (mono != editor->isMonoEnabled()) {
        if (const wxFont* font = Fonts::getFont(mono ? FontName::FONT_9 : FontName::FONT_8)) {
            editor->setFont(*font);
        }
    }
}

void PreferenceEditorController::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    if (type != CHANGED) {
        return;
    }
    auto found = m_editors.find(key);
    if (found == m_editors.end()) {
        return;
    }
    bool consolidate = false;
    if (key == PREFID_EDITOR_GLOBAL_ZOOM_PERCENT) {
        PreferenceManager* prefs = preferences();
        const int percent = prefs != nullptr ? prefs->GetPrefInt(key) : 100;
        // Returns before the consolidation request is consumed, so that it still stands when the
        // corrected value is notified.
        if (percent != std::clamp(percent, MIN_ZOOM_PERCENT, MAX_ZOOM_PERCENT)) {
            // Written back clamped; the notification of that change reaches the editors.
            readZoomPercent();
            return;
        }
        consolidate = m_consolidationRequested;
        m_consolidationRequested = false;
    }
    // A copy: an editor may register or deregister while it is updated.
    const std::vector<Editor*> editors = found->second;
    for (Editor* editor : editors) {
        // An earlier editor's update may have deregistered this one since the copy was made.
        if (isRegisteredFor(editor, key)) {
            updateEditor(editor, key, consolidate);
        }
    }
}
