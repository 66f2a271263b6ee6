/*
 * Supplies the built-in substitution lists as JSON text, one accessor per list. Two of the texts
 * are function-local statics, created on the first call and then kept for the rest of the program,
 * while the third is a constant that belongs to `Mnemonics`. All three return references, so
 * callers share one string and must copy it before changing anything.
 */
#include "gui/managers/MnemonicPresets.h"

#include "data/Mnemonics.h"
#include "gui/managers/MnemonicAutocorrectionDe.h"

namespace MnemonicPresets {

const std::string& autocorrectionDe()
{
    // The preset is built once, on the first call; C++ makes this initialisation thread-safe, and
    // later calls return the same string.
    static const std::string preset = buildAutocorrectionDePreset();
    return preset;
}

const std::string& marvikTosh()
{
    return Mnemonics::presetMarvikTosh;
}

// clang-format off
const std::string& zedidazoz()
{
    // The adjacent literals join into one JSON array, so every entry but the last needs its
    // trailing comma. The line breaks between entries are plain JSON whitespace.
    static const std::string preset =
        "\n"
        "[{\"text\": \"(.) <-- A full stop inside brackets denotes a micro pause, a notable pause but of no significant length.\", \"mnemonic\": \"k1\"},\n"
        "{\"text\": \"[ <-- Square brackets denote a point where overlapping speech occurs.\", \"mnemonic\": \"k2\"},\n"
        "{\"text\": \"< > <-- Arrows in this direction show that the pace of the speech has slowed down\", \"mnemonic\": \"k3\"},\n"
        "{\"text\": \"( ) <-- Where there is space between brackets denotes that the words spoken here were too unclear to transcribe\", \"mnemonic\": \"k4\"},\n"
        "{\"text\": \"(( )) <-- Where double brackets appear with a description inserted denotes some contextual information where no symbol of representation was available.\", \"mnemonic\": \"k5\"},\n"
        "{\"text\": \"\u2191 <-- When an upward arrow appears it means there is a rise in intonation\", \"mnemonic\": \"k6\"},\n"
        "{\"text\": \"\u2193 <-- When a downward arrow appears it means there is a drop in intonation\", \"mnemonic\": \"k7\"},\n"
        "{\"text\": \"\u2192 <-- An arrow like this denotes a particular sentence of interest to the analyst\", \"mnemonic\": \"k8\"},\n"
        "{\"text\": \"(h) <-- When a bracketed \u2018h\u2019 appears it means that there was laughter within the talk - Hum(h)our\", \"mnemonic\": \"k9\"},\n"
        "{\"text\": \"= <-- The equal sign represents latched speech, a continuation of talk\", \"mnemonic\": \"k10\"},\n"
        "{\"text\": \":: <-- Colons appear to represent elongated speech, a stretched sound\", \"mnemonic\": \"k11\"},\n"
        "{\"text\": \"Source: https://en.wikipedia.org/wiki/Jefferson_Transcription_System\", \"mnemonic\": \"k12\"}]\n";
    return preset;
}
// clang-format on

}  // namespace MnemonicPresets
