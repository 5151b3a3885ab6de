/*
 * Tests a folder by opening it without reading entries, and turns a saved errno into the error's
 * text and code.
 */
#include "ops/read_local_dir.h"

#include <dirent.h>

#include <cerrno>

#include "ops/op_texts.h"

namespace tovimar {

Status read_local_dir(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        const int err = errno;
        return Error{read_dir_failed_text(os_error(err, "").message), err};
    }
    ::closedir(dir);
    return {};
}

}  // namespace tovimar
