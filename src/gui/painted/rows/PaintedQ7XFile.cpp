#include "gui/painted/rows/PaintedQ7XFile.h"

#include <wx/filename.h>

PaintedQ7XFile::PaintedQ7XFile(Styles* styles, bool withClose, const wxString& file)
    : PaintedEntity(styles, withClose), m_file(file)
{
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_Q7X_FILE),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_Q7X_FILE));
}

PaintedQ7XFile::~PaintedQ7XFile() = default;

wxString PaintedQ7XFile::getLabel() const
{
    return wxFileName(m_file).GetFullName();
}

std::shared_ptr<Memoable> PaintedQ7XFile::getMemoableShPtr() const
{
    return nullptr;
}

std::optional<wxString> PaintedQ7XFile::useProvideToolTip(ScopeId id)
{
    if (!m_fileToolTip.empty()) {
        return m_fileToolTip;
    }
    return PaintedEntity::useProvideToolTip(id);
}
