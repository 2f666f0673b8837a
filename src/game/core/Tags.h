// The object tags by which contacts and ray readings tell objects apart, spelled as the game
// uses them ("rigth" included: the side walls of training tracks).
#pragma once

#include <string>

namespace starlane::Tags {

inline const std::string Player = "player";
inline const std::string Agent = "agent";
inline const std::string Checkpoint = "checkpoint";
inline const std::string Boost = "boost";
inline const std::string FinishLine = "finishline";
inline const std::string Present = "present";
inline const std::string Diamond = "diamond";
inline const std::string Magnet = "magnet";
inline const std::string Misil = "misil";
inline const std::string Left = "left";
inline const std::string Right = "right";
inline const std::string Down = "down";
inline const std::string Bottom = "bottom";
inline const std::string Rigth = "rigth";
inline const std::string Enemy = "enemy";
inline const std::string Untagged = "Untagged";

}  // namespace starlane::Tags
