#pragma once

#include "gui/theming/Highlightable.h"
#include "gui/theming/Theme.h"

/// Base of everything whose look is chosen by a theme number and that can be highlighted.
/// Derived classes fill their look in `useApplyTheme`. Main thread only.
class Themeable : public Highlightable {
public:
    Themeable() = default;
    Themeable(const Themeable&) = default;
    Themeable& operator=(const Themeable&) = default;
    ~Themeable() override = default;

    /// Stores `theme` and calls `useApplyTheme` with it, also for THEME_NONE.
    void applyTheme(Theme theme);
    /// Applies the stored theme again; nothing while it is THEME_NONE.
    void applyTheme();
    /// Stores the theme without applying it.
    void setTheme(Theme theme) { m_theme = theme; }
    Theme getTheme() const { return m_theme; }
    bool isHighlighted() const { return m_highlighted; }

    /// Ignored while there is no theme. Otherwise stores the flag, switches to the highlighted
    /// look (`useHighlight`) or back to the theme's plain look (`useApplyTheme`), and then calls
    /// `useAfterHighlightChanged`, also when the flag did not change.
    void setHighlighted(bool highlighted) override;

    /// Sets every property of the look of `theme`; a number the class does not know leaves its
    /// properties as they are.
    virtual void useApplyTheme(Theme theme) = 0;
    /// Switches the look to its highlighted form; nothing by default.
    virtual void useHighlight();
    /// Follows every change of the highlight flag; nothing by default.
    virtual void useAfterHighlightChanged(bool highlighted);

private:
    Theme m_theme = THEME_NONE;
    bool m_highlighted = false;
};
