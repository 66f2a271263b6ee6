#pragma once

/// Connects the account library to the libraries below it: the AI clients' terms confirmation
/// runs the account coordinator's terms dialog. Called once at start-up and by the main of every
/// test program that needs it. Main thread only.
void installAccount();
