#include "kit/kit_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "data/font_families.h"
#include "data/font_settings.h"
#include "kit/kit_resources.h"
#include "kit/kit_theme.h"
#include "kit/applied_palette.h"

namespace tovimar {

Result<QString> register_bundled_mono_font() {
    ensure_kit_resources();
    QFont::insertSubstitution("Consolas", "DejaVu Sans Mono");
    const int id = QFontDatabase::addApplicationFont(":/fonts/FiraCode-Regular.ttf");
    if (id < 0) return Error{"the bundled font could not be loaded"};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return Error{"the bundled font names no family"};
    const QString& family = families.front();
    if (family != kit_mono_family) QFont::insertSubstitution(kit_mono_family, family);
    return family;
}

void apply_ui_fonts(const AppSettings& settings) {
    KitTheme& theme = kit_theme();
    theme.font_family = effective_ui_font_family(settings);
    theme.font_size = ui_text_size(settings);
    propagate_kit_theme(current_palette());
}

}  // namespace tovimar
