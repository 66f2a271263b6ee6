/*
 * Asks the dynamic loader for the name, load address and build ID of the running program.
 * ofThisProcess fills the first two from the address of its own code and passes the third to
 * findBuildId, which scans the note segments of the first image that the loader lists.
 */
#include "ProgramImage.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>

namespace {

/// The build ID note among the program headers of the main program (the first image).
int findBuildId(dl_phdr_info* info, size_t /*size*/, void* data)
{
    auto& buildId = *static_cast<std::string*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) {
            continue;
        }
        // p_vaddr is relative to where the loader placed the image, so dlpi_addr is added.
        const auto* note = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
        const unsigned char* end = note + header.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) entry;
            // Copied out, so that the header need not be aligned.
            std::memcpy(&entry, note, sizeof entry);
            const unsigned char* name = note + sizeof entry;
            // Name and descriptor are padded to 4 bytes: a size of 5 takes up 8.
            const unsigned char* desc = name + ((entry.n_namesz + 3) & ~3U);
            const unsigned char* next = desc + ((entry.n_descsz + 3) & ~3U);
            // A note that would run past its segment ends the scan of that segment; later segments
            // are still read.
            if (next > end) {
                break;
            }
            // The length of 4 counts the null byte after "GNU", which memcmp compares as well.
            if (entry.n_type == NT_GNU_BUILD_ID && entry.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                static const char digits[] = "0123456789abcdef";
                for (unsigned j = 0; j < entry.n_descsz; ++j) {
                    buildId += digits[desc[j] >> 4];
                    buildId += digits[desc[j] & 0xF];
                }
                // A value other than 0 stops dl_iterate_phdr.
                return 1;
            }
            note = next;
        }
    }
    // Only the first image is the program itself.
    return 1;
}

}  // namespace

ProgramImage ProgramImage::ofThisProcess()
{
    ProgramImage image;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ProgramImage::ofThisProcess), &info) != 0) {
        image.loadAddress = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        if (info.dli_fname != nullptr) {
            const char* slash = std::strrchr(info.dli_fname, '/');
            image.name = slash == nullptr ? info.dli_fname : slash + 1;
        }
    }
    dl_iterate_phdr(&findBuildId, &image.buildId);
    return image;
}
