/*
 * Limits the factor before storing it with the style; NaN is tested separately because it fails
 * both range comparisons.
 */
#include "gui/scaling/ScalingSupport.h"

#include <cmath>

void ScalingSupport::scale(double factor, ElementStyle style)
{
    if (std::isnan(factor) || factor < MIN_SCALE_FACTOR) {
        factor = MIN_SCALE_FACTOR;
    } else if (factor > MAX_SCALE_FACTOR) {
        factor = MAX_SCALE_FACTOR;
    }
    m_scaleFactor = factor;
    m_elementStyle = style;
}
