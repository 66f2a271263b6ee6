#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class Group;

/// The row of one group; its item count is the number of members. Holds the group weakly: a
/// deleted group leaves an empty label and count 0.
class PaintedGroup : public PaintedItemRow<Group> {
public:
    PaintedGroup(std::weak_ptr<Group> group, bool withClose, Theme theme);
    PaintedGroup(Styles* styles, std::weak_ptr<Group> group, bool withClose);
    PaintedGroup(const PaintedGroup& other);
    ~PaintedGroup() override;

    PaintedGroup* clone() const override;
    const std::weak_ptr<Group>& getGroup() const { return item(); }

protected:
    unsigned useProvideItemCount() override;
};
