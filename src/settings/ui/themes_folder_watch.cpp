#include "settings/ui/themes_folder_watch.h"

#include "data/app_log.h"
#include "kit/kit_fonts.h"
#include "kit/kit_theme.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {
namespace {

constexpr int poll_interval_ms = 300;

}  // namespace

ThemesFolderWatch::ThemesFolderWatch(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    Result<DirWatch> watch = spawn_dir_watch(folder_);
    if (watch) {
        watch_.emplace(std::move(watch).value());
        connect(&timer_, &QTimer::timeout, this, &ThemesFolderWatch::poll);
        timer_.start(poll_interval_ms);
    } else {
        log_line("theme", "Failed to watch themes directory: " + watch.error().message);
    }
    reload();
}

void ThemesFolderWatch::poll() {
    const uint64_t changes = watch_->change_count();
    if (changes != seen_changes_) {
        seen_changes_ = changes;
        reload();
    }
    if (watch_->ended()) timer_.stop();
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
