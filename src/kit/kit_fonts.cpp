#include "kit/kit_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "data/font_families.h"
#include "data/font_settings.h"
#include "kit/applied_palette.h"
#include "kit/kit_resources.h"
#include "kit/kit_theme.h"

namespace tovimar {

Result<QString> register_bundled_mono_font() {
    // The ":/fonts" path can be read only once the resources are registered.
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

QString default_ui_family() {
    // Worked out on the first call and kept, so fonts installed later are not noticed until a
    // restart.
    static const QString chosen = [] {
        for (const char* name :
             {"Inter", "Noto Sans", "Cantarell", "DejaVu Sans", "Liberation Sans"}) {
            if (QFontDatabase::hasFamily(name)) return QString::fromLatin1(name);
        }
        QFont probe(QStringLiteral("sans-serif"));
        probe.setStyleHint(QFont::SansSerif);
        // QFontInfo gives the family actually matched, not the generic name asked for.
        return QFontInfo(probe).family();
    }();
    return chosen;
}

QString drawn_ui_family(const std::string& family) {
    const QString name = QString::fromStdString(family);
    if (name != QLatin1String("Consolas") || QFontDatabase::hasFamily(name)) return name;
    return default_ui_family();
}

void apply_ui_fonts(const AppSettings& settings) {
    KitTheme& theme = kit_theme();
    theme.font_family = effective_ui_font_family(settings);
    theme.font_size = ui_text_size(settings);
    // Comes last because it reads the two theme fields just set.
    propagate_kit_theme(current_palette());
}

}  // namespace tovimar
