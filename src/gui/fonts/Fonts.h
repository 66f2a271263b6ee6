#pragma once

#include "gui/scaling/ElementStyleAwareness.h"
#include "gui/styles/FontName.h"
#include "gui/styles/wxFontBaseSize.h"

#include <wx/font.h>
#include <wx/string.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class wxWindow;

/// The registry of the 35 named fonts. It chooses the faces of the user interface, the editor
/// and monospace texts once per process from lists of candidates, gives every named font a point
/// size per element style and keeps one font object per name, resized in place on every
/// element-style change before any window reacts. Drawing code asks `getFont`; labels and text
/// fields register their window with `addWindow`.
///
/// Built on first use and never destroyed. Main thread only.
class Fonts : public ElementStyleAwareness {
public:
    /// The registry, built on the first call.
    static Fonts* getInstance();
    /// Does nothing: the registry is built on its first use.
    static void initFonts();
    /// The current font object of `name`, owned by the registry and alive until the process
    /// ends; keep the pointer (not a copy) to follow element-style changes. Null for a value
    /// that is no named font.
    static wxFont* getFont(const FontName& name);
    /// The number of font objects created, for diagnostics (35 once the registry exists).
    static int getFontCount();

    /// The same lookup as `getFont`.
    wxFont* lookup(const FontName& name) const;
    /// A copy of the description of `name` (per-style sizes and base font); the default
    /// description for a value that is no named font.
    wxFontBaseSize getFontBase(const FontName& name) const;

    /// Sets the current font of `name` on `window`. When that font changes size with the
    /// element style, remembers the window (with the latest name) and sets the font again on
    /// every change. Every added window calls `removeWindow` before it is destroyed.
    void addWindow(wxWindow* window, FontName name);
    void removeWindow(wxWindow* window);

    /// Declares `name` (replacing an earlier description) and creates its font object for the
    /// current element style.
    void addFont(FontName name, const wxFontBaseSize& base);

    /// Resizes every font object for the event's element style, then sets the fonts on the
    /// registered windows again.
    void beforeElementStyleChange(const ElementStyleEvent& event) override;
    void onElementStyleChange(const ElementStyleEvent& event) override;

    /// The faces chosen for the user interface, the editor and monospace texts; empty when no
    /// candidate was found (the toolkit's default face is used then).
    wxString getUiFace() const { return m_uiFace; }
    wxString getEditorFace() const { return m_editorFace; }
    wxString getMonoFace() const { return m_monoFace; }

    /// The candidate faces, searched in order (the user-interface list comes after the system's
    /// default GUI font).
    static const std::vector<wxString>& uiFaceCandidates();
    static const std::vector<wxString>& editorFaceCandidates();
    static const std::vector<wxString>& monoFaceCandidates();

protected:
    Fonts();
    ~Fonts() override;

private:
    std::map<FontName, wxFontBaseSize> m_baseDescriptions;
    std::map<FontName, std::unique_ptr<wxFont>> m_currentFonts;
    std::map<wxWindow*, FontName> m_windows;
    wxString m_uiFace;
    wxString m_editorFace;
    wxString m_monoFace;

    static std::atomic<int> s_fontCount;
};
