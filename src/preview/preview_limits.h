#pragma once
// The sizes that keep previews cheap: every reader that feeds a preview is bounded by one of these.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tovimar {

inline constexpr uint64_t kImageInlineLimit = 33'554'432;  // larger images are not decoded
inline constexpr size_t kTextPreviewBytes = 65'536;
inline constexpr size_t kTextPageLines = 80;
inline constexpr size_t kSummaryPrefixBytes = 8'388'608;  // PDF, archive and Office summaries
inline constexpr size_t kMediaProbeBytes = 65'536;
inline constexpr size_t kZipNamesKept = 100;
inline constexpr size_t kOfficeTextScanBytes = 6'144;
inline constexpr size_t kOfficeTextShownBytes = 4'096;
inline constexpr size_t kPdfTypeWindowBytes = 120;
inline constexpr size_t kPdfInfoChars = 120;
inline constexpr size_t kFontTablesScanned = 64;
inline constexpr size_t kFontNamesScanned = 128;
inline constexpr uint64_t kArchiveEntryPreviewBytes = 256ull << 20;
inline constexpr uint64_t kRemoteFilePreviewBytes = 256ull << 20;
inline constexpr size_t kQuickLookFolderEntries = 80;
inline constexpr uint32_t kVideoFrameStepSecs = 5;

// The readers that need a whole file (document text, font names) read at most this much, so a
// huge file under such a name cannot exhaust memory.
inline constexpr size_t kWholeFileReadLimit = 64u << 20;

// An outside render tool still running after this is ended.
inline constexpr std::chrono::milliseconds kPreviewToolTimeout{20'000};

}  // namespace tovimar
