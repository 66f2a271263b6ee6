#pragma once

#include <list>
#include <string>

/// How one code appears on the print page: its number in the code system, the id of its entry
/// there (the target of its code links) and the classes of its colour and indent. A default
/// record (a code unknown to the page) names classes no rule defines.
class CodeStyle {
public:
    CodeStyle() = default;
    /// The record of the code at `coordinate` (one-based child indexes from the top level down)
    /// whose colour has the page's number `colourNumber`.
    CodeStyle(int colourNumber, const std::list<int>& coordinate);

    std::string getCoordinate() const { return coordinate; }
    std::string getCodeId() const { return codeId; }
    std::string getBorderStyle() const { return borderStyle; }
    std::string getBackgroundStyle() const { return backgroundStyle; }
    std::string getTextStyle() const { return textStyle; }
    std::string getIndentStyle() const { return indentStyle; }

    /// By code id, byte by byte.
    bool operator<(const CodeStyle& other) const { return codeId < other.codeId; }

    /// Sets the coordinate text: the indexes joined by "-".
    void buildCoordinate(const std::list<int>& indexes);

private:
    std::string coordinate;
    std::string codeId = "c_0";
    std::string borderStyle = "bc0";
    std::string backgroundStyle = "bgc0";
    std::string textStyle = "tc0";
    std::string indentStyle = "indent-level0";
};
