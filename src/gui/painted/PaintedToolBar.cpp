/*
 * Arranges a background area and a row of buttons in one expandable sizer and passes state set on
 * the bar to both. The button sizer's item list is the register of buttons, so each operation
 * walks it afresh. Disabling the bar hides its parts; the buttons' own enabled state follows only
 * while propagation is on. Add buttons before setting a business id, selection or user data:
 * addButton itself brings a new button in line with the bar's visibility and, if propagating, its
 * enabled state, nothing more.
 */
#include "gui/painted/PaintedToolBar.h"

#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"

namespace {

constexpr int PGF_BIT_TOOL_BAR = 30;

/// Calls `function` with every painted item of `sizer`.
template <class F> void forEachPainted(PaintedSizer& sizer, F&& function)
{
    // Visits direct items only: an item without a painted object, such as a nested sizer, is
    // skipped and not descended into.
    for (const PaintedSizerItem& item : sizer.getSizerItems()) {
        if (Painted* painted = item.getReference().getPainted()) {
            function(*painted);
        }
    }
}

}  // namespace

PaintedToolBar::PaintedToolBar(PaintedPanel* parent, Styles* backgroundStyles, Styles* buttonStyles)
    : PaintedPanel(parent), m_imageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE)
{
    setTag(pgfTypeBit(PGF_BIT_TOOL_BAR), PGF_SET_PANEL | (std::uint64_t{1} << PGF_BIT_TOOL_BAR));
    m_mainSizer = PaintedExpandableSizer::create(2);
    m_buttonSizer = new PaintedBoxSizer(buttonStyles, 10, wxHORIZONTAL);
    m_background = new PaintedArea(backgroundStyles);
    backgroundStyles->setExpand(true);
    m_mainSizer->addPainted(m_background);
    m_mainSizer->addSizer(m_buttonSizer);
    setSizer(m_mainSizer);
    // useEnabled dereferences m_background and m_buttonSizer, so both have to exist before the
    // enabled state is touched.
    setEnabled(false);
}

void PaintedToolBar::addButton(Painted* button)
{
    m_buttonSizer->addPainted(button);
    button->setVisible(isEnabled());
    // While propagation is on this rewrites the state of the whole row, so a button switched
    // singly by enableToolBarButton falls back to the bar's state.
    updateEnabledPropagation();
}

PaintedImage* PaintedToolBar::addToolBarButton(ScopeId id, Q7ImageResource* image,
                                               const wxString& toolTip, Styles* styles)
{
    auto* button = new PaintedImage(styles, image, m_imageSize, toolTip, id);
    button->setExposeFullScope(false);
    addButton(button);
    return button;
}

PaintedButton* PaintedToolBar::addToolBarButton(ScopeId id, const wxString& label,
                                                const wxString& toolTip, Theme theme)
{
    auto* button = new PaintedButton(id, label, toolTip, theme);
    button->getStyles()->setZIndex(1);
    addButton(button);
    return button;
}

void PaintedToolBar::enableToolBarButton(ScopeId id, bool enable)
{
    forEachPainted(*m_buttonSizer, [id, enable](Painted& painted) {
        const auto* provider = dynamic_cast<const EventScopeProvider*>(&painted);
        if (provider != nullptr && provider->getEventScopeId() == id) {
            painted.setEnabled(enable);
        }
    });
}

void PaintedToolBar::setPropagateEnabled(bool propagate)
{
    // Switching propagation off leaves the buttons as they last were.
    m_propagateEnabled = propagate;
    if (propagate) {
        updateEnabledPropagation();
    }
}

void PaintedToolBar::updateEnabledPropagation()
{
    if (!m_propagateEnabled) {
        return;
    }
    const bool enabled = isEnabled();
    forEachPainted(*m_buttonSizer, [enabled](Painted& painted) { painted.setEnabled(enabled); });
}

bool PaintedToolBar::setSelected(bool selected)
{
    bool changed = m_background->setSelected(selected);
    forEachPainted(*m_buttonSizer, [selected, &changed](Painted& painted) {
        // The call stands left of the `||` on purpose: with `changed` first, short-circuiting
        // would skip the remaining buttons once one had changed.
        changed = painted.setSelected(selected) || changed;
    });
    return changed;
}

void PaintedToolBar::setUserData(PaintedUserData* userData)
{
    // One record, several holders: only the tool bar owns it, the buttons borrow it, so it is
    // deleted once, with the tool bar.
    forEachPainted(*m_buttonSizer, [userData](Painted& painted) {
        if (auto* provider = dynamic_cast<EventScopeProvider*>(&painted)) {
            painted.setUserData(userData);
            provider->setBorrowedUserData(userData);
        }
    });
    PaintedUserData* previous = getUserData();
    // Qualified because the unqualified name would call this method again. The buttons already
    // point to the new record here, so the old one can be deleted; setting the same record again
    // deletes nothing.
    LayoutSupport::setUserData(userData);
    if (previous != userData) {
        delete previous;
    }
}

void PaintedToolBar::useSetBusinessId(int businessId)
{
    forEachPainted(*m_buttonSizer,
                   [businessId](Painted& painted) { painted.setBusinessId(businessId); });
}

bool PaintedToolBar::useEnabled(bool enabled)
{
    bool changed = m_background->setVisible(enabled);
    forEachPainted(*m_buttonSizer, [enabled, &changed](Painted& painted) {
        changed = painted.setVisible(enabled) || changed;
    });
    // Reads isEnabled() rather than the argument, so the new state must already be stored when
    // this hook runs. The result reports visibility changes only.
    updateEnabledPropagation();
    return changed;
}
