#pragma once

// Files of the shapes that once held a reader for minutes or were refused for the wrong reason:
// deep nesting, numbers beyond their texts, thousands of styles, a Word document in UTF-16 with
// a document type, a compound file in place of a package, an RTF parameter beyond 32 bits and
// an archive entry that lies about its size. The readers' tests build them at the sizes they
// need; the fuzz regression inputs under fuzz/regression are written from `regressionInputs()`
// (see ReaderRegressionInputsTest).

#include "import/ImportTestSupport.h"
#include "import/RefiTestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace HostileReaderInputs {

constexpr const char* WORD_NAMESPACE =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

/// `text` repeated `count` times.
inline std::string repeated(const std::string& text, int count)
{
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

/// A .docx package of the document part's body and, when given, the styles part's entries.
inline std::string docx(const std::string& body, const std::string& styles = {})
{
    std::vector<std::pair<std::string, std::string>> parts = {
        {"word/document.xml",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + WORD_NAMESPACE +
             "><w:body>" + body + "</w:body></w:document>"}};
    if (!styles.empty()) {
        parts.emplace_back("word/styles.xml", std::string("<w:styles ") + WORD_NAMESPACE + ">" +
                                                  styles + "</w:styles>");
    }
    return zipPackage(parts);
}

/// One paragraph whose runs nest `depth` deep, the text in the innermost.
inline std::string docxNestingRuns(int depth)
{
    return docx("<w:p>" + repeated("<w:r>", depth) + "<w:t>deep</w:t>" + repeated("</w:r>", depth) +
                "</w:p>");
}

/// `count` bold character styles "s0" … and one paragraph per style that refers to it, the
/// last style first, so that each lookup of a search in order would walk the whole list.
inline std::string docxWithManyStyles(int count)
{
    std::string styles;
    std::string body;
    for (int i = 0; i < count; ++i) {
        styles +=
            "<w:style w:styleId=\"s" + std::to_string(i) + "\"><w:rPr><w:b/></w:rPr></w:style>";
        body += "<w:p><w:r><w:rPr><w:rStyle w:val=\"s" + std::to_string(count - 1 - i) +
                "\"/></w:rPr><w:t>x</w:t></w:r></w:p>";
    }
    return docx(body, styles);
}

/// A package whose document part is UTF-16 (with its byte-order mark), with a document type
/// declaration when `withDoctype`: its "<!DOCTYPE" shows in no byte search for ASCII.
inline std::string docxUtf16(bool withDoctype)
{
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") +
                            (withDoctype ? "<!DOCTYPE w:document [<!ENTITY e \"entity\">]>" : "") +
                            "<w:document " + WORD_NAMESPACE + "><w:body><w:p><w:r><w:t>" +
                            (withDoctype ? "&e;" : "wide") +
                            "</w:t></w:r></w:p></w:body></w:document>";
    std::string utf16 = "\xFF\xFE";
    for (const char c : xml) {
        utf16 += c;
        utf16 += '\0';
    }
    return zipPackage({{"word/document.xml", utf16}});
}

/// The start of a compound file, as Word writes a document with a password ("EncryptedPackage"
/// among the stream names of its directory) or in its older binary format ("WordDocument").
inline std::string compoundFile(bool encrypted)
{
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.resize(1024, '\0');
    for (const char c : std::string(encrypted ? "EncryptedPackage" : "WordDocument")) {
        bytes += c;
        bytes += '\0';
    }
    bytes.resize(2048, '\0');
    return bytes;
}

/// A project file of one text ("a b c") and one code around the text's elements (`parts`:
/// stylings, codings, timestamps, comments in that order) and `inParagraph` inside its
/// paragraph.
inline std::string project(const std::string& parts, const std::string& inParagraph = "a b c")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion>"
           "<q7:persons/><q7:metaInfos/><q7:texts><q7:text id=\"t_0\" title=\"T\"><q7:content>"
           "<q7:p>" +
           inParagraph + "</q7:p></q7:content>" + parts +
           "</q7:text></q7:texts><q7:dialogs/><q7:codes><q7:code id=\"c_0\" name=\"A\" "
           "pos=\"0\"/></q7:codes><q7:groups/></q7:project>\n";
}

/// A project whose text's paragraph holds elements nested `depth` deep.
inline std::string projectNestedDeep(int depth)
{
    return project("", repeated("<q7:p>", depth) + repeated("</q7:p>", depth));
}

/// A project with `codings` codings of length 2,147,483,647 from the text's start, one styling,
/// comment and timestamp each at or beyond the end of the int range, and one sound coding.
inline std::string projectWithHugeRanges(int codings)
{
    return project(
        "<q7:stylings><q7:styling start=\"1\" length=\"2147483647\" type=\"bold\"/>"
        "</q7:stylings><q7:codings>" +
        repeated("<q7:coding start=\"0\" length=\"2147483647\" code=\"c_0\"/>", codings) +
        "<q7:coding start=\"2147483647\" length=\"1\" code=\"c_0\"/>"
        "<q7:coding start=\"2\" length=\"1\" code=\"c_0\"/></q7:codings>"
        "<q7:timestamps><q7:timestamp pos=\"2147483647\" time=\"00:00:01,000\"/>"
        "<q7:timestamp pos=\"1\" time=\"00:00:02,000\"/></q7:timestamps>"
        "<q7:comments><q7:comment start=\"0\" length=\"2147483647\"><q7:memos/>"
        "</q7:comment></q7:comments>");
}

/// An RTF document with a control word whose parameter does not fit 32 bits.
inline std::string rtfWithHugeParameter()
{
    return "{\\rtf1\\ansi before\\bin4294967296 after\\fs99999999999 \\b1 bold\\b0}";
}

/// A REFI-QDA code book whose codes nest `depth` deep.
inline std::string codeBookNestedDeep(int depth)
{
    std::string codes;
    for (int i = 0; i < depth; ++i) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", i);
        codes += std::string("<Code guid=\"") + guid + "\" name=\"C\" isCodable=\"true\">";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<CodeBook xmlns=\"urn:QDA-XML:codebook:1.0\"><Codes>" +
           codes + repeated("</Code>", depth) + "</Codes></CodeBook>\n";
}

/// Sets the uncompressed size that the local header and the directory entry of the zip entry
/// `name` declare.
inline void declareSize(std::string& zip, const std::string& name, std::uint32_t size)
{
    const auto put = [&zip](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            zip[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    const std::pair<const char*, std::size_t> records[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
    for (const auto& [signature, sizeOffset] : records) {
        // The name follows the fixed part of the record: 30 bytes locally, 46 in the directory.
        const std::size_t nameOffset = sizeOffset == 22 ? 30 : 46;
        for (std::size_t at = zip.find(signature); at != std::string::npos;
             at = zip.find(signature, at + 1)) {
            if (zip.compare(at + nameOffset, name.size(), name) == 0) {
                put(at + sizeOffset, size);
            }
        }
    }
}

/// The GUID of the one text source of `oneSourceDocument`.
inline const std::string ONE_SOURCE_GUID = "00000000-0000-4000-8000-000000000001";

/// A REFI-QDA project document of one text source `name`, whose plain text is the archive's
/// entry "sources/<ONE_SOURCE_GUID>.txt".
inline std::string oneSourceDocument(const std::string& name)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"p\" origin=\"o\">"
           "<Sources><TextSource guid=\"" +
           ONE_SOURCE_GUID + "\" name=\"" + name + "\" plainTextPath=\"internal://" +
           ONE_SOURCE_GUID + ".txt\"/></Sources></Project>\n";
}

/// A REFI-QDA project archive whose one source entry declares 100 bytes but unpacks to
/// `unpacked` bytes.
inline std::string archiveWithLyingEntry(std::size_t unpacked)
{
    const std::string qde = oneSourceDocument("T");
    const std::string entry = "sources/" + ONE_SOURCE_GUID + ".txt";
    std::string zip = zipPackage({{"project.qde", qde}, {entry, std::string(unpacked, 'a')}});
    declareSize(zip, entry, 100);
    return zip;
}

/// A REFI-QDA project archive of a few hundred kilobytes to a megabyte whose one text source
/// honestly declares and inflates to `mebibytes` MiB of zero bytes: one MiB deflated on its own
/// and repeated, so that making it costs no more than its size.
inline std::string archiveInflatingTo(std::uint32_t mebibytes)
{
    constexpr std::uint32_t MIB = 1u << 20;
    const std::string zeros(MIB, '\0');
    const auto deflated = [](const std::string& in, int flush) {
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        std::string out(in.size() / 100 + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream.avail_in = static_cast<uInt>(in.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    };
    // Each block ends aligned with its own dictionary: the blocks can follow one another.
    const std::string block = deflated(zeros, Z_FULL_FLUSH);
    std::string data;
    data.reserve(block.size() * mebibytes + 16);
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), MIB);
    uLong crc = 0;
    for (std::uint32_t i = 0; i < mebibytes; ++i) {
        data += block;
        crc = i == 0 ? blockCrc : crc32_combine(crc, blockCrc, MIB);
    }
    data += deflated(std::string(), Z_FINISH);

    StoredZipEntry text{"sources/" + ONE_SOURCE_GUID + ".txt", data};
    text.deflated = true;
    text.size = mebibytes * MIB;
    text.crc = static_cast<std::uint32_t>(crc);
    return storedZip({{"project.qde", oneSourceDocument("Interview")}, text});
}

/// A regression input: the fuzz target's folder, the file name and its bytes.
struct Input {
    std::string target;
    std::string name;
    std::string bytes;
};

/// The inputs kept under fuzz/regression, at sizes that showed the faults.
inline std::vector<Input> regressionInputs()
{
    return {
        {"docx", "nesting-200000-runs.docx", docxNestingRuns(200000)},
        {"docx", "styles-20000.docx", docxWithManyStyles(20000)},
        {"docx", "utf16-doctype.docx", docxUtf16(true)},
        {"docx", "compound-file-encrypted.docx", compoundFile(true)},
        {"docx", "compound-file-word-97.docx", compoundFile(false)},
        {"project", "nesting-20000-deep.q7project", projectNestedDeep(20000)},
        {"project", "ranges-to-2-31.q7project", projectWithHugeRanges(20)},
        {"rtf", "parameter-beyond-32-bits.rtf", rtfWithHugeParameter()},
        {"refi", "codes-nesting-1000-deep.qdc", codeBookNestedDeep(1000)},
        {"refi", "entry-lying-about-its-size.qdpx", archiveWithLyingEntry(64u << 20)},
    };
}

}  // namespace HostileReaderInputs
