/*
 * Turns the argument vector into typed requests through separate scans that share no state and
 * start at index 1. The scans do not consult each other, so one argument can count in several of
 * them: the text after `--index-query` is a bare path to the bus scan. A caller therefore has to
 * settle the roles before it acts on a bus request.
 */
#include "app/start_args.h"

#include <algorithm>
#include <string_view>

namespace tovimar {
namespace {

// An empty vector has no program name to step over, and begin() + 1 would then lie past the end.
bool has_arg(const std::vector<std::string>& args, std::string_view wanted) {
    return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), wanted) != args.end();
}

}  // namespace

ChooserArgs parse_chooser_args(const std::vector<std::string>& args) {
    ChooserArgs chooser;
    const struct {
        std::string_view name;
        std::optional<std::string> ChooserArgs::*field;
    } switches[] = {{"--chooser-file", &ChooserArgs::chooser_file},
                    {"--chooser-cwd", &ChooserArgs::chooser_cwd}};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        for (const auto& option : switches) {
            // In the `=` form the character right after the name decides: `--chooser-cwd` has 13
            // characters, so in `--chooser-cwd=/tmp` index 13 is '=' and the value starts at 14.
            // `--chooser-cwds` matches neither branch, and `--chooser-cwd=` sets an empty string.
            if (arg == option.name) {
                if (i + 1 < args.size()) chooser.*option.field = args[i + 1];
            } else if (arg.size() > option.name.size() && arg.starts_with(option.name) &&
                       arg[option.name.size()] == '=') {
                chooser.*option.field = std::string(arg.substr(option.name.size() + 1));
            }
        }
    }
    return chooser;
}

StartRoles scan_start_roles(const std::vector<std::string>& args) {
    StartRoles roles;
    roles.register_install = has_arg(args, "--register-install");
    roles.uninstall = has_arg(args, "--uninstall");
    roles.remove_user_data = has_arg(args, "--remove-user-data");
    constexpr std::string_view relocate = "--finish-relocate=";
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with(relocate)) {
            // `--finish-relocate=` with nothing behind it still sets the field, to an empty
            // string, which differs from the switch being absent.
            roles.relocate_from = args[i].substr(relocate.size());
            break;
        }
    }
    roles.indexer = has_arg(args, "--indexer");
    roles.index_console = has_arg(args, "--index-status") || has_arg(args, "--index-query");
    return roles;
}

std::optional<BusRequest> scan_bus_request(const std::vector<std::string>& args) {
    constexpr std::string_view emit_equals = "--emit=";
    constexpr std::string_view reveal_equals = "--reveal=";
    // Reading past the end gives nullopt, so a closing `--emit` yields the kind "refresh" with an
    // empty path.
    auto arg_at = [&](size_t i) -> std::optional<std::string> {
        if (i < args.size()) return args[i];
        return std::nullopt;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--emit") {
            return BusRequest{BusRequest::Type::Emit, arg_at(i + 1).value_or("refresh"),
                              arg_at(i + 2).value_or("")};
        }
        if (arg == "--reveal") {
            const std::optional<std::string> path = arg_at(i + 1);
            if (!path) return std::nullopt;
            return BusRequest{BusRequest::Type::Reveal, "", *path};
        }
        if (arg.starts_with(emit_equals)) {
            // The default kind does not apply here: `--emit=` gives an empty kind.
            return BusRequest{BusRequest::Type::Emit, arg.substr(emit_equals.size()),
                              arg_at(i + 1).value_or("")};
        }
        if (arg.starts_with(reveal_equals)) {
            return BusRequest{BusRequest::Type::Reveal, "", arg.substr(reveal_equals.size())};
        }
        if (arg == "--chooser-file" || arg == "--chooser-cwd") {
            // Steps over the value, which would otherwise be taken as a bare path: `--chooser-file
            // out /home` reveals /home, not out.
            ++i;
            continue;
        }
        if (arg.starts_with('-')) continue;
        return BusRequest{BusRequest::Type::Reveal, "", arg};
    }
    return std::nullopt;
}

std::optional<std::string> index_query_text(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        // The first occurrence decides. As the last argument it gives no text, though
        // `scan_start_roles` still sets `index_console`.
        if (args[i] == "--index-query") {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace tovimar
