#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include <memory>

class Group;

/// The row of one group; its item count is the number of members. Holds the group weakly: a
/// deleted group leaves an empty label and count 0.
class PaintedGroup : public PaintedEntity {
public:
    PaintedGroup(std::weak_ptr<Group> group, bool withClose, Theme theme);
    PaintedGroup(Styles* styles, std::weak_ptr<Group> group, bool withClose);
    PaintedGroup(const PaintedGroup& other);
    ~PaintedGroup() override;

    PaintedGroup* clone() const override;
    const std::weak_ptr<Group>& getGroup() const { return m_group; }

    wxString getLabel() const override;
    std::shared_ptr<Memoable> getMemoableShPtr() const override;

protected:
    unsigned useProvideItemCount() override;

private:
    void tag();

    std::weak_ptr<Group> m_group;
};
