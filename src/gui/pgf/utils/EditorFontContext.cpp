/*
 * Derives sixteen styled fonts from one base font, measures characters in them on demand and
 * shares the results between callers that ask for the same font. The lookups by name and zoom or
 * by plain font end in the keyed overload, which returns the live context or builds one and stores
 * it weakly. Measurements therefore last as long as somebody keeps the returned pointer.
 */
#include "EditorFontContext.h"

#include "gui/fonts/Fonts.h"
#include "gui/scaling/BaseSize.h"

#include <wx/dc.h>

EditorFontContext::EditorFontContext(const wxFont& base, int pointSize) : m_pointSize(pointSize)
{
    for (std::size_t slot = 0; slot < m_fonts.size(); ++slot) {
        wxFont font = base.IsOk() ? base : *wxNORMAL_FONT;
        font.SetPointSize(pointSize);
        // Slot 5 is binary 0101: bits 0 and 2 give weight 700 and underline, while italic and
        // strikethrough stay off.
        font.SetNumericWeight((slot & 1U) != 0 ? 700 : 400);
        font.SetStyle((slot & 2U) != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        font.SetUnderlined((slot & 4U) != 0);
        font.SetStrikethrough((slot & 8U) != 0);
        m_fonts[slot] = font;
        m_extents[slot].max_load_factor(1.0F);
    }
}

wxSize EditorFontContext::getCharExtent(wxDC* dc, unsigned char slot, wchar_t character)
{
    const unsigned char index = styleFromSlot(slot);
    auto& extents = m_extents[index];
    const auto found = extents.find(character);
    if (found != extents.end()) {
        return found->second;
    }
    // Without a dc a miss yields 0 x 0 and stores nothing, so a later call with a dc still
    // measures the character.
    if (dc == nullptr) {
        return wxSize(0, 0);
    }
    dc->SetFont(m_fonts[index]);
    wxCoord width = 0;
    wxCoord height = 0;
    dc->GetTextExtent(wxString(character), &width, &height);
    const wxSize size(width, height);
    extents.emplace(character, size);
    return size;
}

EditorFontContextCache::Map& EditorFontContextCache::cache()
{
    static Map instance;
    return instance;
}

std::shared_ptr<EditorFontContext> EditorFontContextCache::get(FontName name, double zoom)
{
    const wxFont* font = Fonts::getFont(name);
    if (font == nullptr) {
        return nullptr;
    }
    // A 10 point font at zoom 1.25 gives 12.5 and becomes 13; at zoom 0.04 it gives 0.4, rounds to
    // 0 and is raised to 1.
    int pointSize = roundHalfAwayFromZero(font->GetPointSize() * zoom);
    if (pointSize <= 0) {
        pointSize = 1;
    }
    return get(name, *font, pointSize);
}

std::shared_ptr<EditorFontContext> EditorFontContextCache::get(FontName name, const wxFont& font,
                                                               int pointSize)
{
    Key key;
    key.name = name;
    key.face = font.IsOk() ? font.GetFaceName() : wxString();
    key.pointSize = pointSize;
    key.family = font.IsOk() ? static_cast<int>(font.GetFamily()) : 0;
    key.style = font.IsOk() ? static_cast<int>(font.GetStyle()) : 0;
    key.weight = font.IsOk() ? font.GetNumericWeight() : 0;
    // The subscript inserts an empty weak pointer for a new key, so new and expired entries alike
    // fail the lock and are filled below.
    std::weak_ptr<EditorFontContext>& entry = cache()[key];
    if (std::shared_ptr<EditorFontContext> context = entry.lock()) {
        return context;
    }
    auto context = std::make_shared<EditorFontContext>(font, pointSize);
    entry = context;
    return context;
}

std::shared_ptr<EditorFontContext> EditorFontContextCache::get(const wxFont& font, int pointSize)
{
    return get(FONT_NONE, font, pointSize < 1 ? 1 : pointSize);
}
