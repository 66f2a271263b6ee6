#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class Person;

/// The row of one speaker below its text: the person's name on level 1, with its hotkey label
/// as the tag only while speakers can be assigned to the person's document. Holds the person
/// weakly; a deleted person leaves an empty label and no tag.
class PaintedPerson : public PaintedItemRow<Person> {
public:
    PaintedPerson(std::weak_ptr<Person> person, bool withClose, Theme theme);
    PaintedPerson(Styles* styles, std::weak_ptr<Person> person, bool withClose);
    PaintedPerson(const PaintedPerson& other);
    ~PaintedPerson() override;

    PaintedPerson* clone() const override;
    const std::weak_ptr<Person>& getPerson() const { return item(); }

protected:
    unsigned useProvideLevel() override;
    /// Asked at every draw: whether speakers can be assigned to the person's document now.
    bool shouldDrawTag() const override;
};
