/*
 * Defines the constant that a layout call without bounds starts from.
 */
#include "gui/painted/Boundaries.h"

const Boundaries Boundaries::NULL_BOUNDARIES(0, 0, -1, -1);
