/*
 * Describes a memo by what it is attached to, going from the weak memo to its weak owner at each
 * call. Whether there is a colour bar is decided once, from the owner's type at construction,
 * while label and colour follow the present owner.
 */
#include "gui/painted/rows/PaintedComment.h"

#include "data/LanguageText.h"
#include "data/Memo.h"
#include "gui/painted/rows/CodeBarColour.h"
#include "gui/utils/GuiUtils.h"

namespace {

// Null means that the memo or its owner is gone; callers need not tell the two apart.
std::shared_ptr<Memoable> ownerOf(const std::weak_ptr<Memo>& memo)
{
    const auto locked = memo.lock();
    return locked ? locked->getOwner().lock() : nullptr;
}

}  // namespace

PaintedComment::PaintedComment(const std::shared_ptr<Memo>& memo, bool withClose, Theme theme)
    : PaintedEntity(withClose, theme), m_memo(memo)
{
    init();
}

PaintedComment::PaintedComment(Styles* styles, const std::shared_ptr<Memo>& memo, bool withClose)
    : PaintedEntity(styles, withClose), m_memo(memo)
{
    init();
}

PaintedComment::PaintedComment(const PaintedComment& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedEntity(other), m_memo(other.m_memo),
      m_shortLabel(other.m_shortLabel)
{
    // The entity's copy constructor has just set the plain entity tag, so it has to be replaced
    // here. The colour bar flag is copied, not decided again.
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_COMMENT),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_COMMENT));
}

PaintedComment::~PaintedComment() = default;

void PaintedComment::init()
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_COMMENT),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_COMMENT));
    // Without an owner the flag keeps the value it has.
    if (const auto owner = ownerOf(m_memo)) {
        setWithColorBar(owner->matchesType(DataItemType::CODE));
    }
}

PaintedComment* PaintedComment::clone() const
{
    return new PaintedComment(*this);
}

wxString PaintedComment::getLabel() const
{
    const auto memo = m_memo.lock();
    const auto owner = memo ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return wxString();
    }
    wxString label;
    if (memo->matchesExactType(DataItemType::AI_IMPULS)) {
        label << wxString(languageText("IMPULS_TO")) << ' ';
    }
    const auto code = std::dynamic_pointer_cast<Code>(owner);
    // An owner that passes matchesType but not matchesExactType keeps its plain name here,
    // although init gave it a colour bar.
    if (!owner->matchesExactType(DataItemType::CODE) || !code) {
        label << wxString(owner->getName());
    } else if (m_shortLabel) {
        label << wxString(code->getName());
    } else {
        wxSize size;
        label << GuiUtils::getSnippedCodeLabel(nullptr, *code, labelFont(), -1, size);
    }
    return label;
}

std::shared_ptr<Memoable> PaintedComment::getMemoableShPtr() const
{
    return ownerOf(m_memo);
}

wxColour PaintedComment::useProvideColorBarColor()
{
    const auto owner = ownerOf(m_memo);
    return codeBarColour(owner && owner->matchesType(DataItemType::CODE)
                             ? std::dynamic_pointer_cast<Code>(owner)
                             : nullptr);
}
