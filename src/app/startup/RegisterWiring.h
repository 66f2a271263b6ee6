#pragma once

/// Installs the program-wide wiring controllers: the one that points undo and redo at the
/// project of the focused element (before the first element exists) and the test hotkeys'
/// start-up hook.
void registerWiring();
