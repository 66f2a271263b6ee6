#pragma once

#include "utils/PreferenceMap.h"

/// The text tables of the user interface: each builds and returns a new map of text keys to the
/// texts of one language. English holds every key; the others are laid over it, so a key they
/// lack keeps its English text.
preferenceMap get_en_lang();
preferenceMap get_de_lang();
preferenceMap get_fr_lang();
preferenceMap get_es_lang();
preferenceMap get_pt_lang();
preferenceMap get_tr_lang();
