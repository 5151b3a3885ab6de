#pragma once
// Carrying out one file operation on the calling thread. Nothing ever replaces an existing item.

#include <atomic>
#include <cstdint>
#include <functional>

#include "ops/file_op.h"

namespace tovimar {

using OpProgressFn = std::function<void(uint64_t done, uint64_t total)>;

// List operations check `cancel` before each item and report (i, n) after each item, failed
// ones too; they never fail as a whole. Single-path operations ignore `cancel`.
FileOpOutcome run_file_op(const FileOp& op, const std::atomic<bool>& cancel,
                          const OpProgressFn& progress);

// run_file_op without cancel or progress, for quick operations whose caller shows the result.
FileOpOutcome run_file_op_blocking(const FileOp& op);

}  // namespace tovimar
