/*
 * Pastes chosen ZIP entries by unpacking them into a temporary folder and then running an ordinary
 * paste over the result. paste_archive_entries reads the central directory, resolves the staged
 * paths to entry names, unpacks those, plans the paste with one source per staged path and runs
 * the plan. A failure before the plan returns at once with a count of 0 files; errors from the
 * paste itself or from the cleanup are collected beside the real count.
 */
#include "ops/archive_paste.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "data/translation.h"
#include "ops/partial_copies.h"
#include "ops/zip_extract.h"
#include "platform/copy_engine.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

std::string trimmed(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// Files written below the folder.
uint64_t count_files(const std::string& path) {
    // A path that is no longer there counts as 0, which the file count in paste_archive_entries
    // relies on. lstat does not follow a link, so a link given as the path counts as 1.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return 1;
    uint64_t files = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
        if (!entry.is_directory(ec)) files += 1;
    }
    return files;
}

}  // namespace

Result<std::vector<std::string>> select_archive_entries(const std::vector<ArchiveEntry>& entries,
                                                        const std::vector<std::string>& staged) {
    std::vector<std::string> names;
    for (const std::string& raw : staged) {
        const std::string path = trimmed(raw);
        size_t found = 0;
        for (const ArchiveEntry& entry : entries) {
            // The added slash keeps "docs" from also selecting "docs2/a.txt".
            if (entry.name == path || entry.name.starts_with(path + "/")) {
                names.push_back(entry.name);
                found += 1;
            }
        }
        if (found == 0) return Error{tr_named("not found in archive: {sel}", {{"sel", path}})};
    }
    return names;
}

ArchivePasteResult paste_archive_entries(const ArchivePasteRequest& request) {
    ArchivePasteResult result;
    Result<std::vector<ArchiveEntry>> entries = read_zip_central_directory(request.archive);
    if (!entries) return {{entries.error().message}, 0};
    Result<std::vector<std::string>> names = select_archive_entries(*entries, request.staged);
    if (!names) return {{names.error().message}, 0};
    note_copy_destination(request.destination);
    // The "x" only serves to name a path inside the destination, so that the temporary folder lies
    // there too.
    const std::string unpacked = sibling_temp_path(PathRules::join(request.destination, "x"));
    // mkdir fails if the path exists, so the job never unpacks into, or later removes, a folder it
    // did not make.
    if (::mkdir(unpacked.c_str(), 0700) != 0) {
        return {{os_error(errno, "create folder", unpacked).message}, 0};
    }
    Result<uint64_t> written = extract_zip_entries(request.archive, *names, unpacked);
    if (!written) {
        (void)remove_path_no_follow(unpacked);
        return {{written.error().message}, 0};
    }
    std::vector<std::string> sources;
    for (const std::string& staged : request.staged) {
        sources.push_back(PathRules::join(unpacked, trimmed(staged)));
    }
    const PastePlan plan = plan_paste_pairs(sources, request.destination, true, request.choice);
    const auto files_left = [&plan] {
        uint64_t files = 0;
        for (const PastePair& pair : plan.pairs) files += count_files(pair.source);
        return files;
    };
    const uint64_t unpacked_files = files_left();
    const PasteOutcome outcome = run_paste_pairs(plan, true, {});
    // Counts the files that have left the temporary folder: 5 before and 2 after give 3. Both
    // counts must come before the folder is removed, or what stayed behind would pass as written.
    result.files = unpacked_files - files_left();
    if (!outcome.error.empty()) result.errors.push_back(outcome.error);
    if (Status removed = remove_path_no_follow(unpacked); !removed) {
        result.errors.push_back(removed.error().message);
    }
    return result;
}

std::shared_ptr<Channel<ArchivePasteResult>> spawn_archive_paste(ArchivePasteRequest request) {
    auto channel = std::make_shared<Channel<ArchivePasteResult>>();
    spawn_named_thread("archive-extract", [channel, request = std::move(request)] {
        channel->send(paste_archive_entries(request));
        channel->close();
    }).detach();
    return channel;
}

}  // namespace tovimar
