/*
 * Extracts chosen ZIP entries in two phases: everything that can be checked beforehand, then the
 * writing, one entry after another. extract_zip_entries checks the names, maps them to directory
 * records and has check_zip_entries_fit look at the spans and the space; only then does
 * extract_one write files. Reads go through one archive descriptor at explicit offsets, and inner
 * folders are opened starting from one descriptor of the destination. A failure undoes only the
 * entry at hand, so files finished earlier in the call stay.
 */
#include "ops/zip_extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "data/translation.h"
#include "ops/inner_folder.h"
#include "ops/op_texts.h"
#include "ops/partial_copies.h"
#include "ops/space_budget.h"
#include "ops/zip_format.h"
#include "platform/copy_engine.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

// Bounds the memory per buffer whatever the entry's size, and fits zlib's 32-bit counts.
constexpr size_t kChunk = 256 * 1024;
constexpr uint16_t kFlagEncrypted = 1;

// Low byte first: 0x34, 0x12 gives 0x1234.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::string entry_error(std::string_view key, const ArchiveEntry& entry) {
    return tr_named(key, {{"name", entry.name}});
}

// Fills `out` completely or fails, as pread may return less than asked. The end of the file before
// `count` bytes is an error too, one without a system code. The descriptor's own position is not
// moved.
Status pread_all(int fd, char* out, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Error{std::strerror(errno), errno};
        if (got == 0) return Error{"unexpected end of file"};
        done += static_cast<size_t>(got);
    }
    return {};
}

// A write may take only part of the data, so it repeats from where the last one stopped.
Status write_all(int fd, const char* data, size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, data, count);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return Error{std::strerror(errno), errno};
        data += put;
        count -= static_cast<size_t>(put);
    }
    return {};
}

// Copies or inflates the entry's data into `out`, never writing more than `cap` bytes.
Status write_entry_data(int archive_fd, uint64_t data_offset, const ArchiveEntry& entry, int out,
                        uint64_t cap) {
    const std::string too_big = entry_error("entry inflates past its declared size: {name}", entry);
    std::string input(kChunk, '\0');
    std::string output(kChunk, '\0');
    uint64_t read_at = data_offset;
    uint64_t left = entry.compressed_size;
    uint64_t written = 0;
    uLong crc = crc32(0, nullptr, 0);
    // Both methods pass their output through here, so the limit, the count and the checksum cover
    // the same bytes.
    const auto emit = [&](const char* bytes, size_t count) -> Status {
        // Tested before the write: with a cap of 100 and 90 bytes written, a piece of 20 is
        // refused whole and the file stays at 90.
        if (written + count > cap) return Error{too_big};
        written += count;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(count));
        return write_all(out, bytes, count);
    };

    if (entry.method == kZipStored) {
        while (left > 0) {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(left, kChunk));
            if (Status read = pread_all(archive_fd, input.data(), take, read_at); !read) return read;
            if (Status put = emit(input.data(), take); !put) return put;
            read_at += take;
            left -= take;
        }
    } else {
        z_stream stream{};
        // The negative window size selects raw deflate, as ZIP entries carry no zlib header or
        // trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Error{"zlib initialisation failed"};
        int state = Z_OK;
        bool output_full = false;  // inflate may hold more output for the same input
        Status failure;
        // A Status is true on success, so the loop runs while `failure` holds no error. It is left
        // only by its condition or a break, never a return, so that inflateEnd below always runs.
        while (state != Z_STREAM_END && failure) {
            // New input is read only once the old is used up and the last output buffer was not
            // filled. A small input can inflate to many buffers, and zlib may still hold some of
            // that output when avail_in is 0.
            if (stream.avail_in == 0 && !output_full) {
                // The input ended before the stream did; the state is then not Z_STREAM_END and
                // the entry is reported as damaged.
                if (left == 0) break;
                const size_t take = static_cast<size_t>(std::min<uint64_t>(left, kChunk));
                failure = pread_all(archive_fd, input.data(), take, read_at);
                if (!failure) break;
                read_at += take;
                left -= take;
                stream.next_in = reinterpret_cast<Bytef*>(input.data());
                stream.avail_in = static_cast<uInt>(take);
            }
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(output.size());
            state = inflate(&stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means that no progress was possible, as when the last output filled
            // its buffer exactly. The next round then reads more input or finds none left.
            if (state != Z_OK && state != Z_STREAM_END && state != Z_BUF_ERROR) break;
            output_full = stream.avail_out == 0;
            failure = emit(output.data(), output.size() - stream.avail_out);
        }
        inflateEnd(&stream);
        // Comes before the test of the state: a read or write error also leaves the stream
        // unfinished and would otherwise be reported as damaged data.
        if (!failure) return failure;
        if (state != Z_STREAM_END) return Error{entry_error("damaged entry data: {name}", entry)};
    }
    // Catches data shorter than declared; longer data was already stopped by the cap.
    if (written != entry.size) return Error{entry_error("damaged entry data: {name}", entry)};
    if (crc != entry.crc32) return Error{entry_error("{name}: checksum mismatch", entry)};
    return {};
}

// Removes one slash at most: "a/b/" gives "a/b".
std::string folder_trimmed(std::string_view name) {
    if (name.ends_with('/')) name.remove_suffix(1);
    return std::string(name);
}

// "a/b/c.txt" gives "a", "b", "c.txt", and a name without a slash gives itself. A final slash
// would add an empty part, so folder names are trimmed first.
std::vector<std::string> split_parts(const std::string& inner) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = inner.find('/', start);
        parts.push_back(inner.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Writes one file entry. The checks that need no writing come first; after that each failure path
// also removes the folders made for this entry.
Status extract_one(int archive_fd, uint64_t archive_size, const ArchiveEntry& entry, int root,
                   const std::string& destination, uint64_t max_entry_bytes) {
    if (entry.flags & kFlagEncrypted) return Error{entry_error("encrypted entry: {name}", entry)};
    if (entry.method != kZipStored && entry.method != kZipDeflated) {
        return Error{tr_named("unsupported compression method {m}: {name}",
                              {{"m", std::to_string(entry.method)}, {"name", entry.name}})};
    }
    Result<uint64_t> data_offset = zip_entry_data_offset(archive_fd, archive_size, entry);
    if (!data_offset) return data_offset.error();

    const std::vector<std::string> parts = split_parts(entry.name);
    MadeFolders made;
    // Opens every part but the last, which is the file's name; `made` notes the folders created on
    // the way.
    Result<UniqueFd> folder = open_inner_folder(root, destination, parts, parts.size() - 1, made);
    if (!folder) {
        made.remove_all();
        return folder.error();
    }
    const std::string target = PathRules::join(destination, entry.name);
    // An early refusal that saves inflating the data; a link counts as taken even when it points
    // nowhere. The name may still be taken later, which place_file has to settle.
    struct stat taken {};
    if (::fstatat(folder->get(), parts.back().c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        made.remove_all();
        return Error{target_exists_text(target), EEXIST};
    }
    // Written under a temporary name, so a kill mid-entry never leaves a cut-short file that
    // passes for the entry; the note lets the next start remove it.
    note_copy_destination(PathRules::parent(target).value_or(destination));
    // Only the last component is kept, since the file is created relative to the open folder, not
    // by its full path.
    const std::string temp = PathRules::last_component(sibling_temp_path(target));
    UniqueFd out(::openat(folder->get(), temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.valid()) {
        // Saved first, as removing the folders may change errno.
        const int err = errno;
        made.remove_all();
        return os_error(err, "cannot create file", target);
    }
    // The smaller limit wins: a declared size of 500 with a maximum of 200 stops at 200.
    Status written = write_entry_data(archive_fd, *data_offset, entry, out.get(),
                                      std::min(entry.size, max_entry_bytes));
    out.reset();
    if (written) written = place_file(folder->get(), temp, parts.back(), target);
    // The temporary file goes before the folders, since a folder that still holds it could not be
    // removed.
    if (!written) {
        ::unlinkat(folder->get(), temp.c_str(), 0);
        made.remove_all();
    }
    return written;
}

}  // namespace

Result<uint64_t> zip_entry_data_offset(int archive_fd, uint64_t archive_size,
                                       const ArchiveEntry& entry) {
    const std::string malformed = entry_error("archive is malformed: {name}", entry);
    unsigned char header[kZipLocalHeaderSize];
    // The bounds are tested before the read, so a header that would pass the end of the file is
    // not read.
    if (entry.local_header_offset + kZipLocalHeaderSize > archive_size ||
        !pread_all(archive_fd, reinterpret_cast<char*>(header), kZipLocalHeaderSize,
                   entry.local_header_offset)) {
        return Error{malformed};
    }
    const uint32_t signature = uint32_t{le16(header)} | (uint32_t{le16(header + 2)} << 16);
    if (signature != kZipLocalHeader) return Error{malformed};
    // The name and extra lengths come from the local header itself, as its extra field may differ
    // in length from the directory's. A header at 1000 with lengths 8 and 20 puts the data at 1000
    // + 30 + 8 + 20 = 1058.
    const uint64_t data = entry.local_header_offset + kZipLocalHeaderSize + le16(header + 26) +
                          le16(header + 28);
    if (data + entry.compressed_size > archive_size) return Error{malformed};
    return data;
}

Status check_zip_entries_fit(int archive_fd, uint64_t archive_size,
                             const std::vector<const ArchiveEntry*>& entries,
                             const std::string& destination) {
    struct Span {
        uint64_t start, end;
    };
    std::vector<Span> spans;
    uint64_t needed = 0;
    for (const ArchiveEntry* entry : entries) {
        Result<uint64_t> data = zip_entry_data_offset(archive_fd, archive_size, *entry);
        if (!data) return data.error();
        // A span covers the local header as well as the data, so entries that share a header
        // overlap too. The same entry passed twice would therefore be refused.
        spans.push_back({entry->local_header_offset, *data + entry->compressed_size});
        needed += entry->size;
    }
    // Once sorted by start, comparing neighbours is enough: if no neighbours overlap, no other
    // pair does.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    for (size_t i = 1; i < spans.size(); ++i) {
        // Ends are exclusive: 0 to 100 followed by 100 to 180 passes, while a start of 90 is
        // refused.
        if (spans[i].start < spans[i - 1].end) {
            return Error{tr("archive is malformed (overlapping entries)")};
        }
    }
    if (std::optional<Error> refusal = SpaceBudget(destination).take(needed)) return *refusal;
    return {};
}

Result<uint64_t> extract_zip_entries(const std::string& archive,
                                     const std::vector<std::string>& names,
                                     const std::string& destination, uint64_t max_entry_bytes) {
    if (names.empty()) return uint64_t{0};
    // All names are checked before the archive is opened, so one bad name refuses the whole call.
    for (const std::string& name : names) {
        if (!is_safe_archive_entry_path(folder_trimmed(name))) {
            return Error{
                tr_named("archive entry path is unsafe; extraction refused: {bad}", {{"bad", name}})};
        }
    }
    Result<std::vector<ArchiveEntry>> entries = read_zip_central_directory(archive);
    if (!entries) return entries.error();
    // Keys and pointers refer into `entries`, which must stay unchanged as long as the map and
    // `chosen` are used.
    std::unordered_map<std::string_view, const ArchiveEntry*> by_name;
    // A name the archive holds twice is the later entry, as unzip has it.
    for (const ArchiveEntry& entry : *entries) by_name.insert_or_assign(entry.name, &entry);

    UniqueFd archive_fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!archive_fd.valid() || ::fstat(archive_fd.get(), &info) != 0) {
        return Error{tr_named("cannot open archive: {e}", {{"e", std::strerror(errno)}}), errno};
    }
    UniqueFd root(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return os_error(errno, "cannot open folder", destination);

    std::vector<const ArchiveEntry*> chosen;
    std::unordered_set<std::string_view> seen;
    for (const std::string& name : names) {
        const auto found = by_name.find(name);
        // A name asked for twice is taken once; a second copy would fail the overlap check. The
        // order of `names` is kept.
        if (found != by_name.end() && seen.insert(name).second) chosen.push_back(found->second);
    }
    if (Status fits = check_zip_entries_fit(archive_fd.get(), static_cast<uint64_t>(info.st_size),
                                            chosen, destination);
        !fits) {
        return fits.error();
    }
    uint64_t count = 0;
    for (const ArchiveEntry* entry : chosen) {
        const std::string& name = entry->name;
        if (name.ends_with('/')) {
            MadeFolders made;
            const std::vector<std::string> parts = split_parts(folder_trimmed(name));
            // Here every part is a folder, so all are opened or made. Folder entries are not
            // counted.
            Result<UniqueFd> folder = open_inner_folder(root.get(), destination, parts, parts.size(), made);
            if (!folder) return folder.error();
            continue;
        }
        Status one = extract_one(archive_fd.get(), static_cast<uint64_t>(info.st_size), *entry,
                                 root.get(), destination, max_entry_bytes);
        if (!one) return one.error();
        ++count;
    }
    return count;
}

}  // namespace tovimar
