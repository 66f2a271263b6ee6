#pragma once

#include "gui/painted/rows/PaintedEntity.h"

/// The row of one media file of the online transcription service: its file name. The upload
/// dialog lists chosen files with it; the job row shows its job's file with it.
class PaintedQ7XFile : public PaintedEntity {
public:
    PaintedQ7XFile(Styles* styles, bool withClose, const wxString& file);
    ~PaintedQ7XFile() override;

    /// The full path.
    const wxString& getFile() const { return m_file; }
    /// The file name with extension, without directories.
    wxString getLabel() const override;
    /// Always empty: a file is no memoable item.
    std::shared_ptr<Memoable> getMemoableShPtr() const override;
    /// When not empty, the tool tip of every scope of the row; the empty text switches it off.
    void setToolTip(const wxString& toolTip) { m_fileToolTip = toolTip; }
    const wxString& getFileToolTip() const { return m_fileToolTip; }

protected:
    std::optional<wxString> useProvideToolTip(ScopeId id) override;

private:
    wxString m_file;
    wxString m_fileToolTip;
};
