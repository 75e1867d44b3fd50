#pragma once
// Levels that the rules accept but that cannot be finished in practice: the food flies over the
// head's mouth at the level's speed, or the target weight needs more than a day of play even if
// every good item were caught. Such a level still loads (the level records are played as they
// stand); these are the one-line warnings that say why.
#include <string>
#include <vector>

namespace chowline::content {

struct ContentData;

// How long the game is played at the least before a level counts as practically endless.
inline constexpr double EndlessSeconds = 24 * 3600.0;

// A level that cannot be finished in practice, and why.
struct EndlessLevel {
    size_t index = 0;   // in the level array, from 0
    std::string field;  // the field to blame
    std::string value;  // its value as written in messages
    std::string why;
    bool recordWarned = false;  // the level record's own warning says it already
};

// The practically endless levels of `data`, in level order.
std::vector<EndlessLevel> FindEndlessLevels(const ContentData& data);

// One line per practically endless level that the level record's warnings do not already name:
// `levelsFile`, the level, the field and its value, and why.
std::vector<std::string> EndlessLevelWarnings(const ContentData& data, const std::string& levelsFile);

// Whether food rolling at `speed` off the belt's end can touch the head's mouth, with the scene's
// spawn height, head and mouth and a catch radius `radius`, at 60 frames a second (the food's own
// rules of motion: one unit a frame at most along each of its two moves).
bool FoodCanReachTheMouth(const ContentData& data, float speed, float radius);

}  // namespace chowline::content
