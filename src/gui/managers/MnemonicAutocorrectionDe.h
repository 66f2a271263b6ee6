#pragma once

#include <string>

/// The preset text of the German autocorrection list: four symbol entries, the misspellings in
/// the order of their lower-cased form, and a closing empty entry; objects written without
/// blanks after colons and commas.
std::string buildAutocorrectionDePreset();
