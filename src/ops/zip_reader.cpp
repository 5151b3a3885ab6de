#include "ops/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

#include <zlib.h>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/archive_location.h"
#include "ops/zip_format.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

constexpr size_t kTailWindow = 66000;  // the longest comment (65,535) and the end record fit
constexpr uint16_t kUnicodePathExtra = 0x7075;
// Read whole into memory, on the window's workers too: millions of entries fit, a crafted
// size does not take the memory.
constexpr uint64_t kMostDirectoryBytes = uint64_t{256} << 20;
constexpr int kHostMsDos = 0;
constexpr int kHostNtfs = 11;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) { return uint32_t{le16(p)} | (uint32_t{le16(p + 2)} << 16); }
uint64_t le64(const unsigned char* p) { return uint64_t{le32(p)} | (uint64_t{le32(p + 4)} << 32); }
const unsigned char* bytes_of(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Reads exactly `count` bytes at `offset`; the system's text on failure.
Result<std::string> read_exact(int fd, uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, bytes.data() + done, count - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Error{std::strerror(errno), errno};
        if (got == 0) return Error{"unexpected end of file"};
        done += static_cast<size_t>(got);
    }
    return bytes;
}

// The body of the first extra field with this id, or none.
std::optional<std::string_view> find_extra(std::string_view extra, uint16_t wanted) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(extra.data());
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        const uint16_t id = le16(bytes + at);
        const size_t length = le16(bytes + at + 2);
        if (at + 4 + length > extra.size()) return std::nullopt;
        if (id == wanted) return extra.substr(at + 4, length);
        at += 4 + length;
    }
    return std::nullopt;
}

// Sizes and offset that the directory record marks with 0xFFFFFFFF come, in this order, from
// the ZIP64 extra field.
void apply_zip64_extra(ArchiveEntry& entry, std::string_view extra, bool size_marked,
                       bool compressed_marked, bool offset_marked) {
    const std::optional<std::string_view> field = find_extra(extra, kZip64Extra);
    if (!field) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(field->data());
    size_t q = 0;
    if (size_marked && q + 8 <= field->size()) entry.size = le64(bytes + q), q += 8;
    if (compressed_marked && q + 8 <= field->size()) entry.compressed_size = le64(bytes + q), q += 8;
    if (offset_marked && q + 8 <= field->size()) entry.local_header_offset = le64(bytes + q);
}

// The entry's path: the Info-ZIP Unicode path when it belongs to this raw name (its CRC
// matches), else the raw bytes as they are; "\" separates parts in names DOS and Windows tools
// wrote without any "/".
std::string entry_path(const std::string& raw, std::string_view extra, uint16_t flags, int host) {
    std::string path = raw;
    if (!(flags & kZipFlagUtf8)) {
        const std::optional<std::string_view> unicode = find_extra(extra, kUnicodePathExtra);
        if (unicode && unicode->size() > 5 && (*unicode)[0] == 1) {
            const uLong name_crc = crc32(0, reinterpret_cast<const Bytef*>(raw.data()),
                                         static_cast<uInt>(raw.size()));
            if (le32(reinterpret_cast<const unsigned char*>(unicode->data()) + 1) == name_crc) {
                path.assign(unicode->substr(5));
            }
        }
    }
    if ((host == kHostMsDos || host == kHostNtfs) && path.find('/') == std::string::npos) {
        std::replace(path.begin(), path.end(), '\\', '/');
    }
    return path;
}

std::vector<ArchiveEntry> walk_directory(const std::string& directory, uint64_t offset_shift) {
    std::vector<ArchiveEntry> entries;
    const unsigned char* bytes = bytes_of(directory);
    const size_t total = directory.size();
    size_t q = 0;
    while (total - q >= kZipDirectoryRecordSize && le32(bytes + q) == kZipDirectoryRecord) {
        const unsigned char* record = bytes + q;
        const size_t name_length = le16(record + 28);
        const size_t extra_length = le16(record + 30);
        const size_t comment_length = le16(record + 32);
        if (q + kZipDirectoryRecordSize + name_length > total) break;
        if (name_length > 0) {
            ArchiveEntry entry;
            entry.raw_name.assign(directory, q + kZipDirectoryRecordSize, name_length);
            entry.flags = le16(record + 8);
            entry.method = le16(record + 10);
            entry.crc32 = le32(record + 16);
            entry.compressed_size = le32(record + 20);
            entry.size = le32(record + 24);
            entry.external_attributes = le32(record + 38);
            entry.local_header_offset = le32(record + 42);
            const size_t extra_at = q + kZipDirectoryRecordSize + name_length;
            const std::string_view extra =
                std::string_view(directory).substr(extra_at, std::min(extra_length, total - extra_at));
            apply_zip64_extra(entry, extra, le32(record + 24) == kZip64Marker,
                              le32(record + 20) == kZip64Marker, le32(record + 42) == kZip64Marker);
            entry.local_header_offset += offset_shift;
            entry.name = entry_path(entry.raw_name, extra, entry.flags, record[5]);
            if ((entry.external_attributes & kDosDirectoryAttribute) && !entry.name.ends_with('/')) {
                entry.name += '/';
            }
            entries.push_back(std::move(entry));
        }
        q += kZipDirectoryRecordSize + name_length + extra_length + comment_length;
    }
    return entries;
}

// Where the directory is, as the end records say.
struct DirectorySpan {
    uint64_t size = 0;
    uint64_t recorded_offset = 0;
    uint64_t ends_at = 0;  // where the record after the directory starts in the file
};

// The span from the ZIP64 end record that the locator just before the classic record points at.
// Archives with data in front record an offset too small by the same amount as the directory's,
// so the record is also looked for right before the locator.
Result<DirectorySpan> read_zip64_span(int fd, uint64_t end_record_at) {
    const Error missing{tr("ZIP64 end record missing")};
    if (end_record_at < kZip64LocatorSize) return missing;
    const uint64_t locator_at = end_record_at - kZip64LocatorSize;
    Result<std::string> locator = read_exact(fd, locator_at, kZip64LocatorSize);
    if (!locator || le32(bytes_of(*locator)) != kZip64Locator) return missing;
    const uint64_t recorded = le64(bytes_of(*locator) + 8);
    for (const uint64_t at : {recorded, locator_at - std::min(locator_at, uint64_t{kZip64EndRecordSize})}) {
        if (at + kZip64EndRecordSize > locator_at) continue;
        Result<std::string> record = read_exact(fd, at, kZip64EndRecordSize);
        if (!record || le32(bytes_of(*record)) != kZip64EndRecord) continue;
        return DirectorySpan{le64(bytes_of(*record) + 40), le64(bytes_of(*record) + 48), at};
    }
    return missing;
}

}  // namespace

Result<std::vector<ArchiveEntry>> read_zip_central_directory(const std::string& archive) {
    UniqueFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return Error{tr_named("cannot open archive: {e}", {{"e", std::strerror(errno)}}), errno};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Error{std::strerror(errno), errno};
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    const Error not_zip{tr("not a ZIP archive")};
    if (size < kZipEndRecordSize) return not_zip;

    const size_t window = static_cast<size_t>(std::min<uint64_t>(size, kTailWindow));
    Result<std::string> tail = read_exact(fd.get(), size - window, window);
    if (!tail) return tail.error();
    const unsigned char* bytes = bytes_of(*tail);
    // The last record whose comment fits in the file; a signature inside a comment does not.
    std::optional<size_t> found;
    for (size_t p = window - kZipEndRecordSize + 1; p-- > 0;) {
        if (le32(bytes + p) == kZipEndRecord && p + kZipEndRecordSize + le16(bytes + p + 20) <= window) {
            found = p;
            break;
        }
    }
    if (!found) return not_zip;
    const unsigned char* record = bytes + *found;
    const uint64_t end_record_at = size - window + *found;
    DirectorySpan span{le32(record + 12), le32(record + 16), end_record_at};
    if (le16(record + 8) == kZip64CountMarker || le16(record + 10) == kZip64CountMarker ||
        span.size == kZip64Marker || span.recorded_offset == kZip64Marker) {
        Result<DirectorySpan> zip64 = read_zip64_span(fd.get(), end_record_at);
        if (!zip64) return zip64.error();
        span = *zip64;
    }
    if (span.size > span.ends_at || span.recorded_offset > span.ends_at - span.size) {
        return Error{tr("truncated central directory")};
    }
    if (span.size > kMostDirectoryBytes) return Error{tr("central directory too large")};
    // Data in front of the archive (a self-extractor, padding) moves every offset by the same
    // amount; the directory's true place, right before the end record, tells by how much.
    uint64_t shift = span.ends_at - span.size - span.recorded_offset;
    Result<std::string> directory =
        read_exact(fd.get(), span.recorded_offset + shift, static_cast<size_t>(span.size));
    if (!directory) return directory.error();
    if (shift != 0 && span.size >= 4 && le32(bytes_of(*directory)) != kZipDirectoryRecord) {
        // The directory is not right before the end record: trust the recorded offset.
        shift = 0;
        directory = read_exact(fd.get(), span.recorded_offset, static_cast<size_t>(span.size));
        if (!directory) return directory.error();
    }
    return walk_directory(*directory, shift);
}

std::vector<ArchiveListingRow> list_archive_entries(const std::vector<ArchiveEntry>& entries,
                                                    const std::string& inner) {
    std::string_view trimmed = inner;
    while (trimmed.ends_with('/')) trimmed.remove_suffix(1);
    const std::string prefix = trimmed.empty() ? std::string() : std::string(trimmed) + "/";
    std::vector<ArchiveListingRow> rows;
    std::unordered_set<std::string_view> folders_seen;
    for (const ArchiveEntry& entry : entries) {
        if (!std::string_view(entry.name).starts_with(prefix)) continue;
        std::string_view rest = std::string_view(entry.name).substr(prefix.size());
        while (rest.ends_with('/')) rest.remove_suffix(1);
        if (rest.empty()) continue;
        const size_t slash = rest.find('/');
        if (slash != std::string_view::npos || entry.name.ends_with('/')) {
            const std::string_view folder = rest.substr(0, slash);
            if (!folders_seen.insert(folder).second) continue;
            rows.push_back({to_valid_utf8(folder), archive_child_path(trimmed, folder), 0, true});
        } else {
            rows.push_back({to_valid_utf8(rest), archive_child_path(trimmed, rest), entry.size,
                            false});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ArchiveListingRow& a, const ArchiveListingRow& b) {
                         if (a.is_dir != b.is_dir) return a.is_dir;
                         return a.name < b.name;
                     });
    return rows;
}

Result<std::vector<ArchiveListingRow>> list_archive_dir(const std::string& archive,
                                                        const std::string& inner) {
    Result<std::vector<ArchiveEntry>> entries = read_zip_central_directory(archive);
    if (!entries) return entries.error();
    return list_archive_entries(*entries, inner);
}

bool is_safe_archive_entry_path(std::string_view inner) {
    if (inner.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = inner.find('/', start);
        const std::string_view part = inner.substr(start, slash - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("\\:") != std::string_view::npos) {
            return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace tovimar
