#pragma once

#include "gui/pgf/painted/theming/ScopeId.h"
#include "gui/theming/ThemedStyles.h"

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
