#pragma once

#include "gui/theming/ThemedStyles.h"

#include <cstdint>

/// The part of a painted element that a record styles.
using ScopeId = std::int16_t;

/// The scope of a whole painted element.
inline constexpr ScopeId SCOPE_FULL = static_cast<ScopeId>(0xFFF6);
/// The left and right sides of the painted switch.
inline constexpr ScopeId SCOPE_SWITCH_LEFT = 5013;
inline constexpr ScopeId SCOPE_SWITCH_RIGHT = 5023;

/// The look of the painted two-sided switch; the switch holds one record for the whole element
/// and one per side. Only THEME_MEDIA_SETTINGS_SWITCH has an effect.
class SwitchStyles : public ThemedStyles {
public:
    SwitchStyles(Theme theme, ScopeId scopeId) : ThemedStyles(theme), m_scopeId(scopeId) {}
    SwitchStyles(const SwitchStyles& other) = default;
    ~SwitchStyles() override = default;

    SwitchStyles* clone() const override;
    void useApplyTheme(Theme theme) override;

    ScopeId getScopeId() const { return m_scopeId; }

private:
    ScopeId m_scopeId;
};
