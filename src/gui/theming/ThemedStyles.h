#pragma once

#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

/// A style record built for one theme: the base of the look families. The theme is stored, not
/// applied; the owner applies it (`applyTheme`), which runs the family's `useApplyTheme`.
class ThemedStyles : public Styles {
public:
    explicit ThemedStyles(Theme theme) { setTheme(theme); }
    ThemedStyles(const ThemedStyles& other) = default;
    ~ThemedStyles() override = default;
};
