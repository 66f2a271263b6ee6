#pragma once

#include <optional>
#include <string>

/// The text of a document prepared for an AI request: a copy of the text and the number of the
/// last paragraph when paragraph numbers were added. Until a preparation ran, `result()` is the
/// text as given. A plain value.
class ContentTransformer {
public:
    explicit ContentTransformer(std::wstring text) : m_text(std::move(text)) {}

    /// Prepares the text for an AI query: runs of paragraph signs and line feeds become one line
    /// feed, trailing white space goes, and each line starts with "[n] " numbered from
    /// `firstNumber`. An empty or blank text stays empty.
    ContentTransformer& toAIQuery(int firstNumber);
    /// Prepares the text as a contribution to an AI dialog: runs of paragraph signs and line
    /// feeds become one line feed and trailing white space goes.
    ContentTransformer& toAIContribution();

    /// The prepared text.
    const std::wstring& result() const { return m_text; }
    std::wstring& text() { return m_text; }
    /// The number of the last paragraph; empty until paragraph numbers were added.
    const std::optional<int>& getLastParagraphNumber() const { return m_lastParagraphNumber; }
    void setLastParagraphNumber(int number) { m_lastParagraphNumber = number; }

private:
    std::wstring m_text;
    std::optional<int> m_lastParagraphNumber;
};
