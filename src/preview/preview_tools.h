#pragma once
// The outside programs that render PDF pages and video frames, looked up on PATH at each call.

namespace tovimar {

bool find_pdftoppm();
bool find_mutool();
bool find_ffmpeg();

}  // namespace tovimar
