#pragma once
// The start of the desktop application: `init_app` prepares what lives for the whole run (log,
// memory sampler, window observers, themes, the bundled font, language, key map), then
// `open_main_window` opens the one main window with the workspace in it.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/start_args.h"
#include "commands/action_dispatcher.h"

class QApplication;
class QWidget;

namespace tovimar {

class DdsListener;
class StoryWorkspace;

// Start steps that tests replace; the defaults are the real ones.
struct AppStartHooks {
    std::function<void()> open_log;                           // default: open_app_log()
    std::function<void()> start_memory_sampler;               // default: the "mem-sampler" thread
    std::function<std::shared_ptr<DdsListener>()> start_bus;  // default: start_workspace_bus()
    std::function<void()> record_install;  // default: a portable install record, off this thread
};

// What `init_app` set up, owned by the application. Deleting it removes the key filter, the
// observers and the themes watch.
class AppRuntime : public QObject {
public:
    explicit AppRuntime(QObject* parent) : QObject(parent) {}

    // The handlers of the `story` actions that the key map reaches.
    ActionDispatcher& dispatcher() { return dispatcher_; }

    // The status-line texts for the record files the start found unreadable and set aside.
    std::vector<std::string> start_notices;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActionDispatcher dispatcher_;
    std::map<const QObject*, int> window_ids_;
    int next_window_id_ = 1;
};

AppRuntime* init_app(QApplication& app, const AppStartHooks& hooks = {});

struct MainWindow {
    QWidget* window = nullptr;  // deletes itself on close; closing it quits the application
    StoryWorkspace* workspace = nullptr;
    AppRuntime* runtime = nullptr;
};

// Runs `init_app`, then opens the main window sized to the primary screen and centred on it.
MainWindow open_main_window(QApplication& app, const ChooserArgs& chooser,
                            const AppStartHooks& hooks = {});

}  // namespace tovimar
