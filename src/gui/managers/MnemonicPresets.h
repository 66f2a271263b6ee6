#pragma once

#include <string>

/// The built-in text substitution presets, each a JSON text in the form that
/// `Mnemonics::importJsonPresetFromString` reads.
namespace MnemonicPresets {

/// Common German misspellings and their correct words (389 entries, the last one empty).
const std::string& autocorrectionDe();
/// Simple transcription rules.
const std::string& marvikTosh();
/// The symbols of a conversation-analysis transcription notation with explanations.
const std::string& zedidazoz();

}  // namespace MnemonicPresets
