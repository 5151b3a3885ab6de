/*
 * Turns the current UpdateState into what the title bar shows and does. Each function is a pure
 * reading of the variant and keeps nothing between calls, so a caller asks again after each state
 * change.
 */
#include "view/model/update_state.h"

#include <algorithm>
#include <cmath>

#include "data/translation.h"

namespace tovimar {

namespace {

// Inherits from each lambda and pulls their call operators into one overload set for std::visit.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

UpdateProgress progress_of(float fraction, std::string label) {
    // Rounds to the nearest whole percent: 0.126 gives 13.
    const int pct = static_cast<int>(std::lround(fraction * 100.0f));
    return {fraction, pct, std::move(label),
            tr_named("downloading update {pct}%", {{"pct", std::to_string(pct)}})};
}

}  // namespace

std::optional<UpdateProgress> update_progress(const UpdateState& state) {
    if (const auto* loading = std::get_if<UpdateDownloading>(&state)) {
        // A missing size and a size of 0 both give fraction 0, which also avoids dividing by zero.
        // The cap at 1.0 holds the row at 100% if more arrives than expected; 50 of 200 bytes
        // gives 0.25.
        const uint64_t expected = loading->expected_size.value_or(0);
        const float fraction =
            expected == 0
                ? 0.0f
                : static_cast<float>(std::min(
                      1.0, static_cast<double>(loading->received) / static_cast<double>(expected)));
        return progress_of(fraction, loading->version);
    }
    if (std::holds_alternative<UpdateInstalling>(state)) return progress_of(1.0f, tr("Installing"));
    return std::nullopt;
}

std::string update_logo_tooltip(const UpdateState& state) {
    // There is no catch-all lambda, so a state added to the variant fails to compile until it gets
    // a tooltip here.
    return std::visit(
        Overloaded{
            [](const UpdateIdle&) { return tr("Tovimar — open homepage"); },
            [](const UpdateAvailable& s) {
                return tr_positional("New version {} — click to update", {s.info.version});
            },
            [](const UpdateDownloading&) { return std::string("downloading update..."); },
            [](const UpdateReady& s) {
                return tr_positional("Update {} ready — click to restart", {s.version});
            },
            [](const UpdateInstalling&) { return std::string("installing update..."); },
            [](const UpdateFailed& s) {
                return tr_named("update failed: {e}", {{"e", s.message}});
            },
        },
        state);
}

bool update_logo_highlighted(const UpdateState& state) {
    return !std::holds_alternative<UpdateIdle>(state) &&
           !std::holds_alternative<UpdateFailed>(state);
}

// Idle, downloading, installing and failed states all fall through to the homepage.
LogoPress logo_press_action(const UpdateState& state) {
    if (std::holds_alternative<UpdateAvailable>(state)) return LogoPress::start_download;
    if (std::holds_alternative<UpdateReady>(state)) return LogoPress::apply_update;
    return LogoPress::open_homepage;
}

}  // namespace tovimar
