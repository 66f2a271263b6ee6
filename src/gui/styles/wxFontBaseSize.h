#pragma once

#include "gui/scaling/BaseSize.h"

#include <wx/font.h>

/// A font description: a point size per element style and a base font (face, family, style,
/// weight, underline; a reference-counted copy). The default description has 12 points for every
/// style and no font.
class wxFontBaseSize {
public:
    wxFontBaseSize() = default;
    wxFontBaseSize(const BaseSize<int>& size, const wxFont& font) : m_size(size), m_font(font) {}

    /// The point size per element style.
    const BaseSize<int>& getBaseSize() const { return m_size; }
    /// The base font; not ok (wxFont::IsOk() false) for the default description.
    const wxFont& getBaseFont() const { return m_font; }

private:
    BaseSize<int> m_size{12};
    wxFont m_font;
};
