#include "ops/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/archive_location.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kDirectoryRecord = 0x02014b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryRecordSize = 46;
constexpr size_t kTailWindow = 66000;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) { return uint32_t{le16(p)} | (uint32_t{le16(p + 2)} << 16); }
uint64_t le64(const unsigned char* p) { return uint64_t{le32(p)} | (uint64_t{le32(p + 4)} << 32); }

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

// Sizes and offset that the directory record marks with 0xFFFFFFFF come, in this order, from
// the ZIP64 extra field.
void apply_zip64_extra(ArchiveEntry& entry, const unsigned char* extra, size_t length,
                       bool size_marked, bool compressed_marked, bool offset_marked) {
    size_t at = 0;
    while (at + 4 <= length) {
        const uint16_t id = le16(extra + at);
        const uint16_t field = le16(extra + at + 2);
        const size_t body = at + 4;
        if (body + field > length) return;
        if (id == kZip64Extra) {
            size_t q = body;
            const size_t end = body + field;
            if (size_marked && q + 8 <= end) entry.size = le64(extra + q), q += 8;
            if (compressed_marked && q + 8 <= end) entry.compressed_size = le64(extra + q), q += 8;
            if (offset_marked && q + 8 <= end) entry.local_header_offset = le64(extra + q);
            return;
        }
        at = body + field;
    }
}

std::vector<ArchiveEntry> walk_directory(const std::string& directory) {
    std::vector<ArchiveEntry> entries;
    const auto* bytes = reinterpret_cast<const unsigned char*>(directory.data());
    const size_t total = directory.size();
    size_t q = 0;
    while (total - q >= kDirectoryRecordSize && le32(bytes + q) == kDirectoryRecord) {
        const unsigned char* record = bytes + q;
        const size_t name_length = le16(record + 28);
        const size_t extra_length = le16(record + 30);
        const size_t comment_length = le16(record + 32);
        if (q + kDirectoryRecordSize + name_length > total) break;
        if (name_length > 0) {
            ArchiveEntry entry;
            entry.raw_name.assign(directory, q + kDirectoryRecordSize, name_length);
            entry.name = to_valid_utf8(entry.raw_name);
            entry.flags = le16(record + 8);
            entry.method = le16(record + 10);
            entry.crc32 = le32(record + 16);
            entry.compressed_size = le32(record + 20);
            entry.size = le32(record + 24);
            entry.external_attributes = le32(record + 38);
            entry.local_header_offset = le32(record + 42);
            const size_t extra_at = q + kDirectoryRecordSize + name_length;
            const size_t extra_end = std::min(total, extra_at + extra_length);
            apply_zip64_extra(entry, bytes + extra_at, extra_end - extra_at,
                              le32(record + 24) == kZip64Marker, le32(record + 20) == kZip64Marker,
                              le32(record + 42) == kZip64Marker);
            entries.push_back(std::move(entry));
        }
        q += kDirectoryRecordSize + name_length + extra_length + comment_length;
    }
    return entries;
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
    if (size < kEndRecordSize) return Error{"file too small; not a zip"};

    const size_t window = static_cast<size_t>(std::min<uint64_t>(size, kTailWindow));
    Result<std::string> tail = read_exact(fd.get(), size - window, window);
    if (!tail) return tail.error();
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail->data());
    std::optional<size_t> end_record;
    for (size_t p = window - kEndRecordSize + 1; p-- > 0;) {
        if (le32(bytes + p) == kEndRecord) {
            end_record = p;
            break;
        }
    }
    if (!end_record) return Error{"ZIP central directory not found (not a zip or corrupt)"};
    const uint64_t directory_size = le32(bytes + *end_record + 12);
    const uint64_t directory_offset = le32(bytes + *end_record + 16);
    if (directory_size + directory_offset > size) {
        return Error{"ZIP64/corrupt central directory offset"};
    }
    Result<std::string> directory =
        read_exact(fd.get(), directory_offset, static_cast<size_t>(directory_size));
    if (!directory) return directory.error();
    return walk_directory(*directory);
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
            rows.push_back({std::string(folder), archive_child_path(trimmed, folder), 0, true});
        } else {
            rows.push_back({std::string(rest), archive_child_path(trimmed, rest), entry.size,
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
