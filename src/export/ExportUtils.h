#pragma once

#include <list>
#include <memory>
#include <string>

class Coding;
class Passage;

/// The text of coded passages as the passage sheet of the workbook export shows it: speaker
/// marks and timestamps written out, paragraphs as blank lines, and the passage's reference in
/// parentheses. All results are UTF-8.
class ExportUtils {
public:
    ExportUtils() = delete;

    static std::string extractTextContent(const std::shared_ptr<Passage>& passage);
    /// The texts of the present passages, separated by a blank line, trimmed.
    static std::string combinePassages(const std::list<std::shared_ptr<Passage>>& passages);
    static std::string combineCodings(const std::list<std::shared_ptr<Coding>>& codings);
};
