/*
 * Shows one image resource in a box whose size comes from the styles and a scaled base size. With
 * an event scope id, an inner scope is defined first and each layout then gives it the whole box.
 * Drawing answers either the full scope or that event scope, and the ownership flag decides
 * whether the image is deleted with the element.
 */
#include "gui/painted/PaintedImage.h"

#include "gui/images/Q7ImageResource.h"
#include "gui/painted/Geometry.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

namespace {

constexpr int PGF_BIT_IMAGE = 17;

}  // namespace

PaintedImage::PaintedImage(Styles* styles, Q7ImageResource* image, const BaseSize<wxSize>& size,
                           const wxString& toolTip, ScopeId eventScopeId)
    : Painted(styles), EventScopeProvider(eventScopeId), m_image(image), m_imageSize(size)
{
    setMaxExposedScopeCount(2);
    setToolTip(toolTip);
    setTag(pgfTypeBit(PGF_BIT_IMAGE), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_IMAGE));
}

PaintedImage::PaintedImage(Q7ImageResource* image, const BaseSize<wxSize>& size,
                           const wxString& toolTip, ScopeId eventScopeId)
    : EventScopeProvider(eventScopeId), m_image(image), m_imageSize(size)
{
    setMaxExposedScopeCount(2);
    setToolTip(toolTip);
    setTag(pgfTypeBit(PGF_BIT_IMAGE), PGF_SET_PAINTED | (std::uint64_t{1} << PGF_BIT_IMAGE));
}

PaintedImage::~PaintedImage()
{
    deleteImageResource();
    releaseBorrowedUserData(*this);
}

void PaintedImage::setImage(Q7ImageResource* image)
{
    // Passing the current image again must not delete it, or the pointer stored below would
    // dangle.
    if (image != m_image) {
        deleteImageResource();
    }
    m_image = image;
}

void PaintedImage::deleteImageResource() const
{
    if (m_resourceOwnership) {
        delete m_image;
        // Nulling the pointer makes a repeated call harmless, such as the one from the destructor.
        // The ownership flag stays set, so an image set later is owned too.
        m_image = nullptr;
    }
}

void PaintedImage::useDefineInnerScopes()
{
    if (getEventScopeId() != SCOPE_NONE) {
        // Starts with an empty rectangle; useLayout fills in the real box.
        m_imageScope = addScalableInnerScope(getEventScopeId(), ZERO_WX_BASE_RECT, true);
    }
}

LayoutResult PaintedImage::useLayout(double scale, ElementStyle elementStyle, wxDC*,
                                     Boundaries& outer, Boundaries& inner, LayoutMode)
{
    // The `::` is needed because the parameter `scale` hides the function of that name.
    const Boundaries box = geometry::calcBoundaries(
        outer, inner, {getStyles()->getSize(), ::scale(m_imageSize.get(elementStyle), scale)});
    if (m_imageScope != nullptr) {
        m_imageScope->setRect(box);
    }
    return LayoutResult(box);
}

void PaintedImage::useDraw(const InnerScope& scope)
{
    // The full scope is always drawn. The event scope is drawn only while the full scope is not
    // exposed.
    if (scope.getId() != SCOPE_FULL && (isExposeFullScope() || getEventScopeId() == SCOPE_NONE ||
                                        scope.getId() != getEventScopeId())) {
        return;
    }
    Painted::useDraw(scope);
    if (m_image != nullptr) {
        drawImage(scope, m_image, m_imageSize);
    }
}
