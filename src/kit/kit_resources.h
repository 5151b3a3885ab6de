#pragma once
// The kit's compiled-in files (theme set, font, icons) under ":/". They live in a static library,
// so they are registered by hand before the first read; calling again does nothing.

namespace tovimar {

void ensure_kit_resources();

}  // namespace tovimar
