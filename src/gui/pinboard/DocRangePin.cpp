/*
 * Shows a passage of a document with its comments and lets the user widen it step by step. The
 * factory runs init, applies the theme and then registers the pin for document changes. The first
 * display replaces the editor's text through showRange, while the button leads to showMore, which
 * adds a larger stretch and restores what the user had selected. Both update m_range, from which
 * the button's enabled state, the next widening step and the document comparisons are derived.
 */
#include "gui/pinboard/DocRangePin.h"

#include "data/Comment.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/PinEntityFactory.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

#include <vector>

namespace {

constexpr Theme RANGE_HEADER_THEME = 41;
constexpr Theme RANGE_PIN_THEME = 32;
constexpr Theme SHOW_MORE_THEME = 13;
constexpr int RANGE_TEXT_VIEW_STYLE = 1792;
constexpr int WIDEN_WORDS = 20;

wxString showMoreText()
{
    // The English label stands in while no language preferences are loaded.
    return languagePrefs != nullptr ? languagePrefs->GetPref("SHOW_MORE") : wxString("Show more");
}

std::vector<std::shared_ptr<Comment>> commentsOn(const DocRange& range)
{
    const auto comments = PassageRegistry::getComments(range.getDocument(), range.getRange());
    return {comments.begin(), comments.end()};
}

}  // namespace

DocRangePin* DocRangePin::create(wxWindow* parent, const DocRange& range)
{
    auto* pin = new DocRangePin(parent, range);
    pin->init(PinEntityFactory::createDocRangePinEntity(range, RANGE_HEADER_THEME));
    pin->applyTheme(RANGE_PIN_THEME);
    DocumentRegistry::enregisterObserver(*pin, true);
    return pin;
}

DocRangePin::DocRangePin(wxWindow* parent, const DocRange& range)
    : Pin(parent, Pinable(range)), m_range(range)
{
}

DocRangePin::~DocRangePin()
{
    DocumentRegistry::deregisterObserver(*this);
}

void DocRangePin::createComponents(PaintedSizer* header)
{
    Pin::createComponents(header);
    getEditor()->setEditorStyle(RANGE_TEXT_VIEW_STYLE);
    m_showMorePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_showMoreButton = Q7Button::createLabelButton(m_showMorePanel, PIN_SHOW_MORE_ID,
                                                   showMoreText(), SHOW_MORE_THEME);
    m_showMoreButton->setLabel(showMoreText(), static_cast<FontName>(3), wxNullColour);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Spacers and button all have proportion 1, so a panel 300 pixels wide gives each about 100,
    // as long as the label fits.
    sizer->AddStretchSpacer(1);
    addScalableBorderItem(sizer->Add(m_showMoreButton, 1, wxEXPAND | wxTOP | wxBOTTOM),
                          BaseSize<int>(8));
    sizer->AddStretchSpacer(1);
    m_showMorePanel->SetSizer(sizer);
    getMainSizer()->Add(m_showMorePanel, 0, wxEXPAND);
}

void DocRangePin::connectComponents()
{
    Pin::connectComponents();
    Bind(wxEVT_BUTTON, &DocRangePin::onShowMore, this, PIN_SHOW_MORE_ID);
}

void DocRangePin::onShowMore(wxCommandEvent& event)
{
    if (event.GetId() == PIN_SHOW_MORE_ID) {
        showMore();
    }
    // Skipping lets the event travel on to further handlers, even after the range was widened.
    event.Skip();
}

void DocRangePin::buildContent()
{
    showRange(m_range);
}

void DocRangePin::showRange(DocRange range)
{
    Editor* editor = getEditor();
    editor->clear();
    editor->addText(range.getDocument(), range.getStart(), range.getLength(), false, nullptr);
    // The range must be stored before the comment lookup and the button update below, since both
    // read m_range.
    m_range = range;
    editor->renderAll(false, wxString());
    editor->showComments(commentsOn(m_range), false);
    autoEnableShowMore();
    scrollToOrigin();
}

void DocRangePin::showMore()
{
    const std::shared_ptr<Document>& document = m_range.getDocument();
    if (!document) {
        return;
    }
    Editor* editor = getEditor();
    const Editor::ScrollPos position = editor->getScrollPos();
    // Widening happens in two stages: first by words around the current range, then out to the
    // bounds of the paragraphs those words touch.
    const Range words = document->getRangeByWords(m_range.getRange(), WIDEN_WORDS);
    const Range paragraphs = document->getRangeByParagraphBounding(words);
    DocRange trimmed(document, paragraphs);
    trimmed.trim();
    // Selections and shown comments are read before the text is added, so that they can be put
    // back afterwards.
    const auto selections = editor->getSelections();
    const auto shown = editor->getShownComments();
    editor->addText(document, trimmed.getStart(), trimmed.getLength(), true, nullptr);
    // The untrimmed range is kept, though the editor got the trimmed one. If the paragraphs span 0
    // to 500 of a 500 character document and trimming ends at 498, storing 498 would leave the
    // button enabled with nothing but blanks left to show.
    m_range = DocRange(document, paragraphs);
    editor->flushBuffer(wxString());
    // These are the comments shown before; the wider range is not searched for further ones.
    editor->showComments(shown, false);
    editor->setSelections(selections);
    editor->scrollToCaret(position, 1);
    autoEnableShowMore();
}

void DocRangePin::autoEnableShowMore()
{
    if (m_showMoreButton == nullptr) {
        return;
    }
    // A range of 0 to 300 in a document of length 500 enables the button, 0 to 500 disables it. A
    // missing document counts as length 0.
    const int length = m_range.getDocument() ? m_range.getDocument()->getContentLength() : 0;
    m_showMoreButton->Enable(m_range.getStart() > 0 || m_range.getEnd() < length);
}

void DocRangePin::afterUpdateDocument(DocumentChangeEvent event)
{
    if (event.getProperty() == DocumentProperty::TITLE &&
        event.getDocument() == m_range.getDocument().get()) {
        refreshHeader();
    }
}

void DocRangePin::beforeDeleteDocument(Document* document)
{
    if (document == m_range.getDocument().get()) {
        close();
    }
}

void DocRangePin::useApplyTheme(Theme theme)
{
    Pin::useApplyTheme(theme);
    colourShowMorePanel();
}

void DocRangePin::useAfterHighlightChanged(bool highlighted)
{
    Pin::useAfterHighlightChanged(highlighted);
    colourShowMorePanel();
}

void DocRangePin::colourShowMorePanel()
{
    // Theme and highlight changes may come before createComponents has made the panel, hence the
    // null checks.
    if (m_showMorePanel != nullptr && getEditor() != nullptr) {
        m_showMorePanel->SetBackgroundColour(getEditor()->determineBackgroundColor());
        m_showMorePanel->Refresh();
    }
}
