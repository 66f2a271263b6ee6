#pragma once

#include "gui/utils/TextSizeCache.h"

#include <optional>
#include <unordered_map>

class wxDC;
class wxFont;
class wxString;

/// Whether the digits of a font may stand for one another when a text is measured: every digit
/// lays out exactly as '0' (`exactTextSize`) alone, in pairs and beside each other character of
/// the text. Kerning is a matter of pairs, so pairs suffice; some faces kern digit pairs ("11" in
/// Liberation Sans), and their texts are measured as they are. Texts that differ only in their
/// numbers (numbered codes and texts, timestamps) then share one measurement. What a font has shown
/// is kept per font and character for the life of the process. Main thread only.
class InterchangeableDigits {
public:
    /// The process-wide instance.
    static InterchangeableDigits& get();

    /// `text` with every digit written '0' when the digits of `font` (whose font part of the
    /// text-size keys is `fontPart`) are interchangeable beside the text's other characters on
    /// `dc`; otherwise `text` itself, also where the context cannot tell exact sizes.
    wxString measuredForm(wxDC& dc, const wxFont& font, const TextCacheKey& fontPart,
                          const wxString& text);

private:
    struct FontFacts {
        /// Whether each digit, and each pair of digits, measures as '0' and "00".
        std::optional<bool> digitsAlike;
        /// Per character: whether it measures beside each digit as beside '0', on both sides.
        std::unordered_map<wxUint32, bool> beside;
    };

    std::unordered_map<TextCacheKey, FontFacts, TextCacheKeyHash> m_fonts;
};
