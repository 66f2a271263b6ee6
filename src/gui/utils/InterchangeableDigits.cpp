#include "gui/utils/InterchangeableDigits.h"

#include "gui/utils/ExactTextSize.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <optional>

namespace {

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

/// The exact sizes of texts in one font on one context, as the context lays them out; false
/// once one cannot be told, so that nothing is taken for alike.
class ExactSizes {
public:
    ExactSizes(wxDC& dc, const wxFont& font) : m_dc(dc), m_font(font) {}

    /// Whether `text` lays out exactly as `reference`, which is mostly the last one asked.
    bool same(const wxString& text, const wxString& reference)
    {
        if (!m_reference || reference != m_referenceText) {
            m_referenceText = reference;
            m_reference = exactTextSize(m_dc, m_font, reference);
        }
        const std::optional<wxSize> size = exactTextSize(m_dc, m_font, text);
        return size && m_reference && *size == *m_reference;
    }

private:
    wxDC& m_dc;
    const wxFont& m_font;
    wxString m_referenceText;
    std::optional<wxSize> m_reference;
};

// Sizes are compared before the rounding to pixels: a digit a fraction of a pixel narrower than
// '0' measures alike alone and beside '0', and the fractions add up in a longer number.

bool digitsAlike(ExactSizes& sizes)
{
    for (wxUniChar d = '1'; d <= '9'; d = wxUniChar(d.GetValue() + 1)) {
        if (!sizes.same(wxString(d), "0")) {
            return false;
        }
    }
    for (wxUniChar d = '0'; d <= '9'; d = wxUniChar(d.GetValue() + 1)) {
        for (wxUniChar e = '0'; e <= '9'; e = wxUniChar(e.GetValue() + 1)) {
            if (!sizes.same(wxString(d) + e, "00")) {
                return false;
            }
        }
    }
    return true;
}

bool digitsAlikeBeside(ExactSizes& sizes, wxUniChar c)
{
    for (wxUniChar d = '1'; d <= '9'; d = wxUniChar(d.GetValue() + 1)) {
        if (!sizes.same(wxString(c) + d, wxString(c) + '0') ||
            !sizes.same(wxString(d) + c, wxString('0') + c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

InterchangeableDigits& InterchangeableDigits::get()
{
    static InterchangeableDigits instance;
    return instance;
}

wxString InterchangeableDigits::measuredForm(wxDC& dc, const wxFont& font,
                                             const TextCacheKey& fontPart, const wxString& text)
{
    bool anyDigit = false;
    for (const wxUniChar c : text) {
        if (isDigit(c)) {
            anyDigit = true;
            break;
        }
    }
    if (!anyDigit) {
        return text;
    }
    FontFacts& facts = m_fonts[fontPart];
    ExactSizes sizes(dc, font);
    if (!facts.digitsAlike) {
        facts.digitsAlike = digitsAlike(sizes);
    }
    if (!*facts.digitsAlike) {
        return text;
    }
    wxString form;
    form.reserve(text.length());
    for (const wxUniChar c : text) {
        if (isDigit(c)) {
            form += '0';
            continue;
        }
        auto found = facts.beside.find(c.GetValue());
        if (found == facts.beside.end()) {
            found = facts.beside.emplace(c.GetValue(), digitsAlikeBeside(sizes, c)).first;
        }
        if (!found->second) {
            return text;
        }
        form += c;
    }
    return form;
}
