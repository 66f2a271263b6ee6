#pragma once

#include "gui/painted/PaintedPanel.h"

#include <wx/string.h>

class PaintedArea;
class PaintedBoxSizer;
class PaintedButton;
class PaintedImage;
class Q7ImageResource;

/// A small painted panel with a row of image and label buttons over a background area, shown by
/// its owner over the row under the pointer. The business id given to the tool bar goes to every
/// button, so a click on a button carries the row's id. The tool bar's enabled state is its
/// visibility: a new tool bar is disabled and hidden. The background, sizers and buttons belong
/// to the panel's tree and are disposed with it.
class PaintedToolBar : public PaintedPanel {
public:
    /// Adds itself to `parent` (may be null). The background adopts `backgroundStyles` (unless
    /// shared), which are set to expand; the button row uses the shared `buttonStyles`.
    PaintedToolBar(PaintedPanel* parent, Styles* backgroundStyles, Styles* buttonStyles);

    /// An image button with event scope `id` at the current image size, on `styles` (adopted
    /// unless shared); visible exactly when the tool bar is enabled.
    PaintedImage* addToolBarButton(ScopeId id, Q7ImageResource* image, const wxString& toolTip,
                                   Styles* styles);
    /// A label button with event scope `id` on the button look of `theme`, drawn above the
    /// image buttons (z index 1).
    PaintedButton* addToolBarButton(ScopeId id, const wxString& label, const wxString& toolTip,
                                    Theme theme);
    /// Enables or disables every button with event scope `id`; other items are skipped.
    void enableToolBarButton(ScopeId id, bool enable);
    /// While set, every button's enabled state follows the tool bar's; setting it applies it.
    void setPropagateEnabled(bool propagate);
    void updateEnabledPropagation();
    /// The size of image buttons added afterwards; existing buttons keep theirs.
    void setImageSize(const BaseSize<wxSize>& size) { m_imageSize = size; }
    /// Selects the background and every button; true when any of them changed.
    bool setSelected(bool selected);
    /// The tool bar owns `userData`; its buttons show the same record without owning it. A
    /// previous record of the tool bar is deleted.
    void setUserData(PaintedUserData* userData);

    PaintedBoxSizer* getButtonSizer() const { return m_buttonSizer; }
    PaintedArea* getBackground() const { return m_background; }

protected:
    void useSetBusinessId(int businessId) override;
    bool useEnabled(bool enabled) override;

private:
    void addButton(Painted* button);

    PaintedArea* m_background;
    BaseSize<wxSize> m_imageSize;
    PaintedSizer* m_mainSizer;
    PaintedBoxSizer* m_buttonSizer;
    bool m_propagateEnabled = false;
};
