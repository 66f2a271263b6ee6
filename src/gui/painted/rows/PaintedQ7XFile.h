#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include <vector>

/// The row of one media file of the online transcription service: its file name. The upload
/// dialog lists chosen files with it; the job row shows its job's file with it, and its state as
/// the tag: beside the name where both fit on the line, else on a line of its own under the
/// name, so that neither is cut (jobs are told apart by their names alone). A name longer than
/// its line is cut in the middle.
class PaintedQ7XFile : public PaintedEntity {
public:
    PaintedQ7XFile(Styles* styles, bool withClose, const wxString& file);
    ~PaintedQ7XFile() override;

    /// The full path.
    const wxString& getFile() const { return m_file; }
    /// The name set by `setName`, else the file name with extension, without directories.
    wxString getLabel() const override;
    /// The name the row shows, where the file name alone is not enough to tell it from the
    /// other rows (`FileNames::distinctNames`); empty for the file name.
    void setName(const wxString& name) { m_name = name; }
    /// Names the rows so that each tells its file from the others' (two recordings of one name
    /// from two folders show the folders that differ), and has their cut keep in sight what
    /// tells the names apart.
    static void nameApart(const std::vector<PaintedQ7XFile*>& rows);
    /// Always empty: a file is no memoable item.
    std::shared_ptr<Memoable> getMemoableShPtr() const override;
    /// When not empty, the tool tip of every scope of the row; the empty text switches it off.
    void setToolTip(const wxString& toolTip) { m_fileToolTip = toolTip; }
    const wxString& getFileToolTip() const { return m_fileToolTip; }

    /// The tag stands under the name in the last layout.
    bool isTagBelow() const { return m_tagBelow; }
    /// The last layout gave the name and the tag the room of their whole texts.
    bool isNameWhole() const { return m_nameWhole; }
    bool isTagWhole() const { return m_tagWhole; }

protected:
    std::optional<wxString> useProvideToolTip(ScopeId id) override;
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void drawLabel(const InnerScope& labelScope) override;
    bool shouldDrawTag() const override { return !m_tagBelow; }

private:
    wxString m_file;
    wxString m_name;
    wxString m_fileToolTip;
    bool m_tagBelow = false;
    bool m_nameWhole = true;
    bool m_tagWhole = true;
    /// The name's height in the label rectangle when the tag stands under it.
    int m_nameHeight = 0;
};
