#pragma once
// The sample files of every preview kind, written by the preview_fixtures script beside this file
// (the end-to-end scripts run the same script).

#include <string>
#include <vector>

namespace tovimar::testing {

// Runs the generator into `folder` with `options` ("--video-seconds", "0", ...); fails the test
// when the generator fails.
void write_preview_fixtures(const std::string& folder,
                            const std::vector<std::string>& options = {});

// The fixtures (default options) in one folder that every test process of this version of the
// script shares: made once, under a lock, and only read afterwards.
const std::string& shared_preview_fixtures();

// One file of the shared fixtures.
std::string preview_fixture(const std::string& name);

}  // namespace tovimar::testing
