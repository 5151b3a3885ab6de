#include "workspace/ui/kit_theme_mode.h"

#include "kit/kit_theme.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {

void apply_kit_theme_mode(AppSettings& settings, const std::string& mode) {
    kit_theme().dark = mode == "dark";
    apply_kami_theme_set(mode);
    apply_theme(settings);
}

}  // namespace tovimar
