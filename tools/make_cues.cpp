// Writes the two feedback sounds as 16-bit mono PCM WAV files:
//   make_cues DIR   ->  DIR/weapon.wav, DIR/item.wav
// weapon: a soft falling blip; item: a brighter double tick.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double Pi = 3.14159265358979323846;

// Low byte first; a negative sample comes out as its two's-complement bytes.
void put16(std::vector<unsigned char>& out, int value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, uint32_t value) {
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>(value >> 16));
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::vector<unsigned char> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size counts everything after this field: 4 bytes of WAVE, 24 of the fmt chunk and 8
    // of the data chunk header make the 36.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, SampleRate);
    // Byte rate and block align for 16-bit mono: 2 bytes a sample, 44100 bytes a second.
    put32(out, SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put32(out, dataBytes);
    for (int16_t sample : samples) put16(out, sample);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Fails if the file cannot be opened, the write comes up short, or closing reports an error.
    return std::fclose(file) == 0 && ok;
}

// A sine sweep from `startHz` to `endHz` with a quick attack and an
// exponential fade.
void addBlip(std::vector<int16_t>& samples, double seconds, double startHz, double endHz, double volume) {
    // Truncates toward zero: 0.09 seconds gives 1984 samples, not 1984.5.
    const int count = static_cast<int>(seconds * SampleRate);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double frequency = startHz + (endHz - startHz) * t;
        // Phase is accumulated sample by sample rather than computed from t, so the changing
        // frequency never makes the wave jump.
        phase += 2.0 * Pi * frequency / SampleRate;
        // The level rises over the first 88.2 samples (4 ms); exp(-5t) then leaves about 0.007 of
        // full volume at the end.
        const double attack = std::fmin(1.0, i / (0.004 * SampleRate));
        const double envelope = attack * std::exp(-5.0 * t);
        samples.push_back(static_cast<int16_t>(32767.0 * volume * envelope * std::sin(phase)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];

    std::vector<int16_t> weapon;
    addBlip(weapon, 0.09, 740.0, 520.0, 0.45);

    std::vector<int16_t> item;
    // The second blip is appended right after the first, 992 then 1212 samples.
    addBlip(item, 0.045, 1320.0, 1250.0, 0.35);
    addBlip(item, 0.055, 1760.0, 1700.0, 0.30);

    // If weapon.wav cannot be written, item.wav is not attempted.
    if (!writeWav(directory + "/weapon.wav", weapon) || !writeWav(directory + "/item.wav", item)) {
        std::fprintf(stderr, "make_cues: cannot write the cues into %s\n", directory.c_str());
        return 1;
    }
    return 0;
}
