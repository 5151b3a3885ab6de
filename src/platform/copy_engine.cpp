/*
 * Copies and moves files, folders, FIFOs and links, the last as links. A Copier serves one call:
 * entry chooses by type, folder calls entry for its children, and file sends contents through data
 * and span, which try a clone, then copy_file_range, then plain reads and writes. When a copy
 * fails, what it created is removed. A move renames if it can; across file systems it copies to a
 * temp sibling, renames that into place and only then removes the source.
 */
#include "platform/copy_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/rename_no_replace.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr size_t kBlockBytes = 1u << 20;
constexpr size_t kRangeChunkBytes = 16u << 20;  // cancel is checked between chunks

Error target_taken(const std::string& target) {
    return Error{"target already exists: " + target, EEXIST};
}

Error create_error(int err, const std::string& target) {
    return err == EEXIST ? target_taken(target) : os_error(err, "create", target);
}

// The error codes that mean "this way of copying is not offered here", not a failed copy.
bool same_size_and_time(const struct stat& a, const struct stat& b) {
    // Equal size and modification time, to the nanosecond, stand for "not written to" between two
    // fstat calls.
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool unsupported(int err) {
    // EINVAL and EBADF can also mean a real failure. Treating them as "not offered" still works,
    // because the plain read and write tried next then fail and report it.
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTTY ||
           err == EBADF;
}

std::string real_path(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// True when `target` (which does not exist yet) would lie in the folder `source` or below it.
bool target_inside(const std::string& source, const std::string& target) {
    // The target does not exist, so its parent is resolved and the last name added. Resolving both
    // sides catches links: if /b links to /a, copying /a to /b/c gives /a/c, which lies in /a.
    const std::string from = real_path(source);
    const std::string folder = real_path(PathRules::parent(target).value_or("."));
    if (from.empty() || folder.empty()) return false;
    return PathRules::is_within(PathRules::join(folder, PathRules::last_component(target)), from);
}

// One copy call: its options, what it learned about the file systems, and whether it has
// created its target yet.
class Copier {
public:
    Copier(const CopyControl& control, bool for_move)
        : control_(control), for_move_(for_move), uid_(::geteuid()), gid_(::getegid()) {}

    CopyResult copy(const std::string& source, const std::string& target) {
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0) return os_error(errno, "copy", source);
        if (S_ISDIR(st.st_mode) && target_inside(source, target)) {
            return Error{"cannot copy a folder into itself (" + target + ")", EINVAL};
        }
        // Must be set before entry runs, as folder compares each folder's device with it.
        device_ = st.st_dev;
        // Below the top level, entries are reached through open folder descriptors and single
        // names, so a parent path swapped meanwhile does not redirect the copy. The full paths
        // travel along for messages and hand_over.
        CopyResult result = entry(AT_FDCWD, source, st, AT_FDCWD, target, source, target);
        // The copy's own failure is what counts; a leftover it cannot remove is named by it.
        if (!result.ok() && created_target_) static_cast<void>(remove_path_no_follow(target));
        // A move deletes the source afterwards, so the new name in its parent folder is sent to
        // disk first.
        if (result.ok() && for_move_) sync_folder(PathRules::parent(target).value_or("."));
        return result;
    }

private:
    bool stopped() const { return control_.cancel && control_.cancel->load(); }

    // Owner kept for moves where allowed; set-id bits only while the owner is the source's.
    mode_t settle_owner(const struct stat& st, const std::function<int(uid_t, gid_t)>& chown) {
        // A set-id program runs with its owner's rights, so the bits must not end up under another
        // owner: mode 04755 becomes 0755 when this is a plain copy of someone else's file or the
        // chown is refused.
        bool same_owner = st.st_uid == uid_ && st.st_gid == gid_;
        if (for_move_ && !same_owner) same_owner = chown(st.st_uid, st.st_gid) == 0;
        const mode_t mode = st.st_mode & 07777;
        return same_owner ? mode : mode & ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }

    // A copy made by an elevated run belongs to the user who elevated it where the owner rule
    // says so (set-id bits drop with the change); a move keeps the item's own owner.
    void hand_over(const std::string& path, int fd = -1) {
        if (!for_move_) hand_over_created(path, fd);
    }

    void sync_folder(const std::string& path) {
        // Best effort: a folder that cannot be opened or synced does not fail the move.
        UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.valid()) ::fsync(dir.get());
    }

    CopyResult entry(int src_dir, const std::string& src_name, const struct stat& st, int dst_dir,
                     const std::string& dst_name, const std::string& src_path,
                     const std::string& dst_path) {
        // Tested for each entry, so a cancelled tree stops before the next one, and copy then
        // removes what was made.
        if (stopped()) return CopyCancelled{};
        if (S_ISDIR(st.st_mode)) {
            return folder(src_dir, src_name, st, dst_dir, dst_name, src_path, dst_path);
        }
        if (S_ISREG(st.st_mode)) {
            return file(src_dir, src_name, st, dst_dir, dst_name, src_path, dst_path);
        }
        if (S_ISLNK(st.st_mode)) {
            // st_size is normally the length of the link's text, but links in /proc report 0,
            // hence PATH_MAX. readlinkat adds no NUL; the resize to `n` sets the string's end.
            std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = ::readlinkat(src_dir, src_name.c_str(), link.data(), link.size());
            if (n < 0) return os_error(errno, "read link", src_path);
            link.resize(static_cast<size_t>(n));
            if (::symlinkat(link.c_str(), dst_dir, dst_name.c_str()) != 0) {
                return create_error(errno, dst_path);
            }
            created_target_ = true;
            if (for_move_) {
                ::fchownat(dst_dir, dst_name.c_str(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
            }
            set_times_at(dst_dir, dst_name, st, AT_SYMLINK_NOFOLLOW);
            hand_over(dst_path);
            return {};
        }
        if (S_ISFIFO(st.st_mode)) {
            // Created for the owner only. The umask could trim a mode given here, so the final one
            // is set by fchmodat once the owner is settled.
            if (::mkfifoat(dst_dir, dst_name.c_str(), 0600) != 0) {
                return create_error(errno, dst_path);
            }
            created_target_ = true;
            const mode_t mode = settle_owner(st, [&](uid_t u, gid_t g) {
                return ::fchownat(dst_dir, dst_name.c_str(), u, g, AT_SYMLINK_NOFOLLOW);
            });
            ::fchmodat(dst_dir, dst_name.c_str(), mode, 0);
            set_times_at(dst_dir, dst_name, st, AT_SYMLINK_NOFOLLOW);
            hand_over(dst_path);
            return {};
        }
        // Within a tree this ends the whole copy, since folder stops at its first failed entry.
        return Error{"cannot copy a socket or device (" + src_path + ")", ENOTSUP};
    }

    static void set_times_at(int dir, const std::string& name, const struct stat& st, int flags) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(dir, name.c_str(), times, flags);
    }

    void finish_attributes(int fd, const struct stat& st) {
        // Owner before mode, because a chown can clear the set-id bits that the mode is to keep.
        // Call this only after the contents are written, as writing would move the modification
        // time again.
        const mode_t mode = settle_owner(st, [&](uid_t u, gid_t g) { return ::fchown(fd, u, g); });
        ::fchmod(fd, mode);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
    }

    CopyResult folder(int src_dir, const std::string& src_name, const struct stat& st, int dst_dir,
                      const std::string& dst_name, const std::string& src_path,
                      const std::string& dst_path) {
        // A folder on another device is a mount point inside the source; it is refused rather than
        // copied as part of it.
        if (st.st_dev != device_) return os_error(EBUSY, "copy", src_path);
        UniqueFd from(
            ::openat(src_dir, src_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!from.valid()) return os_error(errno, "open", src_path);
        struct stat opened {};
        // `st` was taken by name before the open. The same inode and device show that no other
        // folder took the name in between.
        if (::fstat(from.get(), &opened) != 0 || opened.st_ino != st.st_ino ||
            opened.st_dev != st.st_dev) {
            return Error{"source changed while copying (" + src_path + ")", EAGAIN};
        }
        // Owner-only until filled, so a read-only source folder can still be filled.
        if (::mkdirat(dst_dir, dst_name.c_str(), 0700) != 0) return create_error(errno, dst_path);
        created_target_ = true;
        UniqueFd to(
            ::openat(dst_dir, dst_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!to.valid()) return os_error(errno, "open", dst_path);

        std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(from.get()), ::closedir);
        if (!listing) return os_error(errno, "list folder", src_path);
        // fdopendir has taken over the descriptor, so `from` lets go of it to avoid a second
        // close. The number stays usable while `listing` lives.
        const int listing_fd = from.release();
        for (;;) {
            // readdir returns null both at the end and on failure; only an errno cleared
            // beforehand tells them apart.
            errno = 0;
            const dirent* item = ::readdir(listing.get());
            if (!item) {
                if (errno != 0) return os_error(errno, "list folder", src_path);
                break;
            }
            const std::string name = item->d_name;
            if (name == "." || name == "..") continue;
            struct stat child {};
            const std::string child_src = PathRules::join(src_path, name);
            if (::fstatat(listing_fd, name.c_str(), &child, AT_SYMLINK_NOFOLLOW) != 0) {
                return os_error(errno, "stat", child_src);
            }
            CopyResult done = entry(listing_fd, name, child, to.get(), name, child_src,
                                    PathRules::join(dst_path, name));
            if (!done.ok()) return done;
        }
        // Has to follow the children, since each entry created in the folder changes its
        // modification time.
        finish_attributes(to.get(), st);
        hand_over(dst_path, to.get());
        if (for_move_) ::fsync(to.get());
        return {};
    }

    CopyResult file(int src_dir, const std::string& src_name, const struct stat& st, int dst_dir,
                    const std::string& dst_name, const std::string& src_path,
                    const std::string& dst_path) {
        // O_NONBLOCK: should a FIFO have taken the file's place, opening it must not hang.
        UniqueFd in(
            ::openat(src_dir, src_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!in.valid()) return os_error(errno, "open", src_path);
        struct stat opened {};
        if (::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
            return Error{"source changed while copying (" + src_path + ")", EAGAIN};
        }
        // O_EXCL refuses a name already in use, even a dangling link. Mode 0600 keeps the contents
        // private until finish_attributes sets the final one.
        UniqueFd out(
            ::openat(dst_dir, dst_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.valid()) return create_error(errno, dst_path);
        created_target_ = true;
        // A file written to meanwhile gives a copy that matches no version of it: once more,
        // then it fails rather than pass for whole.
        for (int attempt = 1;; ++attempt) {
            if (CopyResult copied = data(in.get(), out.get(), opened, src_path, dst_path);
                !copied.ok()) {
                return copied;
            }
            struct stat after {};
            if (::fstat(in.get(), &after) != 0) return os_error(errno, "read", src_path);
            // Compares with the state before this attempt, not before the first: a source that
            // changed during attempt 1 and stayed quiet during attempt 2 passes.
            if (same_size_and_time(opened, after)) break;
            if (attempt == 2) return Error{src_path + " changed while it was copied", EAGAIN};
            opened = after;
            // Old bytes must go: the newer version may be shorter, or have holes where the first
            // pass wrote data, and data skips holes.
            if (::ftruncate(out.get(), 0) != 0) return os_error(errno, "write", dst_path);
        }
        finish_attributes(out.get(), st);
        hand_over(dst_path, out.get());
        // The source is deleted after a move, so contents that cannot be flushed count as a failed
        // copy.
        if (for_move_ && ::fdatasync(out.get()) != 0) return os_error(errno, "flush", dst_path);
        // Some file systems report a delayed write error only at close. release keeps the
        // destructor from closing the number again.
        if (::close(out.release()) != 0) return os_error(errno, "close", dst_path);
        return {};
    }

    CopyResult data(int in, int out, const struct stat& st, const std::string& src_path,
                    const std::string& dst_path) {
        const off_t size = st.st_size;
        // A file that reports size 0 may still have content, so it is read until nothing more
        // comes. End -1 also keeps copy_file_range out, which is tried only with a known length.
        if (size == 0) return span(in, out, 0, -1, src_path, dst_path);  // e.g. files of /proc
        if (try_clone_) {
            // A clone shares the source's blocks, so the whole file is done, and reported, in one
            // step.
            if (::ioctl(out, FICLONE, in) == 0) {
                if (control_.on_bytes) control_.on_bytes(static_cast<uint64_t>(size));
                return {};
            }
            // These codes mean cloning is not offered here, so later files skip the attempt. After
            // other errors the next file tries again; this one is copied below in both cases.
            if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == ENOSYS) {
                try_clone_ = false;
            }
        }
        // st_blocks counts units of 512 bytes: a 1 MiB file with 8 blocks has 4096 bytes allocated
        // and counts as sparse.
        const bool sparse = static_cast<off_t>(st.st_blocks) * 512 < size;
        if (!sparse) return span(in, out, 0, size, src_path, dst_path);
        off_t at = 0;
        while (at < size) {
            // With data at 0-4 KiB and 64-68 KiB of a 100 KiB file, two spans are copied; `at`
            // goes to 4, then 68 KiB, where ENXIO ends the loop.
            off_t begin = ::lseek(in, at, SEEK_DATA);
            if (begin < 0) {
                if (errno == ENXIO) break;  // only a hole is left
                begin = at;                 // holes cannot be told here: copy the rest
            }
            off_t end = ::lseek(in, begin, SEEK_HOLE);
            if (end < 0) end = size;
            // A file that has grown is copied only up to the size known at the start; file notices
            // the growth afterwards.
            end = std::min(end, size);
            if (CopyResult copied = span(in, out, begin, end, src_path, dst_path); !copied.ok()) {
                return copied;
            }
            at = end;
        }
        // Skipped holes leave `out` ending at its last data. This extends it to the full size,
        // from 68 to 100 KiB in the case above.
        if (::ftruncate(out, size) != 0) return os_error(errno, "write", dst_path);
        return {};
    }

    // Bytes [at, end) of `in` to the same place in `out`; end -1 copies to the end of the file.
    CopyResult span(int in, int out, off_t at, off_t end, const std::string& src_path,
                    const std::string& dst_path) {
        while (end < 0 || at < end) {
            if (stopped()) return CopyCancelled{};
            const size_t want = end < 0 ? kBlockBytes : static_cast<size_t>(end - at);
            ssize_t n = -1;
            if (try_range_ && end >= 0) {
                // Explicit offsets make the call ignore the descriptors' own positions, which the
                // lseek calls in data have moved.
                loff_t in_at = at;
                loff_t out_at = at;
                n = ::copy_file_range(in, &in_at, out, &out_at, std::min(want, kRangeChunkBytes),
                                      0);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && !unsupported(errno)) return os_error(errno, "copy", src_path);
                // `n` is still negative, so the same range goes on to the plain read and write
                // below.
                if (n < 0) try_range_ = false;
            }
            if (n < 0) {
                if (buffer_.empty()) buffer_.resize(kBlockBytes);
                n = ::pread(in, buffer_.data(), std::min(want, kBlockBytes), at);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return os_error(errno, "read", src_path);
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::pwrite(out, buffer_.data() + done,
                                               static_cast<size_t>(n - done), at + done);
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0) return os_error(errno, "write", dst_path);
                    done += w;
                }
            }
            // With end -1 this is the normal way out. Otherwise the source has shrunk, which the
            // size check in file detects.
            if (n == 0) return {};  // the source ended early
            at += n;
            if (control_.on_bytes) control_.on_bytes(static_cast<uint64_t>(n));
        }
        return {};
    }

    const CopyControl& control_;
    const bool for_move_;
    const uid_t uid_;
    const gid_t gid_;
    dev_t device_ = 0;
    // Guards the clean-up in copy. While it is false, as when the target was already taken,
    // whatever lies at the target is not ours to remove.
    bool created_target_ = false;
    // This and try_range_ are cleared at the first refusal and stay so for the rest of the call,
    // so a large tree does not ask again for every file.
    bool try_clone_ = true;
    bool try_range_ = true;
    std::vector<char> buffer_;
};

}  // namespace

// The temp name lies in the target's own folder, so the final rename stays within one file system.
// Process id and counter keep names apart: the mark followed by 4711-0, then 4711-1.
std::string sibling_temp_path(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = PathRules::parent(target).value_or(".");
    return PathRules::join(
        folder, std::string(kPartialCopyMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

CopyResult copy_path_no_replace(const std::string& source, const std::string& target,
                                const CopyControl& control) {
    // Writes straight to the target, which is visible while incomplete and removed again on
    // failure.
    return Copier(control, false).copy(source, target);
}

CopyResult move_path_no_replace(const std::string& source, const std::string& target,
                                const CopyControl& control) {
    Status renamed = rename_no_replace(source, target);
    if (renamed) return {};
    // Only EXDEV calls for a copy; any other failure of the rename is final.
    if (renamed.error().code != EXDEV) return renamed.error();
    // Saves a long copy that could not be placed. The later rename still refuses a target that
    // turns up in the meantime.
    if (path_exists_no_follow(target)) return target_taken(target);
    // Under a temp name until whole, so a copy cut short by a kill never passes for the item.
    const std::string temp = sibling_temp_path(target);
    CopyResult copied = Copier(control, true).copy(source, temp);
    if (!copied.ok()) return copied;
    if (Status placed = rename_no_replace(temp, target); !placed) {
        static_cast<void>(remove_path_no_follow(temp));
        return placed.error();
    }
    // The target is whole by now and stays even if this fails, so after such an error all or part
    // of the source can exist beside it.
    if (Status removed = remove_path_no_follow(source); !removed) return removed.error();
    return {};
}

Status copy_entry_replacing(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) return os_error(errno, "stat", source);
    if (S_ISDIR(st.st_mode)) return Error{"is a folder (" + source + ")", EISDIR};
    // The copy is finished beside the target and then renamed over it, so readers see the old file
    // or the new one, not a half-written one. A link at the target is itself replaced, not
    // followed.
    const std::string temp = sibling_temp_path(target);
    if (CopyResult made = copy_path_no_replace(source, temp); !made.ok()) return made.error();
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        return os_error(err, "rename", target);
    }
    return {};
}

Status copy_dir_recursive(const std::string& source, const std::string& target) {
    // Merges into a target that already exists: entries of the same name are replaced, others
    // stay. The first error ends the work and leaves what was copied so far.
    if (Status made = create_dirs(target); !made) return made;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(source.c_str()), ::closedir);
    if (!dir) return os_error(errno, "list folder", source);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) return os_error(errno, "list folder", source);
            return {};
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = PathRules::join(source, name);
        const std::string to = PathRules::join(target, name);
        struct stat st {};
        if (::lstat(from.c_str(), &st) != 0) return os_error(errno, "stat", from);
        Status copied =
            S_ISDIR(st.st_mode) ? copy_dir_recursive(from, to) : copy_entry_replacing(from, to);
        if (!copied) return copied;
    }
}

}  // namespace tovimar
