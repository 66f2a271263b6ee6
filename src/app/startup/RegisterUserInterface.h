#pragma once

/// Puts the user interface's implementations into the application's hooks (`AppHooks`) and into
/// the question and notification hooks of the libraries below the user interface. Called once
/// from `main` before the toolkit starts; the application's own start-up then reaches the user
/// interface only through these hooks.
void registerUserInterface();
