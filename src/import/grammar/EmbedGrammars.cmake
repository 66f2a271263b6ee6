# Compiles the grammar files (*.xsd) of this folder into the program.
#
# Included from src/import/CMakeLists.txt, q7_embed_grammars(<target> <folder>) adds a build step
# that writes BuiltinGrammars.cpp into the build tree and adds it to the target. Run as a script
# (cmake -DOUTPUT=<file> -DINPUTS=<files> -P EmbedGrammars.cmake) it writes that file: one raw
# string literal per grammar, defining builtinGrammars() of BuiltinGrammars.h. A grammar that
# contains the literal's closing delimiter stops the build.

set(Q7_GRAMMAR_DELIMITER "q7xsd")

if(CMAKE_SCRIPT_MODE_FILE)
  list(SORT INPUTS)
  set(body "// Generated from the grammar files by EmbedGrammars.cmake. Do not edit.\n")
  string(APPEND body "#include \"import/grammar/BuiltinGrammars.h\"\n\n#include <array>\n\nnamespace {\n\n")
  set(entries "")
  set(index 0)
  foreach(input IN LISTS INPUTS)
    file(READ "${input}" text)
    string(FIND "${text}" ")${Q7_GRAMMAR_DELIMITER}\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${input} contains the delimiter )${Q7_GRAMMAR_DELIMITER}\"")
    endif()
    get_filename_component(name "${input}" NAME)
    string(APPEND body "constexpr char kGrammar${index}[] = R\"${Q7_GRAMMAR_DELIMITER}(${text})${Q7_GRAMMAR_DELIMITER}\";\n\n")
    string(APPEND entries "    BuiltinGrammar{\"${name}\", std::string_view(kGrammar${index}, sizeof(kGrammar${index}) - 1)},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND body "constexpr std::array<BuiltinGrammar, ${index}> kGrammars{{\n${entries}}};\n\n")
  string(APPEND body "}  // namespace\n\n")
  string(APPEND body "std::span<const BuiltinGrammar> builtinGrammars()\n{\n    return kGrammars;\n}\n\n")
  string(APPEND body "std::string_view builtinGrammar(std::string_view fileName)\n{\n")
  string(APPEND body "    for (const BuiltinGrammar& grammar : kGrammars) {\n")
  string(APPEND body "        if (grammar.fileName == fileName) {\n            return grammar.text;\n        }\n    }\n")
  string(APPEND body "    return {};\n}\n")
  # Rewriting an unchanged file would rebuild the library for nothing.
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL body)
    file(WRITE "${OUTPUT}" "${body}")
  endif()
  return()
endif()

set(Q7_EMBED_GRAMMARS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(q7_embed_grammars target folder)
  file(GLOB grammars CONFIGURE_DEPENDS ${folder}/*.xsd)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/BuiltinGrammars.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DINPUTS=${grammars}" -P ${Q7_EMBED_GRAMMARS_SCRIPT}
    DEPENDS ${grammars} ${Q7_EMBED_GRAMMARS_SCRIPT}
    COMMENT "Compiling the grammar files into the program"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
