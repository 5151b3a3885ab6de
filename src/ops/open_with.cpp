/*
 * Runs desktop lookups on detached threads, so that a slow disk cannot hold up the caller. The
 * list comes back through a shared answer within a time limit, while a start reports its failure
 * only to a stream. Warming runs on the caller's own thread and reads the index before it asks for
 * icons.
 */
#include "ops/open_with.h"

#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "ops/icon_service.h"
#include "platform/desktop.h"
#include "platform/threads.h"

namespace tovimar {

std::vector<OpenWithHandler> open_with_handlers_within(const std::string& path,
                                                       std::chrono::milliseconds wait) {
    if (path.find("://") != std::string::npos) return {};
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<std::vector<OpenWithHandler>> handlers;
    };
    // Shared by both sides, because the thread may finish after this function has given up and
    // returned.
    auto answer = std::make_shared<Answer>();
    try {
        spawn_named_thread("open-with-enum", [answer, path] {
            // Listed before the lock is taken: wait_for needs the mutex back to return, so a
            // listing made under it would stretch the time limit.
            std::vector<OpenWithHandler> handlers = list_open_with_handlers(path);
            const std::lock_guard lock(answer->mutex);
            answer->handlers = std::move(handlers);
            answer->ready.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return {};
    }
    std::unique_lock lock(answer->mutex);
    // The condition is tested before waiting too, so an answer that came first is not missed.
    if (!answer->ready.wait_for(lock, wait, [&] { return answer->handlers.has_value(); })) return {};
    return std::move(*answer->handlers);
}

void invoke_open_with(const std::string& handler_id, const std::string& path,
                      std::ostream& errors) {
    try {
        spawn_named_thread("open-with-invoke", [handler_id, path, &errors] {
            const std::optional<DesktopEntry> entry = find_desktop_entry(handler_id);
            const Status started =
                entry ? launch_desktop_entry(*entry, path) : Status(Error{"handler not found"});
            if (!started) {
                errors << "[win_open_with] invoke failed: " << started.error().message << std::endl;
            }
        }).detach();
    } catch (const std::system_error& error) {
        errors << "[win_open_with] invoke failed: " << error.what() << "\n";
    }
}

void invoke_open_with(const std::string& handler_id, const std::string& path) {
    // std::cerr lasts as long as the program, which the detached thread needs.
    invoke_open_with(handler_id, path, std::cerr);
}

void warm_application_index_and_icons() {
    warm_application_index();
    const std::shared_ptr<IconService> icons = icon_service();
    // Without an icon service only the index is warmed.
    if (!icons) return;
    for (const DesktopEntry& entry : list_application_entries()) {
        (void)icons->named_icon(entry.icon, kOpenWithIconPx);
    }
}

}  // namespace tovimar
