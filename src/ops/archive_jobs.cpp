/*
 * Turns selected paths into extraction work and runs extraction or ZIP writing away from the
 * caller. archives_among picks the archives, next_selected_archive pairs one with its destination,
 * and start_extract_thread takes the list to a thread where run_extract_job works through it one
 * archive at a time. Progress travels through shared atomics while a job runs; the outcome comes
 * through the returned channel, which is closed after its message. Both threads are detached, so
 * their closures own everything they use.
 */
#include "ops/archive_jobs.h"

#include <sys/stat.h>

#include "data/text_format.h"
#include "data/unicode_case.h"
#include "ops/archive_location.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace tovimar {

std::vector<std::string> archives_among(const std::vector<std::string>& paths) {
    std::vector<std::string> archives;
    for (const std::string& path : paths) {
        const std::optional<std::string> ext =
            PathRules::extension(PathRules::last_component(path));
        if (ext && is_archive_extension(*ext)) archives.push_back(path);
    }
    return archives;
}

namespace {

// A compressed stream around a tar: "proj.tar.gz" is one archive, not a "proj.tar" inside.
bool compresses_a_tar(std::string_view extension) {
    const std::string lower = to_lower_ascii(extension);
    return lower == "gz" || lower == "bz2" || lower == "xz" || lower == "zst" || lower == "lz" ||
           lower == "lzma" || lower == "z";
}

}  // namespace

// For "proj.tar.gz" the extension is "gz" and the stem "proj.tar", whose own extension is "tar",
// so the stem is taken twice. "notes.gz" loses one suffix and gives "notes".
std::string extract_folder_name(std::string_view archive_name) {
    const std::optional<std::string> ext = PathRules::extension(archive_name);
    std::string name = PathRules::stem(archive_name);
    const std::optional<std::string> inner = PathRules::extension(name);
    if (ext && compresses_a_tar(*ext) && inner && to_lower_ascii(*inner) == "tar") {
        name = PathRules::stem(name);
    }
    if (name.empty()) return "archive";
    return name;
}

ArchiveExtraction next_selected_archive(const std::string& archive) {
    return {archive,
            unique_child_path(PathRules::parent(archive).value_or("."),
                              extract_folder_name(PathRules::last_component(archive)), "")};
}

std::vector<std::string> run_extract_job(const std::vector<ArchiveExtraction>& extractions,
                                         const ExtractChild& child, CancelFlag cancel,
                                         ExtractJobProgress* progress) {
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const ArchiveExtraction& job : extractions) {
        struct stat info {};
        // An archive that cannot be measured counts as 0 instead of being left out, because
        // sizes[i] must stay in step with extractions[i].
        sizes.push_back(::stat(job.archive.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0);
        total += sizes.back();
    }
    if (progress) progress->total_bytes = total;
    std::vector<std::string> failures;
    uint64_t read_before = 0;
    uint64_t entries_before = 0;
    ExtractProgress last;
    // The reported figures cover the current archive, so the sums of the earlier ones are added:
    // with archives of 100 and 50 bytes, 20 bytes into the second shows as 120. The last report is
    // kept even without a progress object, as the loop reads its entries.
    const ExtractProgressSink tell = [&](const ExtractProgress& told) {
        last = told;
        if (!progress) return;
        progress->read_bytes = read_before + told.archive_bytes;
        progress->entries = entries_before + told.entries;
    };
    for (size_t i = 0; i < extractions.size(); ++i) {
        const ArchiveExtraction& job = extractions[i];
        // Archives skipped by a cancel leave no failure text, so an empty result does not mean
        // that all were extracted.
        if (cancel && cancel->load()) break;
        last = {};
        if (Status done = extract_archive_in_child(child, job.archive, job.destination,
                                                   cancel.get(), tell);
            !done) {
            failures.push_back(job.archive + ": " + done.error().message);
        }
        // The full size is added even after a failure, so a run that is not cancelled still ends
        // at total_bytes. The empty report below then publishes the new sums.
        read_before += sizes[i];
        entries_before += last.entries;
        tell({});
    }
    return failures;
}

std::shared_ptr<Channel<std::vector<std::string>>> start_extract_thread(
    std::vector<ArchiveExtraction> extractions, ExtractChild child, CancelFlag cancel,
    std::shared_ptr<ExtractJobProgress> progress) {
    auto channel = std::make_shared<Channel<std::vector<std::string>>>(1);
    spawn_named_thread("pim-extract", [channel, extractions = std::move(extractions),
                                       child = std::move(child), cancel = std::move(cancel),
                                       progress = std::move(progress)] {
        channel->send(run_extract_job(extractions, child, cancel, progress.get()));
        channel->close();
    }).detach();
    return channel;
}

std::shared_ptr<Channel<Status>> start_compress_thread(
    std::vector<std::string> items, std::string archive, CancelFlag cancel,
    std::shared_ptr<CompressProgress> progress) {
    auto channel = std::make_shared<Channel<Status>>(1);
    spawn_named_thread("pim-compress", [channel, items = std::move(items),
                                        archive = std::move(archive), cancel = std::move(cancel),
                                        progress = std::move(progress)] {
        channel->send(compress_to_zip(items, archive, cancel.get(), progress.get()));
        channel->close();
    }).detach();
    return channel;
}

std::string join_failures(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        if (!out.empty()) out += "; ";
        out += text;
    }
    return out;
}

}  // namespace tovimar
