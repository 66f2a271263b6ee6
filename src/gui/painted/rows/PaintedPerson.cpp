/*
 * Gives a person's row its fixed level and decides from the person's parent whether the tag is
 * drawn.
 */
#include "gui/painted/rows/PaintedPerson.h"

#include "controllers/wiring/UserDocumentActions.h"
#include "data/Person.h"

PaintedPerson::PaintedPerson(std::weak_ptr<Person> item, bool withClose, Theme theme)
    : PaintedItemRow(std::move(item), withClose, theme, PGF_BIT_PERSON)
{
    // Called in this constructor's body because a virtual call made while the base is being built
    // would reach the base's default level 0.
    updateLevel();
}

PaintedPerson::PaintedPerson(Styles* styles, std::weak_ptr<Person> item, bool withClose)
    : PaintedItemRow(styles, std::move(item), withClose, PGF_BIT_PERSON)
{
    updateLevel();
}

PaintedPerson::PaintedPerson(const PaintedPerson& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_PERSON)
{
}

PaintedPerson::~PaintedPerson() = default;

PaintedPerson* PaintedPerson::clone() const
{
    return new PaintedPerson(*this);
}

unsigned PaintedPerson::useProvideLevel()
{
    return 1;
}

bool PaintedPerson::shouldDrawTag() const
{
    // The locked pointer keeps the person alive while its parent is asked for.
    const auto person = getPerson().lock();
    return person && UserDocumentActions::canAssignPerson(person->getLockedParent());
}
