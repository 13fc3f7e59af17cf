#pragma once

#include <filesystem>
#include <string>

namespace deeper::test {

// Points the preferences store at an empty file of this test's own.
std::filesystem::path usePrefsOfThisTest();

// Every settings and localisation static back to its value at program start.
void resetSettingsStatics();

// The shipped data folder.
std::filesystem::path shippedData();

} // namespace deeper::test
