#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

/// The files of the end-to-end measurement, written into one folder: the long transcript of
/// `bench/support` saved as a project (its text tied to a recording), the same text as plain text
/// for the other editors, the recording (a quiet tone), and a settings folder that starts q7 in
/// English without questions. Both projects get a code without codings at the top of their code
/// system (`FRESH_CODE`), so that every selection the coding rows code with it is a new coding.
struct EndToEndFixture {
    static constexpr const char* FRESH_CODE = "Fresh code";

    boost::filesystem::path folder;
    boost::filesystem::path project;
    boost::filesystem::path plainText;
    boost::filesystem::path recording;
    boost::filesystem::path config;
    boost::filesystem::path home;

    /// Writes everything into `folder` (created when missing); throws when a file cannot be
    /// written.
    static EndToEndFixture write(const boost::filesystem::path& folder);

    /// The large project of `bench/support` (200 texts, 2,000 codes, 100,000 codings; the first
    /// text dense) saved as a project into `folder`; its path. Throws when it cannot be written.
    static boost::filesystem::path writeLargeProject(const boost::filesystem::path& folder);

    /// The projects of one speaker's long turn (`LongTurnFixture`): 20,000 words with codings,
    /// 20,000 words without, 2,000 words with codings, in that order, saved into `folder`.
    /// Throws when one cannot be written.
    static std::vector<boost::filesystem::path>
    writeLongTurnProjects(const boost::filesystem::path& folder);

    /// How many codings of `FRESH_CODE` a saved project file holds; -1 when the file cannot be
    /// read or names no such code.
    static int countFreshCodings(const boost::filesystem::path& project);
};
