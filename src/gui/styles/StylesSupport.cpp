#include "gui/styles/StylesSupport.h"

#include "gui/styles/Styles.h"

StylesSupport::StylesSupport() : m_styles(new Styles())
{
}

StylesSupport::StylesSupport(Styles* styles) : m_styles(styles)
{
}

StylesSupport::StylesSupport(const StylesSupport& other)
    : ScalingSupport(other), m_styles(other.m_styles->clone())
{
}

StylesSupport::~StylesSupport()
{
    if (m_styles != nullptr && !m_styles->isShared()) {
        delete m_styles;
    }
}

void StylesSupport::setSharedStyles(Styles* styles)
{
    if (m_styles != nullptr && styles != nullptr && m_styles->isShared() && styles->isShared()) {
        m_styles = styles;
    }
}

void StylesSupport::scale(double factor, ElementStyle style)
{
    ScalingSupport::scale(factor, style);
    if (m_styles != nullptr && !m_styles->isShared()) {
        m_styles->scale(factor, style);
    }
}
