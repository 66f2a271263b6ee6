#pragma once

/// Connects the player library to the libraries below it: the file layer's media check reads a
/// text's recorded media path and assigns a newly chosen recording through the data model.
/// Called once at start-up and by the main of every test program that links this library.
/// Main thread only.
void installPlayer();
