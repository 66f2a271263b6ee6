#pragma once

/// Connects the editor library to the libraries below it: the document model's fixed-width
/// wrapping measures as the editor's styled text does (`StyledTextLines`).
///
/// Called once at start-up (`registerUserInterface`) and by the main of every test program that
/// links this library; calling it again installs a new instance. Main thread only.
void installEditor();
