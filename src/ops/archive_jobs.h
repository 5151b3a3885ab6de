#pragma once
// The two archive jobs, each on its own named thread that sends exactly one message: "Extract"
// ("pim-extract") over a list of archives and "Compress" ("pim-compress") of items into one ZIP.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/channel.h"
#include "ops/compress_zip.h"
#include "ops/extract_child.h"
#include "ops/op_queue.h"
#include "platform/result.h"

namespace tovimar {

// One archive and the folder it is extracted into.
struct ArchiveExtraction {
    std::string archive;
    std::string destination;
    bool operator==(const ArchiveExtraction&) const = default;
};

// The paths whose extension names an archive, in their order.
std::vector<std::string> archives_among(const std::vector<std::string>& paths);

// The folder name an archive extracts into: its name without the whole archive suffix, so
// "proj.tar.gz" and "proj.tgz" both give "proj"; "archive" when nothing is left.
std::string extract_folder_name(std::string_view archive_name);

// The archive and a free folder beside it named by `extract_folder_name` ("photos (1)" when
// "photos" is taken).
ArchiveExtraction next_selected_archive(const std::string& archive);

// How far an Extract job has come, written by its thread and read by the UI.
struct ExtractJobProgress {
    std::atomic<uint64_t> total_bytes{0};  // of all the archives, once they are measured
    std::atomic<uint64_t> read_bytes{0};   // of them, read so far
    std::atomic<uint64_t> entries{0};      // written so far
};

// Every archive in order, each in its own extract child; a failed one adds "{archive}: {error}"
// and the next one follows. A set cancel flag ends the running child and skips the rest.
std::vector<std::string> run_extract_job(const std::vector<ArchiveExtraction>& extractions,
                                         const ExtractChild& child, CancelFlag cancel = nullptr,
                                         ExtractJobProgress* progress = nullptr);

// The job on "pim-extract": the failure texts arrive as the one message.
std::shared_ptr<Channel<std::vector<std::string>>> start_extract_thread(
    std::vector<ArchiveExtraction> extractions, ExtractChild child, CancelFlag cancel,
    std::shared_ptr<ExtractJobProgress> progress = nullptr);

// The job on "pim-compress": success or the error text arrives as the one message. A set cancel
// flag ends it with "cancelled".
std::shared_ptr<Channel<Status>> start_compress_thread(
    std::vector<std::string> items, std::string archive, CancelFlag cancel = nullptr,
    std::shared_ptr<CompressProgress> progress = nullptr);

// The texts joined by "; ".
std::string join_failures(const std::vector<std::string>& texts);

}  // namespace tovimar
