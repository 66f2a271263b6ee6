#pragma once

#include <string>

/// Builds a document paragraph by paragraph. Texts are UTF-8; the builder alone escapes and
/// serialises them. Every operation returns the builder so that calls can be chained. Not
/// shared between threads.
class DocumentBuilder {
public:
    virtual ~DocumentBuilder() = default;

    /// Appends a run without properties to the current paragraph.
    virtual DocumentBuilder& addText(const std::string& text) = 0;
    /// Appends a run with the style bits of `DocxParagraph` to the current paragraph.
    virtual DocumentBuilder& addText(const std::string& text, unsigned char bits) = 0;
    virtual DocumentBuilder& newPage() = 0;
    virtual DocumentBuilder& newStandardParagraph() = 0;
    virtual DocumentBuilder& newMemoParagraph() = 0;
    virtual DocumentBuilder& newCommentParagraph() = 0;
    virtual DocumentBuilder& newLine() = 0;
    virtual DocumentBuilder& insertTitle(const std::string& text) = 0;
    virtual DocumentBuilder& insertSubtitle(const std::string& text) = 0;
    virtual DocumentBuilder& insertHeading(const std::string& text, unsigned char level) = 0;
};
