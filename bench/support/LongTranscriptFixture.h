#pragma once

#include <memory>
#include <vector>

class Code;
class Person;
class Project;
class Text;

/// The long transcript of the editor benchmarks: one text of exactly 1,000,000 characters in
/// 8,000 planned paragraphs (7,822 remain once the length is fitted), each opened by a speaker
/// mark (four persons) and a timestamp; words from a fixed vocabulary with accented letters and a
/// few astral characters; bold and italic runs; 10,000 codings of 200 codes (up to six overlap at
/// a point); 1,000 comments with a memo each. What is planned for a paragraph past the last one
/// goes to the paragraph as many places on from the first.
/// Built once per process, deterministically (fixed seed), with a command stack.
struct LongTranscriptFixture {
    static constexpr int LENGTH = 1000000;
    static constexpr int PARAGRAPHS = 8000;
    static constexpr int CODES = 200;
    static constexpr int CODINGS = 10000;
    static constexpr int COMMENTS = 1000;
    static constexpr int MAX_OVERLAP = 6;

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    std::vector<std::shared_ptr<Person>> persons;
    std::vector<std::shared_ptr<Code>> codes;

    static LongTranscriptFixture& get();
};
