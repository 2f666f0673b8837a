// Scene numbering by build index: 0 is the first scene (loading bar and tutorial, profile level
// 0), 1 the bonus level, and L + 1 regular level L.
#pragma once

namespace starlane::SceneIndex {

constexpr int FirstScene = 0;
constexpr int BonusLevel = 1;
/// Build index of regular level `level` (1, 2, ...).
constexpr int OfLevel(int level) { return level + 1; }
/// Number of regular levels in a build of `sceneCount` scenes (at least 1, as the map and the
/// results page show one).
constexpr int RegularLevels(int sceneCount) { return sceneCount - 2 > 1 ? sceneCount - 2 : 1; }

}  // namespace starlane::SceneIndex
