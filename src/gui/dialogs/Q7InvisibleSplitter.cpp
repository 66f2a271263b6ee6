#include "gui/dialogs/Q7InvisibleSplitter.h"

Q7InvisibleSplitter* Q7InvisibleSplitter::s_activeSplitter = nullptr;
