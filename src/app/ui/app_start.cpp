/*
 * Builds what the application needs for its run and then its main window, in an order that later
 * steps depend on. `init_app` hangs its long-lived objects on an `AppRuntime` owned by the
 * application and leaves theme, language and keys set globally. `open_main_window` hands the
 * runtime's notices and dispatcher to the workspace, connects the close question to it, and shows
 * the window after everything else is in place. A close request goes from the window through
 * `may_close` to the workspace state, and only an accepted one quits the application.
 */
#include "app/ui/app_start.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "app/install_record.h"
#include "app/main_window_rules.h"
#include "app/memory_sampler.h"
#include "app/panic.h"
#include "commands/installed_keys.h"
#include "commands/key_map.h"
#include "commands/ui/key_event_filter.h"
#include "data/app_log.h"
#include "data/app_settings.h"
#include "data/clock.h"
#include "data/data_paths.h"
#include "data/font_families.h"
#include "data/record_check.h"
#include "data/translation.h"
#include "kit/after_first_frame.h"
#include "kit/kit_fonts.h"
#include "kit/kit_resources.h"
#include "kit/kit_theme.h"
#include "ops/app_trash.h"
#include "ops/icon_service.h"
#include "ops/op_queue.h"
#include "ops/open_with.h"
#include "ops/partial_copies.h"
#include "ops/ui/system_icons.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "platform/threads.h"
#include "settings/ui/language_follow.h"
#include "settings/ui/theme_apply.h"
#include "settings/ui/themes_folder_watch.h"
#include "workspace/busy_tab_close.h"
#include "workspace/settings_window.h"
#include "workspace/ui/kit_theme_mode.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/ui/workspace_handlers.h"
#include "workspace/window_title.h"

namespace tovimar {
namespace {

// Menus and tooltips are top-level widgets to Qt as well, with types of their own; accepting just
// Window and Dialog keeps them out of the window log.
bool is_plain_window(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget || !widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

std::optional<std::string> themes_folder_beside_exe() {
    const std::optional<std::string> folder = exe_dir();
    if (!folder) return std::nullopt;
    return PathRules::join(*folder, "themes");
}

// The main window: the key map's "Workspace" context; closing it ends the application.
class MainWindowWidget : public QWidget {
public:
    MainWindowWidget() {
        setObjectName("main-window");
        // Qt deletes the widget after an accepted close, so code that may run later needs a
        // QPointer or a connection tied to the window.
        setAttribute(Qt::WA_DeleteOnClose);
        // A QWidget subclass paints a style sheet background only with this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setProperty(key_context_property, "Workspace");
    }

    // Asked before the window closes; false keeps it open (a question was put instead).
    std::function<bool()> may_close;

protected:
    void closeEvent(QCloseEvent* event) override {
        // An ignored close event leaves the window open and undeleted. Without a `may_close`
        // function the close goes ahead.
        if (may_close && !may_close()) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
        // Qt's own quit waits for the last window to close; this call ends the application even
        // while another one is open.
        if (event->isAccepted()) QCoreApplication::quit();
    }
    // Tab moves between the inputs of an open form; from the work area it goes nowhere, so the
    // keys after it still reach the pane. Bindings for Tab run before this.
    bool focusNextPrevChild(bool next) override {
        const QWidget* focus = focusWidget();
        // Returning true without moving the focus tells Qt that Tab has been dealt with.
        if (focus && focus->isVisible() && !is_text_input(focus)) return true;
        return QWidget::focusNextPrevChild(next);
    }
};

// The window set-up once its content exists: text size, theme, title.
void set_up_window(QWidget& window, StoryWorkspace& workspace, const ChooserArgs& chooser) {
    // The theme mode is applied to a copy of the settings, and only the resulting colors go back,
    // so the other settings in the state stay untouched.
    AppSettings settings = workspace.state().current_settings;
    const std::string mode = workspace.state().theme_mode;
    kit_theme().font_size = ui_text_size(settings);
    apply_kit_theme_mode(settings, mode);
    workspace.update(
        [&](WorkspaceState& state) { state.current_settings.colors = settings.colors; });
    window.setWindowTitle(QString::fromStdString(window_title(chooser.active(), {}, {})));
    window.update();
}

}  // namespace

bool AppRuntime::eventFilter(QObject* watched, QEvent* event) {
    // A window gets its number at its first Show and keeps it when hidden and shown again.
    if (event->type() == QEvent::Show && is_plain_window(watched) && !window_ids_.count(watched)) {
        window_ids_.emplace(watched, next_window_id_++);
        // `gone` serves only as a key, since the widget part is already destroyed when this signal
        // comes. Erasing the entry lets a later window at the same address get a new number.
        connect(watched, &QObject::destroyed, this,
                [this](QObject* gone) { window_ids_.erase(gone); });
    } else if (event->type() == QEvent::Close) {
        const auto it = window_ids_.find(watched);
        if (it != window_ids_.end()) log_line("window", "closed id=" + std::to_string(it->second));
    }
    // False passes the event on: this filter watches and never swallows.
    return false;
}

AppRuntime* init_app(QApplication& app, const AppStartHooks& hooks) {
    ensure_kit_resources();
    app.setApplicationName("Tovimar");
    app.setQuitOnLastWindowClosed(true);

    // The log opens before the steps that write to it, such as the clean-up job queued below.
    if (hooks.open_log) {
        hooks.open_log();
    } else {
        open_app_log();
    }
    install_logging_panic_hook();
    // On the operation worker, so it never races a trash move this run starts.
    (void)queue_file_job([] {
        for (const std::string& folder : remove_incomplete_trash_items()) {
            log_line("trash", "removed the leftovers of a move cut short: " + folder);
        }
        for (const std::string& path : remove_partial_copies_of_ended_processes()) {
            log_line("copy", "removed the temp copy of a process that ended: " + path);
        }
    });
    if (hooks.start_memory_sampler) {
        hooks.start_memory_sampler();
    } else {
        start_memory_sampler();
    }

    start_system_icons(app);
    auto* runtime = new AppRuntime(&app);
    // Installed on the application, so it sees the events of its widgets; it has to be in place
    // before the first window is shown, or that window gets no number.
    app.installEventFilter(runtime);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, runtime,
                     [] { log_line("app", "quit"); });

    // A failed load is reported and the start goes on without applying the set.
    if (Status loaded = load_builtin_theme_set(); !loaded) {
        std::cerr << "Kami embed load failed: " << loaded.error().message << std::endl;
    } else {
        apply_kami_theme_set(kit_theme().dark ? "dark" : "light");
    }

    const std::optional<std::string> themes = themes_folder_beside_exe();
    // The folder is looked for once, here; if it is created later in the run, no watch starts.
    if (themes && is_folder_on_disk(*themes)) new ThemesFolderWatch(*themes, runtime);

    if (Result<QString> font = register_bundled_mono_font(); !font) {
        std::cerr << "Geist Mono register failed: " << font.error().message << std::endl;
    }

    // There is no status line yet, so the texts wait in `start_notices` until `open_main_window`
    // passes them to the workspace.
    for (const UnreadableRecord& record :
         set_aside_unreadable_records(static_cast<int64_t>(unix_time_now()))) {
        runtime->start_notices.push_back(unreadable_record_notice(record));
    }
    if (const std::string problem = instance_claim_problem(); !problem.empty()) {
        log_line("instance", problem);
        runtime->start_notices.push_back(problem);
    }
    const AppSettings settings = load_app_settings();
    const uint8_t column = language_index(settings.language);
    // The translated texts and the kit's locale take the same column, so that they agree.
    set_language_column(column);
    apply_kit_locale(column);
    apply_ui_fonts(settings);
    kit_theme().radius = 6;
    kit_theme().radius_large = 8;

    std::vector<KeyHint> hints = load_key_hints();
    const bool yazi_keys = profile_has_yazi_keys(settings.keys_profile);
    // Braced initialisers are evaluated from left to right, so `build_key_map` reads the hints
    // before they are moved away. Swapping the two would build the map from a moved-from vector.
    install_keys({build_key_map(hints, yazi_keys), std::move(hints), yazi_keys});
    // Qt asks the filter installed last first, so keys reach this one before the runtime's
    // observer.
    app.installEventFilter(new KeyEventFilter(runtime->dispatcher(), runtime));
    return runtime;
}

MainWindow open_main_window(QApplication& app, const ChooserArgs& chooser,
                            const AppStartHooks& hooks) {
    AppRuntime* runtime = init_app(app, hooks);
    const std::shared_ptr<IconService> icons = icon_service();
    // Pairs with the `release()` after the first frame; the callback there keeps its own shared
    // pointer, so the service lives until then.
    if (icons) icons->hold();

    // Without a primary screen the size stays unset and the window is not moved.
    std::optional<WindowExtent> screen_size;
    QRect screen_area;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screen_area = screen->geometry();
        screen_size = WindowExtent{static_cast<double>(screen_area.width()),
                                   static_cast<double>(screen_area.height())};
    }
    const WindowExtent size = main_window_start_size(screen_size);

    auto* window = new MainWindowWidget;
    window->setMinimumSize(static_cast<int>(main_window_minimum.width),
                           static_cast<int>(main_window_minimum.height));
    window->resize(static_cast<int>(std::lround(size.width)),
                   static_cast<int>(std::lround(size.height)));
    // The screen's own offset is kept, as its centre is used. A 1200 by 800 window on a 1920 by
    // 1080 screen at the origin gets its top left corner at (360, 140).
    if (!screen_area.isEmpty()) {
        QRect frame(QPoint(0, 0), window->size());
        frame.moveCenter(screen_area.center());
        window->move(frame.topLeft());
    }

    WorkspaceStart start;
    start.settings = load_app_settings();
    start.chooser = chooser;
    start.notices = runtime->start_notices;
    start.on_request_parts_later = true;
    start.start_bus = hooks.start_bus ? hooks.start_bus : start_workspace_bus;
    start.record_install = hooks.record_install ? hooks.record_install : [] {
        spawn_named_thread("install-record", ensure_portable_install_record).detach();
    };
    StoryWorkspace* workspace = build_story_workspace(std::move(start), window);
    install_workspace_handlers(*workspace, runtime->dispatcher());
    // The raw window pointer is fine because the function is a member of that window. The
    // workspace is held by a QPointer; once it is gone nobody is asked and the window may close.
    window->may_close = [window, workspace = QPointer<StoryWorkspace>(workspace)] {
        bool may = true;
        // A hidden or minimised window cannot put a question to anyone.
        const bool shown = window->isVisible() && !window->isMinimized();
        if (workspace) {
            // `may` is filled through a reference, which relies on `update` running the function
            // before it returns.
            workspace->update(
                [&may, shown](WorkspaceState& state) { may = serve_quit_request(state, shown); });
        }
        return may;
    };
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(workspace->view());
    if (const std::optional<uint8_t> page =
            settings_page_from_environment(std::getenv("PIM_OPEN_SETTINGS"))) {
        workspace->update([page](WorkspaceState& state) { open_settings_window(state, *page, note_now()); });
    }

    set_up_window(*window, *workspace, chooser);
    // Icon themes and the icons for "open with" are read after the first frame; the start's
    // passing buffers go back to the system once it has settled.
    run_after_first_frame(window, [window, icons] {
        if (icons) icons->release();
        spawn_named_thread("app-index", warm_application_index_and_icons).detach();
        // The window is the timer's context: if it is destroyed within the 3 seconds, the call is
        // dropped.
        QTimer::singleShot(std::chrono::seconds(3), window, [] { ::malloc_trim(0); });
    });
    window->show();
    window->raise();
    return {window, workspace, runtime};
}

}  // namespace tovimar
