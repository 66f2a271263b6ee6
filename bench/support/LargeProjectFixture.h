#pragma once

#include <memory>
#include <vector>

class Code;
class Document;
class Project;

/// A large coded project for the benchmarks of passages, project files and snapshots: 200 texts of
/// 50,000 characters, 2,000 codes, 100,000 codings and 10,000 comments, spread evenly; the first
/// text is dense (2,000 passages). Built once per process and scale, deterministically, with a
/// command stack. A `scale` of 4 makes four times the texts, codes, codings and comments, each
/// text alike, for measuring how a cost grows with the project.
struct LargeProjectFixture {
    std::shared_ptr<Project> project;
    std::vector<std::shared_ptr<Document>> texts;
    std::vector<std::shared_ptr<Code>> codes;

    static LargeProjectFixture& get(int scale = 1);
    /// The same fixture with its codes hung into the project's code tree, as a loaded project
    /// holds them (the saving and snapshot measurements need the tree).
    static LargeProjectFixture& getWithCodeTree(int scale = 1);
    /// A new fixture of one `divisor`-th of the size, its codes in the code tree (not kept: for a
    /// test whose project must take a while to write, not as long as the whole fixture).
    static LargeProjectFixture makePart(int divisor);
};

/// Hangs the codes, which are in no tree yet, under the project's root code and lists them, as a
/// loaded project holds them; nothing when the root code has children already.
void hangCodesIntoTree(const std::shared_ptr<Project>& project,
                       const std::vector<std::shared_ptr<Code>>& codes);
