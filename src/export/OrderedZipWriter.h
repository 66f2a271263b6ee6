#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// Writes a ZIP archive whose central directory lists the entries exactly in the order they
/// were added, without folder entries, as Office packages and the archive of all texts need it
/// (the ZIP library sorts its directory by name and adds folders). Entries are deflated at the
/// highest level or stored; no ZIP64, so an archive stays below 4 GiB. Every failure of the stream
/// or of the compressor is thrown as a runtime error.
class OrderedZipWriter {
public:
    explicit OrderedZipWriter(std::ostream& out) : m_out(out) {}

    void add(const std::string& name, const std::string& content, bool stored);
    /// Writes the central directory; the stream stays open.
    void close();

private:
    struct Record {
        std::string name;
        unsigned long crc = 0;
        unsigned long compressedSize = 0;
        unsigned long size = 0;
        unsigned long offset = 0;
        bool stored = false;
    };

    void write(const std::string& bytes);

    std::ostream& m_out;
    std::vector<Record> m_records;
    unsigned long m_offset = 0;
};
