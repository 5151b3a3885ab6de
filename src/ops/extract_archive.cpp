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
#include "ops/inner_folder.h"
#include "ops/libarchive_text.h"
#include "ops/op_texts.h"
#include "ops/partial_copies.h"
#include "ops/space_budget.h"
#include "ops/zip_extract.h"
#include "ops/zip_reader.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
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
    // Notes paths made without missing_before: folders made on the way to a file, a placed file.
    void add(const std::string& path) {
        if (known_.insert(path).second) created_.push_back(path);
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
    bool plain_file = false;          // written by write_plain_file, not by libarchive
    std::string target;               // where the entry lands
};

// Decides an entry and points its paths into `root`. Plain files are only decided here: their
// place is checked beside their open folder.
EntryVerdict prepare_entry(archive_entry* entry, const std::string& name, const std::string& root,
                           std::vector<std::string>& parts) {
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
    verdict.plain_file = type == AE_IFREG && !archive_entry_hardlink(entry);
    if (verdict.plain_file) return verdict;
    struct stat existing {};
    if (::lstat(verdict.target.c_str(), &existing) == 0 &&
        !(type == AE_IFDIR && S_ISDIR(existing.st_mode))) {
        return {target_exists_text(verdict.target)};
    }
    archive_entry_copy_pathname(entry, verdict.target.c_str());
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
    archive_entry_acl_clear(entry);
    archive_entry_xattr_clear(entry);
    archive_entry_set_fflags(entry, 0, 0);
    return verdict;
}

// The reader's errno after a failed call, which started with errno cleared. libarchive reports
// some allocations it could not make under a code of its own (a directory too large to buffer),
// while the C library's errno still names the cause.
int reader_failure_code(archive* reader) {
    const int code = archive_errno(reader);
    return code != ENOMEM && errno == ENOMEM ? ENOMEM : code;
}

// How copying one entry's data ended.
enum class DataEnd { Whole, EntryFailed, ArchiveFailed };
struct DataOutcome {
    DataEnd end = DataEnd::Whole;
    std::string error;
    int code = 0;  // the reader's errno (ENOMEM for a decoder out of memory)
};

// Copies the entry's data to `put` (a block at its offset; gives a failure text or none),
// stopping at its declared size; data of an entry that declares none is taken from the space
// budget as it comes. A warning from the reader (a checksum that does not match) fails only this
// entry; any other fault ends the archive.
template <typename Put>
DataOutcome copy_entry_data(archive* reader, archive_entry* entry, const std::string& name,
                            SpaceBudget& space, const std::function<void()>& tell, const Put& put) {
    const bool sized = archive_entry_size_is_set(entry);
    const la_int64_t declared = archive_entry_size(entry);
    while (true) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        errno = 0;
        const int read = archive_read_data_block(reader, &block, &size, &offset);
        if (read == ARCHIVE_EOF) return {};
        if (read == ARCHIVE_WARN) {
            return {DataEnd::EntryFailed, tr_named("{name}: checksum mismatch", {{"name", name}})};
        }
        if (read < ARCHIVE_WARN) {
            return {DataEnd::ArchiveFailed, name + ": " + libarchive_error_text(reader),
                    reader_failure_code(reader)};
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
        if (std::optional<std::string> failed = put(block, size, offset)) {
            return {DataEnd::ArchiveFailed, name + ": " + *failed};
        }
        tell();
    }
}

std::optional<std::string> write_at(int fd, const void* block, size_t size, la_int64_t offset) {
    const char* bytes = static_cast<const char*>(block);
    while (size > 0) {
        const ssize_t put = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return std::string(std::strerror(errno));
        bytes += put;
        offset += put;
        size -= static_cast<size_t>(put);
    }
    return std::nullopt;
}

// The entry's times on the written file, as libarchive's disk writer sets them: a time the entry
// lacks is the time of writing, and an entry with neither keeps the file's own.
void set_entry_times(int fd, archive_entry* entry) {
    const bool atime = archive_entry_atime_is_set(entry);
    const bool mtime = archive_entry_mtime_is_set(entry);
    if (!atime && !mtime) return;
    timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    if (atime) times[0] = {archive_entry_atime(entry), archive_entry_atime_nsec(entry)};
    if (mtime) times[1] = {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)};
    ::futimens(fd, times);
}

// The folder the last file went into, kept open: an archive's entries of one folder mostly come
// together, and each other folder is reached again from the root without following links.
class EntryFolders {
public:
    EntryFolders(UniqueFd root, std::string root_path)
        : root_(std::move(root)), root_path_(std::move(root_path)) {}
    bool valid() const { return root_.valid(); }
    // Whether files may be made unnamed and linked in through /proc (not on every file system).
    bool unnamed_files() const { return unnamed_files_; }
    void no_unnamed_files() { unnamed_files_ = false; }

    // The folder of `parts` without its last part, made when missing (noted in `created`).
    Result<int> open(const std::vector<std::string>& parts, CreatedItems& created) {
        const size_t count = parts.size() - 1;
        std::string key = join_parts(parts, count);
        if (open_.valid() && key == key_) return open_.get();
        open_.reset();
        MadeFolders made;
        Result<UniqueFd> folder = open_inner_folder(root_.get(), root_path_, parts, count, made);
        for (const std::string& path : made.paths) created.add(path);
        if (!folder) return folder.error();
        open_ = std::move(folder).value();
        key_ = std::move(key);
        return open_.get();
    }

private:
    UniqueFd root_;
    std::string root_path_;
    std::string key_;
    UniqueFd open_;
    bool unnamed_files_ = ::access("/proc/self/fd", X_OK) == 0;
};

// Small files are made unnamed and linked in when whole, which costs less than a rename, and a
// kill leaves nothing of them. Larger ones, beside whose data a rename costs nothing, keep a
// temporary name, so the room they take while they are written shows in their folder.
constexpr la_int64_t kUnnamedUpTo = 1 << 20;

// Gives the unnamed file `fd` its name in `folder`, never replacing.
Status link_unnamed(int fd, int folder, const std::string& leaf, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, leaf.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    if (errno == EEXIST) return Error{target_exists_text(target), EEXIST};
    return os_error(errno, "cannot create file", target);
}

// Writes a plain file unnamed or under a temporary name in its folder and gives it its own name
// only when whole, so a kill never leaves a cut-short file under it (the note lets the next start
// remove a temporary name). A later entry of a name this call wrote replaces that file, as unzip has
// it; nothing else is ever replaced.
DataOutcome write_plain_file(archive* reader, archive_entry* entry, const std::string& name,
                             const std::vector<std::string>& parts, const std::string& target,
                             EntryFolders& folders, CreatedItems& created, SpaceBudget& space,
                             const std::function<void()>& tell) {
    Result<int> folder = folders.open(parts, created);
    if (!folder) return {DataEnd::EntryFailed, name + ": " + folder.error().message};
    const std::string& leaf = parts.back();
    struct stat existing {};
    bool replaces_own = false;
    if (::fstatat(*folder, leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        replaces_own = S_ISREG(existing.st_mode) && created.made(target);
        if (!replaces_own) return {DataEnd::EntryFailed, target_exists_text(target)};
    }
    const mode_t mode = archive_entry_perm(entry) & 0777;
    UniqueFd out;
    if (folders.unnamed_files() && !replaces_own && archive_entry_size_is_set(entry) &&
        archive_entry_size(entry) <= kUnnamedUpTo) {
        out = UniqueFd(::openat(*folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode));
        if (!out.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            folders.no_unnamed_files();
        }
    }
    std::string temp;
    if (!out.valid()) {
        note_copy_destination(PathRules::parent(target).value_or(target));
        temp = PathRules::last_component(sibling_temp_path(target));
        out = UniqueFd(::openat(*folder, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    }
    if (!out.valid()) return {DataEnd::EntryFailed, os_error(errno, "cannot create file", target).message};
    const auto drop_temp = [&](DataOutcome outcome) {
        if (!temp.empty()) ::unlinkat(*folder, temp.c_str(), 0);
        return outcome;
    };
    la_int64_t end = 0;
    DataOutcome data;
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) > 0) {
        data = copy_entry_data(reader, entry, name, space, tell,
                               [&](const void* block, size_t size, la_int64_t offset) {
                                   end = std::max(end, offset + static_cast<la_int64_t>(size));
                                   return write_at(out.get(), block, size, offset);
                               });
    }
    if (data.end != DataEnd::Whole) return drop_temp(data);
    // A sparse file's last hole is no block of data.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > end &&
        ::ftruncate(out.get(), static_cast<off_t>(archive_entry_size(entry))) != 0) {
        return drop_temp({DataEnd::ArchiveFailed, os_error(errno, "cannot write", target).message});
    }
    set_entry_times(out.get(), entry);
    if (temp.empty()) {
        if (Status linked = link_unnamed(out.get(), *folder, leaf, target); !linked) {
            return {DataEnd::ArchiveFailed, linked.error().message};
        }
        created.add(target);
    }
    if (::close(out.release()) != 0) {
        return drop_temp({DataEnd::ArchiveFailed, os_error(errno, "cannot write", target).message});
    }
    if (temp.empty()) return {};
    const Status placed = replaces_own
                              ? (::renameat(*folder, temp.c_str(), *folder, leaf.c_str()) == 0
                                     ? Status{}
                                     : Status{os_error(errno, "cannot create file", target)})
                              : place_file(*folder, temp, leaf, target);
    if (!placed) return drop_temp({DataEnd::ArchiveFailed, placed.error().message});
    created.add(target);
    return {};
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

    EntryFolders folders(UniqueFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), root);
    if (!folders.valid()) return fail(os_error(errno, "cannot open folder", root));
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
        errno = 0;
        const int next = archive_read_next_header(reader.handle, &entry);
        if (next == ARCHIVE_EOF) break;
        if (next < ARCHIVE_WARN) {
            return fail(Error{libarchive_error_text(reader.handle),
                              reader_failure_code(reader.handle)});
        }
        const char* raw = archive_entry_pathname(entry);
        if (next == ARCHIVE_WARN && !raw) {
            skipped.push_back(tr_named("name cannot be converted: {name}",
                                       {{"name", shown_entry_name(entry)}}));
            continue;
        }
        const std::string name = raw ? raw : "";
        std::vector<std::string> parts;
        const EntryVerdict verdict = prepare_entry(entry, name, root, parts);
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
        DataOutcome data;
        if (verdict.plain_file) {
            data = write_plain_file(reader.handle, entry, name, parts, verdict.target, folders,
                                    created, space, tell);
        } else {
            const std::vector<std::string> missing = created.missing_before(parts);
            const int header = archive_write_header(writer.handle, entry);
            created.record(missing);
            if (header == ARCHIVE_FATAL) {
                return fail(Error{name + ": " + libarchive_error_text(writer.handle)});
            }
            if (header < ARCHIVE_WARN) {
                skipped.push_back(name + ": " + libarchive_error_text(writer.handle));
                continue;
            }
            if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) > 0) {
                data = copy_entry_data(reader.handle, entry, name, space, tell,
                                       [&](const void* block, size_t size, la_int64_t offset)
                                           -> std::optional<std::string> {
                                           if (archive_write_data_block(writer.handle, block, size,
                                                                        offset) >= ARCHIVE_WARN) {
                                               return std::nullopt;
                                           }
                                           return libarchive_error_text(writer.handle);
                                       });
            }
            if (data.end != DataEnd::ArchiveFailed &&
                archive_write_finish_entry(writer.handle) < ARCHIVE_WARN) {
                return fail(Error{name + ": " + libarchive_error_text(writer.handle)});
            }
        }
        if (data.end == DataEnd::ArchiveFailed) return fail(Error{data.error, data.code});
        if (data.end == DataEnd::EntryFailed) {
            skipped.push_back(data.error);
            continue;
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
