/*
 * Turns plain values into three short texts for display and keeps no state between calls.
 */
#include "settings/about_rules.h"

#include "app/install_record.h"
#include "data/translation.h"

namespace tovimar {

std::string displayed_version(std::string_view version) {
    std::string parts[3] = {"0", "0", "0"};
    // Empty parts keep their "0" and parts past the third are dropped: "2..7.9" gives "2.0.7".
    for (int i = 0; i < 3 && !version.empty(); ++i) {
        const size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        if (!part.empty()) parts[i] = part;
        version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

std::string_view credit_link_text(const Credit& credit) {
    std::string_view text = credit.repository;
    // An address that does not start with kCreditSite is returned whole. The result is a view into
    // the credit's own text, so it lives only as long as that text does.
    if (text.starts_with(kCreditSite)) text.remove_prefix(kCreditSite.size());
    return text;
}

std::string install_line(const std::optional<InstallManifest>& record) {
    if (!record) return "No install record (a portable run can auto-write install.json).";
    return tr_positional("Install: {} ({})",
                         {record->install_dir,
                          record->layout == InstallLayout::Installed ? "registered" : "portable"});
}

}  // namespace tovimar
