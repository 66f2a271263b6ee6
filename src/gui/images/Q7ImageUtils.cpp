/*
 * Turns SVG text into bitmaps. Both render functions check the requested size, then `renderImage`
 * finds the nominal size in the root tag, derives the pixel size from it and rasterises at that
 * size. Opacity is applied afterwards to the pixels, either scaled into the alpha channel or
 * blended with a background colour. The root tag is read by a plain text scan rather than an XML
 * parser. No state is kept between calls, and failures travel up as empty optionals, zero sizes or
 * invalid images.
 */
#include "Q7ImageUtils.h"

#include <wx/bmpbndl.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// Pixels per inch for absolute units: 72pt, 6pc, 25.4mm, 2.54cm and 1in all come to 96 pixels.
constexpr double DPI = 96.0;

/// The value of attribute `name` in the tag text `tag`, if present.
std::optional<std::string> attribute(std::string_view tag, std::string_view name)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t at = tag.find(name, from);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        // Moved past this hit before any test, so that each `continue` searches on behind it;
        // otherwise the loop would find the same place forever.
        from = at + name.size();
        // The name must stand alone: preceded by white space, followed by "=" (spaces allowed).
        if (at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1])) == 0) {
            // Passes over the `width` inside `stroke-width`, whose preceding character is `-`. A
            // hit at position 0 has no character before it to test.
            continue;
        }
        std::size_t pos = from;
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos])) != 0) {
            ++pos;
        }
        if (pos >= tag.size() || tag[pos] != '=') {
            continue;
        }
        ++pos;
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos])) != 0) {
            ++pos;
        }
        // The attribute itself was found here, so an unquoted value ends the search instead of
        // looking for a second occurrence.
        if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\'')) {
            return std::nullopt;
        }
        const char quote = tag[pos];
        const std::size_t end = tag.find(quote, pos + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        return std::string(tag.substr(pos + 1, end - pos - 1));
    }
}

/// A length in pixels; nothing for a missing, unreadable, relative or non-positive length.
std::optional<double> length(const std::optional<std::string>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const char* begin = text->c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // `end == begin` means that no number was read. `strtod` also accepts "inf" and "nan" and
    // overflows to infinity, which `isfinite` turns away.
    if (end == begin || !std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    // Whatever `strtod` left over is the unit. Only white space behind it is trimmed, and the
    // comparison is exact: "10px " is 10, while "10 px" gives nothing.
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())) != 0) {
        unit.pop_back();
    }
    if (unit.empty() || unit == "px") {
        return value;
    }
    if (unit == "pt") {
        // For example, 12pt is 12 x 96 / 72 = 16 pixels.
        return value * DPI / 72.0;
    }
    if (unit == "pc") {
        return value * DPI / 6.0;
    }
    if (unit == "mm") {
        return value * DPI / 25.4;
    }
    if (unit == "cm") {
        return value * DPI / 2.54;
    }
    if (unit == "in") {
        return value * DPI;
    }
    // Relative units such as "%" and "em" end here, which lets `getSvgSize` fall back to the
    // viewBox.
    return std::nullopt;
}

/// The root element's opening tag, or empty.
std::string_view rootTag(std::string_view svg)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t at = svg.find("<svg", from);
        if (at == std::string_view::npos) {
            return {};
        }
        from = at + 4;
        // The element name must end here, so a longer name beginning with "svg" is passed over.
        if (from < svg.size() && (std::isspace(static_cast<unsigned char>(svg[from])) != 0 ||
                                  svg[from] == '>' || svg[from] == '/')) {
            const std::size_t end = svg.find('>', from);
            if (end == std::string_view::npos) {
                return {};
            }
            // Runs from the "g" of "<svg" up to, but not including, the ">". A tag that was found
            // is therefore never empty, and emptiness can stand for "not found". The view points
            // into the caller's text and must not outlive it.
            return svg.substr(from - 1, end - from + 1);
        }
    }
}

}  // namespace

// One positive side is enough, so (-1, 48) passes. So does (0, 48), which `renderImage` turns away
// later.
bool Q7ImageUtils::validateRenderSize(const wxSize& size)
{
    if (size.x > 0 || size.y > 0) {
        return true;
    }
    wxLogError("renderSize (%d,%d) not supported", size.x, size.y);
    return false;
}

wxRealPoint Q7ImageUtils::getSvgSize(const std::string& svg)
{
    const std::string_view tag = rootTag(svg);
    if (tag.empty()) {
        return wxRealPoint(0, 0);
    }
    std::optional<double> width = length(attribute(tag, "width"));
    std::optional<double> height = length(attribute(tag, "height"));
    if (!width || !height) {
        if (const auto viewBox = attribute(tag, "viewBox")) {
            // Copied because the commas are overwritten with spaces, which `strtod` skips before
            // the next number.
            std::string numbers = *viewBox;
            for (char& c : numbers) {
                if (c == ',') {
                    c = ' ';
                }
            }
            const char* cursor = numbers.c_str();
            double values[4] = {0, 0, 0, 0};
            int read = 0;
            for (; read < 4; ++read) {
                char* end = nullptr;
                values[read] = std::strtod(cursor, &end);
                if (end == cursor) {
                    break;
                }
                cursor = end;
            }
            // The first two numbers are the origin and play no part in the size. With width="50%",
            // no height and viewBox="0 0 24 12" the result is (24, 12).
            if (read == 4 && values[2] > 0 && values[3] > 0) {
                if (!width) {
                    width = values[2];
                }
                if (!height) {
                    height = values[3];
                }
            }
        }
    }
    if (!width || !height) {
        return wxRealPoint(0, 0);
    }
    return wxRealPoint(*width, *height);
}

wxSize Q7ImageUtils::calculateRenderSize(const wxRealPoint& imageSize, const wxSize& size)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(imageSize.x > 0) || !(imageSize.y > 0)) {
        return wxSize(0, 0);
    }
    if (size.x == -1 && size.y == -1) {
        return wxSize(-1, -1);
    }
    const float aspect = static_cast<float>(imageSize.x) / static_cast<float>(imageSize.y);
    if (size.x == -1) {
        // An image of 24 x 10 asked for at (-1, 48) has the aspect 2.4 and becomes 116 x 48, as
        // 115.2 is rounded up.
        return wxSize(static_cast<int>(std::ceil(aspect * static_cast<float>(size.y))), size.y);
    }
    if (size.y == -1) {
        return wxSize(size.x, static_cast<int>(std::ceil(static_cast<float>(size.x) / aspect)));
    }
    // With both sides given the request is returned unchanged, even if it distorts the image.
    return size;
}

wxImage Q7ImageUtils::rasterizeSvg(const std::string& svg, const wxSize& size)
{
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg.c_str(), size);
    if (!bundle.IsOk()) {
        return wxImage();
    }
    const wxBitmap bitmap = bundle.GetBitmap(size);
    // Callers rely on the exact pixel size, so a bitmap of another size counts as a failure.
    if (!bitmap.IsOk() || bitmap.GetSize() != size) {
        return wxImage();
    }
    wxImage image = bitmap.ConvertToImage();
    // `InitAlpha` may only be called on an image without alpha; it makes the pixels opaque, apart
    // from those of a mask.
    if (image.IsOk() && !image.HasAlpha()) {
        image.InitAlpha();
    }
    return image;
}

wxImage Q7ImageUtils::createImageWithAlpha(const wxImage& rgba, int opacity)
{
    // `wxImage` objects share their pixels when assigned. The deep copy keeps the writes through
    // the raw alpha pointer below away from the caller's image.
    wxImage image = rgba.Copy();
    if (!image.IsOk()) {
        return image;
    }
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    // The clamp keeps the scaled values within 0 to 255, so the cast below cannot wrap.
    opacity = std::clamp(opacity, 0, 100);
    unsigned char* alpha = image.GetAlpha();
    const std::size_t pixels =
        static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    for (std::size_t i = 0; i < pixels; ++i) {
        // Multiplied before dividing to keep precision in integers: 50 percent of 255 is 12750 /
        // 100 = 127.
        alpha[i] = static_cast<unsigned char>(opacity * alpha[i] / 100);
    }
    return image;
}

wxImage Q7ImageUtils::createImageWithBackground(const wxImage& rgba, int opacity,
                                                const wxColour& background)
{
    if (!rgba.IsOk()) {
        return wxImage();
    }
    const int width = rgba.GetWidth();
    const int height = rgba.GetHeight();
    // `false` skips clearing the new image, as the loop writes every byte of it.
    wxImage image(width, height, false);
    const unsigned char* source = rgba.GetData();
    const unsigned char* sourceAlpha = rgba.HasAlpha() ? rgba.GetAlpha() : nullptr;
    unsigned char* target = image.GetData();
    const double back[3] = {static_cast<double>(background.Red()),
                            static_cast<double>(background.Green()),
                            static_cast<double>(background.Blue())};
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const double a = sourceAlpha != nullptr ? sourceAlpha[i] : 255.0;
        // The weight of the source, from 0 to 1. With alpha 255 and opacity 50 it is 0.5, so a
        // channel of 201 over a background of 100 gives 150.5, stored as 150.
        const double m = (a / 255.0) * (std::clamp(opacity, 0, 100) / 100.0);
        for (std::size_t c = 0; c < 3; ++c) {
            const double channel = source[i * 3 + c] / 255.0 * 255.0;
            target[i * 3 + c] = static_cast<unsigned char>(channel * m + back[c] * (1.0 - m));
        }
    }
    return image;
}

wxImage Q7ImageUtils::renderImage(const std::string& svg, const wxSize& size)
{
    const wxRealPoint imageSize = getSvgSize(svg);
    if (!(imageSize.x > 0) || !(imageSize.y > 0)) {
        wxLogError("SVG parse failed");
        return wxImage();
    }
    const wxSize target = calculateRenderSize(imageSize, size);
    // Catches a side that is zero or still negative before it reaches the rasteriser.
    if (target.x <= 0 || target.y <= 0) {
        return wxImage();
    }
    wxImage image = rasterizeSvg(svg, target);
    if (!image.IsOk()) {
        wxLogError("SVG parse failed");
    }
    return image;
}

wxBitmap Q7ImageUtils::renderBitmapWithAlpha(const std::string& svg, const wxSize& size,
                                             int opacity)
{
    if (!validateRenderSize(size)) {
        return wxNullBitmap;
    }
    const wxImage image = renderImage(svg, size);
    if (!image.IsOk()) {
        return wxNullBitmap;
    }
    // Depth -1 leaves the colour depth to the toolkit, and scale 1.0 makes one logical unit one
    // image pixel.
    return wxBitmap(createImageWithAlpha(image, opacity), -1, 1.0);
}

wxBitmap Q7ImageUtils::renderBitmapWithoutAlpha(const std::string& svg, const wxSize& size,
                                                int opacity, const wxColour& background)
{
    if (!validateRenderSize(size)) {
        return wxNullBitmap;
    }
    // Tested before rendering, since an invalid colour has no channels to blend with and the
    // rasterising would be wasted.
    if (!background.IsOk()) {
        wxLogWarning("bg color not set");
        return wxNullBitmap;
    }
    const wxImage image = renderImage(svg, size);
    if (!image.IsOk()) {
        return wxNullBitmap;
    }
    return wxBitmap(createImageWithBackground(image, opacity, background), -1, 1.0);
}
