#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/AssetTypes.h"
#include "platform/object/Engine.h"
#include "platform/time/AsyncOperation.h"

namespace engine {

struct Texture;

enum class MergeMode { Union, Intersection };

// The asset catalogue: every asset the manifests name, by address and labels. Files are read on
// first use and kept (each address loads once per catalogue). A missing or damaged file is one
// log line naming the address and the path; loads go on with what could be loaded.
//
//   auto op = engine.Service<AssetCatalogue>().LoadAssetsAsync<Sprite>({"3", "Wall"},
//       MergeMode::Intersection, [](const std::shared_ptr<Sprite>& s) { ... });
//   op->OnCompleted([op] { use(op->result()); });
class AssetCatalogue : public EngineService {
public:
    explicit AssetCatalogue(Engine&);

    // The search path; the default one unless set. Setting it drops the manifests and the
    // loaded assets (they are read again on next use).
    void SetPaths(AssetPaths paths);
    const AssetPaths& paths() const { return paths_; }
    // Whether pictures and sounds are decoded (the default) or only measured: a front end that
    // neither draws nor plays (the headless runner) needs their sizes and lengths, not their
    // pixels and samples. Set it before the first load; assets already loaded stay as they are.
    void SetDecodeMedia(bool decode) { decodeMedia_ = decode; }
    bool decodeMedia() const { return decodeMedia_; }
    // Whether sounds are measured at once and decoded on a worker thread (AudioClip::pending),
    // so that loading every sound a scene names costs its first picture nothing; a sound asked
    // for before its turn plays as soon as it is in. Off by default (tests and tools get whole
    // clips back); the window turns it on.
    void SetDecodeSoundsInBackground(bool background) { soundsInBackground_ = background; }
    // Whether a picture is only measured when it is loaded (its size from the file's header,
    // Texture::sourceFile set, no pixels) and read from its file when a backend first draws it,
    // so that a page's pictures are decoded one at a time as they are uploaded and those it does
    // not show yet cost nothing. Off by default; the window turns it on for its menus and off
    // for a run, whose frames must not read files (see DecodeWaitingPictures). Assets already
    // loaded stay as they are.
    void SetDecodePicturesWhenDrawn(bool whenDrawn) { picturesWhenDrawn_ = whenDrawn; }
    bool decodePicturesWhenDrawn() const { return picturesWhenDrawn_; }
    // Reads now the pixels of every picture loaded to wait for its first draw that is still in
    // use, has no pixels and for which `drawn` (the backend's word: it holds that picture) is
    // false; the list is then empty. Failures are said on the log, once each.
    void DecodeWaitingPictures(const std::function<bool(const Texture&)>& drawn);
    // For loaders: a picture loaded to wait for its first draw.
    void NoteWaitingPicture(const std::shared_ptr<Texture>& picture) { waitingPictures_.push_back(picture); }
    // Every entry of every manifest, in manifest order. Read on first use.
    const std::vector<AssetEntry>& entries();
    const AssetEntry* Find(const std::string& address);
    // Adds the entries of one manifest's text (tests, tools); false with a log line if bad.
    bool AddManifest(const std::string& jsonText, const std::string& origin);

    // --- loading now (content builders, tools) -----------------------------------------
    template <class T>
    std::shared_ptr<T> Load(const std::string& address) {
        return std::static_pointer_cast<T>(LoadFirst(address, AssetTypeId<T>()));
    }
    // Every asset of type T under the labels, in manifest order.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::vector<std::string>& labels, MergeMode mode) {
        std::vector<std::shared_ptr<void>> out;
        LoadLabels(labels, mode, AssetTypeId<T>(), out);
        return Cast<T>(out);
    }

    // --- loading later ----------------------------------------------------------------
    // Completes at the end of a later frame (never the frame it was asked in: the files are read
    // at the first end of frame, delivered at the next), on the main loop.
    template <class T>
    class LoadOperation : public AsyncOperation {
    public:
        // The delivered assets, in manifest order; complete once isDone().
        const std::vector<std::shared_ptr<T>>& result() const { return result_; }

    private:
        friend class AssetCatalogue;
        void Step() override {
            if (!catalogue_) return;
            if (++steps_ == 1) {
                std::vector<std::shared_ptr<void>> out;
                if (byAddress_)
                    catalogue_->LoadAddress(address_, AssetTypeId<T>(), out);
                else
                    catalogue_->LoadLabels(labels_, mode_, AssetTypeId<T>(), out);
                result_ = Cast<T>(out);
                SetProgress(0.5f);
                return;
            }
            if (each_)
                for (const auto& asset : result_) each_(asset);
            Complete();
        }
        AssetCatalogue* catalogue_ = nullptr;
        int steps_ = 0;
        bool byAddress_ = false;
        std::string address_;
        std::vector<std::string> labels_;
        MergeMode mode_ = MergeMode::Union;
        std::function<void(const std::shared_ptr<T>&)> each_;
        std::vector<std::shared_ptr<T>> result_;
    };

    // Every asset of type T that has any (Union) or all (Intersection) of the labels; `each`
    // runs for every delivered asset, in manifest order, just before the completion callbacks.
    template <class T>
    std::shared_ptr<LoadOperation<T>> LoadAssetsAsync(const std::vector<std::string>& labels, MergeMode mode,
                                                      std::function<void(const std::shared_ptr<T>&)> each = {}) {
        auto op = NewOperation<T>(std::move(each));
        op->labels_ = labels;
        op->mode_ = mode;
        return AsyncOperations::Start(op);
    }
    template <class T>
    std::shared_ptr<LoadOperation<T>> LoadAssetsAsync(const std::string& label,
                                                      std::function<void(const std::shared_ptr<T>&)> each = {}) {
        return LoadAssetsAsync<T>(std::vector<std::string>{label}, MergeMode::Union, std::move(each));
    }
    template <class T>
    std::shared_ptr<LoadOperation<T>> LoadAssetAsync(const std::string& address,
                                                     std::function<void(const std::shared_ptr<T>&)> each = {}) {
        auto op = NewOperation<T>(std::move(each));
        op->byAddress_ = true;
        op->address_ = address;
        return AsyncOperations::Start(op);
    }

    // Type-erased forms of the loads above (what the templates call).
    void LoadAddress(const std::string& address, const void* cppType, std::vector<std::shared_ptr<void>>& out);
    // The first asset of the address, or null (said on the log); a cached one costs no allocation.
    std::shared_ptr<void> LoadFirst(const std::string& address, const void* cppType);
    void LoadLabels(const std::vector<std::string>& labels, MergeMode mode, const void* cppType,
                    std::vector<std::shared_ptr<void>>& out);
    // Forgets loaded assets (the next load reads the files again).
    void ClearCache() { cache_.clear(); }

    // The current engine's catalogue; null when no engine runs.
    static AssetCatalogue* Current();

private:
    template <class T>
    static std::vector<std::shared_ptr<T>> Cast(const std::vector<std::shared_ptr<void>>& in) {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(in.size());
        for (const auto& p : in) out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    template <class T>
    std::shared_ptr<LoadOperation<T>> NewOperation(std::function<void(const std::shared_ptr<T>&)> each) {
        auto op = std::make_shared<LoadOperation<T>>();
        op->catalogue_ = this;
        op->each_ = std::move(each);
        return op;
    }
    void EnsureManifests();
    bool ReadManifest(const std::string& jsonText, const std::string& origin);
    bool LoadEntry(const AssetEntry& entry, const void* cppType, std::vector<std::shared_ptr<void>>& out);
    // Where an address leaves no entry of the type asked for: says so, null.
    const AssetEntry* FindOfType(const std::string& address, const void* cppType);

    struct Cached {
        bool failed = false;
        std::vector<std::shared_ptr<void>> assets;
    };
    // The entry's assets, read on the first call; null for an unknown type (said on the log) or
    // another type than cppType.
    const Cached* CacheEntry(const AssetEntry& entry, const void* cppType);
    AssetPaths paths_;
    bool decodeMedia_ = true;
    bool soundsInBackground_ = false;
    bool picturesWhenDrawn_ = false;
    std::vector<std::weak_ptr<Texture>> waitingPictures_;
    bool manifestsRead_ = false;
    std::vector<AssetEntry> entries_;
    std::map<std::string, size_t> byAddress_;
    std::map<std::string, Cached> cache_;
};

}  // namespace engine
