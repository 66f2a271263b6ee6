/*
 * Gives the program one shared, named set of image resources, reached through static pointers
 * without creating an object. A user picks a constant and asks it for a bitmap of some size and
 * opacity; the resource renders its SVG on the first such request and answers later ones from its
 * own cache. `all` lists the same resources by name for code that has to go through them.
 */
#pragma once

#include "gui/images/Q7ImageResource.h"

#include <string>
#include <utility>
#include <vector>

/// The built-in images of the user interface, compiled into the program from
/// src/gui/images/svg. Each colour variant of an icon is its own image (images are never
/// recoloured). Created during static initialisation with the default cache capacity and never
/// destroyed. Main thread only.
class ImageResources {
public:
    // Every member is static, so an object would hold nothing.
    ImageResources() = delete;

    // The pointer is constant but the resource is not: asking for a bitmap fills its cache, which
    // all users of the constant share. Static initialisers in other source files must not rely on
    // these pointers, as the order of initialisation across files is not fixed.
    static Q7ImageResource* const ARROW_DOWN_GREY;
    static Q7ImageResource* const ARROW_RIGHT_GREY;
    static Q7ImageResource* const ARROW_DOWN_WHITE;
    static Q7ImageResource* const ARROW_RIGHT_WHITE;
    static Q7ImageResource* const ARROW_LEFT_WHITE;
    static Q7ImageResource* const ARROW_LEFT_THIN;
    static Q7ImageResource* const ARROW_RIGHT_THIN;
    // Variants share neither SVG text nor cache. Showing two variants at 16 by 16 pixels renders
    // two bitmaps, and each variant has its own limit of 50 cached ones.
    static Q7ImageResource* const CHECKBOX_DARK;
    static Q7ImageResource* const CHECKBOX_CHECKED_DARK;
    static Q7ImageResource* const CLOSE_DARK;
    static Q7ImageResource* const CHECKBOX_WHITE;
    static Q7ImageResource* const CHECKBOX_CHECKED_WHITE;
    static Q7ImageResource* const CLOSE_WHITE;
    static Q7ImageResource* const CLOSE_WHITE_BIG;
    static Q7ImageResource* const COLLAPSE_ALL_WHITE;
    static Q7ImageResource* const EXPAND_ALL_WHITE;
    static Q7ImageResource* const DELETE_DARK;
    static Q7ImageResource* const DELETE_RED;
    static Q7ImageResource* const DELETE_WHITE;
    static Q7ImageResource* const DOTS_DARK;
    static Q7ImageResource* const DOTS_WHITE;
    static Q7ImageResource* const DOWNLOAD_PINK;
    static Q7ImageResource* const ERASER_DARK;
    static Q7ImageResource* const ERASER_WHITE;
    static Q7ImageResource* const EXPORT;
    static Q7ImageResource* const EXPORT_DARK;
    static Q7ImageResource* const IMPORT_DARK;
    static Q7ImageResource* const FOLDER;
    static Q7ImageResource* const HAMBURGER;
    static Q7ImageResource* const INFO_DARK;
    static Q7ImageResource* const INFO_WHITE;
    static Q7ImageResource* const LOGOUT_GREY;
    static Q7ImageResource* const LOGOUT_WHITE;
    static Q7ImageResource* const MAGNIFYING_GLASS;
    static Q7ImageResource* const MAGNIFYING_GLASS_DARK;
    static Q7ImageResource* const MAGNIFYING_PLUS;
    static Q7ImageResource* const MAGNIFYING_MINUS;
    static Q7ImageResource* const MEMO;
    static Q7ImageResource* const MEMO_GREY;
    static Q7ImageResource* const MEMO_YELLOW;
    static Q7ImageResource* const MEMO_GREY_OUTLINE;
    static Q7ImageResource* const MEMO_YELLOW_OUTLINE;
    static Q7ImageResource* const NOTE_DARK;
    static Q7ImageResource* const NOTE_WHITE;
    static Q7ImageResource* const PAUSE_DARK;
    static Q7ImageResource* const PLAY_DARK;
    static Q7ImageResource* const STOP_DARK;
    // A fainter look needs no further variant, because opacity is an argument of the rendering. It
    // is also part of the cache key, so 100 and 50 percent at one size take two entries.
    static Q7ImageResource* const PAUSE_GREY;
    static Q7ImageResource* const PLAY_GREY;
    static Q7ImageResource* const STOP_GREY;
    static Q7ImageResource* const PAUSE_WHITE;
    static Q7ImageResource* const PLAY_WHITE;
    static Q7ImageResource* const STOP_WHITE;
    static Q7ImageResource* const STOP_BUTTON_DARK;
    static Q7ImageResource* const PENCIL_DARK;
    static Q7ImageResource* const PIN_DARK;
    static Q7ImageResource* const PENCIL_WHITE;
    static Q7ImageResource* const PIN_WHITE;
    static Q7ImageResource* const TACK_DARK;
    static Q7ImageResource* const TACK_OUTLINE_DARK;
    static Q7ImageResource* const TACK_WHITE;
    static Q7ImageResource* const TACK_OUTLINE_WHITE;
    static Q7ImageResource* const PLUS_DARK;
    static Q7ImageResource* const PLUS_WHITE;
    static Q7ImageResource* const UNDO;
    static Q7ImageResource* const REDO;
    static Q7ImageResource* const SAVE;
    static Q7ImageResource* const SEEK_WHITE;
    static Q7ImageResource* const SEND_DARK;
    static Q7ImageResource* const SEND_WHITE;
    // Without alpha the background colour joins the key too: one size on three backgrounds takes
    // three entries of the same resource.
    static Q7ImageResource* const SETTINGS;
    static Q7ImageResource* const SHOPPING_CART_WHITE;
    static Q7ImageResource* const TEXT_DARK;
    static Q7ImageResource* const USER_WHITE;
    static Q7ImageResource* const ZOOM_PLUS_WHITE;
    static Q7ImageResource* const ZOOM_MINUS_WHITE;
    /// The application logo, from which the window icons are made.
    static Q7ImageResource* const APP_LOGO;

    /// Every built-in image with its resource name, in the order of the image list.
    static const std::vector<std::pair<std::string, Q7ImageResource*>>& all();
};
