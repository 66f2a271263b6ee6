#pragma once

#include "gui/component/DataTransmitter.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/arrstr.h>
#include <wx/dnd.h>

class FileDropPanelActionObserveable;

/// The argument of every file-drop slot: the drop target that notifies.
struct FileDropPanelActionSlotData {
    FileDropPanelActionObserveable* source = nullptr;
};

/// The notification of a file drop, `FILES_DROPPED`; receivers ask the drop target for the
/// names. Slots run synchronously on the main thread inside the system's drop handling.
class FileDropPanelActionObserveable
    : public RegistryActionObserveable<FileDropPanelAction, FileDropPanelActionSlotData> {
public:
    FileDropPanelActionObserveable();
    ~FileDropPanelActionObserveable() override;

    virtual void notifyFileDropPanelAction(FileDropPanelAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectFileDropPanelAction(FileDropPanelAction action,
                               SlotResult (T::*slot)(FileDropPanelActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
};

/// The data record of the drop target: the names of the last drop.
struct FileDropPanelData {
    wxArrayString fileNames;
};
struct FileDropPanelState {};

/// A window's drop target for files dragged in from the desktop or a file manager (GTK delivers
/// them as `text/uri-list`, which the base class turns into paths). It remembers the names of the
/// last drop and announces `FILES_DROPPED`; what to do with them is up to its observers, which
/// clear them with `reset`. Owned by the window it is installed on. Main thread only.
class FileDropPanel : public wxFileDropTarget,
                      public DataTransmitter<FileDropPanelData, FileDropPanelState>,
                      public FileDropPanelActionObserveable {
public:
    /// The drop target of `window`; the caller installs it with `SetDropTarget`.
    FileDropPanel(wxWindow* window, int id);
    ~FileDropPanel() override;

    /// Stores a copy of `names` in place of the previous ones, notifies `FILES_DROPPED` and
    /// accepts the drop; the position is not used.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

    /// A copy of the names of the last drop; empty after `reset`.
    wxArrayString getFileNames() const { return data.fileNames; }
    void reset() { data.fileNames.Clear(); }

    wxWindow* getWindow() const { return m_window; }
    int getId() const { return m_id; }

private:
    wxWindow* m_window;
    int m_id;
};
