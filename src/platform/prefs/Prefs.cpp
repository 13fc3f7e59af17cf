#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsCodec.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace deeper {
namespace {

struct Store {
    std::filesystem::path file;
    PrefsEntries entries;
    bool loaded = false;
    bool writeFailing = false; // logged once until a write succeeds again
    bool unusable = false;     // the path is not a preferences file: never write there
    bool readOnly = false;     // changes stay in memory (a demo run)
};

Store& store() {
    static Store s;
    return s;
}

constexpr int kMaxBackups = 1000;

std::filesystem::path backupName(const std::filesystem::path& file, int number) {
    std::filesystem::path aside = file;
    aside += number == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(number);
    return aside;
}

// Keeps every damaged file: the first is "<file>.corrupt", later ones are numbered
// (".corrupt.2", ...). A hard link never replaces an existing name, so even two
// games starting at once cannot overwrite each other's backup. Returns the name
// used, or an empty path when the file could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    for (int number = 1; number <= kMaxBackups; ++number) {
        std::filesystem::path aside = backupName(file, number);
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

bool isNotAFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

void readFile(Store& s) {
    s.entries.clear();
    s.loaded = true;
    if (s.file.empty()) {
        Log::error("prefs: no home folder is known; settings will not be kept after this run");
        return;
    }
    s.unusable = false;
    if (isNotAFile(s.file)) {
        // A folder or a device given by mistake is left exactly as it is.
        s.unusable = true;
        Log::error("prefs: " + s.file.string() +
                   " is not a preferences file (a folder?); using the defaults, and settings will not be kept");
        return;
    }
    std::ifstream in(s.file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (std::filesystem::exists(s.file, error)) {
            Log::error("prefs: " + s.file.string() + " cannot be read; using the defaults");
        } else {
            Log::info("prefs: no preferences file at " + s.file.string() + " yet; using the defaults");
        }
        return;
    }
    // Read at most one byte past the limit: a huge file is rejected, not swallowed.
    std::string bytes(PrefsCodec::kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::string reason;
    if (auto entries = PrefsCodec::decode(bytes, reason)) {
        s.entries = std::move(*entries);
        return;
    }
    if (s.readOnly) {
        Log::error("prefs: " + s.file.string() + ": " + reason + "; using the defaults");
        return;
    }
    const std::filesystem::path aside = moveAside(s.file);
    if (aside.empty()) {
        s.unusable = true;
        Log::error("prefs: " + s.file.string() + ": " + reason +
                   "; using the defaults, and the damaged file is left alone (it could not be moved aside)");
        return;
    }
    Log::error("prefs: " + s.file.string() + ": " + reason + "; using the defaults (the old file is kept as " +
               aside.filename().string() + ")");
}

Store& loaded() {
    Store& s = store();
    if (!s.loaded) {
        if (s.file.empty()) s.file = Prefs::defaultFile();
        readFile(s);
    }
    return s;
}

void persist(Store& s) {
    if (s.file.empty() || s.unusable || s.readOnly) return;
    try {
        AtomicFile::write(s.file, PrefsCodec::encode(s.entries));
        s.writeFailing = false;
    } catch (const std::exception& e) {
        if (!s.writeFailing) Log::error(std::string("prefs: ") + e.what() + "; the change is kept for this run only");
        s.writeFailing = true;
    }
}

void set(const std::string& key, PrefsValue value) {
    Store& s = loaded();
    auto it = s.entries.find(key);
    // Rewriting an unchanged value costs a disk flush and gains nothing (unless the
    // last write failed and the file may be behind).
    if (it != s.entries.end() && it->second == value && !s.writeFailing) return;
    s.entries[key] = value;
    persist(s);
}

} // namespace

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
    const Store& s = loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const Store& s = loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

void Prefs::SetInt(const std::string& key, int32_t value) { set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, value); }

bool Prefs::HasKey(const std::string& key) { return loaded().entries.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = loaded();
    if (s.entries.erase(key) > 0) persist(s);
}

void Prefs::DeleteAll() {
    Store& s = loaded();
    s.entries.clear();
    persist(s);
}

void Prefs::setFile(std::filesystem::path file) {
    Store& s = store();
    s.file = std::move(file);
    s.writeFailing = false;
    readFile(s);
}

const std::filesystem::path& Prefs::file() { return loaded().file; }

void Prefs::setReadOnly(bool readOnly) { store().readOnly = readOnly; }

PrefsEntries Prefs::entries() { return loaded().entries; }

void Prefs::useEntries(PrefsEntries entries) {
    Store& s = store();
    s.entries = std::move(entries);
    s.loaded = true;
    s.readOnly = true;
    s.writeFailing = false;
}

std::filesystem::path Prefs::defaultFile() {
    // The base folder spec allows only absolute paths here; anything else is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "deeper" / "prefs.txt";
}

} // namespace deeper
