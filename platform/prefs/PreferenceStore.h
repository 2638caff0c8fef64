#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/object/Engine.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/StoreWriter.h"

namespace engine {

// The preference store: int, float and string values by case-sensitive key, kept in a JSON file
// that records each value's type. At the end of a frame with changes the store hands a snapshot
// to its writer (StoreWriter), which writes it off the main loop, atomically: a new temporary
// file in the same folder, flushed to disk, renamed over the old one, so a crash leaves the old
// store or the new one and no frame waits on the disk. Save, going to the background and the
// engine's shutdown hand over what is left and wait for the writer. Every value
// the store holds reads back exactly as it was written; strings hold UTF-8 (a bad byte is held,
// and written, as U+FFFD).
//
// Only one instance owns a folder: Open locks <file>.lock. A second instance on the same folder
// reads the store as it is, says so on the log once, and never writes (its changes stay in
// memory). The owner removes temporary files that killed writes left behind.
//
// Anything at the path that is not a readable store file (damaged or cut text, a NUL byte, wrong
// types, a folder, a link, a FIFO or device, a file over 16 MB, a file that cannot be read) is
// kept aside as <file>.damaged-<n>, said once on the log, and the store starts empty. A failed
// write is logged once (at the end of the frame that learns of it, or by Save), leaves the old
// file as it was, and is tried again with the next change.
class PreferenceStore : public EngineService {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* kFileName = "prefs.json";

    explicit PreferenceStore(Engine& engine) : engine_(engine) {}
    ~PreferenceStore() override;

    // Uses folder/fileName from now on (created when first written) and reads it, replacing
    // what is held. Without Open the store lives in memory only.
    void Open(const std::string& folder, const std::string& fileName = kFileName);
    const std::string& filePath() const { return path_; }

    // A missing key, or a key holding another type, reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every stored value, by key in byte order.
    const std::map<std::string, Value>& values() const { return values_; }
    // Changes not yet known to be on disk: not handed to the writer, or handed and not written.
    bool hasUnsavedChanges() const { return dirty_ || handed_ != written_; }
    // Hands over anything changed since the last good write and waits until it is on disk.
    // False when changes are left unsaved: the write failed, or another instance owns the folder.
    bool Save();
    // Waits for what the writer was handed (nothing new is handed over) and takes its outcome.
    void WaitForWriter();
    // Another instance holds the folder: this one does not write.
    bool readOnly() const { return readOnly_; }
    // A replay plays against the values its record began with: from BeginSandbox on, changes
    // stay in memory and nothing is written (Save says all is saved); EndSandbox puts back the
    // values held before, so the file is as it was and the game reads what it read before.
    void BeginSandbox();
    void EndSandbox();
    bool inSandbox() const { return sandbox_; }
    // Runs after every good write, e.g. to carry the folder on to the browser's storage.
    void SetAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

    int Order() const override { return PhaseOrder::Preferences; }
    void OnPhase(FramePhase phase) override;

    // The store's file text for these values (also used by tests).
    static std::string Serialize(const std::map<std::string, Value>& values);
    // The same text into out, reusing its capacity.
    static void SerializeInto(const std::map<std::string, Value>& values, std::string& out);
    // False with what is wrong in error when the text is not a store file.
    static bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error);
    // A number read from a file or a command line as a stored float: false when it is not
    // finite or rounds beyond the largest float.
    static bool ToStoredFloat(double d, float& out);

private:
    void Set(const std::string& key, Value value);
    void KeepAside(const std::string& reason);
    void Read();
    void HandOver();
    void TakeOutcome();
    void Failed(const std::string& failure);

    Engine& engine_;
    std::string folder_;
    std::string path_;
    std::map<std::string, Value> values_;
    FolderLock lock_;
    bool dirty_ = false;
    bool waitForChange_ = false;  // the last write failed: try again with the next change
    bool writesBlocked_ = false;  // a damaged file could not be moved out of the way
    bool readOnly_ = false;       // another instance owns the folder
    std::string lastFailure_;     // the write failure last logged, so a repeat is not logged again
    std::function<void()> afterWrite_;
    std::string text_;      // a spare buffer for the next snapshot, kept for its capacity
    size_t lastSize_ = 0;  // of the last text handed over
    size_t reserved_ = 0;  // the room each buffer has been given
    std::string outcome_;   // the writer's last failure text, kept for its capacity
    StoreWriter writer_;
    std::uint64_t handed_ = 0;   // the newest snapshot handed to the writer
    std::uint64_t written_ = 0;  // the newest snapshot known to be on disk (or nothing to write)
    bool inBackground_ = false;
    bool sandbox_ = false;
    std::map<std::string, Value> outsideSandbox_;  // the values a sandbox puts back
};

// The current engine's preference store, as game code calls it.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
