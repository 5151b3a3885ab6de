#pragma once
// A file operation as the worker receives it, and what it reports back.
// Result texts: one line per item joined by LF; a done item is "source U+001F target", a failed
// one "!path U+001F error". Paths in texts are UTF-8 with U+FFFD for invalid bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace tovimar {

namespace file_ops {
struct TrashMany {
    std::vector<std::string> paths;
};
struct DeleteMany {
    std::vector<std::string> paths;
};
struct MoveNoOverwrite {
    std::string from, to;
};
struct RemoveTree {
    std::string path;
};
struct Rename {
    std::string from, to;
};
struct RenameMany {
    std::vector<std::pair<std::string, std::string>> pairs;
};
struct CreateDirAll {
    std::string path;
};
struct CreateFile {
    std::string path;
};
struct Copy {
    std::string from, to;
};
struct Move {
    std::string from, to;
};
}  // namespace file_ops

// The variant's index is the operation's number.
using FileOp =
    std::variant<file_ops::TrashMany, file_ops::DeleteMany, file_ops::MoveNoOverwrite,
                 file_ops::RemoveTree, file_ops::Rename, file_ops::RenameMany,
                 file_ops::CreateDirAll, file_ops::CreateFile, file_ops::Copy, file_ops::Move>;

// How an outcome is handled; any other value is a generic operation.
enum class FileOpKind : uint8_t { Recycle = 0, Purge = 1, Restore = 2, BulkRename = 3 };

struct FileOpOutcome {
    // The success text, or the error text when the operation failed as a whole.
    Result<std::string> result;
    // The worker stopped early because the cancel flag was set.
    bool cancelled = false;
};

struct OpProgress {
    uint64_t done = 0;  // items handled so far, counting from 1
    uint64_t total = 0;
};

struct OpEvent {
    uint64_t sequence = 0;
    std::variant<OpProgress, FileOpOutcome> body;
};

}  // namespace tovimar
