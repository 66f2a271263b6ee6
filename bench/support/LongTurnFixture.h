#pragma once

#include <memory>
#include <vector>

class Code;
class Person;
class Project;
class Text;

/// One speaker's long turn, as a transcriber who keeps a whole interview in one paragraph has
/// it: texts of one paragraph each, opened by a speaker mark ("Anna") and a timestamp, with a
/// timestamp before every 200th word and words of prose of many lengths; the coded texts hold
/// three codings over a third, a half and a third of the turn, two of them overlapping. The texts
/// in `texts`: 20,000 words coded, 20,000 words without codings, 2,000 words coded. Built once
/// per process, deterministically, with a command stack; the codes are in the project's tree.
struct LongTurnFixture {
    static constexpr int LONG_WORDS = 20000;
    static constexpr int SHORT_WORDS = 2000;

    std::shared_ptr<Project> project;
    /// The 20,000-word turn with codings, the same without, the 2,000-word turn with codings.
    std::vector<std::shared_ptr<Text>> texts;
    std::shared_ptr<Person> speaker;
    std::vector<std::shared_ptr<Code>> codes;

    static LongTurnFixture& get();
};
