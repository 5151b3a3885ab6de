#pragma once
// Putting a verified program in place of the running one so that a program stands under its
// name at every instant: the current file is hard-linked to the backup name, then the new one is
// renamed over it. Where hard links fail: the current file renamed to the backup, the new one
// renamed in, and the backup renamed back when that fails.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace tovimar {

struct SwapPlan {
    std::string folder;       // the executable's folder
    std::string name;         // the executable's file name there
    std::string backup_name;  // the previous program's name there
    std::string new_file;     // the verified download
    uint64_t new_size = 0;    // as verified
};

// The file operations, so a test can make one fail.
struct SwapOps {
    int (*link)(const char*, const char*) = ::link;
    int (*rename)(const char*, const char*) = ::rename;
};

// A name that stays in the folder: not empty, no "/", not "." or "..".
bool is_plain_file_name(const std::string& name);

// The new file, checked for its size, made 0755 and flushed to disk, goes in under `name`.
Status swap_in_update(const SwapPlan& plan, const SwapOps& ops = {});

// Starts `exe` in `folder` once process `pid` has ended: a detached shell with a fixed script,
// the values passed as its positional arguments.
Status start_after_exit(pid_t pid, const std::string& exe, const std::string& folder);

}  // namespace tovimar
