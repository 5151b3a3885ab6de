#include "ops/extract_archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ops/archive_jobs.h"
#include "platform/fs.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

// A small tree: top.txt, sub/inner.txt, sub/deeper/x.bin, and a link sub/to-top -> ../top.txt.
void make_tree(const TempDir& dir) {
    dir.write("tree/top.txt", "top");
    dir.write("tree/sub/inner.txt", "inner");
    dir.write("tree/sub/deeper/x.bin", std::string(70000, 'x'));
    ASSERT_EQ(::symlink("../top.txt", (dir / "tree/sub/to-top").c_str()), 0);
}

void expect_tree(const std::string& root) {
    EXPECT_EQ(read_text(root + "/top.txt"), "top");
    EXPECT_EQ(read_text(root + "/sub/inner.txt"), "inner");
    EXPECT_EQ(read_text(root + "/sub/deeper/x.bin"), std::string(70000, 'x'));
    Result<std::string> link = read_symlink(root + "/sub/to-top");
    ASSERT_TRUE(link);
    EXPECT_EQ(*link, "../top.txt");
}

TEST(ExtractArchive, EveryFormatIntoANewFolder) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    make_tree(dir);
    const std::pair<const char*, std::vector<std::string>> formats[] = {
        {"t.zip", {"--format", "zip"}},
        {"t.tar.gz", {"-z"}},
        {"t.tar.zst", {"--zstd"}},
        {"t.7z", {"--format", "7zip"}},
    };
    for (const auto& [name, options] : formats) {
        SCOPED_TRACE(name);
        std::vector<std::string> argv = {"bsdtar", "-cf", dir / name};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), {"-C", dir / "tree", "."});
        ASSERT_EQ(testing::run_argv(argv), 0);
        const std::string dest = dir / (std::string("out-") + name) + "/nested";
        Status done = extract_archive(dir / name, dest);
        ASSERT_TRUE(done) << done.error().message;
        expect_tree(dest);
    }
}

TEST(ExtractArchive, NeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"a.txt", "from archive"}, {"b/c.txt", "c"}}));
    dir.write("here/a.txt", "mine");
    Status done = extract_archive(zip, dir / "here");
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "target already exists: " + dir / "here/a.txt");
    EXPECT_EQ(read_text(dir / "here/a.txt"), "mine");
    EXPECT_EQ(read_text(dir / "here/b/c.txt"), "c");
}

TEST(ExtractArchive, SetIdBitsAreCleared) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    dir.write("src/run", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((dir / "src/run").c_str(), 06755), 0);
    ASSERT_EQ(testing::run_argv({"bsdtar", "-czf", dir / "s.tar.gz", "-C", dir / "src", "run"}), 0);
    ASSERT_TRUE(extract_archive(dir / "s.tar.gz", dir / "out"));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out/run").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07000, 0u);
    EXPECT_NE(info.st_mode & 0100, 0u);
}

TEST(ExtractJob, AFailedArchiveDoesNotStopTheNext) {
    TempDir dir;
    const std::string bad = dir.write("bad.zip", "not an archive at all");
    const std::string good = dir / "good.zip";
    ASSERT_TRUE(testing::write_zip(good, {{"g.txt", "good"}}));
    const std::vector<std::string> failures =
        run_extract_job({{bad, dir / "bad"}, {good, dir / "good"}});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with(bad + ": ")) << failures[0];
    EXPECT_EQ(read_text(dir / "good/g.txt"), "good");
    EXPECT_FALSE(path_exists_no_follow(dir / "bad"));
}

TEST(ExtractJob, PairsArchivesWithFreeFoldersBesideThem) {
    TempDir dir;
    dir.write("photos/x", "");
    EXPECT_EQ(archives_among({dir / "photos.ZIP", dir / "notes.txt", dir / "a.tar.gz", dir / "README"}),
              (std::vector<std::string>{dir / "photos.ZIP", dir / "a.tar.gz"}));
    EXPECT_EQ(next_selected_archive(dir / "photos.zip"),
              (ArchiveExtraction{dir / "photos.zip", dir / "photos (1)"}));
}

TEST(ExtractJob, FolderNamesDropTheWholeArchiveSuffix) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"proj.tar.gz", "proj"},     {"proj.tgz", "proj"},        {"proj.tar.xz", "proj"},
        {"proj.tar.bz2", "proj"},    {"proj.tar.zst", "proj"},    {"proj.TAR.GZ", "proj"},
        {"proj.tbz2", "proj"},       {"proj.txz", "proj"},        {"proj.zip", "proj"},
        {"v1.2.tar.gz", "v1.2"},     {"notes.gz", "notes"},       {"data.json.gz", "data.json"},
        {"proj.tar", "proj"},        {"a.b.zip", "a.b"},          {".zip", ".zip"},
        {"tar.gz", "tar"},           {"README", "README"},
    };
    for (const auto& [archive, folder] : cases) {
        EXPECT_EQ(extract_folder_name(archive), folder) << archive;
    }
    TempDir dir;
    dir.write("proj/x", "");
    EXPECT_EQ(next_selected_archive(dir / "proj.tar.gz"),
              (ArchiveExtraction{dir / "proj.tar.gz", dir / "proj (1)"}));
}

}  // namespace
}  // namespace tovimar
