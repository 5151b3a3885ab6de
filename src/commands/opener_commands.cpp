/*
 * Turns a file, a picker row or a typed line into a program start or a change to the rules in
 * `state.yazi_config`. The pickers and the rule prompt leave what they show in the workspace
 * state, and `confirm_picker` or `add_opener_rule` later reads it back and acts on it. A start by
 * rule or by system default copies what it needs into the worker's lambda first, so a reload that
 * replaces `yazi_config` in the meantime cannot alter it. A reload takes two steps:
 * `reload_yazi_config` begins the read, and `take_yazi_reload` has to be called later to install
 * the result.
 */
#include "commands/opener_commands.h"

#include <algorithm>

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "commands/opener_rules.h"
#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "data/worker_read.h"
#include "ops/open_with.h"
#include "pane/pane_navigation.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "workspace/view_settings.h"

namespace tovimar {
namespace {

// The rule's line for the file, through /bin/sh, detached and reaped; never in a terminal. It
// runs in the file's folder, as Yazi runs it in the folder shown, so a relative path in the
// line means what the user sees.
Status start_opener(const OpenerRule& rule, const std::string& path) {
    ProcessSpec spec;
    spec.argv = opener_shell_line(rule, path).argv();
    const std::optional<std::string> folder = PathRules::parent(path);
    // The folder is set only if it is really on disk; otherwise `working_dir` keeps its initial
    // value and the start is still attempted.
    if (folder && is_folder_on_disk(*folder)) spec.working_dir = *folder;
    return spawn_detached(spec);
}

// The rule and the texts are taken by value and moved into the lambda, because the worker may run
// it after `confirm_picker` has returned and the picker that held the rule is gone.
void launch_rule(WorkspaceState& state, OpenerRule rule, std::string path, std::string done,
                 std::string failed) {
    launch_on_worker(state.command_runs, "opener-launch",
                     [rule = std::move(rule), path = std::move(path), done = std::move(done),
                      failed = std::move(failed)] {
                         const Status started = start_opener(rule, path);
                         if (!started) return tr_named(failed, {{"e", started.error().message}});
                         return done;
                     });
}

// The desktop's default application; a launcher that fails after it started says so later.
std::string start_default(const std::string& path, const LateStatus& late, std::string done) {
    // A failure known at once is returned as the status, while a later one goes through `late`.
    // The callback keeps its own copy of `late`, since it may be called after this function has
    // returned.
    const Status opened =
        open_default(path, [late](const std::string& message) { late(open_failed_status(message)); });
    if (!opened) return open_failed_status(opened.error().message);
    return done;
}

void launch_default(WorkspaceState& state, std::string path, std::string done) {
    launch_reporting_on_worker(state.command_runs, "open-default",
                               [path = std::move(path), done = std::move(done)](LateStatus late) {
                                   return start_default(path, late, done);
                               });
}

// Resets everything the previous picker may have left. An old filter would hide rows of the new
// one, and an old always-use flag would make `confirm_picker` save a rule nobody asked for.
void show_list_picker(WorkspaceState& state, ListPicker picker) {
    state.list_picker = std::move(picker);
    state.picker_filter.clear();
    state.picker_always_use = false;
    state.picker_selected = 0;
}

}  // namespace

std::string open_failed_status(const std::string& reason) {
    return tr_named("open failed: {e}", {{"e", reason}});
}

void open_file_with_openers(WorkspaceState& state, const std::string& path) {
    const std::vector<OpenerRule> rules = matching_opener_rules(state.yazi_config.openers, path);
    std::optional<OpenerRule> rule;
    // The order of the configured rules is their priority, so only the first match counts. Without
    // a match `rule` stays empty and the worker falls back to the desktop's default.
    if (!rules.empty()) rule = rules.front();
    launch_reporting_on_worker(
        state.command_runs, "open-file",
        [path, rule = std::move(rule)](LateStatus late) -> std::string {
            // Checked before either way of opening, so that a broken link is reported with its
            // target and no program is started for it.
            if (const std::optional<std::string> target = dangling_link_target(path)) {
                return tr_positional("broken link: {}", {*target});
            }
            if (!rule) return start_default(path, late, tr_positional("opened: {}", {path}));
            const Status started = start_opener(*rule, path);
            if (!started) {
                return tr_named("opener launch failed: {e}", {{"e", started.error().message}});
            }
            return tr_positional("opened with opener [{}]", {rule->name});
        });
}

void open_with_default_opener(WorkspaceState& state) {
    const std::optional<std::string> path = hovered_path(state);
    if (!path) return show_command_status(state, tr("no file selected"));
    open_file_with_openers(state, *path);
}

void open_opener_picker(WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    const std::optional<std::string> path = hovered_path(state);
    if (!pane || !path) return show_command_status(state, tr("no file selected"));
    // Folders are turned away only here; `open_opener_picker_for` makes no such check for its
    // other callers.
    if (pane->select.cursor && pane->select.cursor->is_dir) {
        return show_command_status(state, tr("press Enter to enter directories"));
    }
    open_opener_picker_for(state, *path);
}

void open_opener_picker_for(WorkspaceState& state, const std::string& path) {
    show_list_picker(state, opener_picker_for(state.yazi_config.openers, path));
}

// Labels and applications are filled in step, so one index serves both. No default row is added
// and `rules` stays empty, which means that `confirm_picker` finds an application for each row.
void open_application_picker(WorkspaceState& state, const std::string& path,
                             const std::vector<DesktopEntry>& entries) {
    ListPicker picker;
    for (const DesktopEntry& entry : entries) {
        picker.labels.push_back(entry.name);
        picker.applications.push_back(entry.id);
    }
    picker.title = open_with_title(path);
    picker.target = path;
    show_list_picker(state, std::move(picker));
}

std::vector<size_t> picker_filtered_indices(const WorkspaceState& state) {
    if (!state.list_picker) return {};
    return filtered_picker_rows(*state.list_picker, state.picker_filter);
}

void step_picker_selection(WorkspaceState& state, bool next) {
    const size_t count = picker_filtered_indices(state).size();
    size_t& at = state.picker_selected;
    if (next) {
        if (at + 1 < count) ++at;
        return;
    }
    // The filter may have shrunk the list since the selection was set, so it is brought back to
    // the last row before it moves. With 3 rows and the selection at 7, up goes to 2 and then to
    // 1; down leaves 7 alone, and `confirm_picker` clamps it itself.
    if (count > 0 && at > count - 1) at = count - 1;
    if (at > 0) --at;
}

void confirm_picker(WorkspaceState& state) {
    // The rows have to be computed before the picker is taken out of the state, because
    // `picker_filtered_indices` returns nothing without one.
    const std::vector<size_t> rows = picker_filtered_indices(state);
    // Taking the picker out closes it on every path below, and the local copy keeps its rules and
    // labels alive while they are used.
    std::optional<ListPicker> taken = std::exchange(state.list_picker, std::nullopt);
    if (!taken || taken->labels.empty()) return;
    // `picker_selected` counts filtered rows, while the labels, rules and applications are indexed
    // unfiltered. If the filter keeps rows 1 and 3 and the selection is 5, it is clamped to 1 and
    // gives row 3.
    size_t row = rows.empty() ? 0 : rows[std::min(state.picker_selected, rows.size() - 1)];
    row = std::min(row, taken->labels.size() - 1);
    // A picker without a target is a list of folders, as `show_recent_dirs` builds it, and its
    // labels are the paths to go to.
    if (!taken->target) {
        if (const PanePtr pane = active_pane_entity(state)) navigate_pane_local(*pane, taken->labels[row]);
        state.center_change.workspace_save = true;
        return show_command_status(state, tr("jumped to the chosen path"));
    }
    const std::string& target = *taken->target;
    if (row < taken->applications.size()) {
        invoke_open_with(taken->applications[row], target);
        return show_command_status(state, tr_positional("opened: {}", {target}));
    }
    // The rule rows come first and the system default follows them. With two rules there are three
    // labels, and row 2 is the default; with no rules it is row 0.
    if (row >= taken->rules.size()) {
        launch_default(state, target, tr("handed to the system default"));
        return;
    }
    const OpenerRule& chosen = taken->rules[row];
    const std::string ext = opener_extension(target);
    // The saved rule covers just this extension and goes to the front, where it wins over the
    // existing ones next time. A file without an extension is not saved, as no rule could ever
    // match it. `chosen` refers to the picker's own copy, so inserting into the configured rules
    // cannot invalidate it.
    if (state.picker_always_use && !ext.empty()) {
        std::vector<OpenerRule>& rules = state.yazi_config.openers;
        rules.insert(rules.begin(), OpenerRule{chosen.name, chosen.run, {ext}});
        (void)write_yazi_overrides(state.yazi_config);
    }
    launch_rule(state, chosen, target, tr_named("opened with opener '{name}'", {{"name", chosen.name}}),
                "opener launch failed");
}

void open_opener_rules_prompt(WorkspaceState& state) {
    state.opener_rules_open = true;
    state.opener_rule_input.clear();
    show_command_status(
        state, "Opener rules: 'name;exts;command template' Enter adds ({} is the path placeholder)");
}

void add_opener_rule(WorkspaceState& state) {
    if (!state.opener_rules_open) return;
    // The trimmed text gets its own string before the input it came from is cleared.
    const std::string line(trim_white_space(state.opener_rule_input));
    state.opener_rule_input.clear();
    if (line.empty()) return;
    std::optional<OpenerRule> rule = parse_opener_rule_line(line);
    if (!rule) {
        return show_command_status(
            state, "format: name;exts;command template ({} is the path placeholder)");
    }
    // A typed rule goes to the end, so an earlier rule for the same extension still wins. It stays
    // in memory even when writing the file fails.
    state.yazi_config.openers.push_back(std::move(*rule));
    const Result<std::string> written = write_yazi_overrides(state.yazi_config);
    show_command_status(state, written ? tr("added opener rule and wrote yazi.toml")
                                       : tr_named("rule added in memory; write failed: {e}",
                                                  {{"e", written.error().message}}));
}

void reload_yazi_config(WorkspaceState& state) {
    state.command_runs.config_reload =
        read_on_worker<YaziConfig>("yazi-reload", [] { return load_yazi_config(); });
}

bool take_yazi_reload(WorkspaceState& state) {
    std::optional<YaziConfig> config = take_worker_read(state.command_runs.config_reload);
    // Nothing has arrived yet, so the current configuration stays in force and the caller can ask
    // again later.
    if (!config) return false;
    state.yazi_config = std::move(*config);
    // Runs after the assignment because it is given only the state, which must already hold the
    // new configuration.
    apply_view_settings(state);
    // Counted in the state, since `config` has been moved from.
    const std::size_t openers = state.yazi_config.openers.size();
    show_command_status(state, tr_positional(plural_key(openers, "config reloaded - {} opener",
                                                        "config reloaded - {} openers"),
                                             {std::to_string(openers)}));
    return true;
}

StateHandlerRows opener_handler_rows() {
    return {
        letter_handler_row(Action::WiredOpen, "o", true, open_with_default_opener),
        {Action::ReloadYaziConfig, reload_yazi_config},
    };
}

}  // namespace tovimar
