# Turns the built-in SVG images into C++: run as
#   cmake -DLIST=<images.list> -DSVG_DIR=<folder> -DOUTPUT=<file.cpp> -P EmbedSvg.cmake
# Each line "RESOURCE file" of the list becomes a file-local string <file>_svg holding
# <folder>/<file>.svg and the resource ImageResources::RESOURCE built from it.
file(STRINGS "${LIST}" lines REGEX "^[A-Z]")
set(strings "")
set(resources "")
set(entries "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([A-Z0-9_]+)[ \t]+([a-z0-9_]+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "Bad line in ${LIST}: ${line}")
  endif()
  set(resource "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  file(READ "${SVG_DIR}/${name}.svg" svg)
  string(FIND "${svg}" ")q7svg\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name}.svg contains the string delimiter")
  endif()
  string(APPEND strings "const std::string ${name}_svg = R\"q7svg(${svg})q7svg\";\n\n")
  string(APPEND resources
         "Q7ImageResource* const ImageResources::${resource} = new Q7ImageResource(${name}_svg);\n")
  string(APPEND entries "        {\"${resource}\", ImageResources::${resource}},\n")
endforeach()
set(content "// Generated from src/gui/images/svg by EmbedSvg.cmake; do not edit.
#include \"gui/images/ImageResources.h\"

#include <string>

namespace {

${strings}}  // namespace

// Created during static initialisation and never destroyed.
${resources}
const std::vector<std::pair<std::string, Q7ImageResource*>>& ImageResources::all()
{
    static const std::vector<std::pair<std::string, Q7ImageResource*>> images{
${entries}    };
    return images;
}
")
file(WRITE "${OUTPUT}" "${content}")
