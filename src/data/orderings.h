#pragma once
// The orders of listed records: fallback walk hits, the mascot's wander perches, disk-usage
// children, extension totals, the dock folder tree and the search popup rows. Each takes the
// records with a projection that reads the field it compares, so it serves any record type.
// Every sort is stable: records ranked equal keep the order they had. Texts compare byte by byte
// (UTF-8, unsigned, a prefix first).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/unicode_case.h"

namespace tovimar {

namespace orderings_detail {

// Positions 0..n-1, stably sorted by `before(i, j)`.
template <typename Before>
std::vector<std::size_t> stable_positions(std::size_t n, Before before) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

template <typename T>
void apply_order(std::vector<T>& items, const std::vector<std::size_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// Sorts by a key computed once per item, ascending.
template <typename T, typename KeyOf>
void stable_sort_by_key(std::vector<T>& items, KeyOf key_of) {
    std::vector<decltype(key_of(items.front()))> keys;
    keys.reserve(items.size());
    for (const T& item : items) keys.push_back(key_of(item));
    apply_order(items, stable_positions(items.size(), [&](std::size_t a, std::size_t b) {
                    return keys[a] < keys[b];
                }));
}

// Size descending; equal sizes by text ascending, exact. `items`: a vector or any other range of
// contiguous records.
template <typename Items, typename SizeOf, typename TextOf>
void sort_by_size_then_text(Items& items, SizeOf size_of, TextOf text_of) {
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        const uint64_t sa = size_of(a), sb = size_of(b);
        if (sa != sb) return sa > sb;
        return std::string_view(text_of(a)) < std::string_view(text_of(b));
    });
}

}  // namespace orderings_detail

// ---- Hits of the fallback name search's own walk ----

// The sort key of a hit: its path as valid UTF-8 (U+FFFD for bad bytes), A-Z folded to a-z.
std::string walk_hit_key(std::string_view path);

// Orders the hits of one root by walk_hit_key; `path_of(hit)` gives the path bytes.
template <typename Hit, typename PathOf>
void sort_walk_hits_of_root(std::vector<Hit>& hits, PathOf path_of) {
    if (hits.empty()) return;
    orderings_detail::stable_sort_by_key(hits,
                                         [&](const Hit& h) { return walk_hit_key(path_of(h)); });
}

// All hits: each root's hits in order, the roots one after another in the order given.
template <typename Hit, typename PathOf>
std::vector<Hit> combine_walk_hits(std::vector<std::vector<Hit>> per_root, PathOf path_of) {
    std::vector<Hit> all;
    for (std::vector<Hit>& hits : per_root) {
        sort_walk_hits_of_root(hits, path_of);
        for (Hit& h : hits) all.push_back(std::move(h));
    }
    return all;
}

// ---- The mascot's wander perch ----

// `anchor_keys`: the anchor keys that name a perch target and have a perch point now. Leaves out
// "home" and `current_key`, orders the rest by key (exact) and takes position r mod n; none when
// no candidate is left (no flight).
std::optional<std::string> pick_wander_perch(std::vector<std::string> anchor_keys,
                                             std::string_view current_key, uint64_t r);

// ---- Disk-usage tree ----

// A folder keeps at most this many files; the others become one collapsed node.
inline constexpr std::size_t kDiskFilesKept = 60;

// Children of a folder (subfolders, kept files and the collapsed node alike): size descending,
// equal sizes by name ascending, exact. No folders-first rule.
template <typename Children, typename SizeOf, typename NameOf>
void sort_disk_children(Children& children, SizeOf size_of, NameOf name_of) {
    orderings_detail::sort_by_size_then_text(children, size_of, name_of);
}

// How equal sizes are ordered when choosing the files to keep: by name (trees built from file
// table records) or in the order the scan recorded them (trees built from a folder walk's map).
enum class DiskFileTies { ByName, ScanOrder };

// The files beyond the kept ones, shown as one node.
struct CollapsedFiles {
    std::string name;  // "...and {rest_n} more files", translated
    uint64_t count = 0;
    uint64_t bytes = 0;
};

// The collapsed node's translated name for `count` files.
std::string collapsed_files_name(uint64_t count);

// A folder with more than kDiskFilesKept files keeps its largest ones (ties as `ties` says) and
// answers the rest as one collapsed node; with fewer, `files` stays as it is and none is given.
template <typename File, typename SizeOf, typename NameOf>
std::optional<CollapsedFiles> keep_largest_files(std::vector<File>& files, DiskFileTies ties,
                                                 SizeOf size_of, NameOf name_of) {
    if (files.size() <= kDiskFilesKept) return std::nullopt;
    if (ties == DiskFileTies::ByName) {
        sort_disk_children(files, size_of, name_of);
    } else {
        std::stable_sort(files.begin(), files.end(),
                         [&](const File& a, const File& b) { return size_of(a) > size_of(b); });
    }
    CollapsedFiles rest;
    for (std::size_t i = kDiskFilesKept; i < files.size(); ++i) {
        rest.count += 1;
        rest.bytes += size_of(files[i]);
    }
    rest.name = collapsed_files_name(rest.count);
    files.resize(kDiskFilesKept);
    return rest;
}

// ---- Extension totals of a disk scan ----

// Total bytes descending, equal totals by the extension text ascending, exact
// (".zip", "(no extension)").
template <typename Row, typename BytesOf, typename TextOf>
void sort_extension_totals(std::vector<Row>& rows, BytesOf bytes_of, TextOf text_of) {
    orderings_detail::sort_by_size_then_text(rows, bytes_of, text_of);
}

// ---- The dock's folder tree ----

// Subfolders by their name's full Unicode lower case; names equal after folding keep the order
// in which the folder was read.
template <typename Folder, typename NameOf>
void sort_folder_tree_children(std::vector<Folder>& folders, NameOf name_of) {
    if (folders.empty()) return;
    orderings_detail::stable_sort_by_key(
        folders, [&](const Folder& f) { return to_lower_unicode(name_of(f)); });
}

// ---- Search popup ----

enum class PopupFilter { All, FoldersOnly, FilesOnly };
enum class PopupSort { Delivered, Modified, Size };

// The fields of a popup row that the order reads.
struct PopupRowFields {
    std::optional<uint64_t> modified;  // the file time itself (the shown text misorders around a
                                       // daylight-saving change); none without a time
    uint64_t size = 0;
    bool is_folder = false;
};

// Positions of the rows that pass `filter`, in delivered order, then sorted: Modified time
// descending (no time last), Size descending, or left in delivered order.
template <typename Row, typename FieldsOf>
std::vector<std::size_t> search_popup_row_order(const std::vector<Row>& rows, PopupFilter filter,
                                                PopupSort sort, FieldsOf fields_of) {
    std::vector<PopupRowFields> fields;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PopupRowFields f = fields_of(rows[i]);
        if ((filter == PopupFilter::FoldersOnly && !f.is_folder) ||
            (filter == PopupFilter::FilesOnly && f.is_folder)) {
            continue;
        }
        fields.push_back(f);
        positions.push_back(i);
    }
    if (sort == PopupSort::Delivered) return positions;
    const auto order =
        orderings_detail::stable_positions(fields.size(), [&](std::size_t a, std::size_t b) {
            if (sort == PopupSort::Modified) return fields[a].modified > fields[b].modified;
            return fields[a].size > fields[b].size;
        });
    std::vector<std::size_t> result;
    result.reserve(order.size());
    for (std::size_t i : order) result.push_back(positions[i]);
    return result;
}

}  // namespace tovimar
