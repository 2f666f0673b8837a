/*
 * Converts a profile to and from the bytes of the save file and keeps that file and its backup in
 * order on disk. Encode and the extractor behind Decode both walk ProfileMembers, so the written
 * and the expected members come from the same table. Save encodes and writes; LoadPlayer decodes
 * and, according to the status, returns the profile, sets the file aside, tries the backup or
 * writes a fresh file. Failures travel as texts and statuses up to the instance methods, which log
 * them.
 */
#include "game/flow/SaveSystem.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/NrbfReader.h"
#include "engine/storage/NrbfWriter.h"
#include "game/flow/Player.h"
#include "game/flow/ProfileMember.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <unordered_map>
#include <utility>
#include <variant>

namespace starlane {

namespace {

// Fixed ids of the first two entries in the message; Encode numbers its other objects from 3 on.
constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;

using Member = NrbfWriter::MemberInfo;
constexpr NrbfBinaryType PrimitiveMember = NrbfBinaryType::Primitive;

// The class record's member types, from the kind of each profile member.
Member MemberType(const ProfileMember& member) {
    return member.Visit(
        [&](ProfileMember::Int32Field) {
            return Member{member.name, PrimitiveMember, NrbfPrimitiveType::Int32};
        },
        [&](ProfileMember::BoolField) {
            return Member{member.name, PrimitiveMember, NrbfPrimitiveType::Boolean};
        },
        [&](ProfileMember::NullableTextField) {
            return Member{member.name, NrbfBinaryType::String};
        },
        [&](ProfileMember::TextField) {
            return Member{member.name, NrbfBinaryType::String};
        },
        [&](ProfileMember::ShipListField) {
            return Member{member.name, NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, SaveSystem::ListClassName};
        });
}

// Index i describes ProfileMembers[i]. The class record states names and types once, and the
// values follow without names, so Encode has to write them in this same order.
const std::array<Member, std::size(ProfileMembers)> ProfileMemberTypes = [] {
    std::array<Member, std::size(ProfileMembers)> types;
    for (std::size_t i = 0; i < types.size(); ++i) types[i] = MemberType(ProfileMembers[i]);
    return types;
}();

// Encode also relies on there being at least one list: with none, its list pointer would stay null
// when it is dereferenced.
constexpr bool OneShipList() {
    int lists = 0;
    for (const ProfileMember& member : ProfileMembers)
        lists += std::holds_alternative<ProfileMember::ShipListField>(member.field) ? 1 : 0;
    return lists == 1;
}
// Encode lays out one list object and one array; a second list would need its own ids, a
// ClassWithId record and its array after both lists, as .NET queues them.
static_assert(OneShipList(), "Encode writes exactly one ship list; extend it before adding another");

// Encode writes the list's values in this order: the reference to the array, then the two numbers.
// A change here needs the same change there.
const Member ListMembers[] = {
    {"_items", NrbfBinaryType::StringArray},
    {"_size", PrimitiveMember, NrbfPrimitiveType::Int32},
    {"_version", PrimitiveMember, NrbfPrimitiveType::Int32},
};

// Capacity of the ship array as a growing list has it: 0, then 4, 8, 16, ...
std::int32_t ListCapacity(std::size_t size) {
    if (size == 0) return 0;
    // The next power of two, but at least 4: 3 ships give 4, 5 give 8, and 8 stay at 8.
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(size)));
}

std::string At(std::size_t offset, const std::string& text) { return "byte " + std::to_string(offset) + ": " + text; }

// Reads the members of a `PlayerData` class object by name; the first fault ends it.
class ProfileExtractor {
public:
    // Keeps a reference, not a copy: the message that owns the root must outlive the extractor, as
    // it does in Decode.
    explicit ProfileExtractor(const NrbfObject& profileRoot) : root(profileRoot) {}

    // Fills a default PlayerData member by member. The first failed read drops it whole, so a
    // caller gets a complete profile or none, with the reason in Error().
    std::optional<PlayerData> Extract() {
        PlayerData data;
        for (const ProfileMember& member : ProfileMembers) {
            const std::string name(member.name);
            const bool read =
                member.Visit([&](ProfileMember::Int32Field field) { return Int32(name, data.*field); },
                             [&](ProfileMember::BoolField field) { return Bool(name, data.*field); },
                             [&](ProfileMember::NullableTextField field) { return NullableString(name, data.*field); },
                             [&](ProfileMember::TextField field) { return String(name, data.*field); },
                             [&](ProfileMember::ShipListField field) { return ShipList(name, data.*field); });
            if (!read) return std::nullopt;
        }
        return data;
    }

    const std::string& Error() const { return error; }

private:
    const NrbfObject& root;
    std::string error;

    const NrbfValue* Find(const std::string& name) {
        // A null pointer here means that the member is absent; a member present with a null value
        // is a found value, which NullableString accepts.
        const NrbfValue* value = root.Member(name);
        if (value == nullptr) error = At(root.offset, "PlayerData has no member '" + name + "'");
        return value;
    }

    bool Wrong(const NrbfValue& value, const std::string& name, const char* expected) {
        // The offset is that of the value, not of the object holding it. The result is false so
        // that a reader can report and leave in one return statement.
        error = At(value.Offset(), "member '" + name + "' is not " + expected);
        return false;
    }

    bool Int32(const std::string& name, std::int32_t& out) {
        const NrbfValue* value = Find(name);
        if (value == nullptr) return false;
        std::optional<std::int32_t> number = value->AsInt32();
        if (!number) return Wrong(*value, name, "an Int32");
        out = *number;
        return true;
    }

    bool Bool(const std::string& name, bool& out) {
        const NrbfValue* value = Find(name);
        if (value == nullptr) return false;
        std::optional<bool> flag = value->AsBool();
        if (!flag) return Wrong(*value, name, "a Boolean");
        out = *flag;
        return true;
    }

    bool NullableString(const std::string& name, std::optional<std::string>& out) {
        const NrbfValue* value = Find(name);
        if (value == nullptr) return false;
        // Tested before AsString, whose null pointer is taken below to mean a value of the wrong
        // kind.
        if (value->IsNull()) {
            out.reset();
            return true;
        }
        const std::string* text = value->AsString();
        if (text == nullptr) return Wrong(*value, name, "a string or null");
        out = *text;
        return true;
    }

    bool String(const std::string& name, std::string& out) {
        const NrbfValue* value = Find(name);
        if (value == nullptr) return false;
        // No null is let through here, unlike in NullableString: a value without text makes the
        // whole profile damaged.
        const std::string* text = value->AsString();
        if (text == nullptr) return Wrong(*value, name, "a string");
        out = *text;
        return true;
    }

    // The list object: `_items` (an array whose first `_size` elements are the ids) and `_size`.
    bool ShipList(const std::string& name, std::shared_ptr<std::vector<std::string>>& out) {
        const NrbfValue* value = Find(name);
        if (value == nullptr) return false;
        const NrbfObject* list = value->AsObject();
        if (list == nullptr || !list->IsClass()) return Wrong(*value, name, "a list object");
        // The list's `_version` is not looked up, so a list without it still loads.
        const NrbfValue* items = list->Member("_items");
        const NrbfValue* size = list->Member("_size");
        if (items == nullptr || size == nullptr) {
            error = At(list->offset, "the ship list has no '_items' or no '_size' member");
            return false;
        }
        const NrbfObject* array = items->AsObject();
        if (array == nullptr || !array->IsArray()) return Wrong(*items, "_items", "an array");
        std::optional<std::int32_t> count = size->AsInt32();
        // The array may be longer than the list. With 4 elements and a _size of 3, the first three
        // are read and the last is left alone; a _size of 5 is refused before the loop could run
        // past the end.
        if (!count || *count < 0 || static_cast<std::size_t>(*count) > array->elements.size()) {
            error = At(size->Offset(), "the ship list's _size is not a count within its array of " +
                                           std::to_string(array->elements.size()));
            return false;
        }
        // Built apart and handed over only when each element was a string, so a fault halfway
        // leaves `out` as it was.
        auto ships = std::make_shared<std::vector<std::string>>();
        ships->reserve(static_cast<std::size_t>(*count));
        for (std::int32_t i = 0; i < *count; ++i) {
            const NrbfValue& element = array->elements[static_cast<std::size_t>(i)];
            const std::string* text = element.AsString();
            if (text == nullptr) {
                error = At(element.Offset(), "ship list element " + std::to_string(i) + " is not a string");
                return false;
            }
            ships->push_back(*text);
        }
        out = std::move(ships);
        return true;
    }
};

}  // namespace

// `folder` is declared before `savePath` and so is initialised first. The path must be built from
// the member, because the parameter has been moved from by then.
SaveSystem::SaveSystem(std::filesystem::path dataFolder, Log& gameLog)
    : folder(std::move(dataFolder)), savePath(folder / SaveFileName), log(gameLog) {}

// Writes the header, the library, the root's class record with its values, the list object, its
// array and the end mark. The list and the array are only referenced at first and written after
// the root, so their ids are handed out before their records exist.
std::string SaveSystem::Encode(const PlayerData& data, std::string_view libraryName) {
    NrbfWriter writer;
    writer.Header(RootId);
    writer.Library(LibraryId, libraryName);
    writer.ClassWithMembersAndTypes(RootId, "PlayerData", ProfileMemberTypes, LibraryId);

    // Ids in the order objects are first met; a text written before is referenced, not repeated.
    std::int32_t nextId = LibraryId + 1;
    // The keys are views into the texts of `data`, which must stay unchanged until the encoding is
    // done.
    std::unordered_map<std::string_view, std::int32_t> written;
    auto writeString = [&](std::string_view text) {
        auto it = written.find(text);
        if (it != written.end()) {
            writer.MemberReference(it->second);
            return;
        }
        // Suppose the only texts are the player name "Ann", the current ship "a" and the ships "a"
        // and "b". "Ann" takes 3, the list 4, "a" 5 and the array 6. In the array "a" is then a
        // reference to 5, and "b" takes 7.
        const std::int32_t id = nextId++;
        written.emplace(text, id);
        writer.ObjectString(id, text);
    };
    std::int32_t listId = 0;
    const std::vector<std::string>* shipList = nullptr;
    for (const ProfileMember& member : ProfileMembers) {
        member.Visit(
            [&](ProfileMember::Int32Field field) { writer.Int32(data.*field); },
            [&](ProfileMember::BoolField field) { writer.Boolean(data.*field); },
            [&](ProfileMember::NullableTextField field) {
                if (data.*field) {
                    writeString(*(data.*field));
                } else {
                    writer.ObjectNull();
                }
            },
            [&](ProfileMember::TextField field) { writeString(data.*field); },
            [&](ProfileMember::ShipListField field) {
                assert(data.*field && "PlayerData's ship list must hold a list; construct PlayerData() for one");
                // The list object follows the root's values; here only its id.
                listId = nextId++;
                // A plain pointer is enough, since `data` holds the list throughout the call.
                shipList = (data.*field).get();
                writer.MemberReference(listId);
            });
    }
    const std::vector<std::string>& ships = *shipList;
    // Taken after the loop, so the array's id follows those of the texts met in the root.
    const std::int32_t arrayId = nextId++;

    const auto size = static_cast<std::int32_t>(ships.size());
    writer.SystemClassWithMembersAndTypes(listId, ListClassName, ListMembers);
    writer.MemberReference(arrayId);
    writer.Int32(size);
    writer.Int32(size);  // _version: the reader ignores it; a list built by adding counts one per add

    const std::int32_t capacity = ListCapacity(ships.size());
    // The length announced is the capacity, not the number of ships.
    writer.ArraySingleString(arrayId, capacity);
    for (const std::string& ship : ships) writeString(ship);
    // Fills the announced length: 5 ships in an array of 8 leave a run of 3 nulls. An empty list
    // has capacity 0 and needs no run.
    if (capacity > size) writer.NullRun(capacity - size);
    writer.MessageEnd();
    return writer.TakeBytes();
}

SaveSystem::Decoded SaveSystem::Decode(std::span<const std::uint8_t> bytes) {
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(bytes, error);
    // A message that cannot be parsed is Damaged, which lets LoadPlayer try the backup. A
    // well-formed message with another root is NotAProfile, which does not.
    if (!message) return {DecodeStatus::Damaged, std::nullopt, error.Describe()};
    const NrbfObject* root = message->Root();
    // Only the class name is compared, and exactly; the library name plays no part.
    if (!root->IsClass() || root->className != "PlayerData") {
        std::string what = root->IsClass() ? "an object of class " + root->className
                                           : std::string(root->IsString() ? "a string" : "an array");
        return {DecodeStatus::NotAProfile, std::nullopt, "the root is " + what + ", not a PlayerData"};
    }
    ProfileExtractor extractor(*root);
    std::optional<PlayerData> data = extractor.Extract();
    if (!data) return {DecodeStatus::Damaged, std::nullopt, extractor.Error()};
    return {DecodeStatus::Profile, std::move(data), {}};
}

// Only the PlayerData part of the player reaches the file.
bool SaveSystem::SavePlayer(const Player& player) { return Save(player); }

bool SaveSystem::Save(const PlayerData& data) {
    // Both storage calls return an error text, where empty means success. The folder comes first,
    // since the file is written inside it.
    if (std::string error = DataFolder::Ensure(folder); !error.empty()) {
        log.Error("cannot save the profile: " + error);
        return false;
    }
    // `true` asks for the previous file to be kept as the backup that LoadFromBackup reads.
    if (std::string error = AtomicFile::Write(savePath, Encode(data), true); !error.empty()) {
        log.Error("cannot save the profile: " + error);
        return false;
    }
    return true;
}

SaveSystem::Decoded SaveSystem::DecodeFile(const std::filesystem::path& path) const {
    std::string error;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(path, &error);
    if (!bytes) return {DecodeStatus::Damaged, std::nullopt, error};
    return Decode(*bytes);
}

void SaveSystem::KeepAside(const std::filesystem::path& path, const std::string& why) {
    // An empty path means that the file could not be moved.
    std::filesystem::path aside = AtomicFile::SetAside(path);
    if (aside.empty()) {
        log.Error(path.string() + " is damaged (" + why + ") and could not be set aside");
    } else {
        log.Error(path.string() + " is damaged (" + why + "); kept as " + aside.string());
    }
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    std::error_code ignored;
    // The error_code form keeps a file system error from throwing; such an error counts as a
    // missing file. A missing file leads straight to a fresh profile, while the backup is
    // consulted only after damage.
    if (!std::filesystem::exists(savePath, ignored)) {
        log.Error("Saved File not found");
        return WriteFreshAndReload();
    }
    Decoded decoded = DecodeFile(savePath);
    switch (decoded.status) {
        case DecodeStatus::Profile:
            return std::move(decoded.data);
        case DecodeStatus::NotAProfile: {
            // Not read as a profile, but set aside before the next save can write over it: it may
            // be the player's progress under one damaged class name.
            const std::filesystem::path aside = AtomicFile::SetAside(savePath);
            log.Error(savePath.string() + " holds no profile (" + decoded.error + "); " +
                      (aside.empty() ? std::string("it could not be set aside") : "kept as " + aside.string()) +
                      "; using a fresh profile");
            return std::nullopt;
        }
        case DecodeStatus::Damaged:
            break;
    }
    // Must come before the backup is tried: LoadFromBackup writes the restored bytes to this same
    // path, and the damaged file would be overwritten.
    KeepAside(savePath, decoded.error);
    if (std::optional<PlayerData> backup = LoadFromBackup()) return backup;
    log.Error("no good save file or backup; starting from a fresh profile");
    return WriteFreshAndReload();
}

std::optional<PlayerData> SaveSystem::LoadFromBackup() {
    const std::filesystem::path backupPath = AtomicFile::BackupPath(savePath);
    std::error_code ignored;
    // No backup is a normal case and not logged here; LoadPlayer reports that neither file was
    // good.
    if (!std::filesystem::exists(backupPath, ignored)) return std::nullopt;
    std::string readError;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(backupPath, &readError);
    // A failed read is turned into a Damaged result, so both failures share one path. Past the
    // status test below, `bytes` therefore holds a value.
    Decoded decoded = bytes ? Decode(*bytes) : Decoded{DecodeStatus::Damaged, std::nullopt, readError};
    if (decoded.status != DecodeStatus::Profile) {
        // Kept aside too, or the next save's backup copy would replace it.
        KeepAside(backupPath, decoded.error);
        return std::nullopt;
    }
    log.Warning("loaded the profile from the backup " + backupPath.string());
    std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Writes the backup's own bytes back, not a new encoding, and passes `false` because the good
    // backup must not be replaced during the restore. If the write fails, the profile is still
    // returned and the game goes on with it.
    if (std::string error = AtomicFile::Write(savePath, raw, false); !error.empty()) {
        log.Error("cannot restore the save file from its backup: " + error);
    }
    return std::move(decoded.data);
}

// Gives a profile in every case, though the return type is optional. If the save fails, which Save
// has already logged, the fresh values are used from memory alone.
std::optional<PlayerData> SaveSystem::WriteFreshAndReload() {
    if (!Save(PlayerData())) return PlayerData();
    // Reading the new file back proves that what Encode wrote can be decoded before the game
    // relies on it.
    Decoded decoded = DecodeFile(savePath);
    if (decoded.status != DecodeStatus::Profile) {
        log.Error("the fresh save file does not read back: " + decoded.error);
        return PlayerData();
    }
    return std::move(decoded.data);
}

}  // namespace starlane
