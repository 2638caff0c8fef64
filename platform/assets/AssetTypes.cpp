/*
 * Maps the type names used in manifests to loaders and supplies the built-in ones. The table fills
 * itself on first use, and later registrations extend it or replace an entry of the same name. A
 * loader receives an AssetSource, appends its assets without their static type, and returns false
 * with a reason when it fails. The source's flags decide whether pictures and sounds are decoded,
 * only measured or finished later.
 */
#include "platform/assets/AssetTypes.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/ImageCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFile.h"
#include "platform/core/FileBytes.h"
#include "platform/render/Sprite.h"
#include "platform/text/Font.h"

namespace engine {

bool AssetEntry::HasLabel(const std::string& label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

namespace {

bool ReadText(const std::string& path, std::string& out, std::string& error) {
    if (ReadFileText(path, out)) return true;
    error = "cannot open the file";
    return false;
}

// A value of the wrong type counts as absent: "pixelsPerUnit": "50" is a string, so the sprite
// gets the fallback of 100.
float FieldNumber(const AssetEntry& e, const char* key, float fallback) {
    if (!e.fields || !e.fields->contains(key) || !(*e.fields)[key].is_number()) return fallback;
    return (*e.fields)[key].get<float>();
}

// Takes the table as a parameter because it runs while Table() is still initialising its static;
// calling Table() from here would re-enter that initialisation.
void RegisterBuiltIns(std::vector<AssetTypes::Type>& table) {
    auto add = [&](const std::string& name, const void* id, AssetTypes::Loader load) {
        table.push_back(AssetTypes::Type{name, id, std::move(load)});
    };
    // Wraps a function that makes one asset as a loader: null becomes false and adds nothing. The
    // id given to add must belong to the type the function returns, since the catalogue casts back
    // on the strength of it.
    auto one = [](auto fn) {
        return [fn](const AssetSource& s, std::vector<std::shared_ptr<void>>& out, std::string& error) {
            auto asset = fn(s, error);
            if (!asset) return false;
            out.push_back(std::move(asset));
            return true;
        };
    };
    // Waiting for the first draw is tested before measureOnly. Such a picture has its size now,
    // and its file name and place on the waiting list let the pixels be read later.
    auto picture = [](const AssetSource& s, std::string& error) {
        if (s.picturesWhenDrawn) {
            auto t = MeasureImageFile(s.file, error);
            if (t) {
                t->sourceFile = s.file;
                s.catalogue.NoteWaitingPicture(t);
            }
            return t;
        }
        return s.measureOnly ? MeasureImageFile(s.file, error) : LoadImageFile(s.file, error);
    };
    add("image", AssetTypeId<Texture>(), one([picture](const AssetSource& s, std::string& error) {
            auto t = picture(s, error);
            if (t) t->name = s.entry.address;
            return t;
        }));
    // Each sprite entry loads its own texture, even if an image entry names the same file. Without
    // a "pivot", the centre (0.5, 0.5) is used.
    add("sprite", AssetTypeId<Sprite>(), one([picture](const AssetSource& s, std::string& error) -> std::shared_ptr<Sprite> {
            auto t = picture(s, error);
            if (!t) return nullptr;
            t->name = s.entry.address;
            Vec2 pivot{0.5f, 0.5f};
            if (s.entry.fields && s.entry.fields->contains("pivot")) {
                const auto& p = (*s.entry.fields)["pivot"];
                // Unlike a mistyped number, a malformed pivot fails the asset instead of falling
                // back.
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    error = "\"pivot\" must be [x, y]";
                    return nullptr;
                }
                pivot = {p[0].get<float>(), p[1].get<float>()};
            }
            float ppu = FieldNumber(s.entry, "pixelsPerUnit", 100);
            // Rejects zero and negative values; written this way round, the test would catch NaN
            // too.
            if (!(ppu > 0)) {
                error = "\"pixelsPerUnit\" must be above 0";
                return nullptr;
            }
            auto sprite = Sprite::Create(std::move(t), ppu, pivot);
            sprite->name = s.entry.address;
            return sprite;
        }));
    add("clip", AssetTypeId<AudioClip>(), one([](const AssetSource& s, std::string& error) {
            // Measuring wins over background decoding, so no decoding is started when only the
            // length is wanted.
            if (s.measureOnly) return MeasureAudioFile(s.file, s.entry.address, error);
            return s.soundsInBackground ? LoadAudioFileInBackground(s.file, s.entry.address, error)
                                        : LoadAudioFile(s.file, s.entry.address, error);
        }));
    add("font", AssetTypeId<Font>(), one([](const AssetSource& s, std::string& error) {
            return Font::Load(s.file, error);
        }));
    add("text", AssetTypeId<std::string>(), one([](const AssetSource& s, std::string& error) -> std::shared_ptr<std::string> {
            auto text = std::make_shared<std::string>();
            if (!ReadText(s.file, *text, error)) return nullptr;
            return text;
        }));
    add("json", AssetTypeId<nlohmann::json>(), one([](const AssetSource& s, std::string& error) -> std::shared_ptr<nlohmann::json> {
            std::string text;
            if (!ReadText(s.file, text, error)) return nullptr;
            auto j = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
            // Parsing without exceptions marks bad text as discarded, which must be turned into a
            // failure here or it would be cached as a document.
            if (j->is_discarded()) {
                error = "not valid JSON";
                return nullptr;
            }
            return j;
        }));
}

}  // namespace

std::vector<AssetTypes::Type>& AssetTypes::Table() {
    // Built on the first call, so code that registers a type during static initialisation finds
    // the table ready, whatever the order of source files.
    static std::vector<Type> table = [] {
        std::vector<Type> t;
        RegisterBuiltIns(t);
        return t;
    }();
    return table;
}

void AssetTypes::RegisterErased(const std::string& name, const void* cppType, Loader load) {
    auto& table = Table();
    for (Type& t : table)
        if (t.name == name) {
            // Replaces in place, so a name has one entry and the last registration wins, even over
            // a built-in.
            t.cppType = cppType;
            t.load = std::move(load);
            return;
        }
    table.push_back(Type{name, cppType, std::move(load)});
}

// The pointer leads into the table's vector, so a later registration that adds a type can
// invalidate it.
const AssetTypes::Type* AssetTypes::Find(const std::string& name) {
    for (const Type& t : Table())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace engine
