#pragma once

#include "BenchGui.h"
#include "ShownTranscript.h"
#include "TypingBenchSupport.h"

#include "commands/CommandRegistry.h"
#include "data/DocRange.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/DrawingSupportContext.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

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

    void paint() { EditorKeys::paint(editor, context); }

    bool send(wxEventType type, int code, int modifiers, wxChar unicode)
    {
        return EditorKeys::send(editor, type, code, modifiers, unicode);
    }

    /// One key stroke as wxGTK delivers it.
    void press(int code, int modifiers = wxMOD_NONE) { EditorKeys::press(editor, code, modifiers); }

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
