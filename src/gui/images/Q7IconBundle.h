#pragma once

#include <wx/iconbndl.h>

/// The application's icons for the main window and the dialog frames: the logo at 16, 32, 48,
/// 64, 128 and 256 pixels square, in this order. Main thread only.
class Q7IconBundle : public wxIconBundle {
public:
    /// The sizes of the icons, smallest first.
    static constexpr int SIZES[] = {16, 32, 48, 64, 128, 256};

    /// The single bundle, created on first use and kept until the process ends.
    static Q7IconBundle* getInstance();
    /// The bundle itself.
    const wxIconBundle& getIcons() const { return *this; }

private:
    Q7IconBundle();
};
