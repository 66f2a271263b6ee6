/*
 * Keeps a popup list of painted rows in step with a vector of options and turns clicks and
 * selection moves into notifications. `setData` builds the rows, `styleRow` gives them their
 * sizes, and `beforeOpen` fits the list to its owner and copies the owner's selection. A click
 * runs through `onOption` to `setSelectedOption`, which finds the row by option id, selects it in
 * the panel, records it in the state and then notifies. `createComponents` has to run before the
 * methods that touch rows, because they use the option panel it creates.
 */
#include "gui/popups/DropDownPopup.h"

#include "gui/painted/DropDownOption.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

#include <algorithm>

// `m_owner` becomes null for a window that is not a `DropDownCtrl`; `beforeOpen` then falls back
// to the preferred width.
DropDownPopup::DropDownPopup(wxWindow* owner)
    : Q7PopupWindow(this, Q7DialogBase::resolveDialogParent(owner)),
      m_owner(dynamic_cast<DropDownCtrl*>(owner)), m_optionHeightBase(ITEM_HEIGHT_BASE)
{
    setAutoCloseOnSplitter(true);
    setBackgroundColour(DROPDOWN_POPUP_BG_CLR);
    setPadding(m_padding);
    enableElementStyleAutoUpdate(false);
    updatePPI();
    Bind(wxEVT_SHOW, &DropDownPopup::onShowChanged, this);
}

// Closing right after opening can leave the toolkit's map notice to arrive after the hide,
// which marks the window shown again; a popup that is not open must not stay on screen.
void DropDownPopup::onShowChanged(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown() && !isOpen()) {
        // The hide waits until the current event has been handled. Both conditions are tested
        // again then, because the popup may have been opened or hidden in the meantime.
        CallAfter([this] {
            if (IsShown() && !isOpen()) {
                Hide();
            }
        });
    }
}

DropDownPopup::~DropDownPopup() = default;

void DropDownPopup::createComponents()
{
    m_optionPanel = new Q7OptionPanel(getContentPanel());
    m_optionPanel->getCanvas()->SetBackgroundColour(DROPDOWN_POPUP_BG_CLR);
    // The list takes the keys while it is open: they reach the key hook through the popup.
    m_optionPanel->getCanvas()->setAcceptFocus(true);
    setFocusWindowAfterShow(m_optionPanel->getCanvas());
    layoutComponents();
}

void DropDownPopup::layoutComponents()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_optionPanel, 1, wxEXPAND);
    getContentPanel()->SetSizer(sizer);
}

void DropDownPopup::connectComponents()
{
    m_optionPanel->getCanvas()->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                                      &DropDownPopup::onOption, this);
}

void DropDownPopup::styleRow(PaintedOption& row) const
{
    Styles& styles = *row.getStyles();
    styles.setScaledPaddingLeftRight(m_optionPaddingLeftRightBase);
    // Until `setOptionHeightBase` has been called a row keeps the height it already has; the
    // initial value of `m_optionHeightBase` is not applied.
    if (m_optionHeightSet) {
        styles.setScaledStandardHeight(m_optionHeightBase);
    }
    styles.setExpand(true);
    row.markDirty();
}

void DropDownPopup::setData(DropDownPopupData newData)
{
    data = std::move(newData);
    // The old selection may point to an option that is not in the new data, so it is dropped
    // before the rows are rebuilt.
    state.selectedOption = nullptr;
    m_optionPanel->clear();
    PaintedSizer* sizer = m_optionPanel->getCanvas()->getSizer();
    for (DropDownOption* option : data.options) {
        auto* row = new PaintedOption(option, THEME_DROPDOWN_OPTION);
        // The theme goes first, so that the padding and height from `styleRow` override its
        // values.
        row->applyThemeOnce();
        styleRow(*row);
        sizer->addPainted(row);
    }
    // An open list shows its new rows at once.
    if (IsShown()) {
        beforeOpen();
    }
}

PaintedOption* DropDownPopup::findRow(const DropDownOption* option) const
{
    PaintedSizer* sizer = m_optionPanel->getCanvas()->getSizer();
    if (option == nullptr || sizer == nullptr) {
        return nullptr;
    }
    for (const PaintedSizerItem& item : sizer->getSizerItems()) {
        // Items that are not option rows give null here and are passed over.
        auto* row = dynamic_cast<PaintedOption*>(item.getReference().getPainted());
        if (row != nullptr && row->getOption() != nullptr &&
            row->getOption()->getId() == option->getId()) {
            return row;
        }
    }
    return nullptr;
}

void DropDownPopup::setSelectedOption(DropDownOption* option, bool, bool hard, bool notify)
{
    PaintedOption* row = findRow(option);
    // `findRow` returns the first row with the id, so only that one counts. If it is missing or
    // already selected, nothing is scrolled and observers hear nothing.
    if (row == nullptr || row->isSelected()) {
        return;
    }
    m_optionPanel->select(row);
    m_optionPanel->scrollToSelected();
    // The row's own option is stored, since the argument may be another object with the same id.
    // This happens before the notification, so observers already read the new selection.
    state.selectedOption = row->getOption();
    if (notify) {
        notifyDropDownPopupAction(hard ? DropDownPopupAction::HARD_SELECT
                                       : DropDownPopupAction::SOFT_SELECT);
    }
}

void DropDownPopup::selectNext(bool down)
{
    auto* row = dynamic_cast<PaintedOption*>(m_optionPanel->selectNext(down));
    // Without a row to move to, the recorded selection stays and no notification goes out.
    if (row == nullptr) {
        return;
    }
    state.selectedOption = row->getOption();
    notifyDropDownPopupAction(DropDownPopupAction::SOFT_SELECT);
}

void DropDownPopup::setPreferedItemWith(const BaseSize<int>& width)
{
    // The first call registers the width and keeps the returned pointer; later calls change the
    // value behind that same pointer, which `beforeOpen` reads.
    if (m_preferredItemWidth == nullptr) {
        m_preferredItemWidth = ScalingSizes<int>::addScalableSize(width);
    } else {
        ScalingSizes<int>::updateScalableSize(m_preferredItemWidth, width);
    }
}

void DropDownPopup::setOptionHeightBase(const BaseSize<int>& height)
{
    m_optionHeightBase = height;
    // Set before `restyleRows`, because `styleRow` skips the height while the flag is false.
    m_optionHeightSet = true;
    restyleRows();
}

void DropDownPopup::setOptionPaddingLeftRightBase(const BaseSize<int>& padding)
{
    m_optionPaddingLeftRightBase = padding;
    restyleRows();
}

void DropDownPopup::restyleRows()
{
    if (PaintedSizer* sizer = m_optionPanel->getCanvas()->getSizer()) {
        for (const PaintedSizerItem& item : sizer->getSizerItems()) {
            if (auto* row = dynamic_cast<PaintedOption*>(item.getReference().getPainted())) {
                styleRow(*row);
            }
        }
    }
}

void DropDownPopup::layoutForWidth(int width)
{
    // The canvas is laid out for the width first, then the panels around it, and `Fit` comes last
    // so that the popup takes the resulting size. The -1 leaves the height open.
    m_optionPanel->getCanvas()->reLayout(width);
    // The rows report their natural widths; the list is as wide as asked for.
    m_optionPanel->SetMinSize(wxSize(width, -1));
    m_optionPanel->Layout();
    getContentPanel()->Layout();
    Fit();
}

void DropDownPopup::beforeOpen()
{
    const int padding = 2 * ScalingSizes<int>::scale(m_padding);
    if (m_owner != nullptr) {
        m_optionPanel->setScalableMaxItems(BaseSize<int>(m_owner->getShownOptions()));
        // As wide as the control, or as the longest title needs where it is wider.
        const int titles = m_owner->getWidestOptionTextWidth() +
                           2 * ScalingSizes<int>::scale(m_optionPaddingLeftRightBase) +
                           ScalingSizes<int>::scale(BaseSize<int>(8));
        // At scale 1 the popup padding is 2 * 1 = 2. A control 200 wide offers 198; a longest
        // title of 150 needs 150 + 16 + 8 = 174, so 198 is used, while a title of 180 needs 204
        // and widens the list.
        layoutForWidth(std::max(m_owner->GetClientSize().x - padding, titles));
        // Quiet, because opening the list is not a choice by the user.
        setSelectedOption(m_owner->getSelectedOption(), false, true, false);
    } else if (m_preferredItemWidth != nullptr) {
        // The preferred width includes the popup's padding on both sides. With neither an owner
        // nor a preferred width no layout is done here.
        layoutForWidth(*m_preferredItemWidth - padding);
    }
}

SlotResult DropDownPopup::onOption(Q7CanvasActionSlotData)
{
    auto* row =
        dynamic_cast<PaintedOption*>(m_optionPanel->getCanvas()->getLeftClickScope().getPainted());
    // A click that hit no option row gives null and changes nothing.
    if (row != nullptr) {
        setSelectedOption(row->getOption(), false, true, true);
    }
    return SlotResult::NEXT_SLOT;
}
