#pragma once
// A fresh folder under the system temp folder, removed with everything in it when dropped.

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

}  // namespace tovimar::testing
