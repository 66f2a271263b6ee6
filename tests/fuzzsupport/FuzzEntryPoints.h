#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The entry points of the fuzz targets: each hands one input to one parser the way the program
/// hands it a file and cleans up afterwards. The libFuzzer programs in fuzz/ call them, and so
/// does the regression test, which replays the committed inputs under fuzz/regression/<name>/.
///
/// An entry returns when the parser has dealt with the input: accepted or refused, as the parser
/// reports it. A crash, a hang, a sanitizer report, an exception that the parser promises not to
/// throw, or a broken promise that the entry checks is a fault of the parser. Main thread; one
/// input at a time.
namespace FuzzEntryPoints {

/// One parser.
struct Target {
    /// The folder of its regression inputs and the name of its fuzz program ("q7_fuzz_<name>").
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

/// Prepares the process once: the XML library, and a log that drops its messages.
void setUp();

/// The RTF grammar.
void rtf(const std::uint8_t* data, std::size_t size);
/// The .docx reader; its documented refusal (`std::runtime_error`) is an answer, not a fault.
void docx(const std::uint8_t* data, std::size_t size);
/// The reader of the program's own project files, into a new project.
void projectFile(const std::uint8_t* data, std::size_t size);
/// The REFI-QDA reader: an archive when the input starts like a zip file, else a code book.
void refi(const std::uint8_t* data, std::size_t size);
/// The transcription-job result reader, with four combinations of placement and pause options.
void jobJson(const std::uint8_t* data, std::size_t size);
/// The plain text import of a .txt file into a new project; the file must be imported, and its
/// text must hold no NUL character.
void plainText(const std::uint8_t* data, std::size_t size);
/// The preference file reader; a read must survive writing and reading again unchanged.
void preferences(const std::uint8_t* data, std::size_t size);
/// The reader of the transcription service's job list answer, each element written into a
/// job record as the status poll does; only a list may name jobs, and only a complete one
/// reports no problem.
void jobList(const std::uint8_t* data, std::size_t size);

/// Every target.
const std::vector<Target>& targets();

}  // namespace FuzzEntryPoints
