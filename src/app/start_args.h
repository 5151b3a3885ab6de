#pragma once
// What the command line asks of a start: the roles that end the process, a bus request and the
// file-chooser request. Switches match exactly and case-sensitively; args[0] is the program.

#include <optional>
#include <string>
#include <vector>

namespace tovimar {

struct ChooserArgs {
    std::optional<std::string> chooser_file;  // receives the chosen paths
    std::optional<std::string> chooser_cwd;   // receives the last folder
    bool active() const { return chooser_file || chooser_cwd; }
    bool operator==(const ChooserArgs&) const = default;
};

// `--chooser-file P` / `--chooser-file=P` and `--chooser-cwd` likewise; a later one wins, a
// switch with nothing after it sets nothing.
ChooserArgs parse_chooser_args(const std::vector<std::string>& args);

struct StartRoles {
    bool register_install = false;
    bool uninstall = false;
    bool remove_user_data = false;
    std::optional<std::string> relocate_from;  // rest of the first `--finish-relocate=`
    bool indexer = false;
    bool index_console = false;  // `--index-status` or `--index-query`
    bool operator==(const StartRoles&) const = default;
};

StartRoles scan_start_roles(const std::vector<std::string>& args);

struct BusRequest {
    enum class Type { Emit, Reveal };
    Type type = Type::Reveal;
    std::string kind;  // for Emit
    std::string path;
    bool operator==(const BusRequest&) const = default;
};

// The first deciding argument: `--emit [kind [path]]`, `--emit=kind [path]`, `--reveal path`,
// `--reveal=path`, or the first bare argument as a path to reveal. Chooser switches are passed
// over with their value, other arguments beginning with "-" alone.
std::optional<BusRequest> scan_bus_request(const std::vector<std::string>& args);

// The text after `--index-query`, when one follows it.
std::optional<std::string> index_query_text(const std::vector<std::string>& args);

}  // namespace tovimar
