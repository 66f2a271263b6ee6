#pragma once

// The independent readers that Word documents written by the exporters must satisfy: every part
// well-formed with every relationship target present (Python's zip reader and xmllint), the
// paragraphs as python-docx reads them, and LibreOffice's PDF of them rendered into PNG pages.
#include "ReaderCommands.h"
#include "support/Prerequisite.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

/// The relationship targets missing from the package (one line each) and xmllint's complaints
/// about its parts; empty for a sound package. Unpacks the parts beside the document.
inline std::string docxPartProblems(const std::string& document)
{
    const boost::filesystem::path parts = document + ".parts";
    std::string problems = python(
        "import sys, zipfile, posixpath, re\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "z.extractall(sys.argv[2])\n"
        "names = set(z.namelist())\n"
        "for name in names:\n"
        "    if not name.endswith(\".rels\"):\n"
        "        continue\n"
        "    base = posixpath.dirname(posixpath.dirname(name))\n"
        "    for target in re.findall(r\"Target=\\\"([^\\\"]+)\\\"\", z.read(name).decode()):\n"
        "        path = posixpath.normpath(posixpath.join(base, target))\n"
        "        if path not in names:\n"
        "            print(name, target)\n",
        {document, parts.string()});
    int status = -1;
    problems += run("find '" + parts.string() +
                        "' -type f \\( -name \"*.xml\" -o -name \"*.rels\" \\) "
                        "-exec xmllint --noout --nonet {} + 2>&1",
                    &status);
    if (status != 0 && problems.empty()) {
        problems = "xmllint failed";
    }
    return problems;
}

/// One "style id|text" line per paragraph as python-docx reads the document (line breaks as
/// "\n", tabs as "\t").
inline std::string pythonDocxParagraphs(const std::string& document)
{
    return python("import sys, docx\n"
                  "for p in docx.Document(sys.argv[1]).paragraphs:\n"
                  "    print(p.style.style_id + \"|\" + p.text.replace(\"\\n\", \"\\\\n\"))\n",
                  {document});
}

/// The folder the page pictures go to: build/screenshots/docx of the source tree when the
/// tests know it, else one inside `fallback`.
inline boost::filesystem::path docxScreenshotFolder(const boost::filesystem::path& fallback)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const boost::filesystem::path shots =
        root != nullptr ? boost::filesystem::path(root) / "build" / "screenshots" / "docx"
                        : fallback / "screenshots";
    boost::filesystem::create_directories(shots);
    return shots;
}

/// Converts the documents to PDF in one LibreOffice run (profile and home inside `work`) into
/// `work`/pdf; the log, and the exit status in `status`.
inline std::string convertToPdf(const std::vector<std::string>& documents,
                                const boost::filesystem::path& work, int& status)
{
    std::string command = "HOME='" + work.string() +
                          "' soffice --headless --norestore -env:UserInstallation=file://" +
                          (work / "profile").string() + " --convert-to pdf --outdir '" +
                          (work / "pdf").string() + "'";
    for (const std::string& document : documents) {
        command += " '" + document + "'";
    }
    return run(command + " 2>&1", &status);
}

/// Renders the PDF's pages as `shots`/`name`-N.png; pdftoppm's complaints, empty on success.
inline std::string renderPages(const boost::filesystem::path& pdf,
                               const boost::filesystem::path& shots, const std::string& name)
{
    return run("pdftoppm -png -r 60 '" + pdf.string() + "' '" + (shots / name).string() + "' 2>&1");
}

/// Whether the first page picture of `name` exists.
inline bool firstPageRendered(const boost::filesystem::path& shots, const std::string& name)
{
    return boost::filesystem::exists(shots / (name + "-1.png")) ||
           boost::filesystem::exists(shots / (name + "-01.png"));
}

/// The three readers over the sample documents `folder`/NAME.docx of a suite: sound parts,
/// python-docx reading the "style|text" lines in `expected` (line breaks left out), and
/// LibreOffice's PDF rendered into the screenshot folder. Skips what is not installed.
inline void expectSoundParts(const boost::filesystem::path& folder,
                             const std::vector<std::string>& names)
{
    if (!installed("command -v xmllint")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "xmllint is not installed";
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(docxPartProblems((folder / (name + ".docx")).string()), "");
    }
}

inline void expectPythonDocxLines(const boost::filesystem::path& folder,
                                  const std::map<std::string, std::string>& expected)
{
    if (!installed("/usr/bin/python3 -c \"import docx\"")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "python3-docx is not installed";
    }
    for (const auto& [name, lines] : expected) {
        SCOPED_TRACE(name);
        std::string read = pythonDocxParagraphs((folder / (name + ".docx")).string());
        for (std::size_t at = read.find("\\n"); at != std::string::npos; at = read.find("\\n")) {
            read.erase(at, 2);
        }
        EXPECT_EQ(read, lines);
    }
}

inline void expectPdfPages(const boost::filesystem::path& folder,
                           const std::vector<std::string>& names)
{
    if (!installed("command -v soffice") || !installed("command -v pdftoppm")) {
        Q7_SKIP_WITHOUT_PREREQUISITE() << "LibreOffice or poppler-utils is not installed";
    }
    std::vector<std::string> documents;
    for (const std::string& name : names) {
        documents.push_back((folder / (name + ".docx")).string());
    }
    int status = -1;
    const std::string log = convertToPdf(documents, folder, status);
    ASSERT_EQ(status, 0) << log;
    const boost::filesystem::path shots = docxScreenshotFolder(folder);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const boost::filesystem::path pdf = folder / "pdf" / (name + ".pdf");
        ASSERT_TRUE(boost::filesystem::exists(pdf)) << log;
        EXPECT_NE(run("pdfinfo '" + pdf.string() + "'").find("Pages:"), std::string::npos);
        EXPECT_EQ(renderPages(pdf, shots, name), "");
        EXPECT_TRUE(firstPageRendered(shots, name));
    }
}

}  // namespace testsupport
