#pragma once

// Every key the game keeps in the preferences store, with the kind of value and the
// default a read gives when the key is absent.
namespace deeper::prefsKeys {

inline constexpr const char* XSense = "XSense";                       // float, 120
inline constexpr const char* YSense = "YSense";                       // float, 100
inline constexpr const char* renderQuality = "renderQuality";         // float, 0.5
inline constexpr const char* MSAA = "MSAA";                           // integer, 2
inline constexpr const char* choosenLanguageId = "choosenLanguageId"; // integer, 0
inline constexpr const char* firstTime = "firstTime";                 // integer, -1 until the setup is finished
inline constexpr const char* hintNum = "hintNum";                     // integer, 0: story notes unlocked
inline constexpr const char* hintsScore = "hintsScore";               // integer, written only
inline constexpr const char* brightness = "brightness";               // float, 1: the picture's brightness
inline constexpr const char* captions = "captions";                   // integer, 0: lines for the sounds that matter

} // namespace deeper::prefsKeys
