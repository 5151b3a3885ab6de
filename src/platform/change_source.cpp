/*
 * Turns kernel change records into FsEvents for one mount. open_change_source tries fanotify first
 * and takes inotify when any step of that setup fails. Both sources wait with poll, read one
 * buffer and pass its records to handle, which appends to the batch's events. A folder that
 * appears is also walked by report_tree, so an entry made at that moment can be reported as
 * Created twice. The inotify source keeps a table of watches, from which it rebuilds folder paths,
 * and holds unpaired halves of moves between batches.
 */
#include "platform/change_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/unique_fd.h"
#include "platform/volume_walk.h"

namespace tovimar {
namespace {

constexpr size_t kBatchBytes = 64 * 1024;

std::string join(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// The root mount is a case of its own, as "/" and "etc" must give "/etc", not "//etc".
std::string absolute(const std::string& mount, const std::string& rel) {
    if (rel.empty()) return mount;
    return mount == "/" ? "/" + rel : mount + "/" + rel;
}

// The lstat runs after the event was read, so a name reused meanwhile gives the newer entry's
// inode.
uint64_t inode_of(const std::string& mount, const std::string& rel) {
    struct stat st {};
    return ::lstat(absolute(mount, rel).c_str(), &st) == 0 ? st.st_ino : 0;
}

// Reports every entry below folder `rel` as created (when `out` is given) and calls
// `on_folder` with each folder inside (and its folder below the mount) before it is listed.
void report_tree(const std::string& mount, const std::string& rel, std::vector<FsEvent>* out,
                 const std::function<void(const WalkedEntry&, const std::string&)>& on_folder) {
    static const std::atomic<bool> never{false};
    auto visit = [&](const WalkedEntry& e) {
        // The walk names folders from its own start. Joined with `rel` they count from the mount:
        // a walk of "a" that meets an entry in "b" reports folder "a/b".
        const std::string folder = e.folder.empty() ? rel : join(rel, e.folder);
        if (out) {
            out->push_back(
                {FsEvent::Kind::Created, folder, std::string(e.name), {}, {}, e.is_dir, e.inode});
        }
        if (e.is_dir) on_folder(e, folder);
    };
    // Setting up watches needs only the folders: no stat of each file.
    (void)walk_file_system(absolute(mount, rel), 0, 1, never, visit, out != nullptr);
}

// A timeout, an interrupted poll and a failed poll all give false, and the callers answer each
// with an empty batch.
bool wait_readable(int fd, int timeout_ms) {
    struct pollfd p {
        fd, POLLIN, 0
    };
    return ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN);
}

class InotifySource final : public ChangeSource {
public:
    InotifySource(UniqueFd fd, std::string mount, ChangeLog log)
        : fd_(std::move(fd)), mount_(std::move(mount)), log_(std::move(log)) {
        // The mount's root gets parent -1, which is kRoot and ends the climb in folder_of. With no
        // event list the first walk is silent: what is already there gets watched but not
        // reported.
        int root = watch(-1, "", "");
        if (root >= 0) watch_tree(root, "", nullptr);
    }

    const char* kind() const override { return "inotify"; }

    Result<std::vector<FsEvent>> next_batch(int timeout_ms) override {
        std::vector<FsEvent> out;
        if (!wait_readable(fd_.get(), timeout_ms)) return out;
        char* const buf = batch_;
        ssize_t n = ::read(fd_.get(), buf, sizeof batch_);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) return out;
            return os_error(errno, "inotify read failed", mount_);
        }
        // Records vary in length: a header, then ev->len bytes of name padded with NULs. The check
        // after the step forward drops a record whose name would run past the bytes read.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            at += sizeof(inotify_event) + ev->len;
            if (at > n) break;
            handle(*ev, out);
        }
        // A move whose other half may still be in the kernel's queue waits for the next batch.
        if (static_cast<size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 < sizeof batch_) {
            // The buffer has 65536 bytes and the largest record 16 + 255 + 1 = 272, so a read
            // below 65264 bytes is taken to have emptied the queue. A half still unpaired then has
            // left the watched folders and becomes Deleted.
            for (auto& [cookie, from] : moved_from_) {
                out.push_back(
                    {FsEvent::Kind::Deleted, from.folder, from.name, {}, {}, from.is_dir});
                // A watch follows the folder itself, not its path, so without this its events
                // would go on arriving under the old name.
                if (from.is_dir) forget_child(from.wd, from.name);
            }
            moved_from_.clear();
        }
        return out;
    }

private:
    // A watched folder as its parent's watch and its name, so a moved folder changes one entry.
    struct Folder {
        // A default entry is a free slot; growing the table and IN_IGNORED both produce it.
        int parent = kFree;
        std::string name;
    };
    // Both are negative, so no real watch descriptor equals them: kRoot ends a chain, kFree breaks
    // it.
    static constexpr int kFree = -2, kRoot = -1;
    // The first half of a move, kept until IN_MOVED_TO brings the same cookie. The folder is kept
    // as text because its watch may have another place, or none, by the time the event goes out.
    struct From {
        int wd;
        std::string folder;
        std::string name;
        bool is_dir;
    };

    // Watches folder `rel` (below the mount) as child `name` of watch `parent`.
    int watch(int parent, const std::string& name, const std::string& rel) {
        // IN_ONLYDIR and IN_DONT_FOLLOW make the call fail when a file or a link has taken the
        // folder's name meanwhile.
        int wd = ::inotify_add_watch(fd_.get(), absolute(mount_, rel).c_str(),
                                     IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK);
        if (wd >= 0) {
            if (static_cast<size_t>(wd) >= folders_.size()) folders_.resize(wd + 1);
            // One inotify instance has one descriptor per inode, so watching the same folder again
            // overwrites its entry with the new parent and name. Moves rely on this.
            folders_[wd] = {parent, name};
        } else if (errno == ENOSPC && !warned_full_) {
            // Only a full watch table is logged, and once per source. Other failures, such as a
            // folder that is already gone, just give -1.
            warned_full_ = true;
            if (log_) {
                log_("out of inotify watches: changes below some folders of " + mount_ +
                     " are not followed");
            }
        }
        return wd;
    }

    // Watches every folder below watched folder `rel`; reports its entries when `out` is given.
    void watch_tree(int wd, const std::string& rel, std::vector<FsEvent>* out) {
        std::vector<int> watch_of{wd};  // by walk number
        report_tree(mount_, rel, out, [&](const WalkedEntry& e, const std::string& folder) {
            // Gaps get -1, and a folder whose parent has -1 gets no watch, so one failed watch
            // leaves out its whole subtree. With {5} and a folder numbered 2 under 0, the list
            // grows to {5, -1, -1} and the folder is watched as a child of 5.
            if (watch_of.size() <= e.index) watch_of.resize(e.index + 1, -1);
            int parent = e.parent < watch_of.size() ? watch_of[e.parent] : -1;
            if (parent >= 0)
                watch_of[e.index] = watch(parent, std::string(e.name), join(folder, e.name));
        });
    }

    // The folder of a watch below the mount; none when its chain is broken.
    std::optional<std::string> folder_of(int wd) const {
        // Climbs from `wd` to the root, then joins the names in reverse: "b" under "a" under the
        // root collects b, a and "", and gives "a/b". Callers pass a descriptor of 0 or more, so
        // there is a name to pop. The limit of 4096 ends the climb should the entries form a
        // circle.
        std::vector<const std::string*> names;
        for (int at = wd; at != kRoot; at = folders_[at].parent) {
            if (at < 0 || static_cast<size_t>(at) >= folders_.size() ||
                folders_[at].parent == kFree || names.size() > 4096) {
                return std::nullopt;
            }
            names.push_back(&folders_[at].name);
        }
        names.pop_back();  // the mount itself
        std::string path;
        for (auto it = names.rbegin(); it != names.rend(); ++it) path = join(path, **it);
        return path;
    }

    // Stops watching folder `name` of watch `parent` (moved out of the volume); the watches
    // below it lose their chain and end at their next event.
    void forget_child(int parent, const std::string& name) {
        // Entries know their parent but not their children, hence the search of the whole table.
        // The slot is freed later, when the kernel answers the removal with IN_IGNORED.
        for (size_t wd = 0; wd < folders_.size(); ++wd) {
            if (folders_[wd].parent == parent && folders_[wd].name == name) {
                ::inotify_rm_watch(fd_.get(), static_cast<int>(wd));
            }
        }
    }

    void appeared(int parent, const std::string& folder, const std::string& name, bool is_dir,
                  std::vector<FsEvent>& out) {
        std::string rel = join(folder, name);
        // Goes out before anything inside it, so whoever reads the batch meets a folder ahead of
        // its contents.
        out.push_back(
            {FsEvent::Kind::Created, folder, name, {}, {}, is_dir, inode_of(mount_, rel)});
        if (!is_dir) return;
        // The watch comes before the listing: an entry made in between is then seen by the watch,
        // the listing or both. The other way round it could miss both.
        int wd = watch(parent, name, rel);
        if (wd >= 0) watch_tree(wd, rel, &out);
    }

    void handle(const inotify_event& ev, std::vector<FsEvent>& out) {
        // An overflow record has descriptor -1, so it must be tested before the range check below,
        // which would drop it.
        if (ev.mask & IN_Q_OVERFLOW) {
            out.push_back({FsEvent::Kind::Lost});
            return;
        }
        if (ev.wd < 0 || static_cast<size_t>(ev.wd) >= folders_.size()) return;
        if (ev.mask & IN_IGNORED) {
            // The last record of a watch, after its removal or the folder's end. The freed slot
            // also breaks the chain of the watches below it.
            folders_[ev.wd] = {};
            return;
        }
        auto folder = folder_of(ev.wd);
        if (!folder) {
            ::inotify_rm_watch(fd_.get(), ev.wd);
            return;
        }
        // A record without a name, such as the one for an unmount, tells of no entry.
        if (ev.len == 0) return;
        const std::string name(ev.name, strnlen(ev.name, ev.len));
        const bool is_dir = ev.mask & IN_ISDIR;
        if (ev.mask & IN_CREATE) {
            appeared(ev.wd, *folder, name, is_dir, out);
        } else if (ev.mask & IN_DELETE) {
            out.push_back({FsEvent::Kind::Deleted, *folder, name, {}, {}, is_dir});
        } else if (ev.mask & IN_MOVED_FROM) {
            // Not reported yet: with its second half it becomes one Renamed, without it next_batch
            // turns it into Deleted.
            moved_from_[ev.cookie] = {ev.wd, *folder, name, is_dir};
        } else if (ev.mask & IN_MOVED_TO) {
            auto from = moved_from_.find(ev.cookie);
            if (from == moved_from_.end()) {
                // No first half is known, so the entry came from outside the watched folders and
                // counts as new, with all it holds.
                appeared(ev.wd, *folder, name, is_dir, out);
                return;
            }
            std::string to = join(*folder, name);
            out.push_back({FsEvent::Kind::Renamed, *folder, name, from->second.folder,
                           from->second.name, is_dir, inode_of(mount_, to)});
            // The folder keeps its watch; re-adding it gives that watch its new place.
            if (is_dir) watch(ev.wd, name, to);
            moved_from_.erase(from);
        }
    }

    UniqueFd fd_;
    std::string mount_;
    ChangeLog log_;
    // A member, not a thread-local: every thread the program starts would pay for one.
    alignas(inotify_event) char batch_[kBatchBytes];
    bool warned_full_ = false;
    std::vector<Folder> folders_;                    // by watch descriptor
    std::unordered_map<uint32_t, From> moved_from_;  // by move cookie
};

// One mark covers the whole file system, so there is no table to keep. Records name a folder by
// handle, which is turned into a path when the record is read; a folder renamed since the event
// therefore appears under its newer path. mount_fd_ tells open_by_handle_at which file system the
// handles belong to.
class FanotifySource final : public ChangeSource {
public:
    FanotifySource(UniqueFd fd, UniqueFd mount_fd, std::string mount)
        : fd_(std::move(fd)), mount_fd_(std::move(mount_fd)), mount_(std::move(mount)) {}

    const char* kind() const override { return "fanotify"; }

    Result<std::vector<FsEvent>> next_batch(int timeout_ms) override {
        std::vector<FsEvent> out;
        if (!wait_readable(fd_.get(), timeout_ms)) return out;
        char* const buf = batch_;
        ssize_t n = ::read(fd_.get(), buf, sizeof batch_);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) return out;
            return os_error(errno, "fanotify read failed", mount_);
        }
        auto* meta = reinterpret_cast<fanotify_event_metadata*>(buf);
        for (ssize_t left = n; FAN_EVENT_OK(meta, left); meta = FAN_EVENT_NEXT(meta, left)) {
            // A layout other than the headers' cannot be parsed, so the whole batch fails,
            // including the events gathered so far.
            if (meta->vers != FANOTIFY_METADATA_VERSION) {
                return Error{"fanotify metadata version mismatch"};
            }
            // Records that carry folder handles normally have no descriptor (-1). Should one come,
            // it is ours and would leak if left open.
            if (meta->fd >= 0) ::close(meta->fd);
            handle(*meta, out);
        }
        return out;
    }

private:
    // A folder and a name from one info record. Without such a record the folder is none as well,
    // and handle treats that like a place outside the mount.
    struct Side {
        bool present = false;
        std::optional<std::string> folder;  // none: outside the mount
        std::string name;
    };

    // The folder of a handle relative to the mount point; none when it is gone or outside.
    std::optional<std::string> folder_of(file_handle* handle) {
        // A handle stands for an inode, not a path. The opened descriptor's link in /proc/self/fd
        // gives the folder's present path; the open fails once the inode is gone.
        UniqueFd dir(::open_by_handle_at(mount_fd_.get(), handle, O_PATH | O_CLOEXEC));
        if (!dir.valid()) return std::nullopt;
        char target[PATH_MAX];
        std::string link = "/proc/self/fd/" + std::to_string(dir.get());
        ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
        if (len <= 0) return std::nullopt;
        std::string path(target, static_cast<size_t>(len));
        // The mark also covers parts of the file system that are not below this mount point. With
        // mount "/mnt/a", the path "/mnt/a" gives "", "/mnt/a/b" gives "b" and "/mnt/ab" none,
        // thanks to the slash in the prefix. For "/" that prefix would be "//" and match nothing,
        // so it is handled first.
        if (mount_ == "/") return path == "/" ? std::string() : path.substr(1);
        if (path == mount_) return std::string();
        if (path.starts_with(mount_ + "/")) return path.substr(mount_.size() + 1);
        return std::nullopt;
    }

    void handle(const fanotify_event_metadata& meta, std::vector<FsEvent>& out) {
        if (meta.mask & FAN_Q_OVERFLOW) {
            out.push_back({FsEvent::Kind::Lost});
            return;
        }
        // After metadata_len bytes of header come info records up to event_len, each with its own
        // length. A rename brings an old and a new side, the other events a plain one.
        Side plain, old_side, new_side;
        const char* p = reinterpret_cast<const char*>(&meta) + meta.metadata_len;
        const char* end = reinterpret_cast<const char*>(&meta) + meta.event_len;
        while (end - p >= static_cast<ptrdiff_t>(sizeof(fanotify_event_info_header))) {
            const auto* hdr = reinterpret_cast<const fanotify_event_info_header*>(p);
            // A length below the header's own size could keep `p` from advancing; one beyond `end`
            // would read past the event.
            if (hdr->len < sizeof *hdr || hdr->len > end - p) break;
            const char* info_end = p + hdr->len;
            Side* side = hdr->info_type == FAN_EVENT_INFO_TYPE_DFID_NAME       ? &plain
                         : hdr->info_type == FAN_EVENT_INFO_TYPE_OLD_DFID_NAME ? &old_side
                         : hdr->info_type == FAN_EVENT_INFO_TYPE_NEW_DFID_NAME ? &new_side
                                                                               : nullptr;
            // What precedes the handle's bytes: 12 for the info header and file system id, 8 for
            // the file_handle. With a handle of 8 bytes the name starts at byte 28 of the record.
            const size_t fixed = sizeof(fanotify_event_info_fid) + sizeof(file_handle);
            if (side && hdr->len > fixed) {
                auto* fid = reinterpret_cast<const fanotify_event_info_fid*>(p);
                auto* handle =
                    reinterpret_cast<file_handle*>(const_cast<unsigned char*>(fid->handle));
                const char* name =
                    reinterpret_cast<const char*>(handle->f_handle) + handle->handle_bytes;
                // Both bounds are tested before the handle is used: its bytes must fit in the
                // record and leave room for a name. Padding may follow the name, so strnlen stops
                // at the first NUL.
                if (handle->handle_bytes <= hdr->len - fixed && name < info_end) {
                    side->present = true;
                    side->folder = folder_of(handle);
                    side->name.assign(name, strnlen(name, info_end - name));
                }
            }
            p = info_end;
        }
        const bool is_dir = meta.mask & FAN_ONDIR;
        auto appeared = [&](const Side& s) {
            if (!s.folder || s.name.empty()) return;
            std::string rel = join(*s.folder, s.name);
            out.push_back(
                {FsEvent::Kind::Created, *s.folder, s.name, {}, {}, is_dir, inode_of(mount_, rel)});
            if (is_dir) {
                // The file system mark already covers new folders, so there is nothing to set up
                // for each one.
                report_tree(mount_, rel, &out, [](const WalkedEntry&, const std::string&) {});
            }
        };
        auto vanished = [&](const Side& s) {
            if (s.folder && !s.name.empty()) {
                out.push_back({FsEvent::Kind::Deleted, *s.folder, s.name, {}, {}, is_dir});
            }
        };
        if (meta.mask & FAN_RENAME) {
            // Two known ends make one Renamed. A move in from outside the mount counts as Created
            // with its contents, a move out as Deleted; with neither end inside, vanished finds no
            // folder and reports nothing.
            if (old_side.folder && new_side.folder) {
                std::string to = join(*new_side.folder, new_side.name);
                out.push_back({FsEvent::Kind::Renamed, *new_side.folder, new_side.name,
                               *old_side.folder, old_side.name, is_dir, inode_of(mount_, to)});
            } else if (new_side.folder) {
                appeared(new_side);
            } else {
                vanished(old_side);
            }
        } else if (meta.mask & (FAN_CREATE | FAN_MOVED_TO)) {
            // Where the kernel has no rename event, the two halves of a move are not paired: they
            // come out as a Deleted and a Created.
            appeared(plain);
        } else if (meta.mask & (FAN_DELETE | FAN_MOVED_FROM)) {
            vanished(plain);
        }
    }

    UniqueFd fd_;
    UniqueFd mount_fd_;
    std::string mount_;
    alignas(fanotify_event_metadata) char batch_[kBatchBytes];  // as the inotify source's
};

Result<std::unique_ptr<ChangeSource>> open_fanotify_source(const std::string& mount_point) {
    // FAN_REPORT_DFID_NAME makes records carry the parent folder's handle and the entry's name, on
    // which handle depends. FAN_NONBLOCK turns a read with nothing queued into EAGAIN instead of a
    // hang.
    UniqueFd fd(::fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_NONBLOCK | FAN_REPORT_DFID_NAME,
                                O_RDONLY | O_CLOEXEC | O_LARGEFILE));
    if (!fd.valid()) return os_error(errno, "fanotify_init failed");
    // Without FAN_ONDIR, events about folders themselves would not be delivered.
    const uint64_t base = FAN_CREATE | FAN_DELETE | FAN_ONDIR;
    int rc = ::fanotify_mark(fd.get(), FAN_MARK_ADD | FAN_MARK_FILESYSTEM, base | FAN_RENAME,
                             AT_FDCWD, mount_point.c_str());
    if (rc != 0 && errno == EINVAL) {  // kernels before 5.17 know no rename event
        rc = ::fanotify_mark(fd.get(), FAN_MARK_ADD | FAN_MARK_FILESYSTEM,
                             base | FAN_MOVED_FROM | FAN_MOVED_TO, AT_FDCWD, mount_point.c_str());
    }
    if (rc != 0) return os_error(errno, "fanotify_mark failed", mount_point);
    UniqueFd mount_fd(::open(mount_point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!mount_fd.valid()) return os_error(errno, "cannot open folder", mount_point);
    return std::unique_ptr<ChangeSource>(
        new FanotifySource(std::move(fd), std::move(mount_fd), mount_point));
}

}  // namespace

Result<std::unique_ptr<ChangeSource>> open_inotify_source(const std::string& mount_point,
                                                          ChangeLog log) {
    UniqueFd fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "inotify_init failed");
    return std::unique_ptr<ChangeSource>(
        new InotifySource(std::move(fd), mount_point, std::move(log)));
}

Result<std::unique_ptr<ChangeSource>> open_change_source(const std::string& mount_point,
                                                         ChangeLog log) {
    auto fanotify = open_fanotify_source(mount_point);
    // The reason for a refusal is dropped, since the inotify source takes over in each such case.
    if (fanotify) return std::move(fanotify).value();
    return open_inotify_source(mount_point, std::move(log));
}

}  // namespace tovimar
