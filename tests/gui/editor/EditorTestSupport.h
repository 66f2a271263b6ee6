#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

/// A memory context to measure in and the base font of the tests.
struct MeasuringContext {
    MeasuringContext() : bitmap(400, 200), dc(bitmap) {}

    wxBitmap bitmap;
    wxMemoryDC dc;
    wxFont font{wxFontInfo(10).Family(wxFONTFAMILY_SWISS)};
};
