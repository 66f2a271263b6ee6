#include "TextSizeCache.h"

#include "gui/utils/InterchangeableDigits.h"

#include "utils/Converter.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <chrono>
#include <functional>

namespace {

void combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

TextCacheKey fontKey(const wxFont& font, double scale, double contentScale)
{
    // A layout measures thousands of texts in a few fonts, and a font's face name comes through
    // the toolkit's font description and two conversions: the last font's properties are kept.
    // The kept copy holds the font's shared data, so that data is never replaced at its address
    // while it is kept, and a changed font gets data of its own.
    struct LastFont {
        wxFont font;
        TextCacheKey key;
    };
    static LastFont* last = new LastFont();
    if (!last->font.IsOk() || last->font.GetRefData() != font.GetRefData()) {
        TextCacheKey properties;
        properties.faceName = Converter::wxstr2str(font.GetFaceName());
        properties.pointSize = font.GetPointSize();
        properties.style = static_cast<int>(font.GetStyle());
        properties.weight = font.GetNumericWeight();
        properties.underlined = font.GetUnderlined() ? 1 : 0;
        last->font = font;
        last->key = std::move(properties);
    }
    TextCacheKey key = last->key;
    key.scale = scale;
    key.contentScale = contentScale;
    return key;
}

}  // namespace

double resolutionScaleOf(const wxDC& dc)
{
    // Kept per top-level window while it keeps its place and size (which the toolkit reports
    // without asking the server): one paint of a window draws through a context per child
    // window, and each would otherwise ask the server again. Contexts without a window are
    // told apart by their address.
    struct Asked {
        const void* owner = nullptr;
        wxRect place;
        std::chrono::steady_clock::time_point at;
        double scale = 1.0;
    };
    static Asked last;
    const wxWindow* window = dc.GetWindow();
    const wxWindow* top =
        window != nullptr ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
    const void* owner = top != nullptr ? static_cast<const void*>(top) : &dc;
    const wxRect place = top != nullptr ? top->GetRect() : wxRect();
    const auto now = std::chrono::steady_clock::now();
    if (last.owner != owner || last.place != place ||
        now - last.at > std::chrono::milliseconds(200)) {
        last = Asked{owner, place, now, dc.GetPPI().x / 96.0};
    }
    return last.scale;
}

bool appendUtf8(std::string& out, const wxString& text)
{
    for (const wxUniChar c : text) {
        const auto u = static_cast<char32_t>(c.GetValue());
        if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
            return false;
        }
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return true;
}

std::size_t TextCacheKeyHash::operator()(const TextCacheKey& key) const
{
    std::size_t seed = std::hash<std::string>()(key.text);
    combine(seed, std::hash<std::string>()(key.faceName));
    combine(seed, std::hash<int>()(key.pointSize));
    combine(seed, std::hash<int>()(key.style));
    combine(seed, std::hash<int>()(key.weight));
    combine(seed, std::hash<int>()(key.underlined));
    // Equal doubles hash alike, except 0.0 and -0.0, which std::hash already treats as equal.
    combine(seed, std::hash<double>()(key.scale));
    combine(seed, std::hash<double>()(key.contentScale));
    combine(seed, std::hash<int>()(key.lengthKey));
    combine(seed, std::hash<unsigned>()(key.sampleLength));
    combine(seed, std::hash<int>()(key.wrapWidth));
    return seed;
}

TextSizeCache* TextSizeCache::getInstance()
{
    static TextSizeCache instance(CACHE_LIMIT);
    return &instance;
}

TextCacheKey TextSizeCache::makeKey(const wxFont& font, double scale, double contentScale,
                                    const wxString& text)
{
    TextCacheKey key = fontKey(font, scale, contentScale);
    key.text.reserve(text.length());
    if (!appendUtf8(key.text, text)) {
        key.text = Converter::wxstr2str(text);
    }
    return key;
}

TextCacheKey TextSizeCache::makeKey(const wxFont& font, double scale, double contentScale,
                                    unsigned length)
{
    TextCacheKey key = fontKey(font, scale, contentScale);
    key.lengthKey = 1;
    key.sampleLength = length;
    return key;
}

wxSize TextSizeCache::getTextExtent(wxDC& dc, const wxFont& font, double scale, double contentScale,
                                    const wxString& text)
{
    TextCacheKey key = makeKey(font, scale, contentScale, text);
    if (const wxSize* cached = find(key)) {
        return *cached;
    }
    // Texts that differ only in their numbers share the measurement of one of them where the
    // font's digits measure alike: the first layout of a large table's numbered codes and texts
    // measures a few texts instead of thousands.
    TextCacheKey fontPart = key;
    fontPart.text.clear();
    const wxString form = InterchangeableDigits::get().measuredForm(dc, font, fontPart, text);
    if (form != text) {
        TextCacheKey formKey = std::move(fontPart);
        if (!appendUtf8(formKey.text, form)) {
            formKey.text = Converter::wxstr2str(form);
        }
        // Kept under the text's own key too, so that laying out again finds it at once.
        const wxSize size = lookupOrMeasure(dc, font, formKey, form);
        return add(key, size);
    }
    return measure(dc, font, key, text);
}

wxSize TextSizeCache::getTextExtent(wxDC& dc, const wxFont& font, double scale, double contentScale,
                                    unsigned length)
{
    const TextCacheKey key = makeKey(font, scale, contentScale, length);
    if (const wxSize* cached = find(key)) {
        return *cached;
    }
    wxString sample;
    if (length > 0) {
        sample = wxString('g') + wxString('9', length - 1);
    }
    return lookupOrMeasure(dc, font, key, sample);
}

int TextSizeCache::getLineHeight(wxDC& dc, const wxFont& font, double scale, double contentScale)
{
    TextCacheKey key = fontKey(font, scale, contentScale);
    key.lengthKey = 2;
    if (const wxSize* cached = find(key)) {
        return cached->y;
    }
    dc.SetFont(font);
    return add(key, wxSize(0, dc.GetFontMetrics().height)).y;
}

wxSize TextSizeCache::lookupOrMeasure(wxDC& dc, const wxFont& font, const TextCacheKey& key,
                                      const wxString& text)
{
    if (const wxSize* cached = find(key)) {
        return *cached;
    }
    return measure(dc, font, key, text);
}

wxSize TextSizeCache::measure(wxDC& dc, const wxFont& font, const TextCacheKey& key,
                              const wxString& text)
{
    // A graphics context makes a new font at each setting, also of the font it has: labels of
    // one list are measured one after the other in the font their row set already.
    if (!dc.GetFont().IsOk() || !dc.GetFont().IsSameAs(font)) {
        dc.SetFont(font);
    }
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    return add(key, wxSize(width, height));
}
