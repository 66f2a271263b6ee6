/*
 * Renders the logo once per entry of `SIZES` when the bundle is first requested, leaving out sizes
 * that fail to render. The image resources must be initialised by then.
 */
#include "gui/images/Q7IconBundle.h"

#include "gui/images/ImageResources.h"

#include <wx/icon.h>

Q7IconBundle* Q7IconBundle::getInstance()
{
    static Q7IconBundle* const instance = new Q7IconBundle();
    return instance;
}

Q7IconBundle::Q7IconBundle()
{
    for (const int size : SIZES) {
        const wxBitmap bitmap =
            ImageResources::APP_LOGO->getBitmapWithAlpha(wxSize(size, size), 100);
        if (bitmap.IsOk()) {
            wxIcon icon;
            icon.CopyFromBitmap(bitmap);
            AddIcon(icon);
        }
    }
}
