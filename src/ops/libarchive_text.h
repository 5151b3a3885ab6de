#pragma once
// libarchive's text for the last failure on a handle, and the character set it takes names in.

#include <archive.h>
#include <locale.h>

#include <string>

namespace tovimar {

inline std::string libarchive_error_text(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "unknown error";
}

// libarchive converts names between an archive's character set and the calling thread's locale
// (and flags ZIP names as UTF-8 by it), so archives are read and written under a locale chosen
// for the names, never under the one the program was started with.
class ThreadLocaleForNames {
public:
    explicit ThreadLocaleForNames(const char* name) : chosen_(::newlocale(LC_CTYPE_MASK, name, locale_t{})) {
        if (chosen_) previous_ = ::uselocale(chosen_);
    }
    ~ThreadLocaleForNames() {
        if (!chosen_) return;
        ::uselocale(previous_);
        ::freelocale(chosen_);
    }
    ThreadLocaleForNames(const ThreadLocaleForNames&) = delete;
    ThreadLocaleForNames& operator=(const ThreadLocaleForNames&) = delete;

private:
    locale_t chosen_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// Names as UTF-8 bytes.
inline constexpr const char* kUtf8Names = "C.UTF-8";
// Names as bytes, unconverted and not flagged as UTF-8.
inline constexpr const char* kByteNames = "C";

}  // namespace tovimar
