#pragma once

#include "gui/utils/FastLRUCache.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>

class wxDC;
class wxFont;

/// The key of a measured text extent: the text (or a sample length), the font's face, size,
/// style, weight and underline, and the scale and content scale of the measuring context.
struct TextCacheKey {
    /// The measured text as UTF-8; empty for a length key.
    std::string text;
    /// The font's face name as UTF-8.
    std::string faceName;
    int pointSize = 0;
    int style = 0;
    int weight = 0;
    int underlined = 0;
    /// The context's horizontal resolution divided by 96, as the caller passes it.
    double scale = 1.0;
    /// The context's content scale factor, as the caller passes it.
    double contentScale = 1.0;
    /// 1 for a key that stands for a sample text of `sampleLength` characters, 2 for the key of
    /// the font's line height, 3 for the text wrapped into `wrapWidth` and at most
    /// `sampleLength` lines, else 0.
    int lengthKey = 0;
    unsigned sampleLength = 0;
    int wrapWidth = 0;

    bool operator==(const TextCacheKey& other) const = default;
};

struct TextCacheKeyHash {
    std::size_t operator()(const TextCacheKey& key) const;
};

/// Appends the UTF-8 form of `text` as `Converter::wxstr2str` gives it, character by character
/// without the converter (a text key is made for every measured label); false (with `out`
/// unspecified) for a text that form does not encode character by character.
bool appendUtf8(std::string& out, const wxString& text);

/// The context's horizontal resolution divided by 96, the scale of the text-size keys. A window's
/// context asks the display for the monitor under the window, a round trip to the X server, and
/// one paint or layout measures texts through the contexts of many child windows: the answer is
/// kept for the top-level window while its place and size stay (contexts without a window: for
/// that context) and asked again after a moment, so that it never stays long with a monitor the
/// window has left. Main thread only.
double resolutionScaleOf(const wxDC& dc);

/// The process-wide cache of text extents (at most `CACHE_LIMIT`), through which painting
/// measures text. A hit does not touch the device context. Main thread only.
class TextSizeCache : public FastLRUCache<TextCacheKey, wxSize, TextCacheKeyHash> {
public:
    /// Room for the labels and words of every header of a large analysis table (thousands of
    /// codes and hundreds of texts) together with the rest of the window, so that laying the
    /// table out again measures none of them (a few megabytes when full).
    static constexpr std::size_t CACHE_LIMIT = 32000;

    /// The instance, created on first use and destroyed at exit.
    static TextSizeCache* getInstance();

    /// The extent (width and height) of `text` in `font`. On a miss the font is set on `dc`
    /// (and stays set) and the text is measured, or a text that differs from it only in its
    /// digits where the font's digits measure alike (`InterchangeableDigits`); on a hit `dc` is
    /// not touched.
    wxSize getTextExtent(wxDC& dc, const wxFont& font, double scale, double contentScale,
                         const wxString& text);
    /// The room needed for a number of `length` digits: the extent of "g" followed by
    /// `length` - 1 nines (the empty text for 0), cached under a length key.
    wxSize getTextExtent(wxDC& dc, const wxFont& font, double scale, double contentScale,
                         unsigned length);
    /// The height of one line of `font` as the context's font metrics give it. On a miss the font
    /// is set on `dc` (and stays set) and its metrics are asked; on a hit `dc` is not touched.
    int getLineHeight(wxDC& dc, const wxFont& font, double scale, double contentScale);

    /// The size of a text laid out into lines and how many lines it took.
    struct WrappedExtent {
        wxSize size;
        int lineCount = 0;
    };
    /// The size of `text` wrapped into lines of `maxWidth` and at most `maxLines` lines in
    /// `font`, as `wrap()` lays it out (a `WrappedExtent`), kept under its key: a list laid out
    /// again wraps the same labels in the same room, and its words are then measured only when
    /// they are painted. `wrap` must be a function of the key's parts alone. `sharedForm()`, asked
    /// on a miss, names a text that wraps exactly as `text` does (itself where there is none, see
    /// `InterchangeableDigits`): texts of one form are wrapped once.
    template <class SharedForm, class Wrap>
    WrappedExtent getWrappedExtent(const wxFont& font, double scale, double contentScale,
                                   const wxString& text, int maxWidth, int maxLines,
                                   SharedForm&& sharedForm, Wrap&& wrap)
    {
        const TextCacheKey key = wrappedKey(font, scale, contentScale, text, maxWidth, maxLines);
        if (const WrappedExtent* cached = m_wrapped.find(key)) {
            return *cached;
        }
        const wxString form = sharedForm();
        if (form == text) {
            return m_wrapped.add(key, wrap());
        }
        const TextCacheKey formKey =
            wrappedKey(font, scale, contentScale, form, maxWidth, maxLines);
        const WrappedExtent* shared = m_wrapped.find(formKey);
        const WrappedExtent extent = shared != nullptr ? *shared : m_wrapped.add(formKey, wrap());
        return m_wrapped.add(key, extent);
    }
    /// As above, for a text wrapped on its own.
    template <class Wrap>
    WrappedExtent getWrappedExtent(const wxFont& font, double scale, double contentScale,
                                   const wxString& text, int maxWidth, int maxLines, Wrap&& wrap)
    {
        return getWrappedExtent(
            font, scale, contentScale, text, maxWidth, maxLines, [&text] { return text; },
            std::forward<Wrap>(wrap));
    }

    /// The key of `text` measured in `font`.
    static TextCacheKey makeKey(const wxFont& font, double scale, double contentScale,
                                const wxString& text);
    /// The key of `text` wrapped into `maxWidth` and at most `maxLines` lines in `font`.
    static TextCacheKey wrappedKey(const wxFont& font, double scale, double contentScale,
                                   const wxString& text, int maxWidth, int maxLines)
    {
        TextCacheKey key = makeKey(font, scale, contentScale, text);
        key.lengthKey = 3;
        key.sampleLength = static_cast<unsigned>(maxLines);
        key.wrapWidth = maxWidth;
        return key;
    }
    /// The length key of a sample text of `length` characters.
    static TextCacheKey makeKey(const wxFont& font, double scale, double contentScale,
                                unsigned length);

    /// A separate cache of the given capacity; the program uses `getInstance`.
    explicit TextSizeCache(std::size_t capacity = CACHE_LIMIT)
        : FastLRUCache(capacity), m_wrapped(capacity / 2)
    {
    }

private:
    wxSize lookupOrMeasure(wxDC& dc, const wxFont& font, const TextCacheKey& key,
                           const wxString& text);
    /// Measures `text` and keeps its extent under `key`, which the cache does not hold.
    wxSize measure(wxDC& dc, const wxFont& font, const TextCacheKey& key, const wxString& text);

    /// Room for the wrapped labels of the large table's headers and the side panels' lists.
    FastLRUCache<TextCacheKey, WrappedExtent, TextCacheKeyHash> m_wrapped;
};
