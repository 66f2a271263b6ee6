#pragma once

#include "gui/styles/Contrast.h"

#include <wx/colour.h>
#include <wx/image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace textcontrast {

/// What a picture of text shows: the colour that fills most of it (the background), the colour
/// that stands out most from it (the text, whose edges blend into the background) and their
/// contrast ratio. `found` is false when no pixel passed the filter.
struct Measured {
    bool found = false;
    wxColour background;
    wxColour text;
    double ratio = 1.0;

    std::string describe() const
    {
        return text.GetAsString(wxC2S_HTML_SYNTAX).ToStdString() + " on " +
               background.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
    }
};

using PixelFilter = std::function<bool(const wxColour&)>;

/// Measures the text in `picture`; only pixels that pass `isText` count as text (all by
/// default), so that one colour among several can be picked out.
inline Measured measure(const wxImage& picture, const PixelFilter& isText = {})
{
    Measured result;
    if (!picture.IsOk()) {
        return result;
    }
    // Each pixel packed as 0xRRGGBB and sorted: runs of one value are its count, in the order of
    // (red, green, blue), so ties go to the lower colour. A map per pixel made the fit check's
    // screenshots cost seconds each in the sanitized build.
    const unsigned char* data = picture.GetData();
    const std::size_t pixels = static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight();
    std::vector<std::uint32_t> packed(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* rgb = data + 3 * i;
        packed[i] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
    std::sort(packed.begin(), packed.end());
    std::vector<std::pair<std::uint32_t, std::size_t>> counts;
    for (const std::uint32_t value : packed) {
        if (counts.empty() || counts.back().first != value) {
            counts.emplace_back(value, 0);
        }
        ++counts.back().second;
    }
    const auto colourOf = [](std::uint32_t value) {
        return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    };
    std::size_t most = 0;
    for (const auto& [value, count] : counts) {
        if (count > most) {
            most = count;
            result.background = colourOf(value);
        }
    }
    for (const auto& [value, count] : counts) {
        const wxColour colour = colourOf(value);
        if (isText && !isText(colour)) {
            continue;
        }
        const double ratio = Contrast::ratio(colour, result.background);
        if (!result.found || ratio > result.ratio) {
            result.found = true;
            result.text = colour;
            result.ratio = ratio;
        }
    }
    return result;
}

/// Pixels clearly more blue than red: the AI colour and its blends with a grey.
inline bool isBluish(const wxColour& colour)
{
    return colour.Blue() > colour.Red() + 40;
}

/// Pixels clearly more red than green: the service's pink and its blends with a grey.
inline bool isReddish(const wxColour& colour)
{
    return colour.Red() > colour.Green() + 40;
}

}  // namespace textcontrast
