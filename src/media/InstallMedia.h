#pragma once

/// Connects the media engine to the libraries below it: the data model's media-length probe
/// asks `MediaUtils`. Called once at start-up and by the main of every test program that links
/// this library. Main thread only.
void installMedia();
