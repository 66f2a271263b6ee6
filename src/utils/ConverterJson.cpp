// Kept apart from Converter.cpp so that only programs that write JSON link jansson.
#include "utils/Converter.h"

#include <jansson.h>

#include <cstdlib>
#include <memory>

std::string Converter::json2str(const json_t* value)
{
    if (value == nullptr) {
        return {};
    }
    const std::unique_ptr<char, decltype(&std::free)> text(json_dumps(value, 0), &std::free);
    return text ? std::string(text.get()) : std::string();
}
