#pragma once

/// Puts the account pages of the online service into the preference dialog (pages 8 to 13):
/// installs the dialog's account page factory, which builds them into each new dialog.
///
/// Called once at start-up (`registerUserInterface`) and by the main of every test program that
/// links this library; calling it again installs the factory again. Main thread only.
void installAccountPreferences();
