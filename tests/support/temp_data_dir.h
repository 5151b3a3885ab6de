#pragma once
// A temp folder that stands in for the executable's folder, so `Data` lies inside it.

#include <string>

#include "support/temp_dir.h"

namespace tovimar::testing {

class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& exe_dir() const { return dir_.path(); }
    std::string data() const { return dir_ / "Data"; }
    std::string operator/(const std::string& name) const { return data() + "/" + name; }

    // Writes `content` to `relative` below Data, making parents.
    std::string write(const std::string& relative, const std::string& content) const {
        return dir_.write("Data/" + relative, content);
    }

private:
    TempDir dir_;
};

}  // namespace tovimar::testing
