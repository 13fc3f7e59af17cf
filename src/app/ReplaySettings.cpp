#include "app/ReplaySettings.h"

#include "controls/canvasMobileController.h"
#include "platform/core/Errors.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsCodec.h"

#include <charconv>
#include <string>

namespace deeper {
namespace {

// A whole number in range, or DataError naming the file and the setting.
int64_t number(const ReplayFile& replay, const std::string& file, const std::string& name, int64_t low, int64_t high) {
    const std::string text = replay.setting(name);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw DataError(file + ": the replay's setting " + name + " (\"" + text.substr(0, 32) + "\") is not usable");
    }
    return value;
}

// "1" or "0"; a setting the file does not have is off.
bool flag(const ReplayFile& replay, const std::string& file, const std::string& name) {
    return !replay.setting(name).empty() && number(replay, file, name, 0, 1) == 1;
}

} // namespace

std::vector<ReplayFile::Setting> recordedSettings(const AppOptions& options, uint32_t seed) {
    return {
        {"seed", std::to_string(seed)},
        {"scene", std::to_string(options.scene)},
        {"level", std::to_string(options.level)},
        {"fly", options.fly ? "1" : "0"},
        {"noMonsters", options.noMonsters ? "1" : "0"},
        // As the host settled it: a touch screen turns the touch controls on too.
        {"touch", canvasMobileController::touchControls ? "1" : "0"},
        {"prefs", PrefsCodec::encode(Prefs::entries())},
    };
}

void applyRecordedSettings(const ReplayFile& replay, const std::string& file, AppOptions& options) {
    options.seed = static_cast<uint32_t>(number(replay, file, "seed", 0, UINT32_MAX));
    options.scene = static_cast<int>(number(replay, file, "scene", 0, INT32_MAX));
    options.level = static_cast<int>(number(replay, file, "level", 0, INT32_MAX));
    options.fly = number(replay, file, "fly", 0, 1) == 1;
    // Recordings from before these settings existed had their monsters and no touch controls.
    options.noMonsters = flag(replay, file, "noMonsters");
    options.touch = flag(replay, file, "touch");
    std::string reason;
    auto prefs = PrefsCodec::decode(replay.setting("prefs"), reason);
    if (!prefs) throw DataError(file + ": the replay's stored settings cannot be read: " + reason);
    Prefs::useEntries(std::move(*prefs));
}

} // namespace deeper
