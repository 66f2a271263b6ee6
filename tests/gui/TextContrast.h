#pragma once

#include "gui/styles/Contrast.h"

#include <wx/colour.h>
#include <wx/image.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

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
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            ++counts[{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)}];
        }
    }
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            most = count;
            result.background = wxColour(std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb));
        }
    }
    for (const auto& [rgb, count] : counts) {
        const wxColour colour(std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb));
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
