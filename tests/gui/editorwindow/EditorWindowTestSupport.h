#pragma once

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/theming/Theme.h"
#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editorwintest {

using controlstest::movePointerAndWait;
using controlstest::waitUntilShown;

/// Runs the event loop for about `milliseconds`. Only where time itself is the condition (a
/// click interval to pass); effects of input and of data changes are awaited with
/// `testsupport::waitForInputHandled()` or `settleUntil()`.
/// `count` short paragraphs, every fiftieth (from the eighth on) a long one of `longWords`
/// sentences: a text whose chain the editor lays out in idle slices when it is long enough.
inline std::wstring paragraphsOfTwoLengths(int count, int longWords)
{
    std::wstring content;
    for (int p = 0; p < count; ++p) {
        content += L"Paragraph " + std::to_wstring(p) + L" is short.";
        if (p % 50 == 7) {
            for (int k = 0; k < longWords; ++k) {
                content += L" A long paragraph has words " + std::to_wstring(k) + L" and more.";
            }
        }
        content += p < count - 1 ? L"\u2029" : L"";
    }
    return content;
}

inline void settle(long milliseconds = 100)
{
    for (wxStopWatch watch; watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

/// Runs the event loop until `condition` holds, at most `milliseconds`; whether it held.
inline bool settleUntil(const std::function<bool()>& condition, long milliseconds = 5000)
{
    for (wxStopWatch watch; !condition();) {
        if (watch.Time() > milliseconds) {
            return false;
        }
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

/// Notes when a window's paint handler has run.
class PaintWatch {
public:
    explicit PaintWatch(wxWindow* window) : m_window(window)
    {
        m_window->Bind(wxEVT_PAINT, &PaintWatch::onPaint, this);
    }
    ~PaintWatch() { m_window->Unbind(wxEVT_PAINT, &PaintWatch::onPaint, this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;
    bool painted() const { return m_painted; }

private:
    void onPaint(wxPaintEvent& event)
    {
        m_painted = true;
        event.Skip();
    }
    wxWindow* m_window;
    bool m_painted = false;
};

/// The plain text on the system clipboard; empty when it holds none.
inline wxString systemClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) {
            text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    return text;
}

/// The first block of the editor's shown chain that holds the document position.
inline Block* blockHolding(const Editor* editor, int position)
{
    for (Block* block = editor->getStartBlock(); block != nullptr; block = block->getNextBlock()) {
        if (block->getStart() <= position && position <= block->getEnd()) {
            return block;
        }
    }
    return nullptr;
}

/// Repaints `window` and waits until its paint handler ran and the events that this queued are
/// handled: the editor places its selection panel while it paints, and the toolkit paints at
/// its next frame, not at once. Whether the paint came.
inline bool repaintAndWait(wxWindow* window)
{
    const PaintWatch watch(window);
    window->Refresh();
    const bool painted = settleUntil([&watch] { return watch.painted(); });
    testsupport::waitForInputHandled();
    return painted;
}

/// Hands every event to the global catchers first, as the application's filter does (buttons
/// and drags finish their clicks there).
class GlobalCatcherEventFilter : public wxEventFilter {
public:
    GlobalCatcherEventFilter() { wxEvtHandler::AddFilter(this); }
    ~GlobalCatcherEventFilter() override { wxEvtHandler::RemoveFilter(this); }
    GlobalCatcherEventFilter(const GlobalCatcherEventFilter&) = delete;
    GlobalCatcherEventFilter& operator=(const GlobalCatcherEventFilter&) = delete;
    int FilterEvent(wxEvent& event) override
    {
        return GlobalEventManager::handleEvent(event, nullptr) ? Event_Skip : Event_Processed;
    }
};

/// The English text table as the program's texts while it lives.
class EnglishTexts {
public:
    EnglishTexts() : m_texts("lang"), m_previous(languagePrefs)
    {
        m_texts.SetPreferences(get_en_lang());
        languagePrefs = &m_texts;
    }
    ~EnglishTexts() { languagePrefs = m_previous; }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    PreferenceManager m_texts;
    PreferenceManager* m_previous;
};

/// An editor in a shown frame of 1,000 × 700, a project with a command stack, and a preference
/// store in a temporary folder with the editor preferences at their defaults.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() : m_prefs(wxString::FromUTF8((m_dir / "prefs.pref").string()))
    {
        m_prefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        m_prefs.Add(PREFID_TIMESTAMP_FORMAT, wxString("#HH:MM:SS#"), true);
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_prefs);
        CommandRegistry::createCommandStack(project);
        frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(20, 20), wxSize(1000, 700));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    ~EditorTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        PassageRegistry::bulkClear(project);
        PersonRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
    }

    /// A new editor filling the frame, shown and sized.
    Editor* makeEditor(int style = 0)
    {
        auto* editor = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
        if (style != 0) {
            editor->setEditorStyle(style);
        }
        frame->GetSizer()->Add(editor, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        waitUntilShown(frame);
        return editor;
    }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        auto made = DocumentRegistry::createText(L"T", content, {}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }

    PreferenceManager& prefs() { return m_prefs; }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;

private:
    TempDir m_dir;
    PreferenceManager m_prefs;
    PreferenceManager* m_previousPrefs = nullptr;
};

/// A text of `count` paragraphs "word" whose passages of three letters lay each out as a block
/// of its own (the letter left out breaks the run), and a short other text, both inserted.
struct ChainOfWords {
    std::shared_ptr<Text> longText;
    std::shared_ptr<Text> other;
    std::vector<int> starts;
    std::vector<Range> paragraphs;
};

inline ChainOfWords makeChainOfWords(const std::shared_ptr<Project>& project, int count)
{
    ChainOfWords chain;
    std::wstring content;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            content += PAR_CHAR;
        }
        chain.starts.push_back(static_cast<int>(content.size()));
        chain.paragraphs.emplace_back(chain.starts.back(), 3);
        content += L"word";
    }
    chain.longText = DocumentRegistry::createText(L"L", content, chain.starts, project);
    DocumentRegistry::insert(chain.longText, -1, project, false);
    chain.other = DocumentRegistry::createText(L"U", L"other text", {0}, project);
    DocumentRegistry::insert(chain.other, -1, project, false);
    return chain;
}

}  // namespace editorwintest
