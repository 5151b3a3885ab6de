#pragma once
// The open-with list of a file and starting one of its applications, each on its own thread:
// the list on "open-with-enum", waited for a bounded time (a slow listing is left to finish
// alone), the start on "open-with-invoke", whose failures go to the error stream only.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/xdg_apps.h"

namespace tovimar {

inline constexpr std::chrono::milliseconds kOpenWithWait{800};
// The size of an application's icon in the open-with list.
inline constexpr uint32_t kOpenWithIconPx = 16;

// Empty for a path holding "://", when the list does not come within `wait`, or on a failure.
std::vector<OpenWithHandler> open_with_handlers_within(const std::string& path,
                                                       std::chrono::milliseconds wait);

// Starts the application with this desktop-file id on the file; "[win_open_with] invoke failed:
// {}" to `errors` ("handler not found" for an id that names no usable application). `errors`
// must outlive the thread.
void invoke_open_with(const std::string& handler_id, const std::string& path,
                      std::ostream& errors);
void invoke_open_with(const std::string& handler_id, const std::string& path);

// Reads the application index and asks the icon worker for every application's icon, so that an
// open-with list finds them ready. Waits on the disk: call it on a worker.
void warm_application_index_and_icons();

}  // namespace tovimar
