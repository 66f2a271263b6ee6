#pragma once

/// Starts the GUI library once (measuring text and showing windows need it); aborts the run
/// without a display.
void ensureGui();
