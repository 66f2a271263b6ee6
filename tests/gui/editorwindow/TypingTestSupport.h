#pragma once

#include "EditorWindowTestSupport.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/Mnemonics.h"
#include "data/Project.h"
#include "gui/editor/Block.h"
#include "settings/HintKeys.h"
#include "settings/HotkeyManager.h"

#include <wx/event.h>

#include <map>
#include <memory>
#include <string>

namespace editorwintest {

/// Counts the editor's announcements by action.
class ActionSpy {
public:
    ActionSpy(Editor* editor, std::initializer_list<EditorAction> actions)
    {
        for (const EditorAction action : actions) {
            auto& counter = m_counters[action];
            counter = std::make_unique<Counter>();
            editor->connectEditorAction(action, &Counter::onAction, counter.get());
        }
    }
    int operator[](EditorAction action) const
    {
        const auto found = m_counters.find(action);
        return found == m_counters.end() ? 0 : found->second->count;
    }
    void reset()
    {
        for (auto& [action, counter] : m_counters) {
            counter->count = 0;
        }
    }

private:
    struct Counter {
        SlotResult onAction(EditorActionSlotData /*data*/)
        {
            ++count;
            return SlotResult::NEXT_SLOT;
        }
        int count = 0;
    };
    std::map<EditorAction, std::unique_ptr<Counter>> m_counters;
};

/// An editor fixture for the keyboard: the program's hotkey table at its defaults, the main
/// preferences in the test's store, analysis mode, and synthetic key events sent to the editor
/// as wxGTK delivers them (key down; the character when the key down was skipped; key up).
class TypingTest : public EditorTest {
protected:
    TypingTest()
    {
        Project::setActiveProject(project);
        m_previousMain = mainPrefs;
        mainPrefs = &prefs();
        prefs().Add(PREFID_PERSON_ON_ENTER, false, true);
        prefs().Add(PREFID_TIMESTAMP_ON_ENTER, false, true);
        prefs().Add(PREFID_TIMESTAMP_ON_ENTER_TYPE, wxString(), true);
        prefs().Add(PREFID_PERSON_DETECTION_ON_COLON, true, true);
        prefs().Add(PREFID_PERSON_DETECTION_WORDS, 3, true);
        prefs().Add(PREFID_COPY_TYPE, false, true);
        prefs().Add(PREFID_CORRECTION_MODE, false, true);
        HintKeys::remember(&prefs(), PREFID_SELECT_MEMO_HINT, 0);
        HintKeys::remember(&prefs(), PREFID_COPY_HINT, 0);
        static const bool hotkeys = [] {
            static TempDir settings;
            HotkeyManager::getInstance()->init(wxString::FromUTF8(settings.path().string()));
            return true;
        }();
        (void)hotkeys;
        m_previousMode = GlobalModeHolder::set(GlobalMode::ANALYSIS);
    }
    ~TypingTest() override
    {
        Mnemonics::getInstance().clear();
        GlobalModeHolder::set(m_previousMode);
        mainPrefs = m_previousMain;
    }

    /// An editor showing the document with the caret at `caret` (placed by the user), the
    /// active editor.
    Editor* open(const std::shared_ptr<Document>& document, int caret, int style = 0)
    {
        Editor* editor = makeEditor(style);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        editor->notifyEditorAction(EditorAction::ACTIVE);
        editor->setCaretPosition(caret, document.get(), true);
        return editor;
    }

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
        event.SetId(editor->GetId());
        return editor->GetEventHandler()->ProcessEvent(event);
    }

    /// One key stroke. `unicode` is the character the key types (0: the key code's own).
    static void press(Editor* editor, int code, int modifiers = wxMOD_NONE, wxChar unicode = 0)
    {
        wxChar character = unicode != 0 ? unicode : (code < WXK_START ? code : WXK_NONE);
        if (unicode == 0 && modifiers == wxMOD_CONTROL && code >= 'A' && code <= 'Z') {
            character = static_cast<wxChar>(code - 'A' + 1);  // wxGTK's control characters
        }
        if (!send(editor, wxEVT_KEY_DOWN, code, modifiers, character)) {
            send(editor, wxEVT_CHAR, code, modifiers, character);
        }
        send(editor, wxEVT_KEY_UP, code, modifiers, character);
    }

    /// Types the characters as an input method delivers them: one character event each.
    static void type(Editor* editor, const std::wstring& text)
    {
        for (const wchar_t c : text) {
            const int code = c <= 0xFF ? static_cast<int>(c) : 0;
            send(editor, wxEVT_CHAR, code, wxMOD_NONE, static_cast<wxChar>(c));
        }
    }

    std::shared_ptr<Text> textOf(const std::wstring& content)
    {
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (content[i] == L'\u2029') {
                starts.push_back(static_cast<int>(i) + 1);
            }
        }
        auto made = DocumentRegistry::createText(L"T", content, starts, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }

    static int caretOf(Editor* editor) { return editor->getCaretPosition().getPos(); }

private:
    PreferenceManager* m_previousMain = nullptr;
    GlobalMode m_previousMode = GlobalMode::ANALYSIS;
};

}  // namespace editorwintest
