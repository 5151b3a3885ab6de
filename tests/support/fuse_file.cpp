// A FUSE file system holding one read-only file of made-up bytes (byte i is i % 251), for tests
// that need a source whose reads stay pending or fail on cue:
//
//   tovimar-fuse-file MOUNT NAME SIZE [--gate PATH] [--free-bytes N] [--fail-from OFFSET]
//                     [--deadline SECONDS]
//
// --gate PATH      a read that reaches past the first N bytes (--free-bytes, default 0) waits
//                  while PATH exists: a copy from the file lasts until the test removes it, and a
//                  program that only sniffs the file's head is not held
// --fail-from OFF  reads give the bytes before OFF and fail with EIO from OFF on
// --deadline S     nothing waits forever: held reads give up (EIO) and the file system unmounts
//                  itself and ends S seconds after the start (default 300)
//
// It runs in the foreground and says on stdout when it holds or fails a read, so a test can wait
// for the reader to be where it wants it. The file's size and time never change: to a copier it
// is a file at rest.
#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string mount_point;
    std::string name;
    off_t size = 0;
    std::string gate;
    off_t free_bytes = 0;
    off_t fail_from = -1;
    int deadline_seconds = 300;
};

Options options;
Clock::time_point deadline;
time_t started = 0;

// One line on stdout, whole, at once (the test reads it while this runs).
void say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        // Nobody listens: the file system still serves.
    }
}

bool is_the_file(const char* path) { return path == "/" + options.name; }

int get_attributes(const char* path, struct stat* st, fuse_file_info*) {
    std::memset(st, 0, sizeof *st);
    st->st_uid = ::getuid();
    st->st_gid = ::getgid();
    st->st_atime = st->st_mtime = st->st_ctime = started;
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (!is_the_file(path)) return -ENOENT;
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = options.size;
    st->st_blocks = (options.size + 511) / 512;  // all data, no holes
    return 0;
}

int read_folder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0) return -ENOTDIR;
    fill(buffer, ".", nullptr, 0, FUSE_FILL_DIR_PLUS);
    fill(buffer, "..", nullptr, 0, FUSE_FILL_DIR_PLUS);
    fill(buffer, options.name.c_str(), nullptr, 0, FUSE_FILL_DIR_PLUS);
    return 0;
}

int open_file(const char* path, fuse_file_info* info) {
    if (!is_the_file(path)) return -ENOENT;
    if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    // Every read reaches this process: nothing is served from the page cache past the gate.
    info->direct_io = 1;
    return 0;
}

// Waits while the gate exists; false when the reader was interrupted (a kill) or the deadline
// passed.
bool wait_at_gate(off_t at) {
    if (::access(options.gate.c_str(), F_OK) != 0) return true;
    say("holding a read at " + std::to_string(at));
    while (::access(options.gate.c_str(), F_OK) == 0) {
        if (fuse_interrupted() || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int read_file(const char* path, char* buffer, size_t size, off_t at, fuse_file_info*) {
    if (!is_the_file(path)) return -ENOENT;
    if (at >= options.size) return 0;
    off_t end = std::min<off_t>(options.size, at + static_cast<off_t>(size));
    if (!options.gate.empty() && end > options.free_bytes && !wait_at_gate(at)) return -EIO;
    if (options.fail_from >= 0 && end > options.fail_from) {
        if (at >= options.fail_from) {
            say("failing a read at " + std::to_string(at));
            return -EIO;
        }
        end = options.fail_from;
    }
    for (off_t i = at; i < end; ++i) buffer[i - at] = static_cast<char>(i % 251);
    return static_cast<int>(end - at);
}

// Past the deadline the mount is detached and the process ends, which fails whatever the kernel
// still asks of it: a test that went wrong neither hangs nor leaves a mount behind.
void end_at_deadline() {
    std::this_thread::sleep_until(deadline);
    say("deadline passed: unmounting");
    std::vector<std::string> argv = {"fusermount3", "-u", "-z", options.mount_point};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::_Exit(3);
}

void* start(fuse_conn_info*, fuse_config* config) {
    config->kernel_cache = 0;
    config->direct_io = 1;
    std::thread(end_at_deadline).detach();
    say("mounted");
    return nullptr;
}

bool parse_number(const char* text, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= 0;
}

bool parse(int argc, char** argv) {
    if (argc < 4) return false;
    options.mount_point = argv[1];
    options.name = argv[2];
    long long number = 0;
    if (options.name.empty() || options.name.find('/') != std::string::npos ||
        !parse_number(argv[3], number)) {
        return false;
    }
    options.size = number;
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--gate") {
            options.gate = value;
            continue;
        }
        if (!parse_number(value, number)) return false;
        if (flag == "--free-bytes") {
            options.free_bytes = number;
        } else if (flag == "--fail-from") {
            options.fail_from = number;
        } else if (flag == "--deadline") {
            options.deadline_seconds = static_cast<int>(number);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse(argc, argv)) {
        std::fprintf(stderr,
                     "usage: %s MOUNT NAME SIZE [--gate PATH] [--free-bytes N] "
                     "[--fail-from OFFSET] [--deadline SECONDS]\n",
                     argv[0]);
        return 2;
    }
    started = std::time(nullptr);
    deadline = Clock::now() + std::chrono::seconds(options.deadline_seconds);
    fuse_operations operations{};
    operations.getattr = get_attributes;
    operations.readdir = read_folder;
    operations.open = open_file;
    operations.read = read_file;
    operations.init = start;
    std::string program = argv[0];
    std::string foreground = "-f";
    std::string option_flag = "-o";
    std::string mount_options = "ro,fsname=tovimar-fuse-file";
    std::vector<char*> fuse_argv = {program.data(), foreground.data(), option_flag.data(),
                                    mount_options.data(), options.mount_point.data()};
    return fuse_main(static_cast<int>(fuse_argv.size()), fuse_argv.data(), &operations, nullptr);
}
