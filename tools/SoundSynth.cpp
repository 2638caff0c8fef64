// Build-time tool: synthesises a sound clip from a small recipe (tones, noise, envelopes,
// note sequences) into a 16-bit mono WAV file.
//
//   ps_synth RECIPE.json OUT.wav
//
// A recipe has "voices" (single sounds placed in time) and "sequences" (notes on a beat grid,
// for music). With "loop": true, tails that run past "length" wrap to the start so the clip
// repeats without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
constexpr double kTau = 6.283185307179586;

// Times are in seconds. The release comes after length, so a voice sounds for length + release in
// total: 0.25 s with these defaults. sustain is a level, not a time.
struct Voice {
    std::string wave = "sine";
    double start = 0, length = 0.2;
    double freq = 440, freqEnd = -1;  // exponential sweep when freqEnd > 0
    double gain = 0.5;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
    double duty = 0.5;
    double vibratoRate = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    double lowpass = 0;                         // one-pole cut-off in Hz; 0 = off
    double pan = 0;                             // unused in mono, accepted for recipes
};

// Sequences have no place of their own here: each of their notes becomes one more entry in voices.
// The zero length is replaced by ReadRecipe.
struct Recipe {
    int sampleRate = 44100;
    double length = 0;
    double volume = 0.9;
    bool loop = false;
    std::vector<Voice> voices;
};

// Thrown while a recipe is read. main catches it as std::exception, together with the errors the
// JSON library throws for a wrong type.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fallback is for an absent key only. A key that is present but not a number, null included,
// is an error.
double Num(const json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw RecipeError(std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
}

Voice ReadVoice(const json& j, const Voice& base) {
    Voice v = base;
    if (j.contains("wave")) v.wave = j["wave"].get<std::string>();
    static const char* waves[] = {"sine", "square", "triangle", "saw", "noise"};
    // Render treats any name it does not test for as noise, so a misspelt wave has to be stopped
    // here.
    if (std::find(std::begin(waves), std::end(waves), v.wave) == std::end(waves))
        throw RecipeError("unknown wave \"" + v.wave + "\" (sine, square, triangle, saw, noise)");
    v.start = Num(j, "start", v.start);
    v.length = Num(j, "length", v.length);
    v.freq = Num(j, "freq", v.freq);
    v.freqEnd = Num(j, "freqEnd", v.freqEnd);
    v.gain = Num(j, "gain", v.gain);
    v.attack = Num(j, "attack", v.attack);
    v.decay = Num(j, "decay", v.decay);
    v.sustain = Num(j, "sustain", v.sustain);
    v.release = Num(j, "release", v.release);
    v.duty = Num(j, "duty", v.duty);
    v.vibratoRate = Num(j, "vibratoRate", v.vibratoRate);
    v.vibratoDepth = Num(j, "vibratoDepth", v.vibratoDepth);
    v.lowpass = Num(j, "lowpass", v.lowpass);
    // Render divides by length when it sweeps the frequency.
    if (v.length <= 0) throw RecipeError("a voice needs a positive \"length\"");
    return v;
}

// "C4", "F#5", "Bb3" -> Hz; returns < 0 for a rest "-".
double NoteFrequency(const std::string& name) {
    if (name == "-") return -1;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw RecipeError("bad note \"" + name + "\"");
    int semitone = semis[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) throw RecipeError("note \"" + name + "\" has no octave");
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        // Catches trailing characters: for "C4x" stoi reads the 4 and stops. The throw is caught
        // just below and replaced by a message that names the note.
        if (used != name.size() - i) throw RecipeError("bad octave");
    } catch (const std::exception&) {
        throw RecipeError("bad note \"" + name + "\"");
    }
    // A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz, and C4 gives 60, about 261.6 Hz. Flats and
    // sharps may cross the octave: Cb4 is 59, the same as B3.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A sequence: "C4:1 E4+G4:2 -:1" (notes joined by + sound together; the number is beats).
void ReadSequence(const json& j, std::vector<Voice>& out) {
    // The sequence object is itself read as a voice, so its wave, gain, envelope and filter become
    // the template for every note. Start, length and frequency are then set for each note.
    Voice base = ReadVoice(j, Voice{});
    double tempo = Num(j, "tempo", 120);
    double start = Num(j, "start", 0);
    double legato = Num(j, "legato", 0.9);
    int repeat = static_cast<int>(Num(j, "repeat", 1));
    if (tempo <= 0) throw RecipeError("\"tempo\" must be positive");
    if (!j.contains("notes") || !j["notes"].is_string()) throw RecipeError("a sequence needs a \"notes\" string");
    // At tempo 120 a beat is 0.5 s. "E4+G4:2" with legato 0.9 adds two voices of 0.9 s with the
    // same start, and the next word starts 1 s later.
    const double beat = 60.0 / tempo;
    double t = start;
    // t is not reset between rounds, so repeats follow one another.
    for (int r = 0; r < repeat; ++r) {
        std::istringstream words(j["notes"].get<std::string>());
        std::string word;
        while (words >> word) {
            double beats = 1;
            std::string notes = word;
            size_t colon = word.find(':');
            if (colon != std::string::npos) {
                notes = word.substr(0, colon);
                try {
                    beats = std::stod(word.substr(colon + 1));
                } catch (const std::exception&) {
                    throw RecipeError("bad length in \"" + word + "\"");
                }
            }
            size_t from = 0;
            // The test is <= so that a trailing plus, as in "C4+", still yields an empty last
            // name, which NoteFrequency rejects.
            while (from <= notes.size()) {
                size_t plus = notes.find('+', from);
                std::string one = notes.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                double f = NoteFrequency(one);
                // A rest adds no voice, but t still moves on by its beats.
                if (f > 0) {
                    Voice v = base;
                    v.start = t;
                    v.length = beats * beat * legato;
                    v.freq = f;
                    v.freqEnd = -1;
                    out.push_back(v);
                }
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            t += beats * beat;
        }
    }
}

Recipe ReadRecipe(const json& j) {
    Recipe r;
    r.sampleRate = static_cast<int>(Num(j, "sampleRate", r.sampleRate));
    r.volume = Num(j, "volume", r.volume);
    r.loop = j.value("loop", false);
    if (j.contains("voices"))
        for (const auto& v : j["voices"]) r.voices.push_back(ReadVoice(v, Voice{}));
    if (j.contains("sequences"))
        for (const auto& s : j["sequences"]) ReadSequence(s, r.voices);
    if (r.voices.empty()) throw RecipeError("the recipe has no voices or sequences");
    // Without a "length" the clip lasts until the latest release has ended, so tails run past the
    // end only when the recipe sets a shorter one.
    double end = 0;
    for (const auto& v : r.voices) end = std::max(end, v.start + v.length + v.release);
    r.length = Num(j, "length", end);
    if (r.length <= 0) throw RecipeError("\"length\" must be positive");
    if (r.sampleRate < 8000 || r.sampleRate > 96000) throw RecipeError("\"sampleRate\" must be 8000 to 96000");
    return r;
}

// The release scales the level that attack, decay and sustain give at t. With the default voice, t
// = 0.03 gives 0.85 in the decay, and t = 0.225, halfway through the release, gives 0.7 * 0.5 =
// 0.35.
double Envelope(const Voice& v, double t) {
    if (t < 0) return 0;
    double level;
    // A zero attack or decay is never divided by, because its strict comparison then fails.
    if (t < v.attack) level = t / v.attack;
    else if (t < v.attack + v.decay) level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else level = v.sustain;
    if (t > v.length) {
        double r = (t - v.length) / std::max(v.release, 1e-6);
        level = r >= 1 ? 0 : level * (1 - r);
    }
    return level;
}

// Adds one voice into mix on top of what is there. noiseState carries on from voice to voice, so
// the order of noise voices affects the samples.
void Render(const Voice& v, int rate, std::vector<double>& mix, bool loop, uint32_t& noiseState) {
    const size_t total = mix.size();
    const double dt = 1.0 / rate;
    const size_t count = static_cast<size_t>((v.length + v.release) * rate) + 1;
    const size_t first = static_cast<size_t>(v.start * rate);
    double phase = 0, filtered = 0;
    // Weight of the new sample in the filter: about 0.133 for 1000 Hz at a rate of 44100. At 1 the
    // signal passes through unfiltered.
    const double alpha = v.lowpass > 0 ? 1 - std::exp(-kTau * v.lowpass * dt) : 1;
    for (size_t i = 0; i < count; ++i) {
        double t = i * dt;
        double f = v.freq;
        // The exponent stops at 1, so the release holds freqEnd. A sweep from 440 to 880 is at
        // about 622 Hz halfway.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / v.length));
        if (v.vibratoRate > 0) f *= 1 + v.vibratoDepth * std::sin(kTau * v.vibratoRate * t);
        // Phase is summed in cycles sample by sample, so a changing frequency bends the wave
        // without a jump. Keeping just the fraction holds it in the 0 to 1 range that the formulas
        // below expect.
        phase += f * dt;
        phase -= std::floor(phase);
        double s = 0;
        if (v.wave == "sine") s = std::sin(kTau * phase);
        else if (v.wave == "square") s = phase < v.duty ? 1 : -1;
        else if (v.wave == "triangle") s = 4 * std::fabs(phase - 0.5) - 1;
        else if (v.wave == "saw") s = 2 * phase - 1;
        else {
            noiseState = noiseState * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^23 give 0 to just under 2, hence noise from -1 to
            // just under 1.
            s = (static_cast<double>(noiseState >> 8) / 8388608.0) - 1;
        }
        filtered += alpha * (s - filtered);
        size_t at = first + i;
        if (at >= total) {
            if (!loop) break;
            // With 44101 samples in the mix, position 44200 lands on 99. The modulo also copes
            // with a tail longer than the whole clip.
            at %= total;
        }
        mix[at] += filtered * Envelope(v, t) * v.gain;
    }
}

void Put16(std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
// Low half first, and Put16 writes the low byte first, giving the little-endian order that WAV
// uses.
void Put32(std::ofstream& o, uint32_t v) { Put16(o, static_cast<uint16_t>(v & 0xffff)); Put16(o, static_cast<uint16_t>(v >> 16)); }

bool WriteWav(const std::string& path, const std::vector<double>& mix, int rate) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    const uint32_t bytes = static_cast<uint32_t>(mix.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    Put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    Put32(o, 16);
    Put16(o, 1);  // PCM
    Put16(o, 1);  // mono
    Put32(o, static_cast<uint32_t>(rate));
    Put32(o, static_cast<uint32_t>(rate * 2));
    Put16(o, 2);
    Put16(o, 16);
    o.write("data", 4);
    Put32(o, bytes);
    for (double s : mix) {
        // A "volume" above 1 can push samples out of range. Without the clamp, 1.2 would become
        // 39320, which does not fit in 16 bits.
        double c = std::max(-1.0, std::min(1.0, s));
        Put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ps_synth RECIPE.json OUT.wav\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "ps_synth: cannot read " << argv[1] << "\n";
        return 1;
    }
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::cerr << "ps_synth: " << argv[1] << " is not a JSON object\n";
        return 1;
    }
    Recipe recipe;
    try {
        recipe = ReadRecipe(j);
    } catch (const std::exception& e) {
        std::cerr << "ps_synth: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    // The extra sample means the buffer is never empty, which the modulo in Render relies on.
    std::vector<double> mix(static_cast<size_t>(recipe.length * recipe.sampleRate) + 1, 0.0);
    // A fixed seed, so the same recipe gives the same noise on each run.
    uint32_t noise = 0x2545F491u;
    for (const auto& v : recipe.voices) Render(v, recipe.sampleRate, mix, recipe.loop, noise);

    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // Only peaks above 1 are scaled down to the volume. At volume 0.9 a peak of 2 ends at 0.9,
    // while a peak of 0.5 ends at 0.45 and is not boosted.
    const double scale = peak > 0 ? recipe.volume / std::max(peak, 1.0) : 1;
    for (double& s : mix) s *= scale;
    // A short fade at the edges of one-shots keeps them from clicking.
    if (!recipe.loop) {
        // 5 ms, or 220 samples at 44100, but at most half of a very short clip. The ramp counts
        // back from the end, so the last sample becomes exactly 0.
        const size_t fade = std::min(mix.size() / 2, static_cast<size_t>(recipe.sampleRate / 200));
        for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    if (!WriteWav(argv[2], mix, recipe.sampleRate)) {
        std::cerr << "ps_synth: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
