#pragma once

#include "gui/painted/Painted.h"
#include "gui/scaling/BaseSize.h"

#include <wx/string.h>

class Q7ImageResource;

/// A small button of a transcription-job row: a rounded box with a label or an image that
/// reports its event scope id. Straight sides (16 left, 32 right, 64 top, 128 bottom) are drawn
/// without rounded corners, so that two neighbours look like one split button.
class Q7XJobButton : public Painted {
public:
    Q7XJobButton(Styles* styles, ScopeId eventScope, const wxString& label,
                 const wxString& toolTip);
    Q7XJobButton(const Q7XJobButton& other);
    ~Q7XJobButton() override;

    Q7XJobButton* clone() const override;

    ScopeId getEventScope() const { return m_eventScope; }
    const wxString& getLabel() const { return m_label; }
    void setLabel(const wxString& label) { m_label = label; }
    const wxString& getButtonToolTip() const { return m_toolTip; }
    void setButtonToolTip(const wxString& toolTip) { m_toolTip = toolTip; }
    int getStraightSides() const { return m_straightSides; }
    void setStraightSides(int sides) { m_straightSides = sides; }
    void setImage(Q7ImageResource* image, const BaseSize<wxSize>& size);

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;
    std::optional<wxString> useProvideToolTip(ScopeId id) override;

private:
    ScopeId m_eventScope;
    wxString m_label;
    wxString m_toolTip;
    int m_straightSides = 0;
    Q7ImageResource* m_image = nullptr;
    BaseSize<wxSize> m_imageSize{wxSize(0, 0)};
};
