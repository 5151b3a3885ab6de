// A window switched to another theme while it runs must look as one started in that theme: every
// widget's own colours (its palette as the style sheet and its code left it, and its own sheet)
// are compared with a fresh window's, widget by widget.

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <map>
#include <memory>

#include "data/app_settings.h"
#include "settings/theme_families.h"
#include "support/temp_data_dir.h"
#include "workspace/dock_layout.h"
#include "workspace/theme_mode.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

struct Theme {
    std::string family;
    bool dark;
    std::string text() const { return family + (dark ? " dark" : " light"); }
};

// Where a widget sits: names, or class and place among same-class siblings, up to the window.
QString path_of(const QWidget* widget, const QWidget* root) {
    QString path;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        QString step = w->objectName();
        if (step.isEmpty()) {
            int index = 0;
            if (const QObject* parent = w->parent()) {
                for (const QObject* sibling : parent->children()) {
                    if (sibling == w) break;
                    if (sibling->metaObject() == w->metaObject()) ++index;
                }
            }
            step = QString("%1[%2]").arg(w->metaObject()->className()).arg(index);
        }
        path.prepend("/" + step);
    }
    return path;
}

QString colours_of(const QWidget* widget) {
    static constexpr QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::WindowText, QPalette::Base,      QPalette::Text,
        QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::PlaceholderText};
    QString look = widget->styleSheet();
    for (const QPalette::ColorRole role : roles) {
        look += " " + widget->palette().color(role).name(QColor::HexArgb);
    }
    return look;
}

class LiveThemeTest : public ::testing::Test {
protected:
    struct Window {
        std::unique_ptr<QWidget> frame;
        StoryWorkspace* workspace = nullptr;
    };

    Window open(const Theme& theme) {
        AppSettings settings = load_app_settings();
        settings.theme_family = theme.family;
        settings.appearance = theme.dark ? "dark" : "light";
        EXPECT_TRUE(save_app_settings(settings));
        Window window{std::make_unique<QWidget>()};
        window.frame->resize(1280, 800);
        // As the application starts: with the settings it loaded, theme included.
        WorkspaceStart start;
        start.settings = settings;
        window.workspace = build_story_workspace(std::move(start), window.frame.get());
        auto* layout = new QVBoxLayout(window.frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window.workspace->view());
        window.frame->show();
        // The preview dock too: its headings and detail values are built once.
        window.workspace->update(
            [](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
        settle();
        return window;
    }
    static void switch_live(Window& window, const Theme& theme) {
        window.workspace->update([&](WorkspaceState& s) {
            s.current_settings.theme_family = theme.family;
            set_theme_mode(s, theme.dark ? "dark" : "light");
        });
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    static std::map<QString, QString> look_of(const Window& window) {
        std::map<QString, QString> look;
        const QWidget* root = window.frame.get();
        for (const QWidget* widget : root->findChildren<QWidget*>()) {
            // As it is drawn: a row the Places page built from a background read in the last
            // pass of the event loop takes its style sheet's colours only when first shown.
            widget->ensurePolished();
            // The role a widget plays now is part of where it is: a label still counting (the
            // folder's size, done in the background) is compared with one counting, not done.
            QString where = path_of(widget, root);
            if (const QVariant role = widget->property("kitRole"); role.isValid()) {
                where += "@" + role.toString();
            }
            look[where] = colours_of(widget);
        }
        return look;
    }

    testing::TempDataDir data;
};

std::vector<Theme> every_theme() {
    std::vector<Theme> themes;
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {true, false}) themes.push_back({std::string(family.id), dark});
    }
    return themes;
}

TEST_F(LiveThemeTest, EverySwitchLooksAsAFreshStartInThatTheme) {
    std::map<std::string, std::map<QString, QString>> fresh;
    const std::vector<Theme> themes = every_theme();
    for (const Theme& theme : themes) {
        Window window = open(theme);
        fresh[theme.text()] = look_of(window);
    }
    // Started in the last theme, then through all of them: each arrives from another one.
    Window live = open(themes.back());
    for (const Theme& theme : themes) {
        switch_live(live, theme);
        const std::map<QString, QString> now = look_of(live);
        const std::map<QString, QString>& expected = fresh[theme.text()];
        size_t compared = 0;
        for (const auto& [path, look] : expected) {
            const auto it = now.find(path);
            if (it == now.end()) continue;
            ++compared;
            EXPECT_EQ(it->second.toStdString(), look.toStdString())
                << theme.text() << ": " << path.toStdString();
        }
        EXPECT_GT(compared, 300u) << theme.text();
    }
}

}  // namespace
}  // namespace tovimar
