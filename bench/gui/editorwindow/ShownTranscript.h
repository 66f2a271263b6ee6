#pragma once

#include "support/LongTranscriptFixture.h"

#include "data/DocRange.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/theming/Theme.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

/// The editor size the editor benchmarks measure with.
inline constexpr int BENCH_EDITOR_WIDTH = 1200;
inline constexpr int BENCH_EDITOR_HEIGHT = 800;

/// A new frame of `width` × `height`, shown, whose client area is a new editor at zoom 1.4.
inline Editor* showEditorFrame(wxFrame*& frame, const char* title, int width, int height)
{
    frame = new wxFrame(nullptr, wxID_ANY, title);
    frame->SetClientSize(width, height);
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    frame->GetSizer()->Add(editor, 1, wxEXPAND);
    frame->Show();
    frame->Layout();
    for (int k = 0; k < 20; ++k) {
        wxTheApp->Yield(true);
    }
    editor->setZoom(1.4);
    return editor;
}

/// A shown frame whose editor of `width` × `height` at zoom 1.4 shows the long transcript (or
/// `range`), laid out completely.
struct ShownTranscript {
    ShownTranscript(const char* title, int width, int height)
        : ShownTranscript(title, width, height,
                          DocRange(LongTranscriptFixture::get().text,
                                   Range(0, LongTranscriptFixture::get().text->getContentLength())))
    {
    }
    ShownTranscript(const char* title, int width, int height, const DocRange& range)
    {
        editor = showEditorFrame(frame, title, width, height);
        editor->setData({range});
        editor->renderAll(false, wxEmptyString);
        editor->completeLayout();
    }

    wxFrame* frame = nullptr;
    Editor* editor = nullptr;
};
