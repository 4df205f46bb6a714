/*
 * Reads whole entries out of a zip archive through one libzip handle, opened read-only and held
 * until destruction. Failures come back as a null or false result with an error text.
 */
#include "engine/assets/detail/BundleArchive.h"

#include <zip.h>

namespace engine::detail {

std::unique_ptr<BundleArchive> BundleArchive::open(const std::filesystem::path& path,
                                                   std::string& error) {
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks on opening, so an archive with contradictory headers
    // is refused here.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return nullptr;
    }
    return std::unique_ptr<BundleArchive>(new BundleArchive(archive));
}

BundleArchive::~BundleArchive() {
    // Closes the handle and frees it without writing anything to the file.
    zip_discard(archive_);
}

bool BundleArchive::has(std::string_view entry) const {
    return zip_name_locate(archive_, std::string(entry).c_str(), 0) >= 0;
}

bool BundleArchive::read(std::string_view entry, std::string& out, std::string& error) {
    const std::string name(entry);
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t st;
    // The size must be known, since it sets the buffer length and the loop's end. Failing here or
    // at the open below leaves out untouched.
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
        error = "the archive has no entry " + name;
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error = std::string("entry ") + name + ": " + zip_strerror(archive_);
        return false;
    }
    out.resize(st.size);
    zip_uint64_t done = 0;
    bool ok = true;
    // One read may return fewer bytes than asked for, so reading goes on until the size is
    // reached; zero or a negative count before then is a failure.
    while (done < st.size) {
        const zip_int64_t n = zip_fread(file, out.data() + done, st.size - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<zip_uint64_t>(n);
    }
    // libzip tests the checksum when a read meets the end of the entry.
    char probe = 0;
    // Zero is the only good answer: 1 means the entry is longer than its stated size, and a
    // negative value means a read error such as a bad checksum.
    if (ok && zip_fread(file, &probe, 1) != 0) ok = false;
    // The text is taken from the file handle, so this must come before zip_fclose.
    if (!ok) error = std::string("entry ") + name + ": " + zip_file_strerror(file);
    if (zip_fclose(file) != 0 && ok) {
        ok = false;
        error = "entry " + name + ": the data is damaged";
    }
    // A failed read does not hand back partial content.
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine::detail
