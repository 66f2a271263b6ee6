#pragma once

#include <optional>
#include <string>

/// Document text prepared for the AI service, step by step: paragraph signs become blank lines,
/// runs of blank lines are shortened, white space at the ends goes, and on request every
/// paragraph is numbered "[1] ", "[2] ", ... so that the model can name paragraphs. Each step
/// changes the text in place and returns the transformer, so steps chain. A plain value.
class ContentTransformer {
public:
    explicit ContentTransformer(std::wstring text) : m_text(std::move(text)) {}

    /// Every run of paragraph signs becomes one.
    ContentTransformer& collapseConsecutiveParagraphs();
    /// Every paragraph sign becomes two line feeds.
    ContentTransformer& convertParagraphsToNewlines();
    /// Every run of three or more line feeds becomes two.
    ContentTransformer& collapseMultipleNewlines();
    ContentTransformer& trimTrailingWhitespace();
    ContentTransformer& trimLeadingWhitespace();
    ContentTransformer& trim();
    /// CR LF and single CR become LF.
    ContentTransformer& normalizeLineEndings();
    /// Removes the white space directly before each line feed (not across line feeds).
    ContentTransformer& trimWhitespaceBeforeNewlines();

    /// The four steps every text takes before it is sent: collapse paragraphs, paragraphs to
    /// line feeds, collapse line feeds, trim the end.
    ContentTransformer& prepareForTransmission();
    ContentTransformer& toAIContribution() { return prepareForTransmission(); }
    /// `toAIContribution`, then the paragraphs numbered from `firstNumber`.
    ContentTransformer& toAIQuery(int firstNumber);
    /// Writes "[n] " at the start of every paragraph (after a blank line or a paragraph sign)
    /// that holds a character; afterwards `getLastParagraphNumber` is the next number.
    ContentTransformer& addParagraphNumbers(int firstNumber);

    const std::wstring& result() const { return m_text; }
    operator std::wstring() const { return m_text; }
    std::wstring& text() { return m_text; }
    /// The number the next paragraph would get; empty until paragraph numbers were added.
    const std::optional<int>& getLastParagraphNumber() const { return m_lastParagraphNumber; }
    void setLastParagraphNumber(int number) { m_lastParagraphNumber = number; }

private:
    std::wstring m_text;
    std::optional<int> m_lastParagraphNumber;
};
