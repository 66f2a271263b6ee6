#pragma once

#include "gui/painted/Q7Canvas.h"
#include "gui/theming/Themeable.h"

class Painted;

/// One painted element among native controls: a canvas whose tree is the element alone in a
/// horizontal box, laid out without limit, so that its best size is the element's laid-out
/// size. Applying a theme restyles the element. The element belongs to the control's tree and is
/// deleted with it.
class wxPGFComponent : public Q7Canvas, public Themeable {
public:
    static wxPGFComponent* create(wxWindow* parent, int id, Painted* painted);
    wxPGFComponent(wxWindow* parent, int id, Painted* painted);

    Painted* getPainted() const { return m_painted; }
    /// The element's style record.
    Styles* getStyles() const;
    /// Applies the theme to the element.
    void useApplyTheme(Theme theme) override;

private:
    Painted* m_painted;
};
