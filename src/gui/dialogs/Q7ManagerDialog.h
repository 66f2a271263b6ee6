#pragma once

#include "data/ProjectRegistryObserver.h"
#include "gui/dialogs/Q7DialogBase.h"

#include <wx/frame.h>

class Project;
class Q7Button;
class wxTopLevelWindow;

/// The base of the edit dialogs that the side-panel managers open for one project item: a
/// borderless, draggable frame over `parent` that closes on Escape and when its parent moves,
/// resizes or is hidden, and closes with its default close action before the active project's
/// registries are cleared. Cancelling clears its fields, so a reused dialog never shows the
/// previous item.
class Q7ManagerDialog : public wxFrame, public Q7DialogBase, public ProjectRegistryObserver {
public:
    /// `self` is the derived dialog itself.
    Q7ManagerDialog(wxWindow* self, wxTopLevelWindow* parent, int id);
    ~Q7ManagerDialog() override;

    using Q7DialogBase::SetPosition;

    /// The vertical distance from the dialog's top edge to the row that the opener lines up
    /// with its anchor.
    virtual int getDefaultPositionOffset() const = 0;
    void beforeClearRegistries(Project* project) override;
    /// Empties the dialog's fields.
    virtual void clear() = 0;

    /// A close button (id `wxID_CLOSE`, text "OK", dialog-button look, minimum call-to-action
    /// width) on the content panel; the subclass places it.
    Q7Button* createCloseButton();

protected:
    void beforeCancel() override;
};
