// System icons and thumbnails over a folder of JPEG photos (2000 × 1500, made here; 1,000 of them,
// TOVIMAR_BENCH_SMALL=1: 120 at 400 × 300):
// - the folder in a Grid view offscreen, drawn page by page: how many icon requests reach the
//   icon worker after the first page (goal: no more than the visible tiles plus the 80-row
//   prefetch, never one per file);
// - `system_thumbnail_png` cold for 50 of the photos against `gdk-pixbuf-thumbnailer -s 512` on
//   the same files, one after the other (goal: ratio ≤ 1.2).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "data/data_paths.h"
#include "offscreen_app.h"
#include "ops/icon_service.h"
#include "ops/system_thumbnail.h"
#include "ops/ui/system_icons.h"
#include "pane/list_directory.h"
#include "pane/mid_column_panel.h"
#include "pane/pane_rows.h"
#include "pane/ui/pane_view.h"
#include "platform/icon_theme.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

using namespace tovimar;
using bench::Clock;
using bench::ms_since;

// Runs two benchmarks over one shared folder of identical JPEG files. The first builds a grid pane
// by hand, paints two pages into an image and reads how many requests the icon service has queued;
// the second times thumbnails made in this process against one child process per photo. Both point
// the program's path into a temporary folder before they start and install an icon service. The
// service is stopped and uninstalled before the path override is cleared.
bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Owns the folder: destroying the object deletes it with all the photos in it.
struct Photos {
    std::string root;
    std::vector<std::string> files;
    ~Photos() { std::filesystem::remove_all(root); }
};

const Photos& photos() {
    // Made on the first call and kept until the program exits, so both benchmarks use the same
    // files. They call this before their timed loops, which keeps the drawing and writing out of
    // the figures.
    static const Photos made = [] {
        Photos photos;
        photos.root = bench::make_temp_root("tovimar-thumbs-bench");
        const int count = small_run() ? 120 : 1000;
        const QSize size = small_run() ? QSize(400, 300) : QSize(2000, 1500);
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(40, 90, 160));
        painter.setPen(QPen(QColor(240, 200, 80), 9));
        // Draws lines from the top edge to the mirrored point on the bottom edge, so they cross in
        // the middle: 55 lines at width 2000, 11 at width 400.
        for (int x = 0; x < size.width(); x += 37)
            painter.drawLine(x, 0, size.width() - x, size.height());
        painter.end();
        QByteArray jpeg;
        {
            // The picture is encoded once and its bytes reused for every file. The inner block
            // closes the buffer before `jpeg` is read.
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 85);
        }
        for (int i = 0; i < count; ++i) {
            // Starting at 10000 keeps all numbers five digits long, so name order is also number
            // order: IMG_10000 to IMG_10999 at full size.
            const std::string file = photos.root + "/IMG_" + std::to_string(10000 + i) + ".jpg";
            QFile out(QString::fromStdString(file));
            out.open(QIODevice::WriteOnly);
            out.write(jpeg);
            photos.files.push_back(file);
        }
        return photos;
    }();
    return made;
}

// Also installs the service for the whole process, so the caller has to stop it and install null
// when done. The theme is fixed so that the desktop's own choice does not change the run.
std::shared_ptr<IconService> start_service(const std::string& data) {
    auto service = std::make_shared<IconService>(std::make_shared<IconThemeResolver>("Adwaita"),
                                                 decode_icon_file, data + "/cache/icons");
    install_icon_service(service);
    return service;
}

void BM_GridIconRequests(benchmark::State& state) {
    bench::offscreen_app();
    const Photos& folder = photos();
    const std::string exe_dir = bench::make_temp_root("tovimar-thumbs-exe");
    override_exe_path_for_tests(exe_dir + "/tovimar");
    for (auto _ : state) {
        const std::shared_ptr<IconService> service = start_service(exe_dir + "/Data");
        auto model = std::make_shared<PaneSelection>();
        auto pane = std::make_shared<MidColumnPanel>();
        pane->id = "mid-left";
        pane->pane_selection = model;
        pane->location.current_location = folder.root + "/";
        pane->listing.local.folder = folder.root + "/";
        pane->listing.local.stale = false;
        // Reads the folder here and now, so the entries are in place before the rows are built and
        // the view is made.
        pane->listing.local.entries =
            std::make_shared<std::vector<PaneEntry>>(read_local_folder(folder.root).value());
        pane->view.view_mode = PaneViewMode::grid;
        pane->jobs.icons = pane_icon_port(service);
        model->set_active_pane("mid-left");
        // Has to come after the entries and the view mode are set, as the rows are built from the
        // pane's state at this moment.
        rebuild_pane_rows(*pane);
        auto view = std::make_unique<PaneView>(pane, model, nullptr);
        view->resize(900, 700);
        view->show();
        view->sync();
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        // Paints into the image at once, without waiting for the event loop, so the count read
        // next includes what this paint asked for.
        view->render(&image);
        const uint64_t first_page = service->requests_queued();
        // Tiles of the first page: every request beyond the prefetch came from a drawn tile.
        QScrollBar* bar = view->list()->scroll_bar();
        // The scroll maximum leaves out the page already in view, hence the added 1: a maximum of
        // 6300 with a step of 700 gives 10 pages. The lower bound of 1 prevents a division by
        // zero.
        const int pages = bar->maximum() / std::max(1, bar->pageStep()) + 1;
        bar->setValue(bar->pageStep());
        view->render(&image);
        // The count keeps growing from the service's start, so this figure includes the first
        // page; the difference between the two is what scrolling added.
        const uint64_t second_page = service->requests_queued();
        state.counters["files"] = double(folder.files.size());
        state.counters["requests_first_page"] = double(first_page);
        state.counters["requests_after_two_pages"] = double(second_page);
        state.counters["pages"] = double(pages);
        state.counters["prefetch_rows"] = double(kIconPrefetchRows);
        service->stop();
        install_icon_service(nullptr);
    }
    clear_exe_path_override();
}
BENCHMARK(BM_GridIconRequests)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThumbnailsAgainstGdkPixbuf(benchmark::State& state) {
    bench::offscreen_app();
    const Photos& folder = photos();
    const std::optional<std::string> peer = find_on_path("gdk-pixbuf-thumbnailer");
    if (!peer) {
        state.SkipWithError("gdk-pixbuf-thumbnailer is not installed");
        return;
    }
    // Takes 50 photos at either size, since even the small folder holds 120.
    const size_t count = std::min<size_t>(50, folder.files.size());
    for (auto _ : state) {
        const std::string exe_dir = bench::make_temp_root("tovimar-thumbs-exe");
        override_exe_path_for_tests(exe_dir + "/tovimar");
        const std::shared_ptr<IconService> service = start_service(exe_dir + "/Data");
        // No shared-cache hits: both sides make every thumbnail.
        setenv("XDG_CACHE_HOME", (exe_dir + "/xdg-cache").c_str(), 1);
        const auto ours_start = Clock::now();
        size_t made = 0;
        // Each success adds 1, so `made` equal to `files` means that no thumbnail failed. A failed
        // one still counts in the time.
        for (size_t i = 0; i < count; ++i) made += system_thumbnail_png(folder.files[i]).ok();
        const double ours_ms = ms_since(ours_start);

        // Every peer run writes to this same path, so only the last thumbnail stays on disk.
        const std::string out = exe_dir + "/peer.png";
        const auto peer_start = Clock::now();
        for (size_t i = 0; i < count; ++i) {
            ProcessSpec spec;
            spec.argv = {*peer, "-s", "512", folder.files[i], out};
            RunOptions options;
            options.discard_output = true;
            (void)run_process(spec, options);
        }
        const double peer_ms = ms_since(peer_start);
        state.counters["files"] = double(count);
        state.counters["made"] = double(made);
        state.counters["ours_ms"] = ours_ms;
        state.counters["gdk_pixbuf_ms"] = peer_ms;
        // The tiny lower bound keeps the division defined if the peer's time were 0.
        state.counters["ratio"] = ours_ms / std::max(peer_ms, 1e-6);
        service->stop();
        install_icon_service(nullptr);
        clear_exe_path_override();
        // Deleted last, after the service has stopped, because its icon cache lies inside this
        // folder.
        std::filesystem::remove_all(exe_dir);
    }
}
BENCHMARK(BM_ThumbnailsAgainstGdkPixbuf)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
