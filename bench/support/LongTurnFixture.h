#pragma once

#include <memory>
#include <vector>

class Code;
class Person;
class Project;
class Text;

/// One speaker's long turn, as a transcriber who keeps a whole interview in one paragraph has
/// it: a project with one text of one paragraph, opened by a speaker mark ("Anna") and a
/// timestamp, with a timestamp before every 200th word and words of prose of many lengths. A
/// coded turn holds three codings over a third, a half and a third of it, two of them
/// overlapping. Each kind is built once per process, deterministically, with a command stack;
/// its codes are in the project's tree.
struct LongTurnFixture {
    enum class Kind { LONG_CODED = 0, LONG = 1, SHORT_CODED = 2 };
    static constexpr int LONG_WORDS = 20000;
    static constexpr int SHORT_WORDS = 2000;

    std::shared_ptr<Project> project;
    std::shared_ptr<Text> text;
    std::shared_ptr<Person> speaker;
    std::vector<std::shared_ptr<Code>> codes;

    /// 20,000 words with codings, 20,000 words without, 2,000 words with codings.
    static LongTurnFixture& get(Kind kind);
};
