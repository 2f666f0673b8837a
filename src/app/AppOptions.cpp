/*
 * Turns the shared options into a data folder, which DataFolder::Resolve picks without a given
 * path when dataDir is empty, and into WorldSettings.
 */
#include "app/AppOptions.h"

#include "engine/storage/DataFolder.h"

namespace starlane {

std::filesystem::path AppOptions::DataFolder() const {
    return DataFolder::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
}

WorldSettings AppOptions::MakeWorldSettings() const {
    WorldSettings settings;
    settings.dataFolder = DataFolder();
    settings.seed = seed;
    return settings;
}

}  // namespace starlane
