#pragma once

#include "gui/dialogs/Q7Frame.h"

#include <wx/weakref.h>

/// The pinboard: the floating frame the live pins will be kept on (so far without pins). One
/// per process, over the main window; it announces OPEN and CLOSE as every own frame does.
/// Main thread only.
class PinBoard : public Q7Frame {
public:
    /// The pinboard, made on the first call with `parent` (later calls ignore it, until the
    /// window was destroyed with its parent).
    static PinBoard* getInstance(wxWindow* parent);

private:
    explicit PinBoard(wxWindow* parent);

    static wxWeakRef<PinBoard> s_instance;
};
