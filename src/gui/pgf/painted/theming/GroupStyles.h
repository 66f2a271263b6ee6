#pragma once

#include "gui/pgf/painted/theming/EntityStyles.h"

/// The looks of group rows: those of the entity rows, with the group background on dark rows.
class GroupStyles : public EntityStyles {
public:
    explicit GroupStyles(Theme theme) : EntityStyles(theme) {}
    GroupStyles(const GroupStyles& other) = default;
    ~GroupStyles() override = default;

    GroupStyles* clone() const override;
    void useApplyTheme(Theme theme) override;
};
