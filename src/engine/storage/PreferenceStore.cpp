#include "engine/storage/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace starlane {

PreferenceStore::PreferenceStore(Log& storeLog, std::filesystem::path storeFile)
    : log(storeLog), file(std::move(storeFile)) {
    Load();
}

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
    if (!values.empty()) dirty = true;
    values.clear();
}

bool PreferenceStore::Flush() {
    if (!dirty || file.empty()) return true;
    // {"key": {"int": 3}} keeps the type of each value exact.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            document[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            document[key] = {{"float", *f}};
        else
            document[key] = {{"string", std::get<std::string>(value)}};
    }
    // A string with invalid UTF-8 (typed or read from elsewhere) is written with U+FFFD in place
    // of each bad byte: nlohmann's strict dump would throw and lose the whole store's save.
    std::string error =
        AtomicFile::Write(file, document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), true);
    if (!error.empty()) {
        log.Error("cannot write the preference store: " + error);
        return false;
    }
    dirty = false;
    return true;
}

void PreferenceStore::Load() {
    std::error_code exists;
    if (!std::filesystem::exists(file, exists)) return;
    std::string readError;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(file, &readError);
    std::string problem;
    std::map<std::string, Value> loaded;
    if (!bytes) {
        problem = readError;
    } else {
        nlohmann::json document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (document.is_discarded() || !document.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, entry] : document.items()) {
                if (!entry.is_object() || entry.size() != 1) {
                    problem = "bad entry for key \"" + key + "\"";
                    break;
                }
                if (entry.contains("int") && entry["int"].is_number_integer()) {
                    loaded[key] = entry["int"].get<int>();
                } else if (entry.contains("float") && entry["float"].is_number()) {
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
    std::filesystem::path aside = AtomicFile::SetAside(file);
    log.Error("the preference store " + file.string() + " is damaged (" + problem + "); " +
              (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside.string()) +
              "; starting with an empty store");
}

}  // namespace starlane
