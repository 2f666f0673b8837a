// The save file: the player's profile as one binary message whose root is a `PlayerData`.
//
// Writing lays out the records, ids and members exactly as the game has always written them, so
// files the game wrote before keep loading and .NET's own formatter reads ours. Reading takes the
// members by name, ignores members it does not know and resolves shared strings.
//
// Nothing is lost: Save() writes a temporary file and renames it over the old one, keeping the
// previous save as "save.dat.bak". LoadPlayer() sets a damaged file aside (renamed, never deleted),
// reports it on the log and falls back to the backup; only when neither file is good does it
// start from a fresh profile. A file whose root is not a `PlayerData` is not read as a profile
// (the game uses fresh values, not the backup) but is set aside the same way, so that no save
// writes over it.
#pragma once

#include "engine/core/Log.h"
#include "game/flow/PlayerData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace starlane {

class Player;

class SaveSystem {
public:
    /// Name of the save file in the data folder.
    static constexpr std::string_view SaveFileName = "save.dat";
    /// Library name written into new files (any name is accepted on reading).
    static constexpr std::string_view LibraryName = "Starlane, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// Class name of the ship list.
    static constexpr std::string_view ListClassName =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    enum class DecodeStatus { Profile, NotAProfile, Damaged };
    struct Decoded {
        DecodeStatus status = DecodeStatus::Damaged;
        /// Set when status is Profile.
        std::optional<PlayerData> data;
        /// What is wrong, with the byte offset, when status is Damaged; the root's kind when NotAProfile.
        std::string error;
    };

    /// `dataFolder` is created on the first save when missing; `log` must outlive this object.
    SaveSystem(std::filesystem::path dataFolder, Log& gameLog);

    /// "<data folder>/save.dat".
    const std::filesystem::path& SavePath() const { return savePath; }

    /// Saves the profile of a `Player` (see Save()).
    bool SavePlayer(const Player& player);
    /// Writes the profile (replacing the file, keeping the previous one as backup). Returns false
    /// and reports on the error log when the file cannot be written; the old file is then intact.
    bool Save(const PlayerData& data);
    /// The profile of the save file: see the top of this file for the damaged and missing cases.
    /// Returns nullopt when the file's root is not a `PlayerData` (the file is then set aside);
    /// the caller uses fresh values.
    std::optional<PlayerData> LoadPlayer();

    /// The save file's bytes for a profile.
    static std::string Encode(const PlayerData& data, std::string_view libraryName = LibraryName);
    /// Reads a save file's bytes.
    static Decoded Decode(std::span<const std::uint8_t> bytes);

private:
    // Reads and decodes one file; a read failure counts as damage.
    Decoded DecodeFile(const std::filesystem::path& path) const;
    // Sets a bad file aside and says so on the log.
    void KeepAside(const std::filesystem::path& path, const std::string& why);
    std::optional<PlayerData> LoadFromBackup();
    std::optional<PlayerData> WriteFreshAndReload();

    std::filesystem::path folder;
    std::filesystem::path savePath;
    Log& log;
};

}  // namespace starlane
