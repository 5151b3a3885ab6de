#include "ops/extract_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "data/text_format.h"
#include "data/translation.h"
#include "ops/archive_jobs.h"
#include "ops/libarchive_text.h"
#include "ops/op_texts.h"
#include "ops/partial_copies.h"
#include "ops/space_budget.h"
#include "ops/zip_extract.h"
#include "ops/zip_reader.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/rename_no_replace.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

constexpr size_t kReadBlock = 1 << 20;
constexpr int kDiskFlags = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_NO_OVERWRITE |
                           ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS;

struct ReadArchive {
    archive* handle = archive_read_new();
    ~ReadArchive() { archive_read_free(handle); }
};
struct DiskWriter {
    archive* handle = archive_write_disk_new();
    ~DiskWriter() { archive_write_free(handle); }
};

// The parts of an entry path with "." parts dropped; none when it is absolute or has a "..".
std::optional<std::vector<std::string>> inner_parts(std::string_view path) {
    if (path.starts_with('/')) return std::nullopt;
    std::vector<std::string> parts;
    for (const std::string& part : PathRules::components(path)) {
        if (part == "..") return std::nullopt;
        if (part.empty() || part == "." || part == "/") continue;
        parts.push_back(part);
    }
    return parts;
}

std::string join_parts(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

// A symlink target relative to the link's folder stays inside the destination.
bool link_stays_inside(const std::vector<std::string>& link_parts, std::string_view target) {
    if (target.empty() || target.starts_with('/')) return false;
    int depth = static_cast<int>(link_parts.size()) - 1;
    for (const std::string& part : PathRules::components(target)) {
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != "." && part != "/") {
            ++depth;
        }
    }
    return true;
}

bool is_zip(const std::string& archive) {
    UniqueFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    char magic[4] = {};
    return fd.valid() && ::read(fd.get(), magic, 4) == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
}

// Overlapping entry data and a declared total the folder has no room for refuse a ZIP before
// anything is written.
Status check_zip_before_extracting(const std::string& archive, const std::string& destination) {
    Result<std::vector<ArchiveEntry>> entries = read_zip_central_directory(archive);
    if (!entries) return {};  // damaged directories are left to libarchive's reader
    UniqueFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) return {};
    std::vector<const ArchiveEntry*> all;
    for (const ArchiveEntry& entry : *entries) all.push_back(&entry);
    return check_zip_entries_fit(fd.get(), static_cast<uint64_t>(info.st_size), all, destination);
}

// What one archive made on disk, removed again (newest first) when the archive fails.
class CreatedItems {
public:
    explicit CreatedItems(std::string root) : root_(std::move(root)) {}
    void add_root_itself() { created_.push_back(root_); }
    // Notes the missing paths among the entry's folder chain and itself, before it is written.
    std::vector<std::string> missing_before(const std::vector<std::string>& parts) {
        std::vector<std::string> missing;
        for (size_t count = 1; count <= parts.size(); ++count) {
            std::string path = root_ + "/" + join_parts(parts, count);
            if (known_.count(path)) continue;
            if (!path_exists_no_follow(path)) missing.push_back(std::move(path));
        }
        return missing;
    }
    void record(const std::vector<std::string>& missing) {
        for (const std::string& path : missing) {
            if (path_exists_no_follow(path) && known_.insert(path).second) created_.push_back(path);
        }
    }
    bool made(const std::string& path) const { return known_.count(path) != 0; }
    void remove_all() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (::unlink(it->c_str()) != 0 && (errno == EISDIR || errno == EPERM)) {
                ::rmdir(it->c_str());
            }
        }
        created_.clear();
    }

private:
    std::string root_;
    std::vector<std::string> created_;
    std::unordered_set<std::string> known_;
};

struct EntryVerdict {
    std::optional<std::string> skip;  // why the entry is skipped, naming it
    bool silent = false;              // the archive's own root: nothing to do, nothing to say
    std::string target;               // where the entry lands
    std::string temp;                 // a file's temporary name beside the target, or ""
    bool replaces_own = false;        // an earlier entry of the same name, written by this call
};

// Decides an entry and points its paths into `root`: a file is written under a temporary name
// and takes its own only when whole.
EntryVerdict prepare_entry(archive_entry* entry, const std::string& name, const std::string& root,
                           const CreatedItems& created, std::vector<std::string>& parts) {
    std::optional<std::vector<std::string>> inner = inner_parts(name);
    if (!inner) return {tr_named("archive entry path is unsafe: {inner}", {{"inner", name}})};
    if (inner->empty()) return {std::nullopt, true};
    parts = std::move(*inner);
    const std::string outside = tr_named("link points outside the destination: {name}",
                                         {{"name", name}});
    if (const char* hardlink = archive_entry_hardlink(entry)) {
        std::optional<std::vector<std::string>> target = inner_parts(hardlink);
        if (!target || target->empty()) return {outside};
        archive_entry_copy_hardlink(entry, (root + "/" + join_parts(*target, target->size())).c_str());
    } else if (archive_entry_filetype(entry) == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        if (!target || !link_stays_inside(parts, target)) return {outside};
    }
    const mode_t type = archive_entry_filetype(entry);
    if (!archive_entry_hardlink(entry) && type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) {
        return {tr_named("unsupported entry type: {name}", {{"name", name}})};
    }
    EntryVerdict verdict;
    verdict.target = root + "/" + join_parts(parts, parts.size());
    const bool plain_file = type == AE_IFREG && !archive_entry_hardlink(entry);
    struct stat existing {};
    if (::lstat(verdict.target.c_str(), &existing) == 0) {
        // A later entry of the same name wins, as unzip has it; nothing else is ever replaced.
        verdict.replaces_own = plain_file && S_ISREG(existing.st_mode) && created.made(verdict.target);
        if (!verdict.replaces_own && !(type == AE_IFDIR && S_ISDIR(existing.st_mode))) {
            return {target_exists_text(verdict.target)};
        }
    }
    if (plain_file) verdict.temp = sibling_temp_path(verdict.target);
    archive_entry_copy_pathname(entry, (plain_file ? verdict.temp : verdict.target).c_str());
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
    archive_entry_acl_clear(entry);
    archive_entry_xattr_clear(entry);
    archive_entry_set_fflags(entry, 0, 0);
    return verdict;
}

// How copying one entry's data ended.
enum class DataEnd { Whole, EntryFailed, ArchiveFailed };
struct DataOutcome {
    DataEnd end = DataEnd::Whole;
    std::string error;
    int code = 0;  // the reader's errno (ENOMEM for a decoder out of memory)
};

// Copies the entry's data, stopping at its declared size; data of an entry that declares none is
// taken from the space budget as it comes. A warning from the reader (a checksum that does not
// match) fails only this entry; any other fault ends the archive.
DataOutcome copy_entry_data(archive* reader, archive* writer, archive_entry* entry,
                            const std::string& name, SpaceBudget& space,
                            const std::function<void()>& tell) {
    const bool sized = archive_entry_size_is_set(entry);
    const la_int64_t declared = archive_entry_size(entry);
    while (true) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int read = archive_read_data_block(reader, &block, &size, &offset);
        if (read == ARCHIVE_EOF) return {};
        if (read == ARCHIVE_WARN) {
            return {DataEnd::EntryFailed, tr_named("{name}: checksum mismatch", {{"name", name}})};
        }
        if (read < ARCHIVE_WARN) {
            return {DataEnd::ArchiveFailed, name + ": " + libarchive_error_text(reader),
                    archive_errno(reader)};
        }
        if (sized && offset + static_cast<la_int64_t>(size) > declared) {
            return {DataEnd::ArchiveFailed,
                    tr_named("entry inflates past its declared size: {name}", {{"name", name}})};
        }
        if (!sized) {
            if (std::optional<Error> refusal = space.take(size)) {
                return {DataEnd::ArchiveFailed, refusal->message};
            }
        }
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) {
            return {DataEnd::ArchiveFailed, name + ": " + libarchive_error_text(writer)};
        }
        tell();
    }
}

// The entry's name as the archive gives it, for texts about an entry whose name failed to
// convert.
std::string shown_entry_name(archive_entry* entry) {
    if (const char* name = archive_entry_pathname(entry)) return name;
    if (const char* name = archive_entry_pathname_utf8(entry)) return name;
    return "?";
}

}  // namespace

Status extract_archive(const std::string& archive, const std::string& destination,
                       const ExtractProgressSink& progress) {
    const bool destination_existed = path_exists_no_follow(destination);
    if (Status made = create_dirs(destination); !made) {
        return Error{tr_positional("cannot create {}: {}", {destination, made.error().message})};
    }
    char resolved[PATH_MAX];
    const std::string root = ::realpath(destination.c_str(), resolved) ? resolved : destination;
    CreatedItems created(root);
    if (!destination_existed) created.add_root_itself();
    const auto fail = [&](Error error) -> Status {
        created.remove_all();
        return error;
    };

    if (is_zip(archive)) {
        if (Status checked = check_zip_before_extracting(archive, root); !checked) {
            return fail(checked.error());
        }
    }
    const ThreadLocaleForNames utf8_names(kUtf8Names);
    ReadArchive reader;
    archive_read_support_filter_all(reader.handle);
    archive_read_support_format_all(reader.handle);
    if (archive_read_open_filename(reader.handle, archive.c_str(), kReadBlock) != ARCHIVE_OK) {
        return fail(Error{tr_named("cannot open archive: {e}", {{"e", libarchive_error_text(reader.handle)}}),
                          archive_errno(reader.handle)});
    }
    DiskWriter writer;
    archive_write_disk_set_options(writer.handle, kDiskFlags);

    SpaceBudget space(root);
    ExtractProgress done;
    const auto tell = [&] {
        if (!progress) return;
        done.archive_bytes = static_cast<uint64_t>(archive_filter_bytes(reader.handle, -1));
        progress(done);
    };
    std::vector<std::string> skipped;
    while (true) {
        archive_entry* entry = nullptr;
        const int next = archive_read_next_header(reader.handle, &entry);
        if (next == ARCHIVE_EOF) break;
        if (next < ARCHIVE_WARN) {
            return fail(Error{libarchive_error_text(reader.handle), archive_errno(reader.handle)});
        }
        const char* raw = archive_entry_pathname(entry);
        if (next == ARCHIVE_WARN && !raw) {
            skipped.push_back(tr_named("name cannot be converted: {name}",
                                       {{"name", shown_entry_name(entry)}}));
            continue;
        }
        const std::string name = raw ? raw : "";
        std::vector<std::string> parts;
        const EntryVerdict verdict = prepare_entry(entry, name, root, created, parts);
        if (verdict.silent) continue;
        if (verdict.skip) {
            skipped.push_back(*verdict.skip);
            continue;
        }
        // Formats without a directory declare each entry's size only in its header: an archive
        // that expands without end stops here, before the disk is full.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0) {
            if (std::optional<Error> refusal =
                    space.take(static_cast<uint64_t>(archive_entry_size(entry)))) {
                return fail(*refusal);
            }
        }
        const auto drop_temp = [&] {
            if (!verdict.temp.empty()) ::unlink(verdict.temp.c_str());
        };
        const std::vector<std::string> missing = created.missing_before(parts);
        // A kill leaves the temporary name behind; the note lets the next start remove it.
        if (!verdict.temp.empty()) note_copy_destination(PathRules::parent(verdict.temp).value_or(root));
        const int header = archive_write_header(writer.handle, entry);
        created.record(missing);
        if (header == ARCHIVE_FATAL) {
            drop_temp();
            return fail(Error{name + ": " + libarchive_error_text(writer.handle)});
        }
        if (header < ARCHIVE_WARN) {
            drop_temp();
            skipped.push_back(name + ": " + libarchive_error_text(writer.handle));
            continue;
        }
        DataOutcome data;
        if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) > 0) {
            data = copy_entry_data(reader.handle, writer.handle, entry, name, space, tell);
        }
        if (data.end == DataEnd::ArchiveFailed) {
            drop_temp();
            return fail(Error{data.error, data.code});
        }
        if (archive_write_finish_entry(writer.handle) < ARCHIVE_WARN) {
            drop_temp();
            return fail(Error{name + ": " + libarchive_error_text(writer.handle)});
        }
        if (data.end == DataEnd::EntryFailed) {
            drop_temp();
            skipped.push_back(data.error);
            continue;
        }
        if (!verdict.temp.empty()) {
            const Status placed = verdict.replaces_own
                                      ? (::rename(verdict.temp.c_str(), verdict.target.c_str()) == 0
                                             ? Status{}
                                             : Status{os_error(errno, "cannot create file", verdict.target)})
                                      : rename_no_replace(verdict.temp, verdict.target);
            if (!placed) {
                drop_temp();
                return fail(placed.error());
            }
            created.record(missing);
        }
        ++done.entries;
        tell();
    }
    if (archive_write_close(writer.handle) < ARCHIVE_WARN) {
        return fail(Error{libarchive_error_text(writer.handle)});
    }
    if (!skipped.empty()) return Error{join_failures(skipped)};
    return {};
}

}  // namespace tovimar
