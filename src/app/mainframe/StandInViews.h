#pragma once

// Stand-in for the text view until its library lands: its editor shows the text selected in the
// texts panel. The class keeps the names and operations the main window calls.

#include "gui/views/ViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include <wx/panel.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class Editor;
class MediaBar;
class PGFEditorPreviewPanel;
class Text;
class wxBoxSizer;
class wxSizer;
class wxStaticText;

/// The text view: the editor showing one text, above the media bar.
class TextViewArea : public ViewArea {
public:
    static constexpr int VIEW_ID = VIEW_ID_TEXT;
    /// The style bits the text view gives its editor.
    static constexpr int EDITOR_STYLE = 1792;

    explicit TextViewArea(wxWindow* parent);

    /// Shows `text` in the editor; null shows nothing.
    void showText(const std::shared_ptr<Text>& text);
    /// The text shown; null when none (or when it is gone).
    std::shared_ptr<Text> getShownText() const { return m_shown.lock(); }
    void reset() override { showText(nullptr); }

    MediaBar* getMediaBar() const { return m_mediaBar; }
    Editor* getEditor() const { return m_editor; }

    /// Shows the developers' painted-editor preview in place of the editor (built from the
    /// shown text), or gives the text back to the editor.
    void togglePGFEditorPreview();
    bool isPGFEditorPreviewEnabled() const { return m_pgfPreviewEnabled; }
    /// Null until the preview was first switched on.
    PGFEditorPreviewPanel* getPGFEditorPreview() const { return m_pgfPreview; }

private:
    Editor* m_editor;
    MediaBar* m_mediaBar;
    std::weak_ptr<Text> m_shown;
    bool m_pgfPreviewEnabled = false;
    PGFEditorPreviewPanel* m_pgfPreview = nullptr;
    /// Fills the preview from the shown text (empties it without one).
    void populatePGFEditorPreview();
};
