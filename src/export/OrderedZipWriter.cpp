/*
 * Writes a ZIP archive front to back onto a stream without ever seeking. add() prepares an entry
 * in memory, writes its local header and data and keeps a Record; close() turns the records into
 * the central directory and the end record. The bytes pass through write(), which advances
 * m_offset, the source of the entries' offsets and of the directory's start. close() belongs once
 * after the last add(), as without it the archive has no directory.
 */
#include "export/OrderedZipWriter.h"

#include "utils/LongWork.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

void put16(std::string& out, unsigned long value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x04034b50 becomes the bytes 50 4b 03 04, the "PK" signature.
void put32(std::string& out, unsigned long value)
{
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

/// Raw deflate (no zlib header), as ZIP stores it.
std::string deflateRaw(const std::string& content)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("The compressor could not be started");
    }
    // deflateBound() gives the worst case, so the loop only has to feed input and not to grow the
    // output.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // In slices, between which a quit of the program ends a long export; the compressed bytes
    // are the same as from one call.
    constexpr std::size_t SLICE = 1 << 20;
    std::size_t offset = 0;
    int result = Z_OK;
    // The body runs once even for empty content: the slice is 0 and already the last, so Z_FINISH
    // still yields a complete empty stream.
    do {
        const std::size_t slice = std::min(SLICE, content.size() - offset);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data() + offset));
        stream.avail_in = static_cast<uInt>(slice);
        offset += slice;
        const bool last = offset == content.size();
        try {
            LongWork::checkStop();
        } catch (...) {
            // zlib's state is not freed by a destructor, so it must be released before the
            // exception goes on.
            deflateEnd(&stream);
            throw;
        }
        result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (!last && result != Z_OK) {
            break;
        }
    } while (offset < content.size());
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("An archive entry could not be compressed");
    }
    return out;
}

// MS-DOS date and time of 1 January 1980, 00:00: the entries carry no meaningful time.
constexpr unsigned long DOS_TIME = 0;
constexpr unsigned long DOS_DATE = (0 << 9) | (1 << 5) | 1;
constexpr unsigned long UTF8_NAMES = 0x0800;

}  // namespace

void OrderedZipWriter::write(const std::string& bytes)
{
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!m_out) {
        throw std::runtime_error("The archive could not be written");
    }
    // Compared by subtraction, since a sum could wrap where unsigned long has 32 bits; m_offset
    // thus stays within the 32-bit fields of the format.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - m_offset) {
        throw std::runtime_error("The archive is too large");
    }
    m_offset += static_cast<unsigned long>(bytes.size());
}

void OrderedZipWriter::add(const std::string& name, const std::string& content, bool stored)
{
    // This limit also keeps the casts to zlib's 32-bit counts below from cutting the size.
    if (content.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::runtime_error("An archive entry is too large");
    }
    Record record;
    record.name = name;
    record.stored = stored;
    record.size = static_cast<unsigned long>(content.size());
    record.crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content.data()),
                       static_cast<uInt>(content.size()));
    const std::string data = stored ? content : deflateRaw(content);
    record.compressedSize = static_cast<unsigned long>(data.size());
    // Taken before the header goes out, because the directory must point at the local header.
    record.offset = m_offset;

    std::string header;
    put32(header, 0x04034b50);
    put16(header, 20);
    put16(header, UTF8_NAMES);
    put16(header, stored ? 0 : 8);
    put16(header, DOS_TIME);
    put16(header, DOS_DATE);
    // CRC and sizes can stand here because the data is already compressed; no descriptor after the
    // data is needed.
    put32(header, record.crc);
    put32(header, record.compressedSize);
    put32(header, record.size);
    put16(header, name.size());
    put16(header, 0);
    header += name;
    write(header);
    write(data);
    m_records.push_back(std::move(record));
}

void OrderedZipWriter::close()
{
    // Must be read before the directory is written, since write() moves m_offset on.
    const unsigned long start = m_offset;
    std::string directory;
    for (const Record& record : m_records) {
        put32(directory, 0x02014b50);
        put16(directory, (3 << 8) | 20);  // made on Unix, version 2.0
        put16(directory, 20);
        put16(directory, UTF8_NAMES);
        put16(directory, record.stored ? 0 : 8);
        put16(directory, DOS_TIME);
        put16(directory, DOS_DATE);
        put32(directory, record.crc);
        put32(directory, record.compressedSize);
        put32(directory, record.size);
        put16(directory, record.name.size());
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // Upper half: the Unix mode of a regular file, rw-r--r--.
        put32(directory, 0100644UL << 16);
        put32(directory, record.offset);
        directory += record.name;
    }
    write(directory);
    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, m_records.size());
    put16(end, m_records.size());
    put32(end, static_cast<unsigned long>(directory.size()));
    put32(end, start);
    put16(end, 0);
    write(end);
    m_out.flush();
    if (!m_out) {
        throw std::runtime_error("The archive could not be written");
    }
}
