/*
 * The tests render PDF pages and grab video frames through external tools and check the note, the
 * PNG and what stays in the cache. The fixture points PATH at an empty folder, into which a test
 * links a real tool or writes a shell script that misbehaves in a chosen way. This decides which
 * tool is found, whether the second PDF tool gets a turn, and how a hang, a cancel or a bad output
 * ends. After failures cache_files() must come back empty, and what it does list must be whole
 * images under their final names.
 */
#include "preview/media_render.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "data/data_paths.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/preview_fixture_files.h"
#include "support/scoped_env.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;
using testing::preview_fixture;
using testing::ScopedEnv;
using testing::TempDataDir;
using testing::TempDir;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

// A Data folder of its own, and a PATH folder for the tools a test chooses.
class MediaRenderTest : public ::testing::Test {
protected:
    // Nothing installed on the machine can be found by name from here on, so the scripts call
    // commands such as /usr/bin/touch by their full path.
    MediaRenderTest() {
        override_exe_path_for_tests(data_.exe_dir() + "/tovimar");
        env_.set("PATH", tools_.path());
    }
    // The override is shared by the whole process and would otherwise reach into later tests.
    ~MediaRenderTest() override { clear_exe_path_override(); }

    void link_tool(const std::string& name) {
        // The search path is spelled out because PATH itself now leads to the tools folder.
        const auto real = find_on_path(name, "/usr/bin:/bin");
        ASSERT_TRUE(real) << name;
        std::filesystem::create_symlink(*real, tools_ / name);
    }
    std::string script_tool(const std::string& name, const std::string& body) {
        const std::string path = tools_.write(name, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Every file in the cache folder; each must be a whole PNG under its cache name.
    std::vector<std::string> cache_files() {
        std::vector<std::string> files;
        const std::string folder = data_cache_path("media-preview");
        // A test that has rendered nothing may not have the folder yet, and iterating over a
        // missing one would throw.
        if (!std::filesystem::exists(folder)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string path = entry.path().string();
            EXPECT_TRUE(testing::read_text(path).starts_with(kPngSignature)) << path;
            // A leading dot is not part of a cache name, so a file left under such a name fails
            // the test.
            EXPECT_FALSE(PathRules::last_component(path).starts_with(".")) << path;
            files.push_back(path);
        }
        return files;
    }

    TempDataDir data_;
    TempDir tools_;
    ScopedEnv env_;
};

TEST_F(MediaRenderTest, PdfPagesByPdftoppmAreRenderedOnceAndFoundAgain) {
    link_tool("pdftoppm");
    const auto page2 = render_pdf_page(preview_fixture("three-pages.pdf"), 2, nullptr);
    // Stops here if there is no image, since the path is dereferenced below.
    ASSERT_TRUE(page2.png) << page2.note;
    EXPECT_EQ(page2.note, "page 2");
    const auto page1 = render_pdf_page(preview_fixture("three-pages.pdf"), 1, nullptr);
    ASSERT_TRUE(page1.png) << page1.note;
    // Different images show that the page number reaches the tool and that the two pages do not
    // share a cache file.
    EXPECT_NE(testing::read_text(*page1.png), testing::read_text(*page2.png));
    EXPECT_EQ(cache_files().size(), 2u);
    env_.set("PATH", "/nonexistent");  // found again: no tool is needed
    const auto again = render_pdf_page(preview_fixture("three-pages.pdf"), 2, nullptr);
    EXPECT_EQ(again.png, page2.png);
    EXPECT_EQ(again.note, "page 2");
}

TEST_F(MediaRenderTest, MutoolRendersWhenPdftoppmIsMissing) {
    link_tool("mutool");
    const auto page = render_pdf_page(preview_fixture("count-3-10.pdf"), 10, nullptr);
    ASSERT_TRUE(page.png) << page.note;
    EXPECT_EQ(page.note, "page 10");
    EXPECT_EQ(cache_files().size(), 1u);
}

TEST_F(MediaRenderTest, WithoutToolsTheInstallNotesComeAtOnce) {
    // Page 3 is asked for with an empty tools folder, so the note names both programs that could
    // have done it.
    const auto page = render_pdf_page(preview_fixture("three-pages.pdf"), 3, nullptr);
    EXPECT_FALSE(page.png);
    EXPECT_EQ(page.note,
              "Install Poppler (pdftoppm) or MuPDF (mutool) and add to PATH; Yazi relies on "
              "external previewers too. Only page 1 falls back to the system thumbnail.");
    const auto frame = grab_video_frame(preview_fixture("clip.mp4"), 5, nullptr);
    EXPECT_FALSE(frame.png);
    EXPECT_EQ(frame.note,
              "Install ffmpeg and add it to PATH for frame-grab previews; falling back to system "
              "thumbnail.");
    EXPECT_TRUE(cache_files().empty());
}

TEST_F(MediaRenderTest, APdftoppmThatCannotStartIsReportedAndMutoolIsNotTried) {
    // The bytes are neither a script nor a program the kernel knows, so starting them fails. The
    // literal is split because B, A and D are hex digits and would be taken into the escape; the
    // length of 18 covers the first byte and the 17 characters after it.
    const std::string broken = tools_.write("pdftoppm", std::string("\x7F"
                                                                    "BAD not a program",
                                                                    18));
    ::chmod(broken.c_str(), 0755);
    // This script makes no image. It leaves a marker file that shows whether it was run.
    script_tool("mutool", "/usr/bin/touch '" + tools_ / "mutool-ran" + "'\n");
    const auto page = render_pdf_page(preview_fixture("three-pages.pdf"), 1, nullptr);
    EXPECT_FALSE(page.png);
    EXPECT_EQ(page.note, "pdftoppm: Exec format error");
    EXPECT_FALSE(std::filesystem::exists(tools_ / "mutool-ran"));
    // Without the executable bit the file is not the tool at all.
    ::chmod(broken.c_str(), 0644);
    // The search now passes over pdftoppm and mutool gets its turn, but it writes no page, so the
    // general failure note appears.
    EXPECT_EQ(render_pdf_page(preview_fixture("three-pages.pdf"), 1, nullptr).note,
              "PDF page render failed");
    EXPECT_TRUE(std::filesystem::exists(tools_ / "mutool-ran"));
}

// In the script, the loop leaves the last argument in $out. pdftoppm is given a name without
// extension and adds ".png" itself, so the script does the same. The sleep runs as a child of the
// shell, so ending the shell alone would not end it.
TEST_F(MediaRenderTest, AToolThatHangsIsEndedAndLeavesNoFile) {
    // Writes the start of a PNG to its output, then waits in a child of its own.
    script_tool("pdftoppm",
                "for a; do out=\"$a\"; done\nprintf '\\211PNG\\r\\n\\032\\n' > \"$out.png\"\n"
                "/usr/bin/sleep 60\n");
    const auto started = std::chrono::steady_clock::now();
    // The short limit replaces the default, so the 60 seconds of sleep are cut off after 0.3.
    const auto page = render_pdf_page(preview_fixture("three-pages.pdf"), 1, nullptr, 300ms);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 300ms);  // it did hang, and was ended with its child
    EXPECT_LT(took, 10s);
    EXPECT_FALSE(page.png);
    EXPECT_EQ(page.note, "PDF page render failed");

    // Declared before the thread that holds a reference to it, and the thread is joined before the
    // test ends.
    std::atomic<bool> cancel{false};
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    // With a second tool in place, a missing marker shows that the cancel stopped the search and
    // not a lack of tools.
    script_tool("mutool", "/usr/bin/touch '" + tools_ / "mutool-ran" + "'\n");
    // No limit is passed here, so it is the flag, set after 300 ms, that has to end the sleeping
    // script.
    const auto cancelled = render_pdf_page(preview_fixture("three-pages.pdf"), 2, &cancel);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_EQ(cancelled.note, "PDF page render failed");
    EXPECT_FALSE(std::filesystem::exists(tools_ / "mutool-ran"));  // a cancel tries nothing more
    EXPECT_TRUE(cache_files().empty());
}

TEST_F(MediaRenderTest, AToolThatFailsAfterWritingHalfAPngLeavesNoFile) {
    // ffmpeg gets the full output name, so nothing is added to $out here. The file starts with a
    // correct signature, and the exit code of 1 alone must be enough to reject it.
    script_tool(
        "ffmpeg",
        "for a; do out=\"$a\"; done\nprintf '\\211PNG\\r\\n\\032\\nhalf' > \"$out\"\nexit 1\n");
    const auto frame = grab_video_frame(preview_fixture("clip.mp4"), 1, nullptr);
    EXPECT_FALSE(frame.png);
    EXPECT_EQ(frame.note, "ffmpeg frame grab failed");
    // The opposite case: the tool reports success but its output is no PNG, so the content has to
    // be checked too.
    script_tool("pdftoppm", "for a; do out=\"$a\"; done\nprintf 'GIF89a' > \"$out.png\"\n");
    EXPECT_EQ(render_pdf_page(preview_fixture("three-pages.pdf"), 1, nullptr).note,
              "PDF page render failed");
    EXPECT_TRUE(cache_files().empty());
}

TEST_F(MediaRenderTest, VideoFramesBySecondAndPastTheEnd) {
    link_tool("ffmpeg");
    ProcessSpec probe;
    // Called by its full path, as PATH does not lead to it. The clip must last 70 seconds for 65
    // to lie inside it and 71 beyond the end.
    probe.argv = {"/usr/bin/ffprobe",
                  "-v",
                  "error",
                  "-show_entries",
                  "format=duration",
                  "-of",
                  "default=nw=1:nk=1",
                  preview_fixture("clip.mp4")};
    const auto duration = run_process(probe);
    ASSERT_TRUE(duration.ok());
    ASSERT_EQ(std::stod(duration->out), 70.0);

    const auto late = grab_video_frame(preview_fixture("clip.mp4"), 65, nullptr);
    const auto early = grab_video_frame(preview_fixture("clip.mp4"), 1, nullptr);
    ASSERT_TRUE(late.png) << late.note;
    ASSERT_TRUE(early.png) << early.note;
    EXPECT_EQ(late.note, "time 65s");
    // For a video the variant at the end of the cache name is the second itself.
    EXPECT_TRUE(late.png->ends_with("-65.png"));
    EXPECT_NE(testing::read_text(*late.png), testing::read_text(*early.png));
    const auto past = grab_video_frame(preview_fixture("clip.mp4"), 71, nullptr);
    EXPECT_FALSE(past.png);
    EXPECT_EQ(past.note, "ffmpeg frame grab failed");
    // The two good frames remain, and the failed grab has added nothing.
    EXPECT_EQ(cache_files().size(), 2u);
}

TEST(VideoSeekTime, HoursMinutesAndSecondsOfTwoDigits) {
    // 35940 is 9 hours and 59 minutes, which needs a leading zero. 360000 is 100 hours, so the
    // hours may grow to three digits and do not wrap at a day.
    const std::pair<uint32_t, std::string> cases[] = {
        {0, "00:00:00"},
        {65, "00:01:05"},
        {35940, "09:59:00"},
        {360000, "100:00:00"},
    };
    for (const auto& [secs, text] : cases) EXPECT_EQ(video_seek_time(secs), text);
}

}  // namespace
}  // namespace tovimar
