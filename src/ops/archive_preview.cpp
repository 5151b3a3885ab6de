/*
 * Unpacks one archive entry into a cache folder and returns the path of the file, or reuses the
 * file if it is already there. archive_preview_dir names the folder from the archive's path, size
 * and time, and the lookup, the extraction and the key all go through it. It reads the archive's
 * figures anew on each call, so a change of size or time between two calls leads to another
 * folder.
 */
#include "ops/archive_preview.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "data/data_paths.h"
#include "data/sip_hash.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/zip_extract.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// Writes the lowest byte first whatever the machine's own order: 300 (0x12c) becomes 2c 01 and six
// zero bytes.
void append_le64(std::string& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string canonical_or_given(const std::string& path) {
    char resolved[PATH_MAX];
    // Links are resolved so that different routes to one archive share a cache folder; a path that
    // cannot be resolved is used as given.
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

}  // namespace

std::string archive_preview_dir(const std::string& archive) {
    std::string key = to_valid_utf8(canonical_or_given(archive));
    // 0xFF never occurs in valid UTF-8, so this byte clearly marks where the path ends and the
    // figures begin.
    key += '\xff';
    struct stat info {};
    uint64_t size = 0;
    uint64_t seconds = 0;
    if (::stat(archive.c_str(), &info) == 0) {
        size = static_cast<uint64_t>(info.st_size);
        seconds = info.st_mtim.tv_sec > 0 ? static_cast<uint64_t>(info.st_mtim.tv_sec) : 0;
    }
    append_le64(key, size);
    append_le64(key, seconds);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(sip_hash_13(key)));
    return PathRules::join(data_cache_path("archive-preview"), name);
}

std::string archive_extract_key(const std::string& archive, const std::string& inner) {
    std::string key = archive_preview_dir(archive);
    key += '\0';
    key += inner;
    return key;
}

std::optional<std::string> cached_archive_entry_path(const std::string& archive,
                                                     const std::string& inner) {
    const std::string path = PathRules::join(archive_preview_dir(archive), inner);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
    return std::nullopt;
}

Result<std::string> extract_archive_entry_for_preview(const std::string& archive,
                                                      const std::string& inner) {
    // Must come first, because inner is joined to the cache folder below.
    if (!is_safe_archive_entry_path(inner)) {
        return Error{tr_named("archive entry path is unsafe: {inner}", {{"inner", inner}})};
    }
    if (std::optional<std::string> cached = cached_archive_entry_path(archive, inner)) {
        return *cached;
    }
    Result<std::vector<ArchiveEntry>> entries = read_zip_central_directory(archive);
    if (!entries) return entries.error();
    // Of two entries with one name, the later is the one extraction writes.
    const ArchiveEntry* entry = nullptr;
    for (const ArchiveEntry& candidate : *entries) {
        if (candidate.name == inner) entry = &candidate;
    }
    if (!entry) return Error{tr_named("not found in archive: {inner}", {{"inner", inner}})};
    // An entry of exactly the limit is allowed. One of 300 MiB is refused, and the shift by 20
    // shows it as "300 MB > 256 MB".
    if (entry->size > kPreviewEntryLimit) {
        return Error{tr_positional("entry too large ({} MB > {} MB); extract locally to preview",
                                   {std::to_string(entry->size >> 20),
                                    std::to_string(kPreviewEntryLimit >> 20)})};
    }
    const std::string folder = archive_preview_dir(archive);
    if (Status made = create_dirs(folder); !made) {
        return Error{tr_named("cannot create preview cache: {e}", {{"e", made.error().message}})};
    }
    Result<uint64_t> written = extract_zip_entries(archive, {inner}, folder, kPreviewEntryLimit);
    if (!written) return written.error();
    if (*written == 0) return Error{"extraction produced no file"};
    // Looked up again with a freshly computed folder name: if the archive's size or time changed
    // during the extraction, the name differs by now and the file is normally reported as not
    // found.
    std::optional<std::string> cached = cached_archive_entry_path(archive, inner);
    if (!cached) return Error{"cached file not found after extraction"};
    return *cached;
}

void run_archive_entry_extract(const std::string& archive, const std::string& inner,
                               const std::shared_ptr<Channel<Result<std::string>>>& result) {
    result->send(extract_archive_entry_for_preview(archive, inner));
    result->close();
}

}  // namespace tovimar
