/*
 * Builds the text view and presents one text either in the editor or in the PGF preview. Choosing
 * a text and switching the preview both end in showText, which remembers the text, clears the
 * editor and fills whichever of the two is in use.
 */
#include "app/mainframe/StandInViews.h"

#include "app/mainframe/StandInManagers.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"
#include "gui/player/MediaBar.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/theming/Theme.h"
#include "gui/wiring/TextManagerEditorController.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

TextViewArea::TextViewArea(wxWindow* parent) : ViewArea(parent, VIEW_ID)
{
    SetBackgroundColour(WINDOW_BG_CLR);
    setLabel(languageStringOrKey("EDITOR_MODE_LABEL_01"));
    m_editor =
        new Editor(this, TextManagerEditorController::TEXT_VIEW_EDITOR_ID, THEME_VIEW_EDITOR);
    m_editor->setEditorStyle(EDITOR_STYLE);
    m_mediaBar = MediaBar::create(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_editor, 1, wxEXPAND);
    sizer->Add(m_mediaBar, 0, wxEXPAND);
    SetSizer(sizer);
    setFirstToFocus(m_editor);
}

void TextViewArea::showText(const std::shared_ptr<Text>& text)
{
    // Held weakly: the view does not keep the text alive, and once its last owner lets go,
    // getShownText gives null.
    m_shown = text;
    m_editor->clear();
    if (m_pgfPreviewEnabled) {
        // The preview exists here, because togglePGFEditorPreview creates it before showText can
        // see the flag set.
        populatePGFEditorPreview();
    } else if (text != nullptr) {
        m_editor->addText(text, 0, -1, false, nullptr);
        m_editor->renderAll(false, wxString());
    }
    m_editor->Refresh();
}

void TextViewArea::togglePGFEditorPreview()
{
    m_pgfPreviewEnabled = !m_pgfPreviewEnabled;
    if (m_pgfPreviewEnabled && m_pgfPreview == nullptr) {
        // Created on the first switch-on only, with the editor's proportion of 1, so it fills the
        // same space while the editor is hidden. Later switches just show or hide it.
        m_pgfPreview = new PGFEditorPreviewPanel(this, wxID_ANY);
        GetSizer()->Insert(0, m_pgfPreview, 1, wxEXPAND);
    }
    if (m_pgfPreview != nullptr) {
        m_pgfPreview->Show(m_pgfPreviewEnabled);
    }
    m_editor->Show(!m_pgfPreviewEnabled);
    if (!m_pgfPreviewEnabled && m_pgfPreview != nullptr) {
        m_pgfPreview->clearPreview();
    }
    // The editor was left empty while the preview was on, so the text must be filled in again
    // after each switch.
    showText(getShownText());
    Layout();
}

void TextViewArea::populatePGFEditorPreview()
{
    const std::shared_ptr<Text> text = getShownText();
    if (text == nullptr) {
        m_pgfPreview->clearPreview();
        return;
    }
    FilterData filter;
    filter.setTexts({text});
    m_pgfPreview->populateFromFilter(filter);
}
