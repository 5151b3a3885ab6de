#pragma once
// Named worker threads. The kernel keeps 15 bytes of a thread name; the full name stays in a
// process-wide registry so logs and tests can ask for it.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tovimar {

// Starts `body` on a new thread named `name`; the name is registered while the body runs.
std::thread spawn_named_thread(std::string name, std::function<void()> body);

// Names the calling thread (kernel name cut to 15 bytes at a UTF-8 boundary, full name kept).
void name_current_thread(const std::string& name);

// The kernel's form of a name: at most 15 bytes, never a cut UTF-8 sequence.
std::string kernel_thread_name(std::string_view name);

// Full name of the thread with kernel id `tid`, while it runs.
std::optional<std::string> registered_thread_name(pid_t tid);

pid_t current_thread_id();

}  // namespace tovimar
