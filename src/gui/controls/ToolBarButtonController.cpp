/*
 * Spreads one icon width over a changing set of buttons. A width reported early is stored and
 * given to buttons as they join, while a later change goes to the buttons already known.
 */
#include "gui/controls/ToolBarButtonController.h"

#include "gui/controls/Q7Button.h"

#include <algorithm>

ToolBarButtonController* ToolBarButtonController::getInstance()
{
    static ToolBarButtonController instance;
    return &instance;
}

void ToolBarButtonController::dropDestroyed()
{
    std::erase_if(m_buttons, [](const wxWeakRef<Q7Button>& button) { return !button; });
}

void ToolBarButtonController::addButton(Q7Button* button)
{
    dropDestroyed();
    if (button == nullptr ||
        std::any_of(m_buttons.begin(), m_buttons.end(),
                    [button](const wxWeakRef<Q7Button>& known) { return known.get() == button; })) {
        return;
    }
    m_buttons.emplace_back(button);
    // Until a width is reported this is -1, and a joining button keeps its own image size.
    if (m_iconWidth > 0) {
        button->setImageSize(BaseSize<wxSize>(wxSize(m_iconWidth, m_iconWidth)));
    }
}

void ToolBarButtonController::setIconWidth(int width)
{
    if (width == m_iconWidth) {
        return;
    }
    m_iconWidth = width;
    // Clearing dead references first lets the loop dereference each entry without a null check.
    dropDestroyed();
    for (const wxWeakRef<Q7Button>& button : m_buttons) {
        button->setImageSize(BaseSize<wxSize>(wxSize(width, width)));
        button->InvalidateBestSize();
        button->Refresh();
    }
}

std::size_t ToolBarButtonController::getButtonCount()
{
    dropDestroyed();
    return m_buttons.size();
}
