#pragma once
// A home for tests that start desktop applications: HOME, the XDG folders and PATH point into a
// temp folder (PATH at its "bin" alone), put back when dropped.

#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

struct DesktopHome {
    TempDir root;
    ScopedEnv env;
    DesktopHome();

    // A program that writes its argument count and arguments ("[arg]" lines) to `record`, then
    // exits `code`.
    std::string recorder(const std::string& name, const std::string& record, int code = 0) const;

    // A desktop entry "rec.desktop" running `program` with %f, the default for `mime_type`.
    void default_app(const std::string& mime_type, const std::string& program) const;
};

// Detached children finish on their own time: waits for the file they write last (renamed into
// place whole), giving up after a generous while so a broken launch fails instead of hanging.
std::string wait_for_file(const std::string& path);

}  // namespace tovimar::testing
