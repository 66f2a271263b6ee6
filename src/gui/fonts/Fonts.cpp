/*
 * Builds the named fonts of the program once and resizes them when the element style changes. The
 * constructor picks installed faces for a few base fonts, then derives each named font from one of
 * them through `addFont`, which keeps both the base description and a ready `wxFont`. Windows
 * registered with `addWindow` get their font at once and again on a style change. The descriptions
 * are the source of the sizes, so a font can be resized in both directions without loss.
 */
#include "Fonts.h"

#include "gui/styles/BaseSizes.h"

#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cstdio>

// Goes up by one with each `addFont` call, also when a name is added again.
std::atomic<int> Fonts::s_fontCount{0};

namespace {

wxFont makeBaseFont(wxFontFamily family, int weight)
{
    // The size 1 is only a start value: `addFont` sets the real point size on its own copy.
    wxFontInfo info(1);
    info.Family(family).Style(wxFONTSTYLE_NORMAL).Weight(weight).Encoding(wxFONTENCODING_DEFAULT);
    return wxFont(info);
}

wxString firstValidFace(const std::vector<wxString>& candidates)
{
    // The order of the list is the order of preference. An empty result means that no candidate is
    // installed, and the caller then leaves its base font with the family alone.
    for (const wxString& face : candidates) {
        if (wxFontEnumerator::IsValidFacename(face)) {
            return face;
        }
    }
    return wxString();
}

// A row of the font table in the constructor. With `points` 0 the size comes from the shared
// editor base size and `extraSmall` is not read.
struct NamedFont {
    FontName name;
    int base;  // index into the base fonts below
    int points;
    int extraSmall;  // 0: the same size in every element style
};

// The values index the `bases` vector in the constructor, so the two must keep the same order.
enum BaseFont { REGULAR, UNDERLINED, BOLD, MONOSPACE, EDITOR_REGULAR, EDITOR_LIGHT };

}  // namespace

const std::vector<wxString>& Fonts::uiFaceCandidates()
{
    static const std::vector<wxString> faces{"Noto Sans", "DejaVu Sans", "Liberation Sans"};
    return faces;
}

const std::vector<wxString>& Fonts::editorFaceCandidates()
{
    static const std::vector<wxString> faces{"Noto Serif", "DejaVu Serif", "Liberation Serif",
                                             "Noto Sans", "DejaVu Sans"};
    return faces;
}

const std::vector<wxString>& Fonts::monoFaceCandidates()
{
    static const std::vector<wxString> faces{"DejaVu Sans Mono", "Liberation Mono",
                                             "Noto Sans Mono"};
    return faces;
}

Fonts* Fonts::getInstance()
{
    // Created on first use and never deleted, so the fonts remain valid during static destruction.
    // That first call asks wxWidgets for system fonts and faces, so the GUI must be initialised by
    // then.
    static Fonts* instance = new Fonts();
    return instance;
}

void Fonts::initFonts()
{
}

wxFont* Fonts::getFont(const FontName& name)
{
    // The font stays owned by the instance, so callers must not delete it. A style change resizes
    // the same object, so the pointer remains usable. An unknown name gives nullptr.
    return getInstance()->lookup(name);
}

int Fonts::getFontCount()
{
    return s_fontCount.load();
}

Fonts::Fonts()
{
    std::vector<wxFont> bases{makeBaseFont(wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL),
                              makeBaseFont(wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL),
                              makeBaseFont(wxFONTFAMILY_SWISS, wxFONTWEIGHT_BOLD),
                              makeBaseFont(wxFONTFAMILY_TELETYPE, wxFONTWEIGHT_NORMAL),
                              makeBaseFont(wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL),
                              makeBaseFont(wxFONTFAMILY_SWISS, wxFONTWEIGHT_LIGHT)};
    bases[UNDERLINED].SetUnderlined(true);

    // User interface: the system's GUI font when it names a face, else the first installed
    // candidate.
    const wxString systemFace = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    std::vector<wxString> uiCandidates;
    // An empty name must not become a candidate, as it would match `systemFace` below and end the
    // search without a face.
    if (systemFace.empty()) {
        const char* warning = "\u26a0 Linux: System font name is empty, skipping";
        wxLogWarning("%s", wxString::FromUTF8(warning));
        std::printf("%s\n", warning);
    } else {
        uiCandidates.push_back(systemFace);
    }
    for (const wxString& face : uiFaceCandidates()) {
        uiCandidates.push_back(face);
    }
    for (const wxString& face : uiCandidates) {
        // The system face is accepted without asking the enumerator. As it stands first, the other
        // candidates count only when it is empty: with just DejaVu Sans installed, Noto Sans is
        // then refused and DejaVu Sans taken.
        if (face == systemFace || wxFontEnumerator::IsValidFacename(face)) {
            m_uiFace = face;
            break;
        }
    }
    if (!m_uiFace.empty()) {
        // The monospace and editor bases are left out because they get faces from their own lists.
        for (const int index : {REGULAR, UNDERLINED, BOLD}) {
            bases[static_cast<std::size_t>(index)].SetFaceName(m_uiFace);
        }
        wxLogMessage(wxString::FromUTF8("\u2713 Linux: Set UI fonts to %s"), m_uiFace);
    } else {
        wxLogWarning(wxString::FromUTF8("\u2717 Linux: No suitable UI font found in hierarchy"));
    }

    m_editorFace = firstValidFace(editorFaceCandidates());
    if (!m_editorFace.empty()) {
        bases[EDITOR_REGULAR].SetFaceName(m_editorFace);
        bases[EDITOR_LIGHT].SetFaceName(m_editorFace);
        wxLogMessage(wxString::FromUTF8("\u2713 Linux: Set editor fonts to %s"), m_editorFace);
    } else {
        wxLogWarning(
            wxString::FromUTF8("\u2717 Linux: No suitable editor font found in hierarchy"));
    }

    m_monoFace = firstValidFace(monoFaceCandidates());
    if (!m_monoFace.empty()) {
        bases[MONOSPACE].SetFaceName(m_monoFace);
        wxLogMessage(wxString::FromUTF8("\u2713 Linux: Selected mono font: %s"), m_monoFace);
    } else {
        wxLogWarning(wxString::FromUTF8("\u2717 Linux: No suitable mono font found"));
    }

    // FONT_1 is bold with 18 points and 14 in the extra small style; FONT_5 has 17 in every style.
    // Each name stands here once.
    static const NamedFont table[] = {
        {FONT_1, BOLD, 18, 14},       {FONT_2, BOLD, 18, 14},         {FONT_3, REGULAR, 16, 13},
        {FONT_4, REGULAR, 14, 12},    {FONT_5, REGULAR, 17, 0},       {FONT_6, REGULAR, 18, 0},
        {FONT_7, EDITOR_LIGHT, 0, 0}, {FONT_8, EDITOR_REGULAR, 0, 0}, {FONT_9, MONOSPACE, 0, 0},
        {FONT_10, REGULAR, 16, 13},   {FONT_11, BOLD, 30, 0},         {FONT_12, BOLD, 16, 13},
        {FONT_13, REGULAR, 16, 13},   {FONT_14, BOLD, 14, 12},        {FONT_15, REGULAR, 11, 0},
        {FONT_16, REGULAR, 21, 0},    {FONT_17, REGULAR, 18, 0},      {FONT_18, BOLD, 18, 0},
        {FONT_19, BOLD, 17, 0},       {FONT_20, BOLD, 18, 0},         {FONT_21, REGULAR, 17, 0},
        {FONT_22, REGULAR, 16, 13},   {FONT_23, BOLD, 17, 0},         {FONT_24, REGULAR, 14, 12},
        {FONT_25, REGULAR, 10, 0},    {FONT_26, REGULAR, 11, 10},     {FONT_27, BOLD, 14, 12},
        {FONT_28, REGULAR, 16, 13},   {FONT_29, REGULAR, 14, 12},     {FONT_30, REGULAR, 17, 0},
        {FONT_31, BOLD, 17, 0},       {FONT_32, UNDERLINED, 17, 0},   {FONT_33, REGULAR, 16, 13},
        {FONT_34, REGULAR, 14, 12},   {FONT_35, BOLD, 14, 12},
    };
    for (const NamedFont& entry : table) {
        const wxFont& baseFont = bases[static_cast<std::size_t>(entry.base)];
        if (entry.points == 0) {
            // The editor fonts follow the shared editor base size.
            addFont(entry.name, wxFontBaseSize(EDITOR_POINT_SIZE_BASE, baseFont));
            continue;
        }
        BaseSize<int> size(entry.points);
        if (entry.extraSmall != 0) {
            size.xsmall(entry.extraSmall);
        }
        addFont(entry.name, wxFontBaseSize(size, baseFont));
    }

    // Comes last, so that a style change finds the complete set of fonts.
    enableElementStyleAutoUpdate(true);
}

Fonts::~Fonts() = default;

wxFont* Fonts::lookup(const FontName& name) const
{
    const auto found = m_currentFonts.find(name);
    return found == m_currentFonts.end() ? nullptr : found->second.get();
}

wxFontBaseSize Fonts::getFontBase(const FontName& name) const
{
    const auto found = m_baseDescriptions.find(name);
    return found == m_baseDescriptions.end() ? wxFontBaseSize() : found->second;
}

void Fonts::addFont(FontName name, const wxFontBaseSize& base)
{
    m_baseDescriptions[name] = base;
    // Works on a copy: wxFont detaches shared data when modified, so the size set here does not
    // reach the base font, which other names use too.
    auto font = std::make_unique<wxFont>(base.getBaseFont());
    font->SetPointSize(base.getBaseSize().get(getElementStyle()));
    // Adding a name again destroys its earlier font, and pointers handed out by `getFont` for it
    // would dangle.
    m_currentFonts[name] = std::move(font);
    ++s_fontCount;
}

void Fonts::addWindow(wxWindow* window, FontName name)
{
    if (window == nullptr) {
        return;
    }
    if (const wxFont* font = lookup(name)) {
        window->SetFont(*font);
    }
    const auto found = m_baseDescriptions.find(name);
    // Only fonts whose size depends on the element style need a later update, so other windows are
    // not remembered.
    if (found != m_baseDescriptions.end() && found->second.getBaseSize().isStyled()) {
        m_windows[window] = name;
    }
}

void Fonts::removeWindow(wxWindow* window)
{
    // Must happen before a remembered window is destroyed, as the next style change calls
    // `SetFont` on it. A window that was not remembered is ignored.
    m_windows.erase(window);
}

void Fonts::beforeElementStyleChange(const ElementStyleEvent& event)
{
    for (auto& [name, font] : m_currentFonts) {
        // The size is taken for the style carried by the event, not from `getElementStyle()`.
        // `addFont` fills both maps together, so the lookup finds an existing description.
        font->SetPointSize(m_baseDescriptions[name].getBaseSize().get(event.getElementStyle()));
    }
    // A window holds its own copy of the font, so resizing the held one does not reach it. This
    // loop must therefore follow the resizing.
    for (const auto& [window, name] : m_windows) {
        if (const wxFont* font = lookup(name)) {
            window->SetFont(*font);
        }
    }
}

void Fonts::onElementStyleChange(const ElementStyleEvent& /*event*/)
{
}
