#pragma once

/// The named fonts of the user interface, numbered 1 to 35; every text is drawn in one of them.
/// Each has a base face (regular, underlined, bold, monospace, editor regular, editor light) and
/// a point size per element style; the registry of the named fonts resolves a name to its
/// current font. 0 stands for a font without a name.
enum FontName : int {
    FONT_NONE = 0,
    FONT_1 = 1,
    FONT_2 = 2,
    FONT_3 = 3,
    FONT_4 = 4,
    FONT_5 = 5,
    FONT_6 = 6,
    FONT_7 = 7,
    FONT_8 = 8,
    FONT_9 = 9,
    FONT_10 = 10,
    FONT_11 = 11,
    FONT_12 = 12,
    FONT_13 = 13,
    FONT_14 = 14,
    FONT_15 = 15,
    FONT_16 = 16,
    FONT_17 = 17,
    FONT_18 = 18,
    FONT_19 = 19,
    FONT_20 = 20,
    FONT_21 = 21,
    FONT_22 = 22,
    FONT_23 = 23,
    FONT_24 = 24,
    FONT_25 = 25,
    FONT_26 = 26,
    FONT_27 = 27,
    FONT_28 = 28,
    FONT_29 = 29,
    FONT_30 = 30,
    FONT_31 = 31,
    FONT_32 = 32,
    FONT_33 = 33,
    FONT_34 = 34,
    FONT_35 = 35,
};
