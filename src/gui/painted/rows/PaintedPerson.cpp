#include "gui/painted/rows/PaintedPerson.h"

#include "controllers/wiring/UserDocumentActions.h"
#include "data/Person.h"

PaintedPerson::PaintedPerson(std::weak_ptr<Person> person, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_person(std::move(person))
{
    tag();
    updateLevel();
}

PaintedPerson::PaintedPerson(Styles* styles, std::weak_ptr<Person> person, bool withClose)
    : PaintedEntity(styles, withClose), m_person(std::move(person))
{
    tag();
    updateLevel();
}

PaintedPerson::PaintedPerson(const PaintedPerson& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_person(other.m_person)
{
    tag();
}

PaintedPerson::~PaintedPerson() = default;

void PaintedPerson::tag()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_PERSON),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_PERSON));
}

PaintedPerson* PaintedPerson::clone() const
{
    return new PaintedPerson(*this);
}

wxString PaintedPerson::getLabel() const
{
    const auto person = m_person.lock();
    return person ? wxString(person->getName()) : wxString();
}

std::shared_ptr<Memoable> PaintedPerson::getMemoableShPtr() const
{
    return m_person.lock();
}

unsigned PaintedPerson::useProvideLevel()
{
    return 1;
}

bool PaintedPerson::shouldDrawTag() const
{
    const auto person = m_person.lock();
    return person && UserDocumentActions::canAssignPerson(person->getLockedParent());
}
