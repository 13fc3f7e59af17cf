#pragma once

#include "level/mapGenerator.h"
#include "platform/core/Scene.h"

#include <string>
#include <vector>

namespace deeper::leveltest {

// A scene with a generator on "Map", three monster templates and, when asked, a
// door template that stands with its z axis up (as the level's door does).
struct LevelScene {
    explicit LevelScene(bool withDoor = true);
    Scene scene{"level"};
    mapGenerator* gen = nullptr;
    SceneObject* doorTemplate = nullptr;
    std::vector<SceneObject*> monsterTemplates;
};

// Lays ground out from rows of '#' (ground) and '.' (none); row r is Y = r and
// column c is X = c. The grid is square with the rows' count as its side.
void setGround(mapGenerator& gen, const std::vector<std::string>& rows);

// Every promise the layout makes; empty when all hold, else the first broken one.
// A generator with a door template also promises one door per link.
std::string layoutProblems(const LevelLayout& layout, const LayoutSettings& settings);
std::string layoutProblems(const mapGenerator& gen, int gateSpacing);

} // namespace deeper::leveltest
