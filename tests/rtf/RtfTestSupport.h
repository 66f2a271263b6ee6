#pragma once

#include "rtf/Q7Document.h"

#include <sstream>
#include <string>

/// The document's text with each formatted element written as "[names:text]" (names of the
/// active commands, comma-separated, in order); unformatted text stands as it is. Empty
/// elements vanish.
inline std::string renderQ7Document(const Q7Document& document)
{
    std::string result;
    for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
        const auto& element = **it;
        if (element.getWidth() == 0) {
            continue;
        }
        if (element.getActiveCommandsBegin() == element.getActiveCommandsEnd()) {
            result += element.getText();
            continue;
        }
        std::string names;
        for (auto c = element.getActiveCommandsBegin(); c != element.getActiveCommandsEnd(); ++c) {
            std::ostringstream name;
            name << (*c)->getCommandEnum();
            names += (names.empty() ? "" : ",") + name.str();
        }
        result += "[" + names + ":" + element.getText() + "]";
    }
    return result;
}
