#pragma once

#include "platform/prefs/PrefsCodec.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace deeper {

// The preferences store: integers and floats by key, kept across runs in one file.
//
// The file is read on first use. Every change is written through at once, atomically
// (AtomicFile), so neither a crash nor a power cut loses a stored value or leaves a
// half-written file behind. A missing, truncated or damaged file gives the defaults
// and one log line; a damaged one is kept beside the store as "<file>.corrupt"
// (later ones as "<file>.corrupt.2", ".3", ...: no backup is ever overwritten).
// A path that is not a file (a folder given by mistake) is never touched.
// A write that fails (a full or read-only disk) is logged; the values stay in memory
// and the next change tries again.
//
// The file is $XDG_CONFIG_HOME/deeper/prefs.txt, or ~/.config/deeper/prefs.txt;
// setFile overrides it (the --prefs option).
class Prefs {
public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Uses this file from now on and reads it.
    static void setFile(std::filesystem::path file);
    // The file in use (empty when no home folder is known: the store then lives
    // in memory only).
    static const std::filesystem::path& file();
    // While read-only, the file is read but never written nor moved aside: changes
    // last for this run only (the headless demo leaves a player's settings alone).
    static void setReadOnly(bool readOnly);
    // Every stored value, for a recording to keep the settings a run started with.
    static PrefsEntries entries();
    // A replay runs on the settings it was recorded with: the store holds these
    // from now on, in memory only, and no file is read or written.
    static void useEntries(PrefsEntries entries);
    // The default file from the environment.
    static std::filesystem::path defaultFile();
};

} // namespace deeper
