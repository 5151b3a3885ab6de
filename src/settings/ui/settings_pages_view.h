#pragma once
// Registers every page with the settings window, each under its index.

namespace tovimar {

class SettingsWindow;

void register_settings_pages(SettingsWindow& window);

}  // namespace tovimar
