/*
 * Keeps two copies of the connection in step: the form, which the actions use, and the input
 * texts, which the views show. Edits flow from the inputs to the form, while defaults, the last
 * connection and bookmarks flow from the form to the inputs and raise inputs_written. The state is
 * made on first use and then kept, so reopening the window starts from the same form.
 */
#include "workspace/remote_form.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "data/translation.h"
#include "data/utf8.h"
#include "remote/ssh_runner.h"
#include "workspace/settings_window.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// An empty variable counts as unset, so the next name is tried.
std::string start_user() {
    for (const char* name : {"USERNAME", "USER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "user";
}

// Takes whole numbers from 0 to 65535, with white space around them allowed: " 22 " gives 22,
// while "22a", "70000", "+22" and an empty text give nothing.
std::optional<uint16_t> parse_port(std::string_view text) {
    text = trim_white_space(text);
    uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first foreign character without an error, so the end must be checked
    // too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return port;
}

}  // namespace

std::shared_ptr<RemoteWindowState> new_remote_window_state(const AppSettings& settings) {
    auto window = std::make_shared<RemoteWindowState>();
    window->form.user = start_user();
    window->form.remote_path = ".";
    // The stored connection replaces the whole form, defaults included, and only if it names a
    // host.
    if (std::optional<RemoteTarget> last = load_last_remote(); last && !last->host.empty()) {
        window->form = std::move(*last);
    }
    window->bookmarks = load_remote_bookmarks();
    window->status = ssh_available()
                         ? tr("Fill in the host and click Connect. Key or password auth supported "
                              "(SSH_ASKPASS).")
                         : openssh_missing_message();
    window->window = new_floating_window(tr("Remote / SFTP"),
                                         settings.remote_float.value_or(kRemoteWindowStart));
    // The inputs start empty, so they are filled once the form is settled.
    write_remote_form_inputs(*window);
    return window;
}

RemoteWindowState& remote_window(WorkspaceState& state) {
    if (!state.remote_window) state.remote_window = new_remote_window_state(state.current_settings);
    return *state.remote_window;
}

FloatGeom clamp_float_to_window(FloatGeom geometry, float window_w, float window_h) {
    // The inner max keeps the upper bound at 0 or more, as clamp needs. In a window 1000 wide, x =
    // 950 becomes 880; in one 100 wide, x becomes 0.
    geometry.x = std::clamp(geometry.x, 0.0f, std::max(0.0f, window_w - 120.0f));
    geometry.y = std::clamp(geometry.y, 0.0f, std::max(0.0f, window_h - 40.0f));
    return geometry;
}

void open_remote_connect_overlay(WorkspaceState& state, float window_w, float window_h) {
    RemoteWindowState& window = remote_window(state);
    state.remote_form_open = true;
    state.settings_open = false;
    state.settings_closing = false;
    state.settings_opened_at.reset();
    state.palette_open = false;
    state.palette_selected = 0;
    state.keymap_open = false;
    set_settings_open_on_panes(state, false);
    // Puts back the form's values, so a port text that never parsed gives way to the last good
    // port.
    write_remote_form_inputs(window);
    window.bookmarks = load_remote_bookmarks();
    if (!ssh_available()) {
        window.status = openssh_missing_message();
    } else if (!window.connected) {
        // With a live connection and ssh present, the previous status stays.
        window.status = tr("Fill in the host and click Connect. Key (-i) or password auth.");
    }
    window.window.open = true;
    // Ends a drag left from an earlier showing before the position is corrected.
    float_end_drag(window.window);
    window.window.geometry = clamp_float_to_window(window.window.geometry, window_w, window_h);
}

void read_remote_form_inputs(RemoteWindowState& window) {
    const RemoteFormInputs& in = window.inputs;
    RemoteTarget& form = window.form;
    form.host = in.host;
    // An unreadable port keeps the form's last one.
    if (const std::optional<uint16_t> port = parse_port(in.port)) form.port = *port;
    form.user = in.user;
    form.key_path = in.key_path;
    form.password = in.password;
    // Only the form loses the unused credential; the input text stays, so reading again after
    // switching the mode back restores it.
    if (window.use_password) {
        form.key_path.clear();
    } else {
        form.password.clear();
    }
    form.remote_path = in.remote_path;
}

void write_remote_form_inputs(RemoteWindowState& window) {
    const RemoteTarget& form = window.form;
    RemoteFormInputs& in = window.inputs;
    in.host = form.host;
    in.port = std::to_string(form.port);
    in.user = form.user;
    in.key_path = form.key_path;
    in.password = form.password;
    in.remote_path = form.remote_path;
    window.inputs_written += 1;
}

void follow_remote_form_input(RemoteWindowState& window, RemoteFormField field, std::string text) {
    RemoteFormInputs& in = window.inputs;
    RemoteTarget& form = window.form;
    switch (field) {
        // Assigns right to left: the text moves into the input and is then copied to the form.
        case RemoteFormField::host: form.host = in.host = std::move(text); break;
        case RemoteFormField::user: form.user = in.user = std::move(text); break;
        case RemoteFormField::key_path: form.key_path = in.key_path = std::move(text); break;
        case RemoteFormField::password: form.password = in.password = std::move(text); break;
        case RemoteFormField::remote_path: form.remote_path = in.remote_path = std::move(text); break;
        case RemoteFormField::batch: in.batch = std::move(text); break;
        case RemoteFormField::port:
            // Parsed before the text is moved away; a half-typed port stays visible while the form
            // keeps the last good one.
            if (const std::optional<uint16_t> port = parse_port(text)) form.port = *port;
            in.port = std::move(text);
            break;
    }
}

void save_remote_bookmark(RemoteWindowState& window) {
    window.bookmarks = with_remote_bookmark(std::move(window.bookmarks), window.form);
    // The list in memory keeps the new bookmark even when saving fails.
    const Status saved = save_remote_bookmarks(window.bookmarks);
    window.status = saved ? tr("bookmark saved")
                          : tr_named("bookmark save failed: {e}", {{"e", saved.error().message}});
}

void load_remote_bookmark(RemoteWindowState& window, size_t index) {
    if (index < window.bookmarks.size()) {
        const RemoteBookmark& mark = window.bookmarks[index];
        window.form.host = mark.host;
        window.form.port = mark.port;
        window.form.user = mark.user;
        window.form.key_path = mark.key_path;
        window.form.remote_path = mark.remote_path;
        window.status = tr_named("loaded bookmark: {label}", {{"label", mark.label}});
    }
    // An index past the end leaves the form alone but still refills the inputs.
    write_remote_form_inputs(window);
}

void delete_remote_bookmark(RemoteWindowState& window, size_t index) {
    if (index < window.bookmarks.size()) {
        window.bookmarks.erase(window.bookmarks.begin() + static_cast<std::ptrdiff_t>(index));
    }
    const Status saved = save_remote_bookmarks(window.bookmarks);
    window.status = saved ? tr("bookmark deleted") : saved.error().message;
}

}  // namespace tovimar
