/*
 * Checks the text of log lines and the files behind the app log and the key log. The formatters
 * take clock values and records as arguments, so their results can be compared exactly, while the
 * file tests write to a temporary folder and read it back. The open log belongs to the whole
 * process and stays with the first folder opened, so the AppLog fixture resets it around each
 * test.
 */
#include "data/app_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

class AppLog : public ::testing::Test {
protected:
    void SetUp() override { reset_app_log_for_tests(); }
    // TearDown runs before the members are destroyed, so the log is closed before its folder goes
    // away.
    void TearDown() override { reset_app_log_for_tests(); }
    TempDir dir;
};

TEST(AppLogFormat, LineTextFromInjectedClocks) {
    // The elapsed seconds are padded to nine characters with three decimals; larger values, as in
    // the next check, just widen the line.
    EXPECT_EQ(format_log_line(1.5, 3600 * 13 + 60 * 4 + 5, "nav", "to=/tmp/"),
              "T+    1.500 13:04:05 [nav] to=/tmp/");
    EXPECT_EQ(format_log_line(100000.0, 0, "app", "quit"), "T+100000.000 00:00:00 [app] quit");
    // A negative clock shows as midnight. In the check after it, 365 whole days drop out and 59
    // seconds remain.
    EXPECT_EQ(format_log_line(0.0, -5000, "app", "x"), "T+    0.000 00:00:00 [app] x");
    EXPECT_EQ(format_log_line(0.0, 86400 * 365 + 59, "app", "x"), "T+    0.000 00:00:59 [app] x");
    // The first number is midnight UTC on 29 February 2000; 3661 more seconds make it 01:01:01.
    EXPECT_EQ(app_log_file_name(951782400 + 3661), "monitor-20000229-010101.log");
}

TEST_F(AppLog, WithoutAnOpenLogNothingIsWritten) {
    log_line("app", "lost");
    EXPECT_EQ(app_log_path(), std::nullopt);
}

TEST_F(AppLog, OpenWritesTheBootLineAndTheFirstStoreWins) {
    open_app_log(dir / "logs", 0);
    const std::string path = dir / "logs/monitor-19700101-000000.log";
    ASSERT_EQ(app_log_path(), path);
    open_app_log(dir / "other", 0);
    EXPECT_EQ(app_log_path(), path);
    log_line("app", "quit");
    const std::string text = read_text(path);
    const std::regex boot(
        R"(^T\+ +\d+\.\d{3} \d\d:\d\d:\d\d \[boot\] log start pid=(\d+) (.*)\r\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, boot)) << text;
    EXPECT_EQ(m[1], std::to_string(::getpid()));
    EXPECT_EQ(m[2], path);
    EXPECT_NE(text.find("[app] quit\r\n"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "logs").c_str(), &st), 0);
    // Only the owner may enter the folder or read the file. The mask removes the file type bits
    // from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppLog, LogsFolderThatCannotBeMadeRunsSilently) {
    dir.write("logs", "a file in the folder's place");
    open_app_log(dir / "logs", 0);
    log_line("app", "still fine");
    EXPECT_EQ(app_log_path(), std::nullopt);
}

TEST_F(AppLog, TwoOpensInOneSecondShareTheFile) {
    open_app_log(dir / "logs", 100);
    reset_app_log_for_tests();
    // Second 100 is 00:01:40, so both opens choose the same file name. Two line ends mean two boot
    // lines: the second open appended and did not truncate.
    open_app_log(dir / "logs", 100);
    const std::string text = read_text(dir / "logs/monitor-19700101-000140.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(AppLog, ConcurrentWritersNeverTearALine) {
    open_app_log(dir / "logs", 0);
    const std::string message(300, 'x');
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) log_line("op", message);
        });
    }
    for (auto& w : writers) w.join();
    std::istringstream lines(read_text(*app_log_path()));
    std::string line;
    int count = 0;
    // getline removes the line feed but leaves the carriage return, which the pattern therefore
    // expects.
    const std::regex whole(R"(^T\+ +\d+\.\d{3} \d\d:\d\d:\d\d \[(boot|op)\] .*\r$)");
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_TRUE(std::regex_match(line, whole)) << line.substr(0, 80);
        if (line.find("[op]") != std::string::npos) {
            // The pattern alone would accept a shortened message, so the full tail is compared as
            // well.
            ASSERT_TRUE(line.ends_with(message + "\r"));
        }
    }
    EXPECT_EQ(count, 1 + 8 * 200);
}

TEST_F(AppLog, KeyLogAppendsPlainLines) {
    // The key log needs no open_app_log call: the first append creates the folder and the file.
    append_key_log_in(dir / "logs", "x");
    append_key_log_in(dir / "logs", "draft a pane=mid-left");
    EXPECT_EQ(read_text(dir / "logs/pim-keys.log"), "x\ndraft a pane=mid-left\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "logs/pim-keys.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(KeyLines, KeystrokeAndActionText) {
    KeystrokeRecord f2{.key = "f2", .typed = std::nullopt, .contexts = {"Workspace", "!Input"}};
    EXPECT_EQ(format_key_line(f2),
              "key=f2 char=None ctrl=false shift=false alt=false ctx=[Workspace, !Input]");
    KeystrokeRecord a{.key = "a", .typed = "a", .ctrl = true};
    EXPECT_EQ(format_key_line(a), "key=a char=Some(\"a\") ctrl=true shift=false alt=false ctx=[]");
    // Quotes, backslashes and line feeds are escaped, which keeps a record on one line.
    KeystrokeRecord odd{.key = "x", .typed = "\"\\\n"};
    EXPECT_NE(format_key_line(odd).find(R"(char=Some("\"\\\n"))"), std::string::npos)
        << format_key_line(odd);
    EXPECT_EQ(format_key_action_line(std::nullopt, {"A"}), "action=<none> ctx=[A]");
    EXPECT_EQ(format_key_action_line("story::CopyFiles", {}), "action=story::CopyFiles ctx=[]");
}

TEST(KeyLines, PasswordFocusMasksWhatWasTyped) {
    // The key name is masked along with the character, since it would reveal what was typed. Enter
    // types nothing, so its name stays readable.
    KeystrokeRecord typed{.key = "s", .typed = "s", .shift = true, .password_focus = true};
    EXPECT_EQ(format_key_line(typed),
              "key=<masked> char=<masked> ctrl=false shift=true alt=false ctx=[]");
    KeystrokeRecord enter{.key = "enter", .password_focus = true};
    EXPECT_EQ(format_key_line(enter),
              "key=enter char=None ctrl=false shift=false alt=false ctx=[]");
}

}  // namespace
}  // namespace tovimar
