#include "remote/remote_listing.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>

#include "data/translation.h"
#include "data/utf8.h"
#include "platform/shell_quote.h"
#include "remote/remote_path.h"
#include "remote/ssh_runner.h"

namespace tovimar {
namespace {

constexpr size_t columns_before_name = 8;
constexpr std::string_view link_arrow = " -> ";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

struct SplitLine {
    std::vector<std::string_view> columns;  // the first eight
    std::string_view rest;                  // after the blank that ends column eight
};

std::optional<SplitLine> split_ls_line(std::string_view line) {
    SplitLine split;
    size_t at = 0;
    while (split.columns.size() < columns_before_name) {
        while (at < line.size() && is_blank(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (start == at) return std::nullopt;
        split.columns.push_back(line.substr(start, at - start));
    }
    if (at >= line.size()) return std::nullopt;
    split.rest = line.substr(at + 1);
    if (split.rest.empty()) return std::nullopt;
    return split;
}

char escaped_byte(char c) {
    switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        default:
            return c;
    }
}

// Decodes an escaped name up to the end, or on link rows up to the first unescaped " -> ".
std::string decode_escaped_name(std::string_view text, bool stop_at_arrow) {
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (stop_at_arrow && text.substr(i).starts_with(link_arrow)) break;
        if (c != '\\' || i + 1 == text.size()) {
            name += c;
            continue;
        }
        const char next = text[++i];
        if (next >= '0' && next <= '7') {
            unsigned value = 0;
            size_t digits = 0;
            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                value = value * 8 + unsigned(text[i] - '0');
                ++i;
                ++digits;
            }
            --i;
            name += static_cast<char>(value & 0xff);
        } else {
            name += escaped_byte(next);
        }
    }
    return name;
}

std::string plain_name(std::string_view text, bool stop_at_arrow) {
    if (stop_at_arrow) text = text.substr(0, text.find(link_arrow));
    return std::string(text);
}

uint64_t size_column(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

// "total N", or the columns of a row whose mode names a kind of file ls shows.
bool is_ls_line(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("total ")) return true;
    const std::optional<SplitLine> split = split_ls_line(line);
    if (!split) return false;
    const std::string_view mode = split->columns[0];
    return mode.size() >= 10 &&
           std::string_view("-dlbcpsD").find(mode.front()) != std::string_view::npos;
}

std::optional<RemoteEntry> parse_ls_line(std::string_view line, std::string_view folder,
                                         LsQuoting quoting) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("total ")) return std::nullopt;
    const std::optional<SplitLine> split = split_ls_line(line);
    if (!split) return std::nullopt;
    const std::string_view mode = split->columns[0];
    const char kind = mode.front();
    if (kind != '-' && kind != 'd' && kind != 'l') return std::nullopt;
    const bool link = kind == 'l';
    RemoteEntry entry;
    entry.name = quoting == LsQuoting::escape ? decode_escaped_name(split->rest, link)
                                              : plain_name(split->rest, link);
    if (entry.name.empty() || entry.name == "." || entry.name == "..") return std::nullopt;
    entry.is_dir = kind == 'd';
    entry.size = size_column(split->columns[4]);
    entry.modified = std::string(split->columns[5]) + " " + std::string(split->columns[6]) + " " +
                     std::string(split->columns[7]);
    entry.permissions = std::string(mode);
    entry.path = remote_join_path(folder, entry.name);
    return entry;
}

std::string listed_folder(const RemoteTarget& target) {
    std::string folder(trim_white_space(target.remote_path));
    return folder.empty() ? "." : folder;
}

// Hosts whose ls refused the escaping option, as "host:port".
std::mutex plain_hosts_mutex;
std::set<std::string>& plain_ls_hosts() {
    static std::set<std::string> hosts;
    return hosts;
}

std::string host_key(const RemoteTarget& target) {
    return target.host + ":" + std::to_string(target.port);
}

bool lists_plainly(const RemoteTarget& target) {
    std::lock_guard lock(plain_hosts_mutex);
    return plain_ls_hosts().contains(host_key(target));
}

bool refused_quoting_option(const ProcessOutput& output) {
    if (output.exit_code == 0 || output.exit_code == 255) return false;
    for (std::string_view sign : {"quoting-style", "unrecognized option", "illegal option",
                                  "invalid option", "unknown option"}) {
        if (output.err.find(sign) != std::string::npos) return true;
    }
    return false;
}

std::string ls_command(LsQuoting quoting, const std::string& folder) {
    const char* options =
        quoting == LsQuoting::escape ? "ls -la --quoting-style=escape -- " : "ls -la -- ";
    return options + posix_single_quote(folder);
}

Result<std::vector<RemoteEntry>> list_with(const RemoteTarget& target,
                                           const SshRunOptions& options) {
    const std::string folder = listed_folder(target);
    LsQuoting quoting = lists_plainly(target) ? LsQuoting::plain : LsQuoting::escape;
    Result<ProcessOutput> ran = run_ssh_child(target, ls_command(quoting, folder), options);
    if (ran && quoting == LsQuoting::escape && refused_quoting_option(*ran)) {
        {
            std::lock_guard lock(plain_hosts_mutex);
            plain_ls_hosts().insert(host_key(target));
        }
        quoting = LsQuoting::plain;
        ran = run_ssh_child(target, ls_command(quoting, folder), options);
    }
    if (!ran) return ran.error();
    if (ran->timed_out) return Error{tr("remote directory listing timed out")};
    if (ran->exit_code != 0) return ssh_failure(target, *ran);
    return parse_remote_listing(ran->out, folder, quoting);
}

}  // namespace

Result<std::vector<RemoteEntry>> parse_remote_listing(std::string_view output,
                                                      std::string_view folder, LsQuoting quoting) {
    std::vector<RemoteEntry> rows;
    bool any_ls_line = false;
    std::optional<std::string_view> first_bad;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        const std::string_view line = output.substr(start, end - start);
        if (is_ls_line(line)) {
            any_ls_line = true;
        } else if (!first_bad && !trim_white_space(line).empty()) {
            first_bad = line;
        }
        if (auto entry = parse_ls_line(line, folder, quoting)) rows.push_back(std::move(*entry));
        start = end + 1;
    }
    if (!any_ls_line && first_bad) {
        const std::string shown = to_valid_utf8(first_bad->substr(0, kShownBadLineBytes));
        return Error{tr_named("cannot read the remote listing: {line}", {{"line", shown}})};
    }
    std::stable_sort(rows.begin(), rows.end(), [](const RemoteEntry& a, const RemoteEntry& b) {
        if (a.is_dir != b.is_dir) return a.is_dir;
        return a.name < b.name;
    });
    return rows;
}

Result<std::vector<RemoteEntry>> list_remote_dir(const RemoteTarget& target, bool fresh) {
    SshRunOptions options;
    options.fresh = fresh;
    return list_with(target, options);
}

Result<std::vector<RemoteEntry>> list_remote_dir_with_timeout(const RemoteTarget& target,
                                                              std::chrono::seconds limit,
                                                              bool fresh) {
    SshRunOptions options;
    options.fresh = fresh;
    options.time_limit = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
    return list_with(target, options);
}

Result<std::vector<RemoteEntry>> remote_job_list(const RemoteTarget& target) {
    return list_remote_dir_with_timeout(target, remote_pane_listing_limit);
}

}  // namespace tovimar
