#pragma once

// The compiled word and pause patterns of document content. Kept apart from utils/Definitions.h
// so that only the files that match words pay for the regular-expression headers.
//
// Threads: the expressions are built before any code of an including file runs and never
// change; any thread may match them at the same time.

#include "utils/Definitions.h"

#include <boost/regex.hpp>

/// One word of a document's content (see `WORD_REGEX_STRING`).
inline const boost::wregex WORD_REGEX{WORD_REGEX_STRING};
/// A pause of dots in parentheses; group 1 holds the dots.
inline const boost::wregex BREAK1_REGEX{BREAK1_REGEX_STRING};
/// A pause of whole seconds in parentheses; group 1 holds the number.
inline const boost::wregex BREAK2_REGEX{BREAK2_REGEX_STRING};
