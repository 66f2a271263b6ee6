#pragma once

/// Marker of the windows whose closing (and, where a dialog asks for it, moving, resizing or
/// minimising) closes the dialogs that lie inside them: every own dialog and the main window.
class Q7DialogEventProvider {
public:
    virtual ~Q7DialogEventProvider() = default;
};
