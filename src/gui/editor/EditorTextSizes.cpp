#include "gui/editor/EditorTextSizes.h"

#include "gui/utils/TextSizeCache.h"

#include <wx/dc.h>
#include <wx/font.h>

TextSizeCache& EditorTextSizes::getCache()
{
    static TextSizeCache cache(CAPACITY);
    return cache;
}

wxSize EditorTextSizes::getTextExtent(wxDC& dc, const wxFont& font, const wxString& text)
{
    const double scale = dc.GetPPI().x / 96.0;
    const double contentScale = dc.GetContentScaleFactor();
    TextCacheKey key = TextSizeCache::makeKey(font, scale, contentScale, text);
    // The shared key knows no strikethrough; this cache is the editor's own, so it may widen it.
    key.underlined |= font.GetStrikethrough() ? 2 : 0;
    TextSizeCache& cache = getCache();
    if (const wxSize* cached = cache.find(key)) {
        return *cached;
    }
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    return cache.add(key, wxSize(width, height));
}
