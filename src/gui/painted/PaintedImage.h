#pragma once

#include "gui/painted/EventScopeProvider.h"
#include "gui/painted/Painted.h"

/// An image resource drawn centred in its box at a base size per element style. With an event
/// scope id it serves as an image button (the tool bar's): the event scope covers the box. The
/// resource is owned only after `setResourceOwnerShip(true)`. Its clones are plain elements
/// without image.
class PaintedImage : public Painted, public EventScopeProvider {
public:
    /// On `styles` (adopted unless shared).
    PaintedImage(Styles* styles, Q7ImageResource* image, const BaseSize<wxSize>& size,
                 const wxString& toolTip, ScopeId eventScopeId);
    /// On the default styles.
    PaintedImage(Q7ImageResource* image, const BaseSize<wxSize>& size, const wxString& toolTip,
                 ScopeId eventScopeId);
    /// A copy would share an owned resource.
    PaintedImage(const PaintedImage&) = delete;
    /// Destroys the image when the element owns it.
    ~PaintedImage() override;

    Q7ImageResource* getImage() const { return m_image; }
    /// Destroys the current image when the element owns it, then shows `image`; requests no
    /// layout.
    void setImage(Q7ImageResource* image);
    void setResourceOwnerShip(bool owned) { m_resourceOwnership = owned; }
    bool isResourceOwner() const { return m_resourceOwnership; }
    /// Destroys an owned image; the element shows no image afterwards.
    void deleteImageResource() const;

protected:
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;

private:
    bool m_resourceOwnership = false;
    mutable Q7ImageResource* m_image;
    BaseSize<wxSize> m_imageSize;
    InnerScope* m_imageScope = nullptr;
};
