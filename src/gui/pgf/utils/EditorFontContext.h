#pragma once

#include "gui/styles/FontName.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

class wxDC;

/// The 16 fonts of one base font at one point size, one per style slot (bit 0 bold, bit 1
/// italic, bit 2 underlined, bit 3 struck through; a slot counts modulo 16), with the pixel
/// extent of every character already measured in each slot. Shared through
/// `EditorFontContextCache`. Main thread only.
class EditorFontContext {
public:
    /// Builds the 16 slot fonts from `base` at `pointSize`: weight 700 or 400 and italic or
    /// normal by the slot's bits, whatever the base font's weight and style.
    EditorFontContext(const wxFont& base, int pointSize);

    static unsigned char styleFromSlot(unsigned char slot) { return slot % 16; }

    /// The font of the slot, owned by the context.
    const wxFont& getFont(unsigned char slot) const { return m_fonts[styleFromSlot(slot)]; }
    /// The extent of `character` in the slot's font. Measured once per slot and character: a
    /// miss sets the slot's font on `dc` (it stays set); a hit does not touch `dc`.
    wxSize getCharExtent(wxDC* dc, unsigned char slot, wchar_t character);

    int getPointSize() const { return m_pointSize; }

private:
    int m_pointSize;
    std::array<wxFont, 16> m_fonts;
    std::array<std::unordered_map<wchar_t, wxSize>, 16> m_extents;
};

/// Shares one `EditorFontContext` among all users of the same font name, face, point size,
/// family, style and weight. Holds weak references only: a context lives as long as a user
/// holds it, and the next request after that builds a new one. Main thread only.
class EditorFontContextCache {
public:
    struct Key {
        FontName name = FONT_NONE;
        wxString face;
        int pointSize = 0;
        int family = 0;
        int style = 0;
        int weight = 0;

        bool operator<(const Key& other) const
        {
            return std::tie(name, face, pointSize, family, style, weight) <
                   std::tie(other.name, other.face, other.pointSize, other.family, other.style,
                            other.weight);
        }
    };
    using Map = std::map<Key, std::weak_ptr<EditorFontContext>>;

    EditorFontContextCache() = delete;

    /// The context of the named font at `zoom`: its current point size times `zoom`, rounded
    /// half away from zero, at least 1. Null for a value that is no named font.
    static std::shared_ptr<EditorFontContext> get(FontName name, double zoom);
    /// The context of `font` at `pointSize` under `name`.
    static std::shared_ptr<EditorFontContext> get(FontName name, const wxFont& font, int pointSize);
    /// The context of `font` at `pointSize` (at least 1) without a name.
    static std::shared_ptr<EditorFontContext> get(const wxFont& font, int pointSize);

    static Map& cache();
    /// Forgets every entry; contexts held by users stay alive.
    static void clear() { cache().clear(); }
    /// The number of entries, expired ones included.
    static std::size_t size() { return cache().size(); }
};
