/*
 * Puts file names into shell command lines and checks that a real shell hands them on byte for
 * byte. bind_shell_placeholders turns placeholders into references such as "${1}" and passes the
 * names as separate arguments, so the shell does not parse them as code. One test runs the lines
 * with a recording script as the command, and shell_words splits what it printed. The other
 * compares the finished scripts as text without running them.
 */
#include "platform/shell_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/process.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The arguments the line's command got, as a recording script prints them; run in `folder`.
std::vector<std::string> shell_words(const ShellLine& line, const std::string& folder) {
    // A name such as "$(touch pwned)" would create its file in the working folder if it ran, and
    // that is where the test looks for it.
    ProcessSpec spec{.argv = line.argv(), .working_dir = folder};
    const Result<ProcessOutput> ran = run_process(spec);
    // ASSERT cannot be used in a function that returns a value, so the early return is written
    // out.
    EXPECT_TRUE(ran);
    if (!ran) return {};
    EXPECT_EQ(ran->exit_code, 0) << line.script << "\n" << ran->err;
    std::vector<std::string> words;
    std::string_view out = ran->out;
    while (!out.empty()) {
        // The recorder ends each word with a zero byte, which no argument can contain, so a line
        // break inside a name does not split it.
        const size_t end = out.find('\0');
        words.emplace_back(out.substr(0, end));
        if (end == std::string_view::npos) break;
        out.remove_prefix(end + 1);
    }
    return words;
}

TEST(ShellLine, EveryNameArrivesWholeAndNothingInItRuns) {
    // One form passes the name through a command substitution, which drops line breaks at the end,
    // so no name here may end with one.
    const std::vector<std::string> names = {
        "$(touch pwned).txt", "`touch pwned`",      "a\"b", "it's",
        "a;touch pwned",      "two\nlines",         "-rf",  std::string("bad\xff\xfe name"),
        "'$(touch pwned)'",   "\"$(touch pwned)\"", "x\\",  "*"};
    struct Form {
        std::string text;
        // This has to stay a reference, because the loop below tells the two sets apart by
        // address.
        const std::vector<ShellPlaceholder>& placeholders;
        int item;  // the item it gives, or kAllItems
        std::string before = {}, after = {};
    };
    const int all = ShellPlaceholder::kAllItems;
    const std::vector<Form> forms = {
        {"$@", run_command_placeholders(), all},
        {"\"$@\"", run_command_placeholders(), all},
        {"'$@'", run_command_placeholders(), all},
        {"$0", run_command_placeholders(), 0},
        {"\"$0\"", run_command_placeholders(), 0},
        {"$1", run_command_placeholders(), 1},
        {"'<$1>'", run_command_placeholders(), 1, "<", ">"},
        {"\"[$0]\"", run_command_placeholders(), 0, "[", "]"},
        {"\"$(printf %s \"$0\")\"", run_command_placeholders(), 0},
        {"{}", opener_placeholders(), 0},
        {"\"$0\"", opener_placeholders(), 0},
        {"'%s'", opener_placeholders(), 0},
        {"$1", opener_placeholders(), 0},
        {"\"$@\"", opener_placeholders(), 0},
    };
    const TempDir dir;
    const std::string recorder = dir.write("record.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\"\n");
    ASSERT_EQ(::chmod(recorder.c_str(), 0755), 0);
    for (const std::string& name : names) {
        for (const Form& form : forms) {
            const bool opener = &form.placeholders == &opener_placeholders();
            // The first item is a full path. The second is a bare name, so "-rf.2" arrives looking
            // like an option.
            std::vector<std::string> items{dir.path() + "/" + name};
            if (!opener) items.push_back(name + ".2");
            std::vector<std::string> expected;
            if (form.item == all) {
                expected = items;
            } else {
                // For '<$1>' and the name "*", this expects the single word "<*.2>": the
                // surrounding text stays attached and nothing is expanded.
                expected = {form.before + items[static_cast<size_t>(form.item)] + form.after};
            }
            const ShellLine line =
                bind_shell_placeholders(recorder + " " + form.text, form.placeholders, items);
            EXPECT_EQ(line.script.find(name), std::string::npos) << line.script;
            EXPECT_EQ(shell_words(line, dir.path()), expected) << form.text << " with " << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned"));
}

TEST(ShellLine, OnlyPlaceholdersChange) {
    // Placeholders count from 0 and shell arguments from 1, so $0 becomes "${1}". $5 has no item
    // and becomes nothing. Inside single quotes the quotes are closed around the reference and
    // opened again. A backslash there escapes nothing, so '\' ends at its second quote and the $0
    // after it is replaced.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"echo $5", "echo "},
        {"echo \\$0 $$ $x", "echo \\$0 $$ $x"},
        {"echo \"\\$0\" '\\' $0", "echo \"\\$0\" '\\' \"${1}\""},
        {"cp $@ /t", "cp \"$@\" /t"},
        {"a '$0' \"$1\"", "a ''\"${1}\"'' \"${2}\""},
        {"x $(echo '$0' \"$0\") `echo $0`", "x $(echo ''\"${1}\"'' \"${1}\") `echo \"${1}\"`"},
        {"x \"$(echo $0)\"", "x \"$(echo \"${1}\")\""},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(bind_shell_placeholders(line, run_command_placeholders(), {"/a", "/b"}).script,
                  expected)
            << line;
    }
    // The "sh" after the script fills the shell's own $0, which makes the item $1. Both
    // placeholders refer to it, so it is passed once.
    EXPECT_EQ(bind_shell_placeholders("v {} %s", opener_placeholders(), {"/p"}).argv(),
              (std::vector<std::string>{"/bin/sh", "-c", "v \"${1}\" \"${1}\"", "sh", "/p"}));
}

}  // namespace
}  // namespace tovimar
