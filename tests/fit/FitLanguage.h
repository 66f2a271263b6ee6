#pragma once

namespace fitcheck {

/// Once per program: the main preferences in a folder of their own, the language of this run
/// chosen and its text table built, the default hotkeys, as the program's start does.
void useRunLanguage();

}  // namespace fitcheck
