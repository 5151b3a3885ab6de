#pragma once
// A fresh folder under the system temp folder, removed with everything in it when dropped.

#include <ctime>
#include <set>
#include <string>

namespace tovimar::testing {

class TempDir {
public:
    TempDir();
    // A fresh folder inside `base` (another file system than the system temp folder, say).
    explicit TempDir(const std::string& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const;

    // Writes `content` to `relative` below the folder, making parents.
    std::string write(const std::string& relative, const std::string& content) const;

private:
    std::string path_;
};

// Whole content of a file, "" when it cannot be read.
std::string read_text(const std::string& path);

// The names of the entries directly inside `folder`.
std::set<std::string> names_in(const std::string& folder);

// Sets a file's access and modification times (a test fails when it cannot).
void set_mtime(const std::string& path, time_t seconds, long nanoseconds = 0);

}  // namespace tovimar::testing
