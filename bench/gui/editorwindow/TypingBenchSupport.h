#pragma once

#include "controllers/wiring/GlobalMode.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editorwindow/Editor.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/event.h>
#include <wx/filename.h>

/// The preferences of Enter with speakers in transcription mode, in a store of the bench's own.
inline void prepareTypingPreferences()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const wxString folder = wxFileName::CreateTempFileName("q7typingbench");
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    HotkeyManager::getInstance()->init(folder + "/");
    if (mainPrefs == nullptr) {
        mainPrefs = new PreferenceManager(folder + "/prefs.pref");
    }
    mainPrefs->Add(PREFID_PERSON_ON_ENTER, true, true);
    mainPrefs->ChangePref(PREFID_PERSON_ON_ENTER, true);
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
}

/// Key events into an editor as wxGTK delivers them.
struct EditorKeys {
    static bool send(Editor* editor, wxEventType type, int code, int modifiers, wxChar unicode)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_uniChar = unicode;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetEventObject(editor);
        return editor->GetEventHandler()->ProcessEvent(event);
    }

    /// One key stroke: down, the character unless the key was used up, up.
    static void press(Editor* editor, int code, int modifiers = wxMOD_NONE)
    {
        const wxChar character =
            code < WXK_START ? static_cast<wxChar>(code) : static_cast<wxChar>(WXK_NONE);
        if (!send(editor, wxEVT_KEY_DOWN, code, modifiers, character)) {
            send(editor, wxEVT_CHAR, code, modifiers, character);
        }
        send(editor, wxEVT_KEY_UP, code, modifiers, character);
    }

    /// One pass of the editor's paint of its refreshed area into `context`.
    static void paint(Editor* editor, DrawingSupportContext& context)
    {
        DrawingSupportContext* own = editor->getDrawingContext();
        editor->setDrawingContext(&context);
        editor->drawRefreshedArea();
        editor->setDrawingContext(own);
    }
};
