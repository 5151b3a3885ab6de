#pragma once
// Shared by the settings tests: a Data folder of its own and a few translated rows.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/data_paths.h"
#include "data/translation.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

// Rows in the table's column order: en, zh-CN, zh-TW, de, fr, ja, ko.
inline constexpr std::array<TranslationRow, 5> kSettingsTestRows{{
    {"Copy", "复制", "複製", "Kopieren", "Copier", "コピー", "복사"},
    {"Send to Apps", "发送到应用", "傳送到應用", "An Apps senden", "Envoyer aux applis",
     "アプリに送る", "앱으로 보내기"},
    {"Custom (basic)", "自定义（基础）", "自訂（基本）", "Benutzerdefiniert (einfach)",
     "Personnalisé (base)", "カスタム（基本）", "사용자 지정(기본)"},
    {"System menu", "系统菜单", "系統選單", "Systemmenü", "Menu système", "システムメニュー",
     "시스템 메뉴"},
    {"menu separator", "菜单分隔符", "選單分隔符", "Menütrenner", "séparateur de menu",
     "メニュー区切り", "메뉴 구분선"},
}};

// Data inside a temp folder, and the small table above as the translation table.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override { use_translation_table_for_tests(&table); }
    void TearDown() override { use_translation_table_for_tests(nullptr); }

    std::string settings_path() const { return app_settings_path(); }
    void write_settings(const std::string& text) const { dir.write("app-settings.json", text); }
    std::string settings_text() const { return read_text(settings_path()); }

    TempDataDir dir;
    TranslationTable table{kSettingsTestRows};
};

}  // namespace tovimar::testing
