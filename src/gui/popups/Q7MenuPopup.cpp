/*
 * Runs a popup menu on two structures: `m_menuItems` holds the rows and separators in order, and
 * the option panel's canvas lays them out and paints them. Adding touches only the list;
 * `beforeOpen` refills the canvas from it and measures the full height, which `afterPlacement`
 * then uses to fit the window to the screen. Mouse clicks and Return both end in
 * `executeMenuItem`, which closes the popup and queues the row's id. Elements must leave the
 * canvas before they are deleted.
 */
#include "gui/popups/Q7MenuPopup.h"

#include "gui/painted/DropDownOption.h"
#include "gui/painted/LayoutReference.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/display.h>
#include <wx/event.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace {

/// A menu row that owns the option it shows.
class MenuRow : public PaintedOption {
public:
    // The base is initialised before `m_option`, so `option.get()` is read while the parameter
    // still holds the pointer.
    explicit MenuRow(std::shared_ptr<DropDownOption> option)
        : PaintedOption(option.get(), THEME_MENU_OPTION), m_option(std::move(option))
    {
    }
    // Copies share the option through the `shared_ptr`, so a clone stays valid after the row it
    // came from is deleted.
    MenuRow(const MenuRow& other) = default;

    MenuRow* clone() const override { return new MenuRow(*this); }

private:
    std::shared_ptr<DropDownOption> m_option;
};

}  // namespace

// `m_separatorColour` must stay declared before `m_menuItems`, whose constructor takes it.
Q7MenuPopup::Q7MenuPopup(wxTopLevelWindow* parent, wxEvtHandler* eventHandler)
    : Q7PopupWindow(this, parent, wxID_ANY), m_separatorColour(210, 210, 210),
      m_menuItems(m_separatorColour), m_eventHandler(eventHandler)
{
    setBackgroundColour(MENU_BG_CLR);
    setPadding(BaseSize<int>(1));
    enableElementStyleAutoUpdate(false);
    // These virtual calls run during construction and so reach this class's versions, not a
    // subclass's overrides. `createComponents` must come first, as the others use `m_optionPanel`.
    createComponents();
    connectComponents();
    initComponents();
    updatePPI();
    // Keys reach the menu only through a focused window inside it.
    setFocusWindowAfterShow(m_optionPanel->getCanvas());
}

Q7MenuPopup::~Q7MenuPopup()
{
    // Members are destroyed before the base class deletes the child windows, so without this the
    // canvas would outlive the rows it points to.
    m_optionPanel->clear();
}

void Q7MenuPopup::createComponents()
{
    m_optionPanel = new Q7OptionPanel(getContentPanel());
    m_optionPanel->SetBackgroundColour(MENU_BG_CLR);
    m_optionPanel->getCanvas()->SetBackgroundColour(MENU_BG_CLR);
    layoutComponents();
}

void Q7MenuPopup::layoutComponents()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_optionPanel, 1, wxEXPAND);
    getContentPanel()->SetSizer(sizer);
}

void Q7MenuPopup::connectComponents()
{
    m_optionPanel->getCanvas()->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                                      &Q7MenuPopup::onCanvasClick, this);
}

void Q7MenuPopup::initComponents()
{
    m_optionPanel->setScalableMaxItems(BaseSize<int>(m_maxVisibleItems));
    // Keeps the keyboard focus on rows that can be chosen.
    m_optionPanel->setFocusableFilter(
        [](Painted* painted) { return painted->isEnabled() && painted->isInteractive(); });
}

// The new row has no owner until it is appended or prepended to `m_menuItems`; a caller that drops
// it leaks it.
PaintedOption* Q7MenuPopup::createRow(std::shared_ptr<DropDownOption> option, int id,
                                      const wxString& tooltip)
{
    auto* row = new MenuRow(std::move(option));
    row->setBusinessId(id);
    row->setToolTip(tooltip);
    return row;
}

PaintedOption* Q7MenuPopup::addMenuItem(const wxString& text, const int& id, wxString tooltip)
{
    PaintedOption* row = createRow(std::make_shared<DropDownOption>(text), id, tooltip);
    // The row enters only the list here. It reaches the canvas at the next `rebuildCanvas`, at the
    // latest when the menu opens.
    m_menuItems.append(row);
    return row;
}

PaintedOption* Q7MenuPopup::addMenuItem(const wxString& text, Q7ImageResource* image, const int& id,
                                        wxString tooltip)
{
    return addMenuItem(text, image, MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE, id, tooltip);
}

PaintedOption* Q7MenuPopup::addMenuItem(const wxString& text, Q7ImageResource* image,
                                        const BaseSize<wxSize>& imageSize, const int& id,
                                        wxString tooltip)
{
    PaintedOption* row = createRow(std::make_shared<DropDownOption>(text), id, tooltip);
    row->setImage(image, imageSize);
    m_menuItems.append(row);
    return row;
}

// Several prepended rows show in reverse order of the calls: A, then B, gives B, A.
void Q7MenuPopup::prependMenuItem(const wxString& text, const int& id, wxString tooltip)
{
    m_menuItems.prepend(createRow(std::make_shared<DropDownOption>(text), id, tooltip));
}

void Q7MenuPopup::addLayoutSupport(LayoutSupport* element)
{
    m_menuItems.append(element);
}

void Q7MenuPopup::prependLayoutSupport(LayoutSupport* element)
{
    m_menuItems.prepend(element);
}

void Q7MenuPopup::setToolTip(const int& id, const wxString& text)
{
    m_menuItems.setToolTip(id, text);
}

void Q7MenuPopup::addSeparator(int id)
{
    m_menuItems.addSeparator(id);
}

void Q7MenuPopup::prependSeparator(int id)
{
    m_menuItems.prependSeparator(id);
}

void Q7MenuPopup::enableItem(const int& id, bool enable)
{
    m_menuItems.setEnabled(id, enable);
    refreshPanel();
}

void Q7MenuPopup::showItem(const int& id, bool show)
{
    m_menuItems.setShown(id, show);
    refreshPanel();
}

void Q7MenuPopup::removeMenuItems(const int& id)
{
    // The canvas is emptied first because `remove` deletes elements it still refers to; what is
    // left is then added again.
    m_optionPanel->clear();
    m_menuItems.remove(id);
    rebuildCanvas();
}

void Q7MenuPopup::refreshPanel()
{
    m_optionPanel->getCanvas()->refresh();
}

void Q7MenuPopup::rebuildCanvas()
{
    Q7OptionCanvas* canvas = m_optionPanel->getCanvas();
    // Runs at every opening, so without clearing the elements would be added a second time.
    canvas->clear();
    PaintedSizer* root = canvas->getSizer();
    for (LayoutSupport* element : m_menuItems.elements()) {
        root->add(element);
    }
}

void Q7MenuPopup::updateSeparators()
{
    m_menuItems.updateSeparators();
}

void Q7MenuPopup::beforeOpen()
{
    // Every opening starts without a focused row.
    m_menuItems.clearFocus();
    rebuildCanvas();
    updateSeparators();
    updatePPI();
    // Lifts the limit left by the previous opening; otherwise the height measured below would be
    // the limited one.
    m_optionPanel->getCanvas()->setMaxVisibleHeight(-1);
    layoutRows();
    m_naturalHeight = GetSize().y;
    // The padding and the border around the rows stay when the rows are limited.
    m_heightAroundRows = m_naturalHeight - m_optionPanel->getCanvas()->GetBestSize().y;
}

void Q7MenuPopup::layoutRows()
{
    Q7OptionCanvas* canvas = m_optionPanel->getCanvas();
    const int width = getStyles()->getScaledWidth();
    if (width < 0) {
        canvas->setInnerLayoutWidthWins(true);
        // The cast reaches the `Q7Canvas` overload that takes a `LayoutMode`; the other branch
        // uses the one that takes a width.
        static_cast<Q7Canvas*>(canvas)->reLayout(LayoutMode::Force);
    } else {
        canvas->setInnerLayoutWidthWins(false);
        canvas->reLayout(width);
    }
    Fit();
    Layout();
}

int Q7MenuPopup::limitHeight(int windowHeight)
{
    Q7OptionCanvas* canvas = m_optionPanel->getCanvas();
    int rowsHeight = -1;
    if (windowHeight >= 0) {
        // With 10 pixels around the rows, a window height of 200 leaves 190 for them. The floor of
        // 0 matters because a negative value would mean no limit.
        rowsHeight = std::max(windowHeight - m_heightAroundRows, 0);
    }
    // A menu that fits keeps the -1 set by `beforeOpen` and is not laid out twice.
    if (rowsHeight != canvas->getMaxVisibleHeight()) {
        canvas->setMaxVisibleHeight(rowsHeight);
        layoutRows();
    }
    return GetSize().y;
}

void Q7MenuPopup::afterPlacement(const wxRect& anchor)
{
    // Still -1 until `beforeOpen` has measured the menu once.
    if (m_naturalHeight < 0) {
        return;
    }
    int display = wxDisplay::GetFromPoint(anchor.GetTopLeft());
    // An anchor outside all displays falls back to the parent's display, then to the first one.
    if (display == wxNOT_FOUND) {
        display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    }
    const wxRect area =
        wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
    wxPoint position = GetPosition();
    // `GetBottom` is the last row inside the area, hence the + 1. With an area from 0 to 1039, a
    // position at 900 and an anchor at 880, there are 140 pixels below and 880 above, so a menu of
    // 300 opens upwards at 580.
    const int below = area.GetBottom() + 1 - position.y;
    const int above = anchor.y - area.y;
    if (m_naturalHeight > below && above > below) {
        // More room above the place it was opened at: the menu opens upwards.
        position.y = anchor.y - limitHeight(m_naturalHeight > above ? above : -1);
    } else {
        limitHeight(m_naturalHeight > below ? below : -1);
    }
    position.y = std::max(position.y, area.y);
    // The width is read after `limitHeight`, which may have fitted the window anew. The left edge
    // is corrected last, so it wins when the menu is wider than the screen.
    position.x = std::min(position.x, area.GetRight() + 1 - GetSize().x);
    position.x = std::max(position.x, area.x);
    if (position != GetPosition()) {
        placeWindowAt(position);
    }
}

void Q7MenuPopup::executeMenuItem(Painted* row)
{
    if (row == nullptr) {
        return;
    }
    // Read before `ok()` so that closing cannot affect the id that is sent.
    const int id = row->getBusinessId();
    ok();
    wxCommandEvent event(wxEVT_BUTTON, id);
    // Queues a copy of the event, so the local one may go out of scope, and the handler runs later
    // from the event loop.
    m_eventHandler->AddPendingEvent(event);
}

SlotResult Q7MenuPopup::onCanvasClick(Q7CanvasActionSlotData /*data*/)
{
    Painted* painted = m_optionPanel->getCanvas()->getLeftClickScope().getPainted();
    if (painted != nullptr && painted->isInteractive()) {
        executeMenuItem(painted);
    }
    return SlotResult::NEXT_SLOT;
}

// Handled keys return without `Skip`, so they go no further; all others are left to the base
// class.
void Q7MenuPopup::onCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
        m_optionPanel->focusNext(false);
        return;
    case WXK_DOWN:
        m_optionPanel->focusNext(true);
        return;
    case WXK_TAB:
        m_optionPanel->focusNext(!event.ShiftDown());
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // With no focused row this passes null, which `executeMenuItem` ignores, so the menu stays
        // open.
        executeMenuItem(m_optionPanel->getFocusedPainted());
        return;
    default:
        Q7PopupWindow::onCharHook(event);
    }
}
