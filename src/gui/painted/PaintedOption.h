#pragma once

#include "gui/painted/ScaledPainted.h"
#include "gui/styles/FontName.h"

#include <memory>

class DropDownOption;
class Q7ImageResource;
class wxFont;

/// The painted row of an option list or popup menu: an optional image, the option's title on
/// one line and its details text below in its own font, wrapped to at most five lines. Titles
/// and details may carry "<em>" marks; emphasised runs take the foreground colour of the
/// emphasis record. A title cut by a narrow row is offered in full as the row's tool tip.
/// Selection and focus are the `Painted` flags, set by the option panel. The option and the
/// image are not owned. Main thread only.
class PaintedOption : public WxSizeScaledPainted {
public:
    static constexpr ScopeId SCOPE_IMAGE = 5011;
    static constexpr ScopeId SCOPE_TITLE = 5012;
    static constexpr ScopeId SCOPE_DETAILS = 5007;
    /// The details text wraps to at most this many lines.
    static constexpr int DETAILS_MAX_LINES = 5;

    /// On a new option look of `theme` (menus THEME_MENU_OPTION or THEME_MENU_DELETE_OPTION,
    /// drop-down lists THEME_DROPDOWN_OPTION), owned by the element.
    PaintedOption(DropDownOption* option, Theme theme);
    /// The same option, image and image size; the copy shares the emphasis record.
    PaintedOption(const PaintedOption& other);
    ~PaintedOption() override;

    PaintedOption* clone() const override;

    DropDownOption* getOption() const { return m_option; }
    /// The record whose state foreground colours colour emphasised runs. Owned by the element
    /// and shared with its copies; it lives as long as the last of them.
    Styles* getEmphasisStyles() const { return m_emphasisStyles.get(); }
    /// Sets the image (not owned) and its scaled size. Call it before the first layout: the
    /// image area is defined with the other areas then, and only when an image is set.
    void setImage(Q7ImageResource* image, const BaseSize<wxSize>& size);
    Q7ImageResource* getImage() const { return m_image; }
    bool isTitleCut() const { return m_titleCut; }
    const FontName& getDetailsFont() const { return m_detailsFont; }
    void setDetailsFont(const FontName& font) { m_detailsFont = font; }
    wxFont* determineDetailsFont() const;

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;
    std::optional<wxString> useProvideToolTip(ScopeId id) override;
    void useSetHover(ScopeId id) override;

private:
    void tag();
    void findScopes();

    bool m_titleCut = false;
    std::shared_ptr<Styles> m_emphasisStyles;
    Q7ImageResource* m_image = nullptr;
    InnerScope* m_imageScope = nullptr;
    wxSize* m_imageSize = nullptr;
    InnerScope* m_titleScope = nullptr;
    InnerScope* m_detailsScope = nullptr;
    FontName m_detailsFont = FONT_34;
    DropDownOption* m_option;
};
