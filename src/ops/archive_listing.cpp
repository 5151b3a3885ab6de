/*
 * Builds the location text of an archive folder, the form that parse_archive_url splits again.
 */
#include "ops/archive_listing.h"

namespace tovimar {

std::string archive_url(std::string_view archive, std::string_view inner) {
    std::string url = "archive://";
    url += archive;
    url += '!';
    if (!inner.empty()) {
        url += '/';
        url += inner;
    }
    return url;
}

}  // namespace tovimar
