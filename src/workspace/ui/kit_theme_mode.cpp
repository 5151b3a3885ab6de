#include "workspace/ui/kit_theme_mode.h"

#include <QPointer>

#include "kit/kit_fonts.h"
#include "kit/kit_theme.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {

void apply_kit_theme_mode(AppSettings& settings, const std::string& mode) {
    kit_theme().dark = mode == "dark";
    apply_kami_theme_set(mode);
    apply_theme(settings);
}

AppearancePort kit_appearance_port(QWidget* view) {
    QPointer<QWidget> window(view);
    return {[](AppSettings& settings) { apply_theme(settings); },
            [window](const AppSettings& settings) {
                // A new application font re-lays out every widget: panes, centre and dock.
                apply_ui_fonts(settings);
                if (window) window->update();
            }};
}

}  // namespace tovimar
