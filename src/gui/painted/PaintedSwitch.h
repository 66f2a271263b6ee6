#pragma once

#include "gui/painted/Painted.h"

/// A two-sided toggle: a pill-shaped track with a text on each side, the selected side drawn as
/// a rounded knob in its own colours. Each side is an exposed scope, so the canvas reports which
/// side was clicked; the owner changes the selection and asks for layout or refresh (no setter
/// does). The element's styles give the track, the texts' font and the space around the knobs;
/// each side's record gives that side's knob and text colours. Its clones are plain elements.
class PaintedSwitch : public Painted {
public:
    enum Selection : int { LEFT = 0, RIGHT = 1 };

    static constexpr ScopeId SCOPE_LEFT = 5013;
    static constexpr ScopeId SCOPE_RIGHT = 5023;
    static constexpr ScopeId SCOPE_LEFT_TEXT = 5014;
    static constexpr ScopeId SCOPE_RIGHT_TEXT = 5024;

    /// On default styles, with two new default side records.
    PaintedSwitch();
    /// On the switch look of `theme` for the element and both sides.
    explicit PaintedSwitch(Theme theme);
    /// Adopts the three records (each deleted with the element unless shared).
    PaintedSwitch(Styles* styles, Styles* leftStyles, Styles* rightStyles);
    PaintedSwitch(const PaintedSwitch&) = delete;
    ~PaintedSwitch() override;

    Selection getSelection() const { return m_selection; }
    void setSelection(Selection selection) { m_selection = selection; }
    /// The side that stands for the element's selected flag.
    void setSelectedSelection(Selection selection) { m_selectedSelection = selection; }
    /// A change of the flag selects the side that stands for it, or else the other side.
    bool setSelected(bool selected) override;

    void setParentColour(const wxColour& colour) { m_parentColour = colour; }
    void setLeftText(const wxString& text) { m_leftText = text; }
    void setRightText(const wxString& text) { m_rightText = text; }
    void setLeftToolTip(const wxString& text) { m_leftToolTip = text; }
    void setRightToolTip(const wxString& text) { m_rightToolTip = text; }
    Styles* getLeftStyles() const { return m_leftStyles; }
    Styles* getRightStyles() const { return m_rightStyles; }

    /// Also scales the side records.
    void scale(double factor, ElementStyle style) override;
    /// Also applies the theme to the side records that are not shared.
    void useApplyTheme(Theme theme) override;

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;
    std::optional<wxString> useProvideToolTip(ScopeId id) override;

private:
    void initialise();
    void drawSide(const InnerScope& scope, Selection side);
    wxColour textColour(Styles* styles, bool selected) const;

    Selection m_selection = RIGHT;
    Selection m_selectedSelection = LEFT;
    wxString m_leftText;
    wxString m_rightText;
    wxString m_leftToolTip;
    wxString m_rightToolTip;
    InnerScope* m_leftScope = nullptr;
    InnerScope* m_rightScope = nullptr;
    int m_radius = 0;
    int m_textInset = 0;
    InnerScope* m_leftTextScope = nullptr;
    InnerScope* m_rightTextScope = nullptr;
    wxColour m_parentColour;
    Styles* m_leftStyles;
    Styles* m_rightStyles;
};
