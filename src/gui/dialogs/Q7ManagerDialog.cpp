/*
 * Keeps a project item's edit frame in step with the project registry: it observes the registry
 * from construction to destruction, closes when told the registries will be cleared, and clears
 * its fields on cancel.
 */
#include "gui/dialogs/Q7ManagerDialog.h"

#include "data/ProjectRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceManager.h"

#include <wx/toplevel.h>

Q7ManagerDialog::Q7ManagerDialog(wxWindow* self, wxTopLevelWindow* parent, int id)
    : wxFrame(parent, id, wxString(), wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT, "frame"),
      Q7DialogBase(self)
{
    setMoveable(true);
    setCloseOnEscape(true);
    setAutoCloseOnHiddenHierarchy(true);
    setAutoCloseOnParentMoveOrResize(true);
    ProjectRegistry::enregisterObserver(*this, true);
}

Q7ManagerDialog::~Q7ManagerDialog()
{
    // Pairs with the registration in the constructor, so that the registry does not notify a
    // destroyed dialog.
    ProjectRegistry::deregisterObserver(*this);
}

void Q7ManagerDialog::beforeClearRegistries(Project* /*project*/)
{
    close();
}

void Q7ManagerDialog::beforeCancel()
{
    clear();
}

Q7Button* Q7ManagerDialog::createCloseButton()
{
    // "OK" is the lookup key and also the literal label when no language preferences exist.
    const wxString text = languagePrefs != nullptr ? languagePrefs->GetPref("OK") : wxString("OK");
    Q7Button* button = createButton(wxID_CLOSE, text, THEME_DARK_LABEL_BUTTON);
    button->getStyles()->setScaledWidth(BUTTON_CTA_MIN_WIDTH_BASE);
    return button;
}
