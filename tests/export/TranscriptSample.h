#pragma once

#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <memory>
#include <string>
#include <vector>

/// Transcripts for the text exporters: paragraphs with speakers, timestamps, styles and
/// characters that need care in XML (specials, non-ASCII, astral, controls).
struct TranscriptSample {
    static constexpr wchar_t PAR = 0x2029;
    static constexpr wchar_t TS = 62581;

    std::shared_ptr<Project> project = ProjectRegistry::create();

    TranscriptSample() { CommandRegistry::createCommandStack(project); }
    ~TranscriptSample() { ProjectRegistry::remove(project); }

    /// A text of the paragraphs; `stamps` are (position, milliseconds) of timestamp signs that
    /// the paragraphs already hold; speakers ("Name: " at a paragraph start) are detected.
    std::shared_ptr<Text> text(const std::wstring& title,
                               const std::vector<std::wstring>& paragraphs,
                               const std::vector<std::pair<int, long>>& stamps = {},
                               bool speakers = false)
    {
        std::wstring content;
        std::vector<int> starts;
        for (const std::wstring& paragraph : paragraphs) {
            if (!starts.empty()) {
                content += PAR;
            }
            starts.push_back(static_cast<int>(content.size()));
            content += paragraph;
        }
        auto made = DocumentRegistry::createText(title, content, starts, project);
        DocumentRegistry::insert(made, -1, project, false);
        std::vector<TimestampEntry> entries;
        for (const auto& [position, millis] : stamps) {
            entries.push_back({position, Timestamp(millis)});
        }
        if (!entries.empty()) {
            made->bulkInsertTimestamps(entries);
        }
        if (speakers) {
            SpeakerDetection::detectAndInsertPersons(made, 10, nullptr);
        }
        return made;
    }

    static int find(const std::shared_ptr<Document>& document, const std::wstring& part)
    {
        return static_cast<int>(document->getContent().find(part));
    }

    /// The transcript that the reader checks open: styles, a timestamp, two speakers, an empty
    /// paragraph between, specials, non-ASCII, an astral and a control character.
    std::shared_ptr<Text> rich()
    {
        const std::wstring first = L"Anna: Good morning. " + std::wstring(1, TS) + L" How are you?";
        auto made =
            text(L"Rich",
                 {first, L"", L"Ben: Fine & <you>? Gr\u00fc\u00dfe \U0001F600\x01!", L"Anna: Bye."},
                 {{static_cast<int>(first.find(TS)), 3723004}}, true);
        made->addStyling(Range(find(made, L"Good"), 4), Style::BOLD);
        made->addStyling(Range(find(made, L"morning"), 7), Style::ITALIC);
        made->addStyling(Range(find(made, L"Fine"), 4), Style::UNDERLINE);
        made->addStyling(Range(find(made, L"Bye"), 3), Style::EMPHASIS);
        return made;
    }
};
