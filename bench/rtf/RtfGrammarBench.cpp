#include "rtf/RtfGrammar.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// The head of a document as word processors write it: tables broken into lines, an ignored
/// generator, an info group with a document comment.
const std::string HEAD = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n"
                         "{\\fonttbl\r\n{\\f0\\froman\\fcharset0{\\*\\panose 02020603050405020304}"
                         "Times New Roman;}\r\n{\\f1\\fswiss\\fcharset204 Arial;}\r\n}\r\n"
                         "{\\colortbl;\\red255\\green0\\blue0;}\r\n"
                         "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading;}}\r\n"
                         "{\\*\\generator Writer;}\r\n"
                         "{\\info{\\title Interview}{\\doccomm TS:hh:mm:ss}}\r\n";

/// One paragraph with formatting, escapes, a code page switch and, every fourth time, a
/// picture with hex data.
std::string paragraph(int number)
{
    std::string text = "\\pard\\plain\\f0\\fs24 Speaker " + std::to_string(number) +
                       ": {\\b bold} and {\\i italic} caf\\'e9 \\u8364? {\\f1 \\'cf\\'f0}\r\n"
                       "text that goes on for a while\\tab after a tab\\par\r\n";
    if (number % 4 == 0) {
        text += "{\\*\\shppict{\\pict\\pngblip\\picw10\\pich10\r\n";
        for (int line = 0; line < 4; ++line) {
            text += "89504e470d0a1a0a0000000d4948445200000010000000100802000000909168\r\n";
        }
        text += "}}\r\n";
    }
    return text;
}

/// A document of at least `size` bytes; closed, or cut off after `size` bytes inside a
/// paragraph (as a truncated file is), which the parse must reject.
std::string document(std::size_t size, bool closed)
{
    std::string text = HEAD;
    for (int number = 0; text.size() < size; ++number) {
        text += paragraph(number);
    }
    if (!closed) {
        text.resize(size);
        return text;
    }
    return text + "}";
}

std::string unclosed(const std::string& level, int depth)
{
    std::string text = "{\\rtf1 ";
    for (int i = 0; i < depth; ++i) {
        text += level;
    }
    return text;
}

void parseRepeatedly(benchmark::State& state, const std::string& input, bool expected)
{
    for (auto _ : state) {
        Q7Document document;
        const bool ok = RtfGrammar::parse(input, document);
        if (ok != expected) {
            state.SkipWithError("unexpected parse result");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
    state.SetComplexityN(static_cast<std::int64_t>(input.size()));
}

}  // namespace

// A complete document, for comparison with the truncated ones.
static void BM_ParseDocument(benchmark::State& state)
{
    parseRepeatedly(state, document(static_cast<std::size_t>(state.range(0)), true), true);
}
BENCHMARK(BM_ParseDocument)->RangeMultiplier(2)->Range(1 << 17, 1 << 20)->Complexity();

// A truncated document leaves its outermost group and a paragraph open.
static void BM_ParseTruncatedDocument(benchmark::State& state)
{
    parseRepeatedly(state, document(static_cast<std::size_t>(state.range(0)), false), false);
}
BENCHMARK(BM_ParseTruncatedDocument)->RangeMultiplier(2)->Range(1 << 17, 1 << 20)->Complexity();

// Unclosed nested ignored groups once took time exponential in their depth (20 levels: half a
// second, each two more: four times as long); the depth is limited to the allowed nesting.
static void BM_ParseUnclosedIgnoredGroups(benchmark::State& state)
{
    parseRepeatedly(state, unclosed("{\\comment ", static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_ParseUnclosedIgnoredGroups)->DenseRange(20, 120, 20)->Complexity();

// A truncated file with nested pictures, each with a line of data.
static void BM_ParseUnclosedNestedPictures(benchmark::State& state)
{
    parseRepeatedly(state,
                    unclosed("{\\*\\shppict{\\pict\\pngblip\r\n89504e470d0a1a0a\r\n",
                             static_cast<int>(state.range(0))),
                    false);
}
BENCHMARK(BM_ParseUnclosedNestedPictures)->DenseRange(10, 60, 10)->Complexity();

// Font tables nested in font entries without semicolons were read again level by level.
static void BM_ParseNestedFontEntries(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    std::string input = unclosed("{\\fonttbl{\\f0 ", depth) + "x";
    input += std::string(static_cast<std::size_t>(depth) * 2, '}') + "}";
    parseRepeatedly(state, input, true);
}
BENCHMARK(BM_ParseNestedFontEntries)->DenseRange(10, 60, 10)->Complexity();
