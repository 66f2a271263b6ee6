#pragma once

#include "BenchGui.h"
#include "ShownTranscript.h"

#include "commands/CommandRegistry.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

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

/// A shown frame with an editor of 1,200 × 800 showing the first `length` characters of a text,
/// laid out completely, active, painting into a memory DC; keys go to it as wxGTK delivers them.
struct TypingEditor {
    TypingEditor(const std::shared_ptr<Project>& project, const std::shared_ptr<Text>& text,
                 int length)
        : project(project)
    {
        ensureGui();
        Project::setActiveProject(project);
        prepareTypingPreferences();
        editor = showEditorFrame(frame, "editor typing", BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT);
        editor->setData({DocRange(text, Range(0, length))});
        editor->renderAll(false, wxEmptyString);
        editor->completeLayout();
        editor->notifyEditorAction(EditorAction::ACTIVE);
        context.dc = &dc;
    }

    void paint()
    {
        DrawingSupportContext* own = editor->getDrawingContext();
        editor->setDrawingContext(&context);
        editor->drawRefreshedArea();
        editor->setDrawingContext(own);
    }

    bool send(wxEventType type, int code, int modifiers, wxChar unicode)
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

    /// One key stroke as wxGTK delivers it.
    void press(int code, int modifiers = wxMOD_NONE)
    {
        const wxChar character =
            code < WXK_START ? static_cast<wxChar>(code) : static_cast<wxChar>(WXK_NONE);
        if (!send(wxEVT_KEY_DOWN, code, modifiers, character)) {
            send(wxEVT_CHAR, code, modifiers, character);
        }
        send(wxEVT_KEY_UP, code, modifiers, character);
    }

    /// The caret into the paragraph at `percent` of the shown blocks, `offset` after its start,
    /// with the view scrolled to it.
    void placeCaret(int percent, int offset)
    {
        const auto& blocks = editor->getIndexedBlocks();
        std::size_t index = blocks.size() * static_cast<std::size_t>(percent) / 100;
        index = std::min(index, blocks.size() - 1);
        Block* block = blocks[index];
        const int position = std::min(block->getEnd(), block->getStart() + offset);
        editor->setCaretPositionAndScroll(position, block->getDocument().get(), 9);
        editor->clearSelections();
    }

    void undo() const { CommandRegistry::undo(project); }
    void redo() const { CommandRegistry::redo(project); }

    std::shared_ptr<Project> project;
    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
    wxBitmap bitmap{BENCH_EDITOR_WIDTH, BENCH_EDITOR_HEIGHT};
    wxMemoryDC dc{bitmap};
    DrawingSupportContext context;
};
