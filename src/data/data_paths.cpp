/*
 * Derives the program's file locations from the executable's folder. Nothing is cached: each call
 * asks for the executable path again and joins names onto data_dir.
 */
#include "data/data_paths.h"

#include "platform/paths.h"

namespace tovimar {

std::optional<std::string> exe_dir() {
    const auto exe = current_exe_path();
    if (!exe) return std::nullopt;
    return PathRules::parent(*exe);
}

std::string data_dir() {
    const auto folder = exe_dir();
    // The relative fallback is resolved against the working directory, so it can point elsewhere
    // if that changes.
    return folder ? PathRules::join(*folder, "Data") : std::string("Data");
}

std::string data_file_path(const std::string& name) { return PathRules::join(data_dir(), name); }
std::string app_settings_path() { return data_file_path("app-settings.json"); }
std::string data_tmp_dir() { return data_file_path("tmp"); }
// Yields two levels, `cache` and then the given name, inside the data folder.
std::string data_cache_path(const std::string& cache_name) {
    return PathRules::join(data_file_path("cache"), cache_name);
}
std::string data_trash_dir() { return data_file_path("trash"); }
std::string data_logs_dir() { return data_file_path("logs"); }
std::string dds_drop_dir() { return data_file_path("dds-drop"); }
std::string data_runtime_dir() { return data_file_path("runtime"); }
std::string yazi_config_dir() { return data_file_path("yazi"); }

}  // namespace tovimar
