#pragma once

class wxDC;
class wxGraphicsContext;

/// What a drawing object draws on during one paint: the paint's DC and, for a content scale
/// above 1, a graphics context on it with the half-pixel translation of its coordinates.
struct DrawingSupportContext {
    /// Added to coordinates in graphics-context mode (0.5 or 0).
    double translation = 0.5;
    /// The DC of the current paint; not owned.
    wxDC* dc = nullptr;
    /// A graphics context on `dc`, only in graphics-context mode.
    wxGraphicsContext* gc = nullptr;
    double retinaScale = 1.0;
    /// Horizontal user scale of `dc` when the paint began (graphics-context mode only).
    double dcDefaultScale = 1.0;
    /// Graphics-context mode is on.
    bool retina = false;
    double dpiScale = 1.0;
};
