#include "gui/dialogs/Q7PopupWindow.h"

#include "gui/controls/Q7Button.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/GlobalEventManager.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include <map>
#include <set>

namespace {

/// Closes the shown popups when the program as a whole stops being the active one (the user
/// turned to the desktop or to another program), as menus close.
class PopupDeactivationRule : public GlobalEventCatcher {
public:
    void add(Q7PopupWindow* popup)
    {
        if (m_popups.empty()) {
            GlobalEventManager::registerCatcher(this, wxEVT_ACTIVATE, false);
        }
        m_popups.insert(popup);
    }

    void remove(Q7PopupWindow* popup)
    {
        m_popups.erase(popup);
        if (m_popups.empty()) {
            GlobalEventManager::deregisterCatcher(this);
        }
    }

    bool handleEvent(wxEvent& event) override
    {
        if (!static_cast<const wxActivateEvent&>(event).GetActive() && !m_checkPending &&
            wxTheApp != nullptr) {
            // The activation may only be moving to another window of this program, whose
            // activation comes next: decide once the toolkit has handled it.
            m_checkPending = true;
            wxTheApp->CallAfter([this] {
                m_checkPending = false;
                if (!isAnyWindowActive()) {
                    closeShownPopups();
                }
            });
        }
        return true;
    }

private:
    static bool isAnyWindowActive()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
            if (topLevel != nullptr && topLevel->IsShown() && topLevel->IsActive()) {
                return true;
            }
        }
        return false;
    }

    void closeShownPopups()
    {
        // A close may open, close or destroy other popups: only those still known are closed.
        const std::set<Q7PopupWindow*> popups = m_popups;
        for (Q7PopupWindow* popup : popups) {
            if (m_popups.count(popup) > 0 && popup->IsShown() && popup->isOpen()) {
                popup->autoClose();
            }
        }
    }

    std::set<Q7PopupWindow*> m_popups;
    bool m_checkPending = false;
};

/// The tips of the triggers of the shown popups, taken off while their popup is shown: a tip
/// that the toolkit shows under the resting pointer would lie over the popup's first entry.
std::map<const Q7PopupWindow*, wxString>& hiddenTriggerTips()
{
    static auto* tips = new std::map<const Q7PopupWindow*, wxString>;
    return *tips;
}

void hideTriggerTip(const Q7PopupWindow& popup)
{
    Q7Button* trigger = popup.getTrigger();
    if (trigger == nullptr || trigger->GetToolTipText().empty() ||
        hiddenTriggerTips().count(&popup) > 0) {
        return;
    }
    hiddenTriggerTips()[&popup] = trigger->GetToolTipText();
    trigger->UnsetToolTip();
}

void restoreTriggerTip(const Q7PopupWindow& popup)
{
    const auto found = hiddenTriggerTips().find(&popup);
    if (found == hiddenTriggerTips().end()) {
        return;
    }
    const wxString tip = found->second;
    hiddenTriggerTips().erase(found);
    if (Q7Button* trigger = popup.getTrigger();
        trigger != nullptr && !trigger->IsBeingDeleted() && trigger->GetToolTipText().empty()) {
        trigger->SetToolTip(tip);
    }
}

PopupDeactivationRule& deactivationRule()
{
    // Never destroyed: the catcher registry may be gone before the statics of this file.
    static auto* rule = new PopupDeactivationRule;
    return *rule;
}

}  // namespace

Q7PopupWindow::Q7PopupWindow(wxWindow* self, wxTopLevelWindow* parent, int /*id*/)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxSTAY_ON_TOP, "dialog"),
      Q7DialogBase(self)
{
    setAutoCloseOnClick(true, false);
    setSwallowDismissingClick(true);
    setAutoCloseOnParentMoveOrResize(true);
    setAutoCloseOnHiddenHierarchy(true);
    setCloseOnEscape(true);
    deactivationRule().add(this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) {
            // After the dialog base has shown a toggle trigger's selected state and its tip.
            CallAfter([this] {
                if (IsShown()) {
                    hideTriggerTip(*this);
                }
            });
        } else {
            restoreTriggerTip(*this);
        }
    });
}

Q7PopupWindow::~Q7PopupWindow()
{
    deactivationRule().remove(this);
    hiddenTriggerTips().erase(this);
}
