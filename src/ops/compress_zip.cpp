#include "ops/compress_zip.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "data/translation.h"
#include "ops/op_texts.h"
#include "ops/partial_copies.h"
#include "ops/zip_format.h"
#include "ops/zip_records.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/rename_no_replace.h"
#include "platform/threads.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

// A file up to this size is read and deflated whole by one worker; a larger one is cut into
// pieces of this size that deflate side by side into one stream.
constexpr size_t kPiece = size_t{1} << 20;
constexpr size_t kDeflateWindow = size_t{32} << 10;
constexpr int kDeflateLevel = 6;
constexpr size_t kOutputBlock = size_t{4} << 20;
constexpr size_t kPiecesPerWorker = 3;  // waiting to be written: bounds the memory
constexpr unsigned kMostWorkers = 16;
// From this size on the local header carries ZIP64 sizes: deflate may grow data a little.
constexpr uint64_t kZip64LocalFrom = 0xF0000000;

// One entry, in archive order, as the walk found it.
struct PackEntry {
    std::string path;
    std::string name;  // a folder's ends with "/"
    struct stat info {};
    std::string link_target;
    // For a file of several pieces: stored or deflated, as its first piece turned out.
    std::optional<uint16_t> method;
};

bool is_whole_piece(const PackEntry& entry) {
    return static_cast<uint64_t>(entry.info.st_size) <= kPiece;
}

// Reads `count` bytes; a file that ends sooner (it shrank since the walk) gives zeros for the
// rest, so the archive keeps the size its header declares.
Status read_declared(int fd, char* into, size_t count, const std::string& path) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, into + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return os_error(errno, "cannot read", path);
        if (got == 0) {
            std::fill(into + done, into + count, '\0');
            break;
        }
        done += static_cast<size_t>(got);
    }
    return {};
}

UniqueFd open_for_reading(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
}

// One deflate task: a whole small file, read by the worker, or one piece of a larger file, read
// in order by the writer, after the tail of the piece before it that deflate takes as its
// dictionary.
struct Piece {
    const PackEntry* entry = nullptr;
    bool whole_file = false;
    bool deflate = true;
    bool last = true;
    std::string input;
    size_t dictionary = 0;  // leading bytes of `input`
    // Results.
    Status status;
    uint32_t crc = 0;
    std::string deflated;
    bool done = false;

    std::string_view data() const { return std::string_view(input).substr(dictionary); }
};

// Pieces in the middle of a file end with a sync flush, the last with the stream's end, so the
// pieces of one file laid end to end are one deflate stream.
Status deflate_piece(z_stream& stream, Piece& piece) {
    const std::string_view data = piece.data();
    if (deflateReset(&stream) != Z_OK ||
        (piece.dictionary > 0 &&
         deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(piece.input.data()),
                              static_cast<uInt>(piece.dictionary)) != Z_OK)) {
        return Error{"deflate failed"};
    }
    piece.deflated.resize(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    size_t written = 0;
    const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.deflated.data() + written);
        stream.avail_out = static_cast<uInt>(piece.deflated.size() - written);
        const int result = deflate(&stream, flush);
        written = piece.deflated.size() - stream.avail_out;
        if (result == Z_STREAM_END || (!piece.last && stream.avail_out > 0)) break;
        // Only a full output buffer is worth another round.
        if ((result != Z_OK && result != Z_BUF_ERROR) || stream.avail_out > 0) {
            return Error{"deflate failed"};
        }
        piece.deflated.resize(piece.deflated.size() * 2);
    }
    piece.deflated.erase(written);
    return {};
}

Status run_piece(z_stream& stream, Piece& piece) {
    if (piece.whole_file) {
        const std::string& path = piece.entry->path;
        UniqueFd file = open_for_reading(path);
        if (!file.valid()) return os_error(errno, "cannot open", path);
        piece.input.resize(static_cast<size_t>(piece.entry->info.st_size));
        if (Status read = read_declared(file.get(), piece.input.data(), piece.input.size(), path);
            !read) {
            return read;
        }
    }
    const std::string_view data = piece.data();
    piece.crc = static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
    if (!piece.deflate) return {};
    return deflate_piece(stream, piece);
}

// Worker threads that run pieces in the order they are handed in; each keeps its deflate state.
class DeflateWorkers {
public:
    explicit DeflateWorkers(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            threads_.push_back(spawn_named_thread("pim-deflate", [this] { work(); }));
        }
    }
    // Pieces not yet started are dropped; running ones finish first.
    ~DeflateWorkers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        work_ready_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    DeflateWorkers(const DeflateWorkers&) = delete;
    DeflateWorkers& operator=(const DeflateWorkers&) = delete;

    void submit(std::shared_ptr<Piece> piece) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(piece));
        }
        work_ready_.notify_one();
    }

    void wait(const Piece& piece) {
        std::unique_lock lock(mutex_);
        piece_done_.wait(lock, [&] { return piece.done; });
    }

private:
    void work() {
        z_stream stream{};
        const bool ready =
            deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        while (true) {
            std::shared_ptr<Piece> piece;
            {
                std::unique_lock lock(mutex_);
                work_ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) break;
                piece = std::move(queue_.front());
                queue_.pop_front();
            }
            Status status = ready ? run_piece(stream, *piece) : Error{"deflate failed"};
            {
                std::lock_guard lock(mutex_);
                piece->status = std::move(status);
                piece->done = true;
            }
            piece_done_.notify_all();
        }
        if (ready) deflateEnd(&stream);
    }

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable piece_done_;
    std::deque<std::shared_ptr<Piece>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The archive file, written in large blocks; a header already written can be written again.
class ArchiveOutput {
public:
    ArchiveOutput(int fd, std::string target) : fd_(fd), target_(std::move(target)) {}

    uint64_t offset() const { return flushed_ + buffer_.size(); }

    Status append(std::string_view bytes) {
        buffer_ += bytes;
        return buffer_.size() >= kOutputBlock ? flush() : Status{};
    }

    Status rewrite(uint64_t at, std::string_view bytes) {
        if (at >= flushed_) {
            buffer_.replace(static_cast<size_t>(at - flushed_), bytes.size(), bytes);
            return {};
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(at + done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return os_error(errno, "cannot write", target_);
            done += static_cast<size_t>(put);
        }
        return {};
    }

    Status flush() {
        size_t done = 0;
        while (done < buffer_.size()) {
            const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return os_error(errno, "cannot write", target_);
            done += static_cast<size_t>(put);
        }
        flushed_ += buffer_.size();
        buffer_.clear();
        return {};
    }

private:
    int fd_;
    std::string target_;
    std::string buffer_;
    uint64_t flushed_ = 0;
};

// Every entry below the items, each folder's children sorted by their bytes.
class EntryWalk {
public:
    explicit EntryWalk(const std::atomic<bool>* cancel) : cancel_(cancel) {}

    Status add(const std::string& path, const std::string& name) {
        if (cancel_ && cancel_->load()) return Error{tr("cancelled")};
        PackEntry entry;
        entry.path = path;
        entry.name = name;
        if (::lstat(path.c_str(), &entry.info) != 0) return os_error(errno, "cannot read", path);
        const mode_t mode = entry.info.st_mode;
        if (S_ISLNK(mode)) {
            Result<std::string> target = read_symlink(path);
            if (!target) return os_error(target.error().code, "cannot read link", path);
            entry.link_target = std::move(*target);
        } else if (S_ISDIR(mode)) {
            entry.name += "/";
        } else if (!S_ISREG(mode)) {
            return Error{tr_named("unsupported entry type: {name}", {{"name", path}})};
        } else {
            file_bytes_ += static_cast<uint64_t>(entry.info.st_size);
        }
        entries_.push_back(std::move(entry));
        return S_ISDIR(mode) ? add_children(path, name) : Status{};
    }

    std::vector<PackEntry> take_entries() { return std::move(entries_); }
    uint64_t file_bytes() const { return file_bytes_; }

private:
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

    const std::atomic<bool>* cancel_;
    std::vector<PackEntry> entries_;
    uint64_t file_bytes_ = 0;
};

// Hands pieces to the workers a bounded way ahead and writes their results in archive order:
// a small file's header once its data is known, a large file's header first and again with its
// checksum and sizes after its last piece.
class ZipPacker {
public:
    ZipPacker(std::vector<PackEntry> entries, ArchiveOutput& output,
              const std::atomic<bool>* cancel, CompressProgress* progress)
        : entries_(std::move(entries)),
          output_(output),
          cancel_(cancel),
          progress_(progress),
          workers_(worker_count()),
          most_waiting_(worker_count() * kPiecesPerWorker) {}

    Status run() {
        while (true) {
            if (cancel_ && cancel_->load()) return Error{tr("cancelled")};
            while (waiting_.size() < most_waiting_) {
                Result<bool> handed = hand_out_next();
                if (!handed) return handed.error();
                if (!*handed) break;
            }
            if (waiting_.empty()) break;
            if (Status written = write_next(); !written) return written;
        }
        const uint64_t directory_offset = output_.offset();
        if (Status written = output_.append(directory_); !written) return written;
        if (Status written =
                output_.append(zip_directory_end(entries_.size(), directory_offset, directory_.size()));
            !written) {
            return written;
        }
        return output_.flush();
    }

private:
    static unsigned worker_count() {
        return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
    }

    // A large file being cut into pieces.
    struct Cutting {
        size_t entry = 0;
        UniqueFd file;
        uint64_t offset = 0;
        std::string tail;  // the end of the piece before, deflate's dictionary
    };

    // The next entry or piece goes to the workers (or straight to the queue when it has no
    // data to deflate); false when all are out, or when a large file's first piece must be
    // written before its method is known.
    Result<bool> hand_out_next() {
        if (cutting_) return cut_next_piece();
        if (next_entry_ == entries_.size()) return false;
        const size_t index = next_entry_++;
        const PackEntry& entry = entries_[index];
        if (!S_ISREG(entry.info.st_mode)) {
            waiting_.push_back({index, nullptr});
            return true;
        }
        if (is_whole_piece(entry)) {
            auto piece = std::make_shared<Piece>();
            piece->entry = &entry;
            piece->whole_file = true;
            waiting_.push_back({index, piece});
            workers_.submit(std::move(piece));
            return true;
        }
        UniqueFd file = open_for_reading(entry.path);
        if (!file.valid()) return os_error(errno, "cannot open", entry.path);
        cutting_ = Cutting{index, std::move(file), 0, {}};
        return cut_next_piece();
    }

    Result<bool> cut_next_piece() {
        Cutting& cutting = *cutting_;
        const PackEntry& entry = entries_[cutting.entry];
        if (cutting.offset > 0 && !entry.method) return false;
        const uint64_t size = static_cast<uint64_t>(entry.info.st_size);
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kPiece, size - cutting.offset));
        auto piece = std::make_shared<Piece>();
        piece->entry = &entry;
        piece->deflate = cutting.offset == 0 || entry.method == kZipDeflated;
        piece->last = cutting.offset + length == size;
        if (piece->deflate) piece->input = cutting.tail;
        piece->dictionary = piece->input.size();
        piece->input.resize(piece->dictionary + length);
        if (Status read = read_declared(cutting.file.get(), piece->input.data() + piece->dictionary,
                                        length, entry.path);
            !read) {
            return read.error();
        }
        cutting.tail = piece->input.substr(piece->input.size() - std::min(length, kDeflateWindow));
        cutting.offset += length;
        waiting_.push_back({cutting.entry, piece});
        if (piece->last) cutting_.reset();
        workers_.submit(std::move(piece));
        return true;
    }

    ZipRecordEntry record_for(const PackEntry& entry) const {
        ZipRecordEntry record;
        record.name = entry.name;
        record.flags = zip_name_flags(entry.name);
        record.modified = entry.info.st_mtime;
        record.mode = entry.info.st_mode;
        record.local_header_offset = output_.offset();
        if (S_ISREG(entry.info.st_mode)) record.size = static_cast<uint64_t>(entry.info.st_size);
        record.zip64_local = record.size >= kZip64LocalFrom;
        return record;
    }

    Status write_next() {
        const auto [index, piece] = waiting_.front();
        waiting_.pop_front();
        const PackEntry& entry = entries_[index];
        if (!piece) {
            ZipRecordEntry record = record_for(entry);
            const uint32_t crc = static_cast<uint32_t>(crc32_z(
                0, reinterpret_cast<const Bytef*>(entry.link_target.data()), entry.link_target.size()));
            record.crc32 = crc;
            record.size = record.compressed_size = entry.link_target.size();
            return write_whole(record, entry.link_target);
        }
        workers_.wait(*piece);
        if (!piece->status) return piece->status;
        const std::string_view data = piece->data();
        // A whole file, or a large file's first piece, is deflated only when that makes it
        // smaller; the large file's later pieces follow that first one.
        const bool deflated = writing_ ? writing_->method == kZipDeflated
                                       : piece->deflated.size() < data.size();
        const std::string_view bytes = deflated ? std::string_view(piece->deflated) : data;
        if (piece->whole_file) {
            ZipRecordEntry record = record_for(entry);
            record.method = deflated ? kZipDeflated : kZipStored;
            record.crc32 = piece->crc;
            record.compressed_size = bytes.size();
            count_bytes(data.size());
            return write_whole(record, bytes);
        }
        if (!writing_) {
            entries_[index].method = deflated ? kZipDeflated : kZipStored;
            writing_ = record_for(entry);
            writing_->method = *entries_[index].method;
            if (Status written = output_.append(zip_local_header(*writing_)); !written) return written;
        }
        ZipRecordEntry& record = *writing_;
        record.crc32 = static_cast<uint32_t>(
            crc32_combine(record.crc32, piece->crc, static_cast<z_off_t>(data.size())));
        record.compressed_size += bytes.size();
        count_bytes(data.size());
        if (Status written = output_.append(bytes); !written) return written;
        if (!piece->last) return {};
        if (Status written = output_.rewrite(record.local_header_offset, zip_local_header(record));
            !written) {
            return written;
        }
        directory_ += zip_directory_record(record);
        writing_.reset();
        if (progress_) ++progress_->entries;
        return {};
    }

    Status write_whole(const ZipRecordEntry& record, std::string_view bytes) {
        if (Status written = output_.append(zip_local_header(record)); !written) return written;
        if (Status written = output_.append(bytes); !written) return written;
        directory_ += zip_directory_record(record);
        if (progress_) ++progress_->entries;
        return {};
    }

    void count_bytes(uint64_t bytes) {
        if (progress_) progress_->done_bytes += bytes;
    }

    std::vector<PackEntry> entries_;
    ArchiveOutput& output_;
    const std::atomic<bool>* cancel_;
    CompressProgress* progress_;
    DeflateWorkers workers_;  // after the entries its pieces point into, so it stops first
    size_t most_waiting_;
    struct Waiting {
        size_t entry;
        std::shared_ptr<Piece> piece;  // none for an entry without data to deflate
    };
    std::deque<Waiting> waiting_;
    size_t next_entry_ = 0;
    std::optional<Cutting> cutting_;
    std::optional<ZipRecordEntry> writing_;  // the large file whose pieces are being written
    std::string directory_;
};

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

}  // namespace

Status compress_to_zip(const std::vector<std::string>& items, const std::string& target,
                       const std::atomic<bool>* cancel, CompressProgress* progress) {
    if (items.empty()) return Error{"nothing to compress"};
    if (path_exists_no_follow(target)) return Error{target_exists_text(target)};
    EntryWalk walk(cancel);
    for (const std::string& item : items) {
        std::string name = PathRules::last_component(item);
        if (name.empty()) name = item;
        if (Status added = walk.add(item, name); !added) return added;
    }
    if (progress) progress->total_bytes = walk.file_bytes();

    Result<std::pair<std::string, UniqueFd>> temp = open_temp_beside(target);
    if (!temp) return temp.error();
    const std::string temp_path = temp->first;
    const auto fail = [&](Error error) -> Status {
        ::unlink(temp_path.c_str());
        return error;
    };
    {
        ArchiveOutput output(temp->second.get(), target);
        if (Status packed = ZipPacker(walk.take_entries(), output, cancel, progress).run(); !packed) {
            return fail(packed.error());
        }
    }
    if (::close(temp.value().second.release()) != 0) {
        return fail(os_error(errno, "cannot write", target));
    }
    if (Status moved = rename_no_replace(temp_path, target); !moved) {
        if (moved.error().code == EEXIST) return fail(Error{target_exists_text(target)});
        return fail(moved.error());
    }
    return {};
}

}  // namespace tovimar
