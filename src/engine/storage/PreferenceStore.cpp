/*
 * Keeps typed preferences in a map and mirrors them to a JSON file. The constructor with a path
 * loads the file once; after that, getters and setters touch only memory. Changes raise the dirty
 * flag, and Flush(), also run by the destructor, writes the whole map when the flag is set.
 * Loading accepts the complete file or none of it, and a refused file is moved aside so that a
 * later save does not replace it.
 */
#include "engine/storage/PreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace starlane {

namespace {

bool FitsInt(const nlohmann::json& number) {
    // Unsigned numbers are tested in their own type first. Read as int64, 18446744073709551615
    // would turn into -1 and pass the range check below.
    if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const std::int64_t value = number.get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Compares as double, before any narrowing: 1e39 is finite here but beyond float's limit of about
// 3.4e38, so it is refused.
bool FitsFloat(const nlohmann::json& number) {
    const double value = number.get<double>();
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

}  // namespace

PreferenceStore::PreferenceStore(Log& storeLog, std::filesystem::path storeFile)
    : log(storeLog), file(std::move(storeFile)) {
    Load();
}

// Saves whatever changed since the last Flush(). A failure can only be logged here, so the Log
// must outlive the store.
PreferenceStore::~PreferenceStore() { Flush(); }

void PreferenceStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}

// There is no conversion between types: a key set with SetFloat() gives the default here, even if
// it holds 3.0.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(key) != 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
    // Emptiness has to be tested before clear(), or the deletion would never reach the file.
    if (!values.empty()) dirty = true;
    values.clear();
}

// Returns true when there was nothing to write, which includes every call on a memory-only store.
// The file is rebuilt from the whole map, so deleted keys vanish from it.
bool PreferenceStore::Flush() {
    if (!dirty || file.empty()) return true;
    // {"key": {"int": 3}} keeps the type of each value exact.
    nlohmann::json document = nlohmann::json::object();
    // The document starts as an object, so an emptied store is saved as {}. A default json value
    // would be written as null, which Load() refuses.
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            document[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinity or NaN (they would be written as null and refuse the whole
            // file at the next start): such a value is left out of the file.
            if (!std::isfinite(*f)) {
                log.Warning("preference \"" + key + "\" is not a finite number and is not saved");
                continue;
            }
            document[key] = {{"float", *f}};
        } else
            document[key] = {{"string", std::get<std::string>(value)}};
    }
    // A string with invalid UTF-8 (typed or read from elsewhere) is written with U+FFFD in place
    // of each bad byte: nlohmann's strict dump would throw and lose the whole store's save.
    std::string error =
        AtomicFile::Write(file, document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), true);
    if (!error.empty()) {
        log.Error("cannot write the preference store: " + error);
        // The dirty flag stays set, so the next Flush() or the destructor tries again.
        return false;
    }
    dirty = false;
    return true;
}

// Entries collect in a local map and replace the store's values only when the whole file was good,
// so one bad entry never leaves a half-filled store. The dirty flag is not touched: loading alone
// causes no write.
void PreferenceStore::Load() {
    std::error_code exists;
    // A missing file is the normal first start and is not reported. The error_code overload keeps
    // a failing check from throwing out of the constructor.
    if (!std::filesystem::exists(file, exists)) return;
    std::string readError;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(file, &readError);
    std::string problem;
    std::map<std::string, Value> loaded;
    if (!bytes) {
        problem = readError;
    } else {
        // With exceptions switched off, a syntax error comes back as a discarded value, which the
        // next test catches.
        nlohmann::json document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, entry] : document.items()) {
                // The single member's name is the type tag, so {"int": 3, "float": 3} is refused
                // as ambiguous.
                if (!entry.is_object() || entry.size() != 1) {
                    problem = "bad entry for key \"" + key + "\"";
                    break;
                }
                // A number is taken only when it fits the type it is stored as: 1e300 as a float
                // would become infinity, which the next save cannot write back.
                if (entry.contains("int") && entry["int"].is_number_integer() && FitsInt(entry["int"])) {
                    loaded[key] = entry["int"].get<int>();
                } else if (entry.contains("float") && entry["float"].is_number() && FitsFloat(entry["float"])) {
                    loaded[key] = entry["float"].get<float>();
                } else if (entry.contains("string") && entry["string"].is_string()) {
                    loaded[key] = entry["string"].get<std::string>();
                } else {
                    problem = "bad value for key \"" + key + "\"";
                    break;
                }
            }
        }
    }
    if (problem.empty()) {
        values = std::move(loaded);
        return;
    }
    // Moving the file comes before the log message, because the message reports where it went; an
    // empty path means the move failed.
    std::filesystem::path aside = AtomicFile::SetAside(file);
    log.Error("the preference store " + file.string() + " is damaged (" + problem + "); " +
              (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside.string()) +
              "; starting with an empty store");
}

}  // namespace starlane
