/*
 * Turns the JSON text of a skeleton into lists in which bones, slots and attachments are referred
 * to by index instead of by name. Parse reads bones, shared attachments, slots, skins and
 * animations in that order, because later sections look up names from earlier ones. A mistake at
 * any depth throws, and Parse turns it into an error text and a null result, so a half-read
 * skeleton is never returned. Pictures are not read while parsing: LoadSkinImages fetches those of
 * one skin on request, through the loader that Parse stored.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/skeleton/SkeletonAssets.h"

namespace engine {

namespace {

// Anything that uses skeletons links this file, which brings the catalogue's skeleton types along.
[[maybe_unused]] const bool kAssetTypesLinked = RegisterSkeletonAssetTypes();

using Json = nlohmann::ordered_json;

// Carries a mistake in the file's content from any depth up to Parse, which catches it; it does
// not travel beyond that.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty where leaves the message without a prefix. Being noreturn, it can end a function such
// as ParseCurve that has no value left to return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError(where.empty() ? what : where + ": " + what);
}

// The result points into the parsed document and is valid only while that lives. A key whose value
// is JSON null still counts as present.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Only an absent key gives the fallback. A null is present but not a number, so it fails here,
// while Text treats it as missing.
float Number(const Json& object, const char* key, float fallback, const std::string& where) {
    const Json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return v->get<float>();
}

std::string Text(const Json& object, const char* key, const std::string& where, bool required) {
    const Json* v = Member(object, key);
    if (!v || v->is_null()) {
        if (required) Fail(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!v->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return v->get<std::string>();
}

// Returns its argument, so a caller can check a value and loop over it in one expression. ArrayOf
// does the same for lists.
const Json& ObjectOf(const Json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "must be an object");
    return v;
}

const Json& ArrayOf(const Json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "must be a list");
    return v;
}

// The required name of a list entry, which no earlier entry may have (taken says whether one
// does). Afterwards where names the entry for the messages that follow: kind "name".
template <class Taken>
std::string EntryName(const Json& entry, const char* kind, size_t index, std::string& where, Taken&& taken) {
    where = std::string(kind) + " " + std::to_string(index);
    // Until the name is known, messages give the entry's position counted from 0, such as "bone 2"
    // for the third bone.
    ObjectOf(entry, where);
    std::string name = Text(entry, "name", where, true);
    where = std::string(kind) + " \"" + name + "\"";
    if (taken(name)) Fail(where, "appears twice");
    return name;
}

// "#rrggbb" or "#rrggbbaa".
Color ParseColor(const std::string& s, const std::string& where) {
    Color c;
    if (!Color::TryParseHex(s, c)) Fail(where, "colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
    return c;
}

// An absent or empty curve means linear, but an unknown word fails, so a misspelling does not
// quietly turn into linear motion.
Curve ParseCurve(const Json& key, const std::string& where) {
    std::string c = Text(key, "curve", where, false);
    if (c.empty() || c == "linear") return Curve::Linear;
    if (c == "stepped") return Curve::Stepped;
    if (c == "smooth") return Curve::Smooth;
    Fail(where, "curve \"" + c + "\" is not linear, stepped or smooth");
}

AttachmentData ParseAttachment(const Json& v, const std::string& where) {
    ObjectOf(v, where);
    AttachmentData a;
    a.image = Text(v, "image", where, true);
    a.position = {Number(v, "x", 0, where), Number(v, "y", 0, where)};
    a.rotation = Number(v, "rotation", 0, where);
    // Unlike position and rotation, the size has no usable default: a missing width or height
    // reads as 0 and is refused below.
    a.size = {Number(v, "width", 0, where), Number(v, "height", 0, where)};
    // A negative width or height mirrors the picture.
    if (a.size.x == 0 || a.size.y == 0) Fail(where, "needs a width and a height");
    return a;
}

// Per-skin pictures are drawn once per palette; "{palette}" in an image path names the skin's.
std::string WithPalette(std::string image, const std::string& palette) {
    static constexpr std::string_view kToken = "{palette}";
    // The search resumes behind the inserted text, so a palette that itself contains the token
    // cannot loop forever. With palette "blue", "{palette}/arm.png" becomes "blue/arm.png"; an
    // empty palette just removes the token.
    for (size_t at = image.find(kToken); at != std::string::npos; at = image.find(kToken, at + palette.size()))
        image.replace(at, kToken.size(), palette);
    return image;
}

// Equal times are accepted: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 fails. A key without a time counts
// as 0, so it passes only while no earlier key lies past 0.
float KeyTime(const Json& key, float previous, const std::string& where) {
    float t = Number(key, "time", 0, where);
    if (t < 0) Fail(where, "time must not be negative");
    if (t < previous) Fail(where, "keys must be in time order");
    return t;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path, const SkeletonImageLoader& loader,
                                                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read skeleton file " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so parse errors tell which file they come from.
    return Parse(text.str(), path, loader, error);
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& sourceName,
                                                  const SkeletonImageLoader& loader, std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    try {
        Json root;
        try {
            root = Json::parse(text);
        } catch (const Json::parse_error& e) {
            // Rethrown as a ParseError, so bad syntax gets its own wording before the handlers at
            // the end add the source name.
            Fail("", std::string("not valid JSON (") + e.what() + ")");
        }
        ObjectOf(root, "the file");
        data->name_ = Text(root, "name", "the file", true);
        data->pixelsPerUnit_ = Number(root, "pixelsPerUnit", 100, "the file");
        if (data->pixelsPerUnit_ <= 0) Fail("the file", "\"pixelsPerUnit\" must be positive");

        // Bones: a parent always comes first, so posing in list order is enough.
        const Json* bones = Member(root, "bones");
        if (!bones) Fail("the file", "\"bones\" is missing");
        for (const Json& b : ArrayOf(*bones, "\"bones\"")) {
            std::string where;
            BoneData bone;
            bone.name = EntryName(b, "bone", data->bones_.size(), where,
                                  [&](const std::string& n) { return data->FindBone(n) >= 0; });
            std::string parent = Text(b, "parent", where, false);
            if (!parent.empty()) {
                // The bone itself is added only after this lookup, so neither it nor a later bone
                // can be found as the parent. That keeps every parent index below its child's and
                // rules out cycles.
                bone.parent = data->FindBone(parent);
                if (bone.parent < 0) Fail(where, "parent \"" + parent + "\" is not an earlier bone");
            }
            bone.position = {Number(b, "x", 0, where), Number(b, "y", 0, where)};
            bone.rotation = Number(b, "rotation", 0, where);
            bone.scale = {Number(b, "scaleX", 1, where), Number(b, "scaleY", 1, where)};
            data->bones_.push_back(std::move(bone));
        }
        if (data->bones_.empty()) Fail("\"bones\"", "needs at least one bone");

        // Attachments shared by every skin, then each skin's own.
        std::map<std::string, AttachmentData> baseAttachments;
        // Gives each distinct attachment name one index for the whole file, in order of first
        // appearance. Skins share these indices, so a slot or an animation key that stores one
        // keeps its meaning when the skin changes.
        auto noteAttachmentName = [&](const std::string& n) {
            if (data->FindAttachment(n) < 0) data->attachmentNames_.push_back(n);
        };
        if (const Json* atts = Member(root, "attachments")) {
            for (auto& [n, v] : ObjectOf(*atts, "\"attachments\"").items()) {
                baseAttachments[n] = ParseAttachment(v, "attachment \"" + n + "\"");
                noteAttachmentName(n);
            }
        }

        if (const Json* slots = Member(root, "slots")) {
            for (const Json& s : ArrayOf(*slots, "\"slots\"")) {
                std::string where;
                SlotData slot;
                slot.name = EntryName(s, "slot", data->slots_.size(), where,
                                      [&](const std::string& n) { return data->FindSlot(n) >= 0; });
                std::string bone = Text(s, "bone", where, true);
                slot.bone = data->FindBone(bone);
                if (slot.bone < 0) Fail(where, "bone \"" + bone + "\" does not exist");
                // Stays a name for now, because the attachment may be defined only by a skin, and
                // those are read later. The check follows when the skins are resolved.
                slot.attachment = Text(s, "attachment", where, false);
                std::string color = Text(s, "color", where, false);
                if (!color.empty()) slot.color = ParseColor(color, where);
                data->slots_.push_back(std::move(slot));
            }
        }

        struct SkinSource {
            std::string name, palette;
            std::map<std::string, AttachmentData> own;
            std::map<int, std::string> slotOverrides;  // slot -> attachment name ("" hides)
        };
        // Skins are collected here first because each may add attachment names, and the tables
        // built below need the final number of them. Until then data->skins_ is empty, which is
        // why the duplicate check looks through this list.
        std::vector<SkinSource> sources;
        if (const Json* skins = Member(root, "skins")) {
            for (const Json& k : ArrayOf(*skins, "\"skins\"")) {
                std::string where;
                SkinSource src;
                src.name = EntryName(k, "skin", sources.size(), where, [&](const std::string& n) {
                    return std::any_of(sources.begin(), sources.end(),
                                       [&](const SkinSource& other) { return other.name == n; });
                });
                src.palette = Text(k, "palette", where, false);
                if (const Json* atts = Member(k, "attachments")) {
                    for (auto& [n, v] : ObjectOf(*atts, where + " attachments").items()) {
                        src.own[n] = ParseAttachment(v, where + " attachment \"" + n + "\"");
                        noteAttachmentName(n);
                    }
                }
                if (const Json* so = Member(k, "slots")) {
                    for (auto& [n, v] : ObjectOf(*so, where + " slots").items()) {
                        int slot = data->FindSlot(n);
                        if (slot < 0) Fail(where, "slot \"" + n + "\" does not exist");
                        if (!v.is_null() && !v.is_string()) Fail(where, "slot \"" + n + "\" must name an attachment or be null");
                        // Null is stored as an empty name, which differs from having no override:
                        // it hides the slot in this skin even if the slot names an attachment.
                        src.slotOverrides[slot] = v.is_null() ? std::string() : v.get<std::string>();
                    }
                }
                sources.push_back(std::move(src));
            }
        }
        // A file without skins still gets one, so that its shared attachments and slot set-up have
        // a table to live in.
        if (sources.empty()) sources.push_back(SkinSource{"default", "", {}, {}});

        // Resolve every skin to a flat table so posing never looks a name up.
        for (const SkinSource& src : sources) {
            SkinData skin;
            skin.name = src.name;
            // Entry i belongs to attachmentNames_[i] in every skin, including attachments that the
            // skin does not have.
            skin.parts.resize(data->attachmentNames_.size());
            for (size_t i = 0; i < data->attachmentNames_.size(); ++i) {
                const std::string& n = data->attachmentNames_[i];
                // The skin's own attachment wins over the shared one of the same name. If only
                // another skin defines it, the part stays not present.
                const AttachmentData* a = nullptr;
                if (auto it = src.own.find(n); it != src.own.end()) a = &it->second;
                else if (auto jt = baseAttachments.find(n); jt != baseAttachments.end()) a = &jt->second;
                if (!a) continue;
                SkinData::Part& part = skin.parts[i];
                part.present = true;
                // The size goes in as the scale, so the placement alone carries the picture's
                // width and height.
                part.placement = Affine2::TRS(a->position, a->rotation, a->size);
                // The palette is filled in per skin, so one shared attachment can lead to a
                // different picture in each.
                part.imagePath = WithPalette(a->image, src.palette);
            }
            skin.setupAttachment.assign(data->slots_.size(), -1);
            for (size_t s = 0; s < data->slots_.size(); ++s) {
                // The skin's override comes before the slot's own choice. If the name ends up
                // empty, the -1 assigned above remains and the slot starts hidden.
                std::string n = data->slots_[s].attachment;
                if (auto it = src.slotOverrides.find(static_cast<int>(s)); it != src.slotOverrides.end()) n = it->second;
                if (n.empty()) continue;
                // The name only has to exist somewhere in the file. A skin lacking that attachment
                // still stores the index, and its part there is marked as not present.
                int a = data->FindAttachment(n);
                if (a < 0) Fail("slot \"" + data->slots_[s].name + "\"", "attachment \"" + n + "\" does not exist");
                skin.setupAttachment[s] = a;
            }
            data->skins_.push_back(std::move(skin));
        }

        if (const Json* anims = Member(root, "animations")) {
            for (auto& [animName, av] : ObjectOf(*anims, "\"animations\"").items()) {
                std::string where = "animation \"" + animName + "\"";
                ObjectOf(av, where);
                auto anim = std::make_unique<Animation>();
                anim->name_ = animName;
                float end = 0;
                if (const Json* bt = Member(av, "bones")) {
                    for (auto& [boneName, channels] : ObjectOf(*bt, where + " bones").items()) {
                        std::string bw = where + " bone \"" + boneName + "\"";
                        int bone = data->FindBone(boneName);
                        if (bone < 0) Fail(bw, "does not exist");
                        for (auto& [channelName, keys] : ObjectOf(channels, bw).items()) {
                            BoneTimeline tl;
                            tl.bone = bone;
                            if (channelName == "rotate") tl.channel = BoneTimeline::Channel::Rotate;
                            else if (channelName == "translate") tl.channel = BoneTimeline::Channel::Translate;
                            else if (channelName == "scale") tl.channel = BoneTimeline::Channel::Scale;
                            else Fail(bw, "channel \"" + channelName + "\" is not rotate, translate or scale");
                            std::string cw = bw + " " + channelName;
                            float previous = 0;
                            for (const Json& k : ArrayOf(keys, cw)) {
                                ObjectOf(k, cw);
                                KeyFrame key;
                                key.time = previous = KeyTime(k, previous, cw);
                                key.curve = ParseCurve(k, cw);
                                if (tl.channel == BoneTimeline::Channel::Rotate) {
                                    key.value = {Number(k, "value", 0, cw), 0};
                                } else {
                                    // A missing axis takes the value that changes nothing: 1 for
                                    // scale, which multiplies the setup pose, and 0 for
                                    // translation, which is added to it.
                                    float d = tl.channel == BoneTimeline::Channel::Scale ? 1.0f : 0.0f;
                                    key.value = {Number(k, "x", d, cw), Number(k, "y", d, cw)};
                                }
                                tl.keys.push_back(key);
                            }
                            // Refused here because the next line reads the last key, which an
                            // empty list does not have. It also means that every stored timeline
                            // has at least one key.
                            if (tl.keys.empty()) Fail(cw, "has no keys");
                            end = std::max(end, tl.keys.back().time);
                            anim->bones_.push_back(std::move(tl));
                        }
                    }
                }
                if (const Json* st = Member(av, "slots")) {
                    for (auto& [slotName, keys] : ObjectOf(*st, where + " slots").items()) {
                        std::string sw = where + " slot \"" + slotName + "\"";
                        SlotTimeline tl;
                        tl.slot = data->FindSlot(slotName);
                        if (tl.slot < 0) Fail(sw, "does not exist");
                        float previous = 0;
                        for (const Json& k : ArrayOf(keys, sw)) {
                            ObjectOf(k, sw);
                            AttachmentKey key;
                            key.time = previous = KeyTime(k, previous, sw);
                            std::string a = Text(k, "attachment", sw, false);
                            // A key whose attachment is absent, null or empty keeps the default of
                            // -1 and hides the slot from that time on.
                            if (!a.empty()) {
                                key.attachment = data->FindAttachment(a);
                                if (key.attachment < 0) Fail(sw, "attachment \"" + a + "\" does not exist");
                            }
                            tl.keys.push_back(key);
                        }
                        if (tl.keys.empty()) Fail(sw, "has no keys");
                        end = std::max(end, tl.keys.back().time);
                        anim->slots_.push_back(std::move(tl));
                    }
                }
                // Without an explicit duration the animation ends at its latest key: a bone
                // channel ending at 0.8 and a slot ending at 1.2 give 1.2. An explicit value
                // replaces this and may be shorter or longer than the keys.
                anim->duration_ = Number(av, "duration", end, where);
                if (anim->duration_ < 0) Fail(where, "duration must not be negative");
                // Taken before the push, when the list's size is still the index the new animation
                // is about to get.
                data->animationIndex_[animName] = static_cast<int>(data->animations_.size());
                data->animations_.push_back(std::move(anim));
            }
        }
    } catch (const ParseError& e) {
        error = "skeleton " + sourceName + ": " + e.what();
        return nullptr;
    } catch (const Json::exception& e) {
        // Catches what the JSON library throws by itself, so that a caller gets null and an error
        // text for these cases too.
        error = "skeleton " + sourceName + ": " + e.what();
        return nullptr;
    }
    // Stored only once parsing has succeeded; nothing above calls it.
    data->loader_ = loader;
    return data;
}

// An index outside the list is ignored, so the -1 that FindSkin gives for an unknown name does
// nothing here.
void SkeletonData::LoadSkinImages(int skin) const {
    if (skin < 0 || static_cast<size_t>(skin) >= skins_.size()) return;
    const SkinData& s = skins_[static_cast<size_t>(skin)];
    if (s.imagesLoaded) return;
    // Marked before any picture is fetched and also when there is no loader, so each skin gets one
    // attempt and a failed picture is not tried again on the next call.
    s.imagesLoaded = true;
    if (!loader_) return;
    for (const SkinData::Part& part : s.parts) {
        if (!part.present) continue;
        part.texture = loader_(part.imagePath);
        // Tells a picture that failed to load from one that was not asked for yet, since the
        // texture is null in both cases.
        part.imageMissing = !part.texture;
    }
}

// A linear search that compares names, as are the slot, attachment and skin lookups below. Parsing
// uses them to turn names into indices; code that runs every frame should keep the index instead.
int SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindAttachment(const std::string& n) const {
    for (size_t i = 0; i < attachmentNames_.size(); ++i)
        if (attachmentNames_[i] == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSkin(const std::string& n) const {
    for (size_t i = 0; i < skins_.size(); ++i)
        if (skins_[i].name == n) return static_cast<int>(i);
    return -1;
}

// Each animation is its own allocation owned by the data, so the pointer stays valid for as long
// as the data exists.
const Animation* SkeletonData::FindAnimation(const std::string& n) const {
    auto it = animationIndex_.find(n);
    return it == animationIndex_.end() ? nullptr : animations_[static_cast<size_t>(it->second)].get();
}

const Animation* SkeletonData::FindAnimationOrReport(const std::string& n) const {
    if (const Animation* a = FindAnimation(n)) return a;
    // The insert succeeds only the first time a name is seen, so each missing name is logged once
    // per skeleton however often it is asked for.
    if (reportedMissing_.insert(n).second) Log::Error("skeleton \"" + name_ + "\" has no animation \"" + n + "\"");
    return nullptr;
}

}  // namespace engine
