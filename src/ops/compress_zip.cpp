#include "ops/compress_zip.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/libarchive_text.h"
#include "ops/op_texts.h"
#include "ops/partial_copies.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/rename_no_replace.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

constexpr size_t kBlock = 1 << 20;

struct ZipWriter {
    archive* handle = archive_write_new();
    ~ZipWriter() { archive_write_free(handle); }
};

struct EntryHolder {
    archive_entry* handle = archive_entry_new();
    ~EntryHolder() { archive_entry_free(handle); }
};

// A failure of the system under libarchive (a full disk), not one of libarchive's own, which it
// numbers EILSEQ (format) and EINVAL (misuse) here.
bool system_failure(archive* writer) {
    const int err = archive_errno(writer);
    return err > 0 && err != EILSEQ && err != EINVAL;
}

// libarchive's failure to write the archive, with the system's reason when there is one.
Error write_failure(archive* writer, const std::string& target) {
    if (system_failure(writer)) return os_error(archive_errno(writer), "cannot write", target);
    return Error{libarchive_error_text(writer)};
}

// A fresh name in the target's folder, created exclusively; noted, so that what a kill leaves
// there is removed at the next start.
Result<std::pair<std::string, UniqueFd>> open_temp_beside(const std::string& target) {
    const std::string folder = PathRules::parent(target).value_or(".");
    note_copy_destination(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = sibling_temp_path(target);
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.valid()) return std::make_pair(std::move(path), std::move(fd));
        if (errno != EEXIST) return os_error(errno, "cannot create", path);
    }
    return Error{"cannot create a temporary archive in " + folder};
}

class ZipPacker {
public:
    ZipPacker(archive* writer, std::string target) : writer_(writer), target_(std::move(target)) {}

    Status add(const std::string& path, const std::string& name) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return os_error(errno, "cannot read", path);
        EntryHolder entry;
        archive_entry_copy_stat(entry.handle, &info);
        archive_entry_copy_pathname(entry.handle, name.c_str());
        if (S_ISLNK(info.st_mode)) {
            Result<std::string> target = read_symlink(path);
            if (!target) return os_error(target.error().code, "cannot read link", path);
            archive_entry_copy_symlink(entry.handle, target->c_str());
            return write_header(entry.handle, name);
        }
        if (S_ISDIR(info.st_mode)) {
            if (Status header = write_header(entry.handle, name); !header) return header;
            return add_children(path, name);
        }
        if (!S_ISREG(info.st_mode)) {
            return Error{tr_named("unsupported entry type: {name}", {{"name", path}})};
        }
        UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file.valid()) return os_error(errno, "cannot open", path);
        if (Status header = write_header(entry.handle, name); !header) return header;
        return write_data(file.get(), static_cast<uint64_t>(info.st_size), path);
    }

private:
    // A name that is not UTF-8 keeps its bytes and goes without the UTF-8 flag, so readers give
    // it back as it was; every other name is flagged, whatever the program's locale.
    Status write_header(archive_entry* entry, const std::string& name) {
        const ThreadLocaleForNames names(is_valid_utf8(name) ? kUtf8Names : kByteNames);
        if (archive_write_header(writer_, entry) < ARCHIVE_WARN) {
            if (system_failure(writer_)) return write_failure(writer_, target_);
            return Error{name + ": " + libarchive_error_text(writer_)};
        }
        return {};
    }

    // Exactly the size the header declared: a file that shrank meanwhile is padded with zeros,
    // one that grew is cut, so the archive stays well-formed.
    Status write_data(int fd, uint64_t size, const std::string& path) {
        buffer_.resize(kBlock);
        uint64_t left = size;
        while (left > 0) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(left, kBlock));
            ssize_t got = ::read(fd, buffer_.data(), want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return os_error(errno, "cannot read", path);
            if (got == 0) {
                std::fill_n(buffer_.begin(), want, '\0');
                got = static_cast<ssize_t>(want);
            }
            if (archive_write_data(writer_, buffer_.data(), static_cast<size_t>(got)) < 0) {
                return write_failure(writer_, target_);
            }
            left -= static_cast<uint64_t>(got);
        }
        return {};
    }

    Status add_children(const std::string& folder, const std::string& name) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return os_error(errno, "cannot open folder", folder);
        std::vector<std::string> children;
        while (const dirent* item = ::readdir(dir)) {
            const std::string_view child = item->d_name;
            if (child != "." && child != "..") children.emplace_back(child);
        }
        ::closedir(dir);
        std::sort(children.begin(), children.end());
        for (const std::string& child : children) {
            if (Status added = add(PathRules::join(folder, child), name + "/" + child); !added) {
                return added;
            }
        }
        return {};
    }

    archive* writer_;
    std::string target_;
    std::string buffer_;
};

}  // namespace

Status compress_to_zip(const std::vector<std::string>& items, const std::string& target) {
    if (items.empty()) return Error{"nothing to compress"};
    if (path_exists_no_follow(target)) return Error{target_exists_text(target)};
    Result<std::pair<std::string, UniqueFd>> temp = open_temp_beside(target);
    if (!temp) return temp.error();
    const std::string temp_path = temp->first;
    const auto fail = [&](Error error) -> Status {
        ::unlink(temp_path.c_str());
        return error;
    };

    {
        ZipWriter writer;
        // Whole blocks of kBlock bytes reach the disk instead of libarchive's 10 KiB records,
        // and the last one is not padded.
        archive_write_set_bytes_per_block(writer.handle, static_cast<int>(kBlock));
        archive_write_set_bytes_in_last_block(writer.handle, 1);
        if (archive_write_set_format_zip(writer.handle) != ARCHIVE_OK ||
            archive_write_set_options(writer.handle, "zip:compression=deflate,"
                                                     "zip:compression-level=6") != ARCHIVE_OK ||
            archive_write_open_fd(writer.handle, temp->second.get()) != ARCHIVE_OK) {
            return fail(Error{libarchive_error_text(writer.handle)});
        }
        ZipPacker packer(writer.handle, target);
        for (const std::string& item : items) {
            std::string name = PathRules::last_component(item);
            if (name.empty()) name = item;
            if (Status added = packer.add(item, name); !added) return fail(added.error());
        }
        if (archive_write_close(writer.handle) != ARCHIVE_OK) {
            return fail(write_failure(writer.handle, target));
        }
    }
    if (::close(temp.value().second.release()) != 0) {
        return fail(os_error(errno, "cannot write", temp_path));
    }
    if (Status moved = rename_no_replace(temp_path, target); !moved) {
        if (moved.error().code == EEXIST) return fail(Error{target_exists_text(target)});
        return fail(moved.error());
    }
    return {};
}

}  // namespace tovimar
