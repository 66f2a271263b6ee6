#pragma once

/// Lets the application clipboard read documents, persons and timestamps of the data model
/// (`DataClipboardModel`), so copying from a text carries its content.
///
/// Called once at start-up by the application and by the main of every test program that links
/// this library; calling it again changes nothing. Main thread only.
void installClipboard();
