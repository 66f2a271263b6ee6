#pragma once

/// Connects the dialog framework to the toolkit: the toolkit's own modal dialogs (file choosers)
/// take their place among the waiting dialogs (`WaitingDialogs`), so that a quit closes them
/// in order with the program's own. Called once by the application's start before the toolkit
/// runs, and by the main of every test program that links this library; a second call changes
/// nothing. Main thread only.
void installDialogs();
