#pragma once

/// Set-up of the data model for work without the application shell and without windows (tools
/// and tests); the application's own start-up runs a longer sequence of its own.
class DataInits {
public:
    DataInits() = delete;

    /// Loads the main preferences from the user's settings directory (the user's configuration
    /// directory + "q7"; not created, so without it the defaults stay), builds the text table of
    /// the chosen language (English when none is chosen; no dialog), creates the project
    /// mutator, creates an empty project and makes it the active one, and creates the null code
    /// and the group registry updater. Creates `mainPrefs` and `languagePrefs`, so it runs
    /// before any use of them, on the thread that owns the data model.
    static void initBasicProject();
};
