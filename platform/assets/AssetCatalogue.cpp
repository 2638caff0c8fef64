/*
 * Turns manifest entries into loaded assets. Lookups first make sure the manifests have been read
 * into entries_, where byAddress_ holds each address's index. Loads by address and by label then
 * meet in CacheEntry, which picks the loader by the entry's type name and keeps the outcome, good
 * or failed, in cache_. Loads by address log a missing address or a wrong type, while loads by
 * label pass over other types silently. Pictures that wait for their first draw get their pixels
 * later, through a separate list of weak references.
 */
#include "platform/assets/AssetCatalogue.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/ImageCodec.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace engine {

AssetCatalogue::AssetCatalogue(Engine&) : paths_(AssetPaths::Default()) {}

AssetCatalogue* AssetCatalogue::Current() {
    Engine* e = Engine::Current();
    return e ? &e->Service<AssetCatalogue>() : nullptr;
}

void AssetCatalogue::SetPaths(AssetPaths paths) {
    paths_ = std::move(paths);
    // The next lookup reads the manifests from the new folders. Entries added through AddManifest
    // are dropped too and do not come back by themselves. Pointers from Find end here, but assets
    // that callers hold live on.
    manifestsRead_ = false;
    entries_.clear();
    byAddress_.clear();
    cache_.clear();
}

const std::vector<AssetEntry>& AssetCatalogue::entries() {
    EnsureManifests();
    return entries_;
}

const AssetEntry* AssetCatalogue::Find(const std::string& address) {
    EnsureManifests();
    auto it = byAddress_.find(address);
    // Points into entries_, so do not keep it across AddManifest or SetPaths: a growing vector
    // moves its elements.
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

void AssetCatalogue::EnsureManifests() {
    if (manifestsRead_) return;
    // Set before reading, so an unreadable manifest is reported once and not tried again on every
    // lookup.
    manifestsRead_ = true;
    // Sorted by file name: each subsystem keeps its own manifest file and the order is stable.
    for (const std::string& name : paths_.ListFiles("manifest", ".json")) {
        std::string file = paths_.Resolve("manifest/" + name);
        std::string text;
        if (!ReadFileText(file, text)) {
            Log::Error("asset manifest " + file + ": cannot be read");
            continue;
        }
        ReadManifest(text, file);
    }
}

bool AssetCatalogue::AddManifest(const std::string& jsonText, const std::string& origin) {
    // The manifests on disk go first, so their addresses win over the same ones in the added text.
    EnsureManifests();
    return ReadManifest(jsonText, origin);
}

bool AssetCatalogue::ReadManifest(const std::string& jsonText, const std::string& origin) {
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("asset manifest " + origin + ": not valid JSON; its assets are left out");
        return false;
    }
    if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        Log::Error("asset manifest " + origin + ": needs an object with an \"assets\" array; its assets are left out");
        return false;
    }
    // One bad entry makes the result false, yet the good entries around it are still added. An
    // unknown type does not count as bad.
    bool allGood = true;
    size_t index = 0;
    // Tallied so that five entries of one unknown type give one warning. They stay in the
    // catalogue, and loading one by address logs an error.
    std::vector<std::pair<std::string, int>> unknown;  // type -> entries
    for (const nlohmann::json& item : doc["assets"]) {
        std::string where = "asset manifest " + origin + ", entry " + std::to_string(index++);
        // Captures the location text by reference, so messages after the address is known include
        // it.
        auto bad = [&](const std::string& what) {
            Log::Error(where + ": " + what + "; the entry is left out");
            allGood = false;
        };
        if (!item.is_object()) {
            bad("not an object");
            continue;
        }
        // Null when the key is missing, is not a string or is empty, so one test covers all three.
        auto str = [&](const char* key) -> const nlohmann::json* {
            auto it = item.find(key);
            return it != item.end() && it->is_string() && !it->get_ref<const std::string&>().empty() ? &*it : nullptr;
        };
        const nlohmann::json* address = str("address");
        const nlohmann::json* type = str("type");
        const nlohmann::json* path = str("path");
        if (!address || !type || !path) {
            bad("\"address\", \"type\" and \"path\" must be non-empty strings");
            continue;
        }
        AssetEntry e;
        e.address = address->get<std::string>();
        e.type = type->get<std::string>();
        e.path = path->get<std::string>();
        e.manifest = origin;
        where += " (" + e.address + ")";
        // Labels are optional, but a single non-string among them rejects the whole entry.
        if (auto it = item.find("labels"); it != item.end()) {
            bool ok = it->is_array();
            if (ok)
                for (const auto& l : *it) {
                    if (!l.is_string()) {
                        ok = false;
                        break;
                    }
                    e.labels.push_back(l.get<std::string>());
                }
            if (!ok) {
                bad("\"labels\" must be an array of strings");
                continue;
            }
        }
        if (!AssetTypes::Find(e.type)) {
            auto it = std::find_if(unknown.begin(), unknown.end(), [&](const auto& u) { return u.first == e.type; });
            if (it == unknown.end())
                unknown.emplace_back(e.type, 1);
            else
                ++it->second;
        }
        // The first entry to name an address keeps it, whether the second comes from the same
        // manifest or another.
        if (byAddress_.count(e.address)) {
            bad("the address is already taken by " + entries_[byAddress_[e.address]].manifest);
            continue;
        }
        // The whole JSON object is kept so that loaders can read keys of their own type, such as a
        // sprite's "pivot".
        e.fields = std::make_shared<const nlohmann::json>(item);
        // The size before the push is the new entry's index: with three entries present it is 3.
        // An index stays right when the vector moves, where a pointer would not.
        byAddress_[e.address] = entries_.size();
        entries_.push_back(std::move(e));
    }
    for (const auto& [type, count] : unknown)
        Log::Warning("asset manifest " + origin + ": " + std::to_string(count) + " entr" + (count == 1 ? "y" : "ies") +
                     " of type \"" + type + "\", which no linked code registers; they cannot load");
    return allGood;
}

const AssetCatalogue::Cached* AssetCatalogue::CacheEntry(const AssetEntry& entry, const void* cppType) {
    const AssetTypes::Type* type = AssetTypes::Find(entry.type);
    if (!type) {
        Log::Error("asset " + entry.address + " (" + entry.path + "): unknown type \"" + entry.type + "\"");
        return nullptr;
    }
    // A null cppType accepts any type. A mismatch returns before the cache is touched, so nothing
    // is loaded for it.
    if (cppType && type->cppType != cppType) return nullptr;
    auto cached = cache_.find(entry.address);
    // Failures are cached as well: the file is not tried again, nor its error logged again, until
    // ClearCache or SetPaths.
    if (cached == cache_.end()) {
        Cached c;
        std::string file = paths_.Resolve(entry.path);
        std::string error;
        if (file.empty()) {
            error = "the file is missing from the asset search path";
        } else {
            // Waiting for the first draw applies only while media are decoded; with decoding off,
            // it is never asked for.
            AssetSource source{entry, file, *this, !decodeMedia_, soundsInBackground_, decodeMedia_ && picturesWhenDrawn_};
            if (!type->load(source, c.assets, error)) {
                // Whatever a failed loader had already delivered is thrown away, so an empty list
                // is the mark of failure below.
                c.assets.clear();
                if (error.empty()) error = "cannot be loaded";
            }
        }
        if (c.assets.empty()) {
            c.failed = true;
            Log::Error("asset " + entry.address + " (" + (file.empty() ? entry.path : file) + "): " + error);
        }
        cached = cache_.emplace(entry.address, std::move(c)).first;
    }
    // A map does not move its elements, so this pointer outlives later insertions, but not
    // ClearCache or SetPaths.
    return &cached->second;
}

void AssetCatalogue::DecodeWaitingPictures(const std::function<bool(const Texture&)>& drawn) {
    std::vector<std::weak_ptr<Texture>> waiting;
    // Taking the whole list leaves the member empty, so a picture that fails here is not tried
    // again by the next call.
    waiting.swap(waitingPictures_);
    for (const std::weak_ptr<Texture>& weak : waiting) {
        const std::shared_ptr<Texture> picture = weak.lock();
        // Skips pictures already freed, already filled, without a file, or held by the backend.
        // Without a callback, none counts as held.
        if (!picture || !picture->pixels.empty() || picture->sourceFile.empty() || (drawn && drawn(*picture))) continue;
        std::string error;
        // Read into a local buffer first, so a failed read leaves the picture without pixels
        // rather than with part of them.
        std::vector<uint8_t> pixels;
        if (!ReadTexturePixels(*picture, pixels, error)) {
            Log::Error("picture " + picture->name + ": " + error);
            continue;
        }
        picture->pixels = std::move(pixels);
    }
}

bool AssetCatalogue::LoadEntry(const AssetEntry& entry, const void* cppType, std::vector<std::shared_ptr<void>>& out) {
    const Cached* cached = CacheEntry(entry, cppType);
    if (!cached) return false;
    out.insert(out.end(), cached->assets.begin(), cached->assets.end());
    return !cached->failed;
}

const AssetEntry* AssetCatalogue::FindOfType(const std::string& address, const void* cppType) {
    const AssetEntry* e = Find(address);
    if (!e) {
        Log::Error("asset " + address + ": no manifest names this address");
        return nullptr;
    }
    const AssetTypes::Type* type = AssetTypes::Find(e->type);
    // An unregistered type passes here on purpose of order: CacheEntry comes next and logs it, so
    // it is reported once.
    if (type && cppType && type->cppType != cppType) {
        Log::Error("asset " + address + " (" + e->path + "): is of type \"" + e->type + "\", not the type asked for");
        return nullptr;
    }
    return e;
}

void AssetCatalogue::LoadAddress(const std::string& address, const void* cppType, std::vector<std::shared_ptr<void>>& out) {
    if (const AssetEntry* e = FindOfType(address, cppType)) LoadEntry(*e, cppType, out);
}

std::shared_ptr<void> AssetCatalogue::LoadFirst(const std::string& address, const void* cppType) {
    const AssetEntry* e = FindOfType(address, cppType);
    const Cached* cached = e ? CacheEntry(*e, cppType) : nullptr;
    // Shares ownership with the cache, so the asset survives ClearCache while the caller holds it.
    return cached && !cached->assets.empty() ? cached->assets.front() : nullptr;
}

void AssetCatalogue::LoadLabels(const std::vector<std::string>& labels, MergeMode mode, const void* cppType,
                                std::vector<std::shared_ptr<void>>& out) {
    EnsureManifests();
    // Needed for Intersection: all_of over no labels is true, so every entry would match.
    if (labels.empty()) return;
    for (const AssetEntry& e : entries_) {
        // For {"3", "Wall"}, an entry labelled only "Wall" matches Union but not Intersection.
        bool match = mode == MergeMode::Union
                         ? std::any_of(labels.begin(), labels.end(), [&](const std::string& l) { return e.HasLabel(l); })
                         : std::all_of(labels.begin(), labels.end(), [&](const std::string& l) { return e.HasLabel(l); });
        if (!match) continue;
        // An unknown type was reported when the manifest was read.
        const AssetTypes::Type* type = AssetTypes::Find(e.type);
        if (!type || (cppType && type->cppType != cppType)) continue;
        LoadEntry(e, cppType, out);
    }
}

}  // namespace engine
