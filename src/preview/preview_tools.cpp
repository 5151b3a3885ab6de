/*
 * Reduces each lookup to found or not found; the path it yields is dropped.
 */
#include "preview/preview_tools.h"

#include "platform/process.h"

namespace tovimar {

bool find_pdftoppm() { return find_on_path("pdftoppm").has_value(); }
bool find_mutool() { return find_on_path("mutool").has_value(); }
bool find_ffmpeg() { return find_on_path("ffmpeg").has_value(); }

}  // namespace tovimar
