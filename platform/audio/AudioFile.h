#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// A sound file of either kind the engine reads, told apart by its first bytes (not its name):
// Ogg Vorbis (what the game ships) or RIFF/WAVE PCM. Null, with what is wrong in error.
std::shared_ptr<AudioClip> DecodeAudio(const uint8_t* data, size_t size, const std::string& name,
                                       std::string& error);
std::shared_ptr<AudioClip> LoadAudioFile(const std::string& path, const std::string& name, std::string& error);
// The same file's rate, channels and length (measuredFrames) without its samples, for runs that
// hear nothing. Refuses what LoadAudioFile refuses in the headers.
std::shared_ptr<AudioClip> MeasureAudioFile(const std::string& path, const std::string& name,
                                            std::string& error);

// Reads the file's headers now (for Ogg Vorbis its pages only: rate, channels and length) and
// decodes its samples on a worker thread, one file after another in the order asked: the clip
// is pending until they are in (see AudioClip::pending). For a front end that plays sound but
// must not wait for every sound before its first picture. Null, with what is wrong in error,
// for a file that is missing or whose headers are not a sound the engine plays; a file whose
// headers pass but that does not decode gives a clip that plays silent once ready, with the
// reason in decodeError, and is named on the log by ReportBackgroundAudioErrors. Where there are
// no threads (the browser build) it measures and decodes at once, as MeasureAudioFile and
// LoadAudioFile do. An Ogg Vorbis clip longer than ten seconds (music) is not decoded at all but
// streamed as it plays (the clip keeps the file's bytes in `encoded`).
std::shared_ptr<AudioClip> LoadAudioFileInBackground(const std::string& path, const std::string& name,
                                                     std::string& error);
// Waits until every background decode asked so far is done (tests, a clean exit); lifts a hold.
void WaitForBackgroundAudio();
// While held, the worker starts no decode (one under way finishes): a window holds it until its
// first picture is shown, since even at idle priority it takes time from that picture on a busy
// or single core. A sound played meanwhile starts once decoded, as any played before its turn.
void HoldBackgroundAudio(bool hold);
// Names on the log, once each, the clips whose background decoding has failed since the last
// call, and marks them so (AudioClip::decodeErrorNamed). Call it on the main thread, where the
// log is written: once a frame costs one atomic load while nothing failed.
void ReportBackgroundAudioErrors();

}  // namespace engine
