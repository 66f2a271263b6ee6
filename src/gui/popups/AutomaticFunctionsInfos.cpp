/*
 * Builds the contents of a popup as one painted column of labels, using styles that the
 * constructor makes once and the rows share. The add methods append painted items to the root
 * sizer, which the canvas shows. They measure nothing: beforeOpen lays out the whole column in one
 * go and then sizes the window, so rows have to be added before the popup opens.
 */
#include "gui/popups/AutomaticFunctionsInfos.h"

#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedSpacer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

namespace {

const BaseSize<int> ENTRY_GAP_BASE(9);
const BaseSize<int> LAYOUT_WIDTH_BASE(300);

}  // namespace

AutomaticFunctionsInfos::AutomaticFunctionsInfos(wxTopLevelWindow* parent)
    : Q7PopupWindow(this, parent, wxID_ANY)
{
    m_canvas =
        new Q7OptionCanvas(getContentPanel(), wxID_ANY, wxTAB_TRAVERSAL, wxEmptyString, true);
    m_canvas->setScalableMaxItems(BaseSize<int>(20));
    m_canvas->SetBackgroundColour(GetBackgroundColour());
    m_canvas->setAutoLayout(false);
    m_canvas->setVirtualToClientWidth(true);

    m_rootSizer = PaintedBoxSizer::create(100, wxVERTICAL);
    m_rootSizer->setDisposable(false);
    m_canvas->setSizer(m_rootSizer);

    // Kept as a pointer and read at the time of use, so beforeOpen and getLayoutWidth work with
    // the value current at that moment.
    m_layoutWidth = addScalableSize(LAYOUT_WIDTH_BASE);

    m_titleStyles = newStyles(33, true);
    m_detailStyles = newStyles(34, true);
    m_detailStyles->setScaledMarginTop(ENTRY_GAP_BASE).setScaledMarginBottom(ENTRY_GAP_BASE);
    m_bulletMarkStyles = newStyles(34, false);
    m_bulletMarkStyles->setScaledMarginRight(BaseSize<int>(6));
    m_bulletTextStyles = newStyles(34, true);
    m_bulletTextStyles->setScaledMarginBottom(BaseSize<int>(3));
    m_bulletTextStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);
    m_paragraphStyles = newStyles(34, true);
    m_paragraphStyles->setScaledMarginTop(BaseSize<int>(10));
    m_paragraphStyles->setForegroundColor(AI_WORD_CLR_ON_DARK_BG);

    setPadding(DIALOG_PADDING_BASE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    getContentPanel()->SetSizer(sizer);
}

// Gives the label styles a common base. The constructor adjusts margins and colours on the
// returned object afterwards, which works because addStyles hands back a pointer to go on using.
// The font number is cast unchecked, so it must be a valid FontName value.
Styles* AutomaticFunctionsInfos::newStyles(int font, bool expand)
{
    auto* styles = new Styles();
    styles->setForegroundColor(TEXT_CLR_ON_DARK_BG);
    styles->setContentAlignment(0);
    styles->setFont(static_cast<FontName>(font));
    styles->setExpand(expand);
    return addStyles(styles);
}

void AutomaticFunctionsInfos::addInfo(const wxString& title, const wxString& detail)
{
    // The flag is set by bullets and paragraphs too, so a title after a bullet gets the gap, while
    // a bullet after a title relies on its margins alone.
    if (m_hasEntries) {
        m_rootSizer->add(PaintedSpacer::create(ENTRY_GAP_BASE));
    }
    m_rootSizer->add(new PaintedLabel(m_titleStyles, title, wxEmptyString));
    m_rootSizer->add(new PaintedLabel(m_detailStyles, detail, wxEmptyString));
    m_hasEntries = true;
}

void AutomaticFunctionsInfos::addBullet(const wxString& text)
{
    auto* row = PaintedBoxSizer::create(2, wxHORIZONTAL);
    // Decoded explicitly as UTF-8, because a plain narrow string would be converted by the current
    // locale.
    row->add(new PaintedLabel(m_bulletMarkStyles, wxString::FromUTF8("\u2022"), wxEmptyString));
    row->add(new PaintedLabel(m_bulletTextStyles, text, wxEmptyString));
    m_rootSizer->add(row);
    m_hasEntries = true;
}

void AutomaticFunctionsInfos::addParagraph(const wxString& text)
{
    m_rootSizer->add(new PaintedLabel(m_paragraphStyles, text, wxEmptyString));
    m_hasEntries = true;
}

void AutomaticFunctionsInfos::beforeOpen()
{
    // The layout comes first, since the best size depends on where the rows ended up.
    m_canvas->reLayout(*m_layoutWidth);
    SetSize(GetBestSize());
}
