/*
 * Gives each settings test a clean start: its own preferences file, in a folder named after the
 * running test, and the settings and language statics put back to fixed values. The statics
 * outlive a test, so one that changes them also resets them when it ends.
 */
#include "SettingsTestSupport.h"

#include "platform/prefs/Prefs.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

#include <gtest/gtest.h>

namespace deeper::test {

std::filesystem::path usePrefsOfThisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "settings" /
                        (std::string(info->test_suite_name()) + "." + info->name());
    // Drops what an earlier run stored, before the store is pointed here.
    std::filesystem::remove_all(folder);
    auto file = folder / "prefs.txt";
    Prefs::setFile(file);
    return file;
}

void resetSettingsStatics() {
    GlobalSettings::pipeline.reset();
    GlobalSettings::XSense = 120.0f;
    GlobalSettings::maxXSense = 250.0f;
    GlobalSettings::YSense = 100.0f;
    GlobalSettings::maxYSense = 250.0f;
    GlobalSettings::MSAA = 0;
    GlobalSettings::renderQuality = 0.0f;
    GlobalSettings::brightness = 1.0f;
    LanguageData::loadLanguageID = -1;
    LanguageData::defaultData.clear();
    LanguageData::LoadingHintsData.clear();
}

std::filesystem::path shippedData() { return std::filesystem::path(DEEPER_SOURCE_DIR) / "data"; }

} // namespace deeper::test
