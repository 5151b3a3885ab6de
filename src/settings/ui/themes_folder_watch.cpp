/*
 * Keeps the kit's themes in step with a folder. The watch thread only wakes the UI; the wake
 * starts a short timer, and its timeout compares change counts before reloading.
 */
#include "settings/ui/themes_folder_watch.h"

#include "data/app_log.h"
#include "kit/kit_fonts.h"
#include "kit/kit_theme.h"
#include "kit/ui_wake_relay.h"
#include "kit/applied_palette.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {
namespace {

constexpr int settle_ms = 300;

}  // namespace

ThemesFolderWatch::ThemesFolderWatch(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    // The watch thread wakes the UI on a change, so nothing polls while the folder is quiet.
    Result<DirWatch> watch = spawn_waking_dir_watch(folder_, [] { wake_ui(UiWakeTopic::themes); });
    if (watch) {
        watch_.emplace(std::move(watch).value());
        settle_.setSingleShot(true);
        connect(&settle_, &QTimer::timeout, this, &ThemesFolderWatch::poll);
        connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, this, [this](UiWakeTopic topic) {
            // A running timer is not restarted, so steady changes cannot put the reload off for
            // ever.
            if (topic == UiWakeTopic::themes && !settle_.isActive()) settle_.start(settle_ms);
        });
    } else {
        log_line("theme", "Failed to watch themes directory: " + watch.error().message);
    }
    // Runs even when the watch failed, so the folder's themes are still loaded once.
    reload();
}

void ThemesFolderWatch::poll() {
    // `watch_` holds a value here, since the timer is connected only after the watch started.
    const uint64_t changes = watch_->change_count();
    if (changes != seen_changes_) {
        // Noted before the reload, so that a change arriving during it still counts as new.
        seen_changes_ = changes;
        reload();
    }
}

void ThemesFolderWatch::reload() {
    ThemeRegistry& registry = kit_theme_registry();
    registry.reload_folder(folder_);
    (void)load_builtin_theme_set();
    const std::optional<ChromeSurfaces> chrome = chrome_surfaces_global();
    apply_kami_theme_set(chrome ? chrome->mode : (kit_theme().dark ? "dark" : "light"));
    apply_ui_fonts(load_app_settings());
}

}  // namespace tovimar
