/*
 * Shows a file as a row whose tag moves to a line of its own when it does not fit beside the name.
 * Names are given to a whole set of rows at once, since what tells one from another depends on the
 * others. Layout runs the base's layout first, then compares name and tag with the label's width
 * and, where needed, makes the row higher. It leaves its decision and the name's height in members
 * that drawing reads, so a draw relies on the layout before it.
 */
#include "gui/painted/rows/PaintedQ7XFile.h"

#include "gui/draw/DrawingSupport.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "gui/utils/TextSizeCache.h"
#include "utils/FileNames.h"

#include <wx/dc.h>
#include <wx/filename.h>

namespace {

/// The font of an entity's tag.
const wxFont& q7xTagFont(const wxFont& fallback)
{
    // This is the font the base row starts with for its tag, so the width measured here fits what
    // the base draws beside the name.
    const wxFont* font = Fonts::getFont(FONT_29);
    return font != nullptr ? *font : fallback;
}

}  // namespace

PaintedQ7XFile::PaintedQ7XFile(Styles* styles, bool withClose, const wxString& file)
    : PaintedEntity(styles, withClose), m_file(file)
{
    // Recordings share long beginnings (a date, a project, a ward): the cut keeps their ends.
    setCutInMiddle(true);
    TypedObject<PGFItemType>::setTag(pgfTypeBit(PGF_BIT_Q7X_FILE),
                                     pgfRowSet(PGF_SET_ENTITY, PGF_BIT_Q7X_FILE));
}

PaintedQ7XFile::~PaintedQ7XFile() = default;

wxString PaintedQ7XFile::getLabel() const
{
    // Until a name is set, the last part of the path stands in: "/data/a.q7x" shows as "a.q7x".
    return m_name.empty() ? wxFileName(m_file).GetFullName() : m_name;
}

// Both results are matched to the rows by index, and the pointers must not be null. A row added to
// the set or removed from it can change what the others need, so the call is then repeated with
// the full set.
void PaintedQ7XFile::nameApart(const std::vector<PaintedQ7XFile*>& rows)
{
    std::vector<std::wstring> paths;
    paths.reserve(rows.size());
    for (const PaintedQ7XFile* row : rows) {
        paths.push_back(row->getFile().ToStdWstring());
    }
    const std::vector<std::wstring> shown = FileNames::distinctNames(paths);
    std::vector<wxString> names;
    names.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setName(shown[i]);
        // Read back through getLabel after setName, so that the places refer to the text the row
        // shows, including the fallback for an empty name.
        names.push_back(rows[i]->getLabel());
    }
    // Names cut to the row keep in sight what tells them from the others.
    std::vector<std::vector<std::size_t>> distinct = GuiUtils::distinctPlaces(names);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setDistinctPlaces(std::move(distinct[i]));
    }
}

std::shared_ptr<Memoable> PaintedQ7XFile::getMemoableShPtr() const
{
    return nullptr;
}

std::optional<wxString> PaintedQ7XFile::useProvideToolTip(ScopeId id)
{
    // A file tool tip replaces those of the icons too, as the scope is not looked at.
    if (!m_fileToolTip.empty()) {
        return m_fileToolTip;
    }
    return PaintedEntity::useProvideToolTip(id);
}

LayoutResult PaintedQ7XFile::useLayout(double scale, ElementStyle style, wxDC* dc,
                                       Boundaries& outer, Boundaries& inner, LayoutMode mode)
{
    // Reset before the early returns below; otherwise a row that has since become wider or lost
    // its tag would keep the state of an earlier layout.
    m_tagBelow = false;
    m_nameWhole = true;
    m_tagWhole = true;
    LayoutResult result = PaintedEntity::useLayout(scale, style, dc, outer, inner, mode);
    InnerScope* label = getLabelScope();
    InnerScope* main = getMainScope();
    if (dc == nullptr || label == nullptr || main == nullptr) {
        return result;
    }
    // The measures of the tag's drawing beside the name (`PaintedEntity::drawLabel`).
    TextSizeCache* sizes = TextSizeCache::getInstance();
    const double resolution = resolutionScaleOf(*dc);
    const double contentScale = dc->GetContentScaleFactor();
    const wxFont& font = labelFont();
    const wxSize name = sizes->getTextExtent(*dc, font, resolution, contentScale,
                                             DrawingSupport::parseEmphasis(getLabel()).text);
    const wxRect labelRect = label->getRect();
    // A name of more lines than one wraps, as in the other panels.
    m_nameWhole = name.x <= labelRect.width * static_cast<int>(getEffectiveLines());
    if (getTag().empty()) {
        return result;
    }
    const wxSize tag =
        sizes->getTextExtent(*dc, q7xTagFont(font), resolution, contentScale, getTag());
    const int half = getStyles()->getScaledPaddingLeft() / 2;
    // Half the left padding separates name and tag. In a label 200 wide, a name of 150 with a gap
    // of 4 leaves room for a tag of 40 (194), while a tag of 50 (204) goes below.
    if (name.x + half + tag.x <= labelRect.width) {
        return result;
    }
    m_tagWhole = tag.x <= labelRect.width;
    m_tagBelow = true;
    // The height before the growth is where the tag's line starts: a label 20 high with a tag 14
    // high becomes 34 high, and drawLabel puts the tag 20 below its top.
    m_nameHeight = labelRect.height;
    const int extra = tag.y;
    label->setRect(wxRect(labelRect.x, labelRect.y, labelRect.width, labelRect.height + extra));
    wxRect mainRect = main->getRect();
    mainRect.height += extra;
    main->setRect(mainRect);
    // A reference into the result, so the caller receives the added height. Label, main area and
    // row must grow by the same amount, or the tag would reach beyond one of them.
    Boundaries& box = result.getInnerBoundaries();
    box.height += extra;
    return result;
}

void PaintedQ7XFile::drawLabel(const InnerScope& labelScope)
{
    PaintedEntity::drawLabel(labelScope);
    wxDC* dc = getDc();
    if (!m_tagBelow || dc == nullptr || getTag().empty()) {
        return;
    }
    const wxRect& rect = labelScope.getRect();
    // Set again after the base's drawing, which uses the context for its own texts; it must be the
    // font that useLayout measured the added line with.
    dc->SetFont(q7xTagFont(labelFont()));
    dc->SetTextForeground(tagColour(determineForegroundColor(SCOPE_FULL),
                                    determineBackgroundColor(ENTITY_SCOPE_MAIN)));
    drawText(dc, false, getTag(), wxPoint(rect.x, rect.y + m_nameHeight), -1, -1);
}
