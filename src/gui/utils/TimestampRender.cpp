// The drawing of timestamps; the rest of Timestamp lives in the headless timestamp library.
#include "utils/timestamp/Timestamp.h"

#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dc.h>
#include <wx/font.h>

// Stores the text's extent in m_size when measuring or highlighting; a plain draw skips the
// measurement and leaves m_size as an earlier call set it.
void Timestamp::render(wxDC* dc, bool measureOnly, const wxFont& font, const wxPoint& position,
                       bool highlight)
{
    if (dc == nullptr) {
        return;
    }
    dc->SetFont(font);
    if (measureOnly || highlight) {
        wxCoord width = 0;
        wxCoord height = 0;
        dc->GetTextExtent(m_renderString, &width, &height);
        m_size = wxSize(width, height);
    }
    // Comes before the text so that the box, sized from the extent just taken, lies behind it.
    if (highlight) {
        dc->SetBrush(
            *CachedBrushList::getInstance()->findOrCreateBrush(Q7_ORANGE, wxBRUSHSTYLE_SOLID));
        dc->SetPen(*CachedPenList::getInstance()->findOrCreatePen(Q7_ORANGE, 1, wxPENSTYLE_SOLID));
        dc->DrawRectangle(position, m_size);
    }
    if (measureOnly) {
        return;
    }
    const wxFont* mono = Fonts::getFont(FONT_9);
    // Matching is by face name alone, so any size of that face goes the per-character way; without
    // a FONT_9 font the text is drawn normally.
    if (mono != nullptr && font.GetFaceName() == mono->GetFaceName()) {
        GuiUtils::drawMonoSpaceTextPerChar(*dc, m_renderString, position);
    } else {
        GuiUtils::drawText(*dc, m_renderString, position);
    }
}
