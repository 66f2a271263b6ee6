#pragma once

#include <boost/filesystem/path.hpp>

/// The settings folder of this test run: `mainPrefs` is read from and saved into it, and
/// `languagePrefs` holds the English text table. Both are set up once, before the first test,
/// so the file-kind tables (built on first use) get their English descriptions.
const boost::filesystem::path& testSettingsDir();
