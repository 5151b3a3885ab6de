#pragma once
// Where Tovimar keeps its files: the portable `Data` folder beside the executable.
// None of these functions creates anything on disk.

#include <optional>
#include <string>

namespace tovimar {

// The folder of the running executable; none when it cannot be told.
std::optional<std::string> exe_dir();

// `exe_dir`/Data, or the relative "Data" when the executable's folder is unknown.
std::string data_dir();

std::string data_file_path(const std::string& name);
std::string app_settings_path();
std::string data_tmp_dir();
std::string data_cache_path(const std::string& cache_name);
std::string data_trash_dir();
std::string data_logs_dir();
std::string dds_drop_dir();
std::string data_runtime_dir();
std::string yazi_config_dir();

}  // namespace tovimar
