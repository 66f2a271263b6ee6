#pragma once

#include <span>
#include <string_view>

/// One grammar file compiled into the program: its file name (without directory) and its
/// complete text.
struct BuiltinGrammar {
    std::string_view fileName;
    std::string_view text;
};

/// Every grammar file of the program's grammar folder, compiled in at build time, sorted by file
/// name. Constant data: valid for the whole run, also during static initialisation; any thread.
std::span<const BuiltinGrammar> builtinGrammars();

/// The text of the grammar file with that name; empty when there is none.
std::string_view builtinGrammar(std::string_view fileName);
