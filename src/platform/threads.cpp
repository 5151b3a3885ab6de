/*
 * Starts threads that register their full name, run their body and unregister again, with one
 * mutex guarding the name map for writers and readers alike.
 */
#include "platform/threads.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace tovimar {
namespace {

std::mutex registry_mutex;
// Never destroyed: a detached thread may unregister itself while the process runs its exit
// handlers, and erasing from a destroyed map corrupts the heap.
std::map<pid_t, std::string>& registry() {
    static auto* names = new std::map<pid_t, std::string>;
    return *names;
}

// The kernel hands thread ids out again, so an entry left behind would give a later thread this
// one's name.
void unregister_current_thread() {
    std::lock_guard lock(registry_mutex);
    registry().erase(current_thread_id());
}

}  // namespace

pid_t current_thread_id() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

std::string kernel_thread_name(std::string_view name) {
    constexpr size_t kernel_limit = 15;
    if (name.size() <= kernel_limit) return std::string(name);
    // Index 15 is the first byte dropped. While it continues a UTF-8 sequence the cut moves left:
    // a two-byte letter at bytes 14 and 15 goes whole, leaving 14 bytes.
    size_t cut = kernel_limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut));
}

void name_current_thread(const std::string& name) {
    ::pthread_setname_np(::pthread_self(), kernel_thread_name(name).c_str());
    std::lock_guard lock(registry_mutex);
    registry()[current_thread_id()] = name;
}

std::optional<std::string> registered_thread_name(pid_t tid) {
    std::lock_guard lock(registry_mutex);
    const auto found = registry().find(tid);
    if (found == registry().end()) return std::nullopt;
    return found->second;
}

std::thread spawn_named_thread(std::string name, std::function<void()> body) {
    return std::thread([name = std::move(name), body = std::move(body)] {
        name_current_thread(name);
        body();
        unregister_current_thread();
    });
}

}  // namespace tovimar
