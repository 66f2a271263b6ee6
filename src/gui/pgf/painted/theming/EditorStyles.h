#pragma once

#include "gui/theming/ThemedStyles.h"

/// The margins and background of an editor of documents, per theme (THEME_VIEW_EDITOR to
/// THEME_UPLOAD_EDITOR and the pin editors). Other numbers change nothing.
class EditorStyles : public ThemedStyles {
public:
    explicit EditorStyles(Theme theme) : ThemedStyles(theme) {}
    EditorStyles(const EditorStyles& other) = default;
    ~EditorStyles() override = default;

    EditorStyles* clone() const override;
    void useApplyTheme(Theme theme) override;

    /// Margins top 20, bottom 20, left 60, right 74.
    void setDefaultMargins();
    /// The default margins, then top 25 and right ITEM_HEIGHT_BASE + 50.
    void setPinMargins();
};
