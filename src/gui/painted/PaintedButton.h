#pragma once

#include "gui/painted/EventScopeProvider.h"
#include "gui/painted/Painted.h"

/// A click target with a label, an image, or an image followed by a label, on a background in
/// the element's state colours. It is hit and drawn through its event scope only (the full scope
/// is not exposed); the canvas reports that scope's id on a click, the button itself reacts to
/// nothing. The image resource is not owned.
class PaintedButton : public Painted, public EventScopeProvider {
public:
    /// The label scope and the image scope.
    static constexpr ScopeId SCOPE_IMAGE = 5011;
    static constexpr ScopeId SCOPE_LABEL = 5012;
    /// The default number of lines the label is wrapped to.
    static constexpr int DEFAULT_MAX_LINES = 20;

    /// On `styles` (adopted unless shared); the theme is the one the styles carry.
    PaintedButton(Styles* styles, ScopeId eventScopeId, const wxString& label,
                  const wxString& toolTip);
    /// On a new button look of `theme`, owned by the element.
    PaintedButton(ScopeId eventScopeId, const wxString& label, const wxString& toolTip,
                  Theme theme);
    /// The same label, image (not owned), image size and straight sides; the label is wrapped
    /// again by the copy's first layout.
    PaintedButton(const PaintedButton& other);
    ~PaintedButton() override;

    PaintedButton* clone() const override;

    const wxString& getLabel() const { return m_label; }
    /// Does not mark the element dirty: the old wrapped label shows until the next layout.
    void setLabel(const wxString& label) { m_label = label; }
    void setMaxLines(int maxLines) { m_maxLines = maxLines; }
    /// Sets the image (not owned; null for none) and its base size, then marks the element dirty.
    void setImage(Q7ImageResource* image, const BaseSize<wxSize>& size);
    Q7ImageResource* getImage() const { return m_image; }
    /// wx direction bits of the sides whose corners stay square on a rounded background; takes
    /// effect at the next paint.
    void setStraightSides(int sides) { m_straightSides = sides; }
    int getStraightSides() const { return m_straightSides; }

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    void tag();
    void findScopes();

    wxString m_label;
    int m_maxLines = DEFAULT_MAX_LINES;
    Q7ImageResource* m_image = nullptr;
    BaseSize<wxSize> m_imageSize{wxSize(0, 0)};
    int m_straightSides = 0;
    InnerScope* m_eventScope = nullptr;
    InnerScope* m_labelScope = nullptr;
    InnerScope* m_imageScope = nullptr;
    DrawingSupport::TokenInfo m_labelLayout;
};
