#pragma once

/// Connects the window wiring to the libraries below it: every media player registers with the
/// player synchronisation controller. Called once at start-up and by the main of every test
/// program that links this library. Main thread only.
void installGuiWiring();
