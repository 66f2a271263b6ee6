/*
 * Answers an entity row's questions from a code that is locked afresh in each call, so that a code
 * removed in between leads to a fallback value. Layout asks for getLabel and painting for
 * drawLabel; in the path form both snip the path, the first without a width, the second to the
 * width that layout gave the label. Counts come from the passage registry, where the project's two
 * memo codes have to be told apart before the codings are counted.
 */
#include "gui/painted/rows/PaintedCode.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Comment.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/TypeFilter.h"
#include "gui/painted/rows/CodeBarColour.h"
#include "gui/utils/GuiUtils.h"

#include <wx/dc.h>

namespace {

/// The memos selected by `memoFilter` of the comments among the project's passages selected by
/// `passageFilter`.
unsigned countCommentMemos(const std::shared_ptr<Project>& project,
                           const TypeFilter<Passage>& passageFilter,
                           const TypeFilter<Memo>& memoFilter)
{
    unsigned count = 0;
    // The comments alone, each looked at where it is stored: the codings of a large project are
    // not looked at, and a list of a long transcript's comments takes longer to build and free
    // than the count.
    PassageRegistry::forEachComment(project, passageFilter, [&](const Comment& comment) {
        // The passages of a deleted dialog's texts are kept for its undo, but no longer count.
        const auto* inDialog = dynamic_cast<const AIDialogReference*>(comment.getDocument().get());
        if (inDialog != nullptr) {
            const auto dialog = inDialog->getDialogReference();
            // An empty dialog reference does not exclude the comment; a dialog that still exists
            // but has left the registry does.
            if (dialog && !AIDialogRegistry::contains(dialog)) {
                return;
            }
        }
        // A comment adds its matching memos, not one: three of them add 3, none adds 0.
        count += static_cast<unsigned>(comment.countMemos(memoFilter));
    });
    return count;
}

}  // namespace

PaintedCode::PaintedCode(std::weak_ptr<Code> code, bool withClose, Theme theme)
    : PaintedItemRow(std::move(code), withClose, theme, PGF_BIT_CODE)
{
    setWithColorBar(true);
}

PaintedCode::PaintedCode(Styles* styles, std::weak_ptr<Code> code, bool withClose)
    : PaintedItemRow(styles, std::move(code), withClose, PGF_BIT_CODE)
{
    setWithColorBar(true);
}

// The colour bar is not switched on again as in the other constructors, since the entity's copy
// constructor takes that flag from the source.
PaintedCode::PaintedCode(const PaintedCode& other)
    : TypedObjectBase(other), ScalingSupport(other), PaintedItemRow(other, PGF_BIT_CODE),
      m_labelWithPath(other.m_labelWithPath), m_toolTipMaxChars(other.m_toolTipMaxChars)
{
}

PaintedCode::~PaintedCode() = default;

PaintedCode* PaintedCode::clone() const
{
    return new PaintedCode(*this);
}

wxString PaintedCode::getLabel() const
{
    const auto code = getCode().lock();
    if (!code) {
        return wxString();
    }
    if (m_labelWithPath) {
        // There is neither a context nor a width here, so the path is not fitted to the row;
        // drawLabel does that.
        wxSize size;
        return GuiUtils::getSnippedCodeLabel(nullptr, *code, labelFont(), -1, size);
    }
    return wxString(code->getName());
}

void PaintedCode::drawLabel(const InnerScope& labelScope)
{
    if (!m_labelWithPath) {
        PaintedEntity::drawLabel(labelScope);
        return;
    }
    const auto code = getCode().lock();
    wxDC* dc = getDc();
    if (!code || dc == nullptr) {
        return;
    }
    const wxRect& rect = labelScope.getRect();
    dc->SetTextForeground(determineForegroundColor(SCOPE_FULL));
    wxSize size;
    // Snipped anew for the width that layout left for the label, so the text drawn can be shorter
    // than getLabel's.
    const wxString label = GuiUtils::getSnippedCodeLabel(dc, *code, labelFont(), rect.width, size);
    drawText(dc, false, label, rect.GetPosition(), rect.width,
             static_cast<int>(getEffectiveLines()));
}

wxColour PaintedCode::useProvideColorBarColor()
{
    return codeBarColour(getCode().lock());
}

unsigned PaintedCode::useProvideLevel()
{
    const auto code = getCode().lock();
    // Depth 1 is level 0 and depth 3 is level 2. The lower bound keeps depth 0 from wrapping round
    // to a huge unsigned level.
    return code ? static_cast<unsigned>(std::max(code->getDepth() - 1, 0)) : 0;
}

std::optional<wxString> PaintedCode::useProvideToolTip(ScopeId id)
{
    if (id == ENTITY_SCOPE_MAIN) {
        const auto code = getCode().lock();
        if (!code) {
            return std::nullopt;
        }
        return wxString(code->getSnippedPath(m_toolTipMaxChars));
    }
    if (id == ENTITY_SCOPE_COLOR_BAR) {
        return wxString(languageText("SET_COLOR"));
    }
    // Answered before the base looks at the icon's own key, so setIconToolTipKey does not change
    // the close icon's tip on a code row.
    if (id == ENTITY_SCOPE_CLOSE) {
        return wxString(languageText("REMOVE_FROM_FILTER"));
    }
    return PaintedEntity::useProvideToolTip(id);
}

unsigned PaintedCode::useProvideItemCount()
{
    const auto code = getCode().lock();
    if (!code) {
        return 0;
    }
    const auto project = code->getProject();
    if (project && code == project->getMemoCode()) {
        return countCommentMemos(project, TypeFilter<Passage>::of(DataItemType::COMMENT),
                                 TypeFilter<Memo>::exact(DataItemType::MEMO));
    }
    if (project && code == project->getAIMemoCode()) {
        return countCommentMemos(project, TypeFilter<Passage>::exact(DataItemType::AI_COMMENT),
                                 TypeFilter<Memo>::exact(DataItemType::AI_IMPULS));
    }
    // Expanded, the row counts its own codings alone. With 4 of its own and 7 below, it shows 4
    // expanded and 11 collapsed.
    int count = PassageRegistry::getCodingCount(code);
    if (isCollapsed() && code->hasChildren()) {
        count += PassageRegistry::getChildCodingCount(code);
    }
    // A negative sum becomes 0, as the cast would turn it into a huge number.
    return static_cast<unsigned>(std::max(count, 0));
}
