// midigen: writes the viewer's default music, a short lullaby in F major for piano,
// celesta and strings, as a General MIDI file (format 1).
//
//   midigen [OUT.mid]        (default: music.mid)
//
// The score lives in this file; change it and run the program again to get a new music.mid.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = 6 * kEighth; // 3/4

// General MIDI programs (zero-based) and the channels that play them.
constexpr int kPiano = 0;
constexpr int kCelesta = 8;
constexpr int kSlowStrings = 49;
constexpr int kPianoChannel = 0;
constexpr int kCelestaChannel = 1;
constexpr int kStringsChannel = 2;

constexpr int kSustainPedal = 64;
constexpr int kVolume = 7;
constexpr int kPan = 10;
constexpr int kExpression = 11;
constexpr int kReverb = 91;
constexpr int kChorus = 93;

// Events that share a tick keep this order: notes end before pedals move, pedals move before notes start.
enum EventOrder { kSetup = 0, kNoteOff = 1, kControl = 2, kNoteOn = 3, kEndOfTrack = 4 };

struct Event
{
    int tick;
    int order;
    std::vector<std::uint8_t> bytes;
};

class Track
{
public:
    void meta(int tick, std::uint8_t type, std::vector<std::uint8_t> data)
    {
        std::vector<std::uint8_t> bytes{0xFF, type};
        appendVarLength(bytes, static_cast<std::uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        m_events.push_back({tick, type == 0x2F ? kEndOfTrack : kSetup, std::move(bytes)});
    }
    void name(const std::string& text) { meta(0, 0x03, std::vector<std::uint8_t>(text.begin(), text.end())); }
    void tempo(int tick, double bpm)
    {
        const auto micros = static_cast<std::uint32_t>(60'000'000.0 / bpm + 0.5);
        meta(tick, 0x51, {std::uint8_t(micros >> 16), std::uint8_t(micros >> 8), std::uint8_t(micros)});
    }
    void program(int channel, int number)
    {
        m_events.push_back({0, kSetup, {std::uint8_t(0xC0 | channel), std::uint8_t(number)}});
    }
    void control(int tick, int channel, int controller, int value, int order = kControl)
    {
        m_events.push_back(
            {tick, order, {std::uint8_t(0xB0 | channel), std::uint8_t(controller), std::uint8_t(clamp7(value))}});
    }
    void note(int tick, int length, int channel, int key, int velocity)
    {
        m_events.push_back(
            {tick, kNoteOn, {std::uint8_t(0x90 | channel), std::uint8_t(clamp7(key)), std::uint8_t(clamp7(velocity))}});
        m_events.push_back(
            {tick + length, kNoteOff, {std::uint8_t(0x80 | channel), std::uint8_t(clamp7(key)), std::uint8_t(64)}});
    }
    int lastTick() const
    {
        int last = 0;
        for (const auto& e : m_events)
            last = std::max(last, e.tick);
        return last;
    }

    // The MTrk chunk, ending at `endTick` (or the last event, if later).
    std::vector<std::uint8_t> chunk(int endTick)
    {
        meta(std::max(endTick, lastTick()), 0x2F, {});
        std::stable_sort(m_events.begin(), m_events.end(),
            [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
        std::vector<std::uint8_t> body;
        int previous = 0;
        for (const auto& e : m_events) {
            appendVarLength(body, static_cast<std::uint32_t>(e.tick - previous));
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            previous = e.tick;
        }
        std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
        appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(std::uint8_t(value >> (8 * i)));
    }

private:
    static int clamp7(int value) { return std::clamp(value, 0, 127); }
    static void appendVarLength(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        std::uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = value & 0x7F;
            value >>= 7;
        } while (value != 0);
        while (n > 1)
            out.push_back(groups[--n] | 0x80);
        out.push_back(groups[0]);
    }

    std::vector<Event> m_events;
};

// ---- The score ---------------------------------------------------------------------------------

// A chord as pitch classes, root first (0 = C).
struct Chord
{
    std::vector<int> pitchClasses;
};

const Chord F{{5, 9, 0}};
const Chord Dm{{2, 5, 9}};
const Chord Bb{{10, 2, 5}};
const Chord C{{0, 4, 7}};
const Chord C7{{0, 4, 7, 10}};
const Chord Am{{9, 0, 4}};
const Chord Gm{{7, 10, 2}};

struct Harmony
{
    Chord chord;
    int eighths;
};

struct Note
{
    int key; // 0 = rest
    int eighths;
};

struct Bar
{
    std::vector<Harmony> harmony;
    std::vector<Note> melody;
    bool celesta = false; // the celesta doubles the melody an octave up
};

// F4 = 65, A4 = 69, C5 = 72, F5 = 77, A5 = 81.
// clang-format off
const std::vector<Bar> kScore = {
    // Introduction: the left hand alone.
    {{{F, 6}}, {{0, 6}}},
    // A: the tune.
    {{{F, 6}}, {{69, 2}, {72, 2}, {77, 2}}},
    {{{Dm, 6}}, {{76, 3}, {74, 1}, {69, 2}}},
    {{{Bb, 6}}, {{74, 2}, {72, 2}, {70, 2}}},
    {{{C, 6}}, {{67, 4}, {72, 2}}},
    {{{F, 6}}, {{69, 2}, {72, 2}, {77, 2}}},
    {{{Am, 6}}, {{79, 3}, {77, 1}, {76, 2}}},
    {{{Bb, 4}, {C, 2}}, {{77, 2}, {74, 2}, {76, 2}}},
    {{{F, 6}}, {{77, 6}}},
    // B: higher, with the celesta.
    {{{Dm, 6}}, {{81, 3}, {79, 1}, {77, 2}}, true},
    {{{Bb, 6}}, {{79, 2}, {77, 2}, {74, 2}}, true},
    {{{F, 6}}, {{72, 3}, {69, 1}, {72, 2}}, true},
    {{{C, 6}}, {{76, 4}, {72, 2}}, true},
    {{{Dm, 6}}, {{81, 3}, {79, 1}, {77, 2}}, true},
    {{{Bb, 6}}, {{77, 2}, {74, 2}, {70, 2}}, true},
    {{{Gm, 4}, {C7, 2}}, {{74, 2}, {79, 2}, {76, 2}}, true},
    {{{F, 6}}, {{77, 4}, {72, 2}}, true},
    // A': the tune again, closing.
    {{{F, 6}}, {{69, 2}, {72, 2}, {77, 2}}},
    {{{Dm, 6}}, {{76, 3}, {74, 1}, {69, 2}}},
    {{{Bb, 6}}, {{74, 2}, {72, 2}, {70, 2}}},
    {{{Gm, 3}, {C7, 3}}, {{70, 3}, {72, 3}}},
    {{{F, 6}}, {{69, 2}, {72, 2}, {74, 2}}},
};
// clang-format on

constexpr double kTempo = 90;
// Beats per minute for each beat of the last two bars: the ritardando into the final chord.
const std::vector<double> kRitardando = {84, 80, 76, 72, 66, 60};
constexpr double kFinalTempo = 56;
constexpr int kFinalChordQuarters = 4;
constexpr int kTailQuarters = 1; // silence after the release, for the reverb to fade

// The lowest key of pitch class `pc` at or above `floor`.
int keyAtOrAbove(int pc, int floor)
{
    return floor + ((pc - floor % 12) + 12) % 12;
}

// Close-position voicing of `chord` with its lowest voice at or above `floor`, starting from
// the chord tone whose inversion keeps the voices nearest to `previous`.
std::vector<int> voiceNear(const Chord& chord, const std::vector<int>& previous, int floor)
{
    const auto& pcs = chord.pitchClasses;
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (std::size_t inversion = 0; inversion < pcs.size(); ++inversion) {
        std::vector<int> voicing;
        int key = keyAtOrAbove(pcs[inversion], floor);
        for (std::size_t i = 0; i < pcs.size(); ++i) {
            if (i > 0)
                key = keyAtOrAbove(pcs[(inversion + i) % pcs.size()], key + 1);
            voicing.push_back(key);
        }
        int cost = 0;
        if (previous.empty()) {
            cost = std::abs(voicing.front() - (floor + 4));
        } else {
            for (std::size_t i = 0; i < voicing.size(); ++i)
                cost += std::abs(voicing[i] - previous[std::min(i, previous.size() - 1)]);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = voicing;
        }
    }
    return best;
}

// A small fixed-seed generator, so every run writes the same file.
class Jitter
{
public:
    int operator()(int spread)
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % (2 * spread + 1)) - spread;
    }

private:
    std::uint32_t m_state = 2000;
};

struct Music
{
    Track conductor;
    Track piano;
    Track celesta;
    Track strings;
    int endTick = 0;
};

void setUpChannel(
    Track& track, const std::string& name, int channel, int program, int volume, int pan, int reverb, int chorus)
{
    track.name(name);
    track.program(channel, program);
    track.control(0, channel, kVolume, volume, kSetup);
    track.control(0, channel, kPan, pan, kSetup);
    track.control(0, channel, kExpression, 127, kSetup);
    track.control(0, channel, kReverb, reverb, kSetup);
    track.control(0, channel, kChorus, chorus, kSetup);
}

Music compose()
{
    Music music;
    Jitter jitter;

    music.conductor.name("Velaria");
    music.conductor.meta(0, 0x58, {3, 2, 24, 8}); // 3/4
    music.conductor.meta(0, 0x59, {0xFF, 0}); // F major
    music.conductor.tempo(0, kTempo);

    setUpChannel(music.piano, "Pianoforte", kPianoChannel, kPiano, 120, 60, 60, 0);
    setUpChannel(music.celesta, "Celesta", kCelestaChannel, kCelesta, 100, 76, 70, 10);
    setUpChannel(music.strings, "Archi", kStringsChannel, kSlowStrings, 104, 52, 80, 40);

    std::vector<int> stringsVoicing;
    int barStart = 0;
    for (std::size_t barIndex = 0; barIndex < kScore.size(); ++barIndex) {
        const Bar& bar = kScore[barIndex];
        const bool stringsPlay = barIndex >= 5;
        const bool sectionB = bar.celesta;

        // Left hand: a rocking arpeggio on each chord, with the pedal changed at each chord.
        int chordStart = barStart;
        for (const Harmony& h : bar.harmony) {
            const auto& pcs = h.chord.pitchClasses;
            const int root = keyAtOrAbove(pcs[0], 36); // C2 .. B2
            const int fifth = keyAtOrAbove(pcs[2], root + 1);
            const int third = keyAtOrAbove(pcs[1], root + 12);
            const int top = pcs.size() > 3 ? keyAtOrAbove(pcs[3], third) : fifth + 12;
            const int pattern[6] = {root, fifth, root + 12, third, top, third};
            if (chordStart > 0)
                music.piano.control(chordStart, kPianoChannel, kSustainPedal, 0);
            music.piano.control(chordStart + 20, kPianoChannel, kSustainPedal, 127);
            for (int i = 0; i < h.eighths; ++i) {
                const int velocity = (i == 0 ? 66 : 52) + jitter(3);
                music.piano.note(chordStart + i * kEighth + std::abs(jitter(4)), kEighth * 2, kPianoChannel,
                    pattern[i % 6], velocity);
            }

            if (stringsPlay) {
                stringsVoicing = voiceNear(h.chord, stringsVoicing, 57);
                const int velocity = (sectionB ? 62 : 50) + jitter(2);
                for (int key : stringsVoicing)
                    music.strings.note(chordStart, h.eighths * kEighth - 10, kStringsChannel, key, velocity);
            }
            chordStart += h.eighths * kEighth;
        }

        // Right hand: the tune, a little louder towards the top of each phrase.
        int noteStart = barStart;
        for (const Note& n : bar.melody) {
            if (n.key != 0) {
                const int velocity = 84 + (n.key - 69) / 2 + (sectionB ? 6 : 0) + jitter(3);
                const int length = n.eighths * kEighth - 20;
                music.piano.note(noteStart, length, kPianoChannel, n.key, velocity);
                if (bar.celesta)
                    music.celesta.note(noteStart, length, kCelestaChannel, n.key + 12, 46 + jitter(3));
            }
            noteStart += n.eighths * kEighth;
        }
        barStart += kBar;
    }

    // Strings swell in over the first bar they play.
    const int stringsEntry = 5 * kBar;
    for (int step = 0; step <= 8; ++step)
        music.strings.control(stringsEntry + step * kBar / 8, kStringsChannel, kExpression, 70 + step * 57 / 8,
            step == 0 ? kSetup : kControl);

    // Ritardando through the last two bars.
    const int ritardandoStart = barStart - 2 * kBar;
    for (std::size_t beat = 0; beat < kRitardando.size(); ++beat)
        music.conductor.tempo(ritardandoStart + static_cast<int>(beat) * kTicksPerQuarter, kRitardando[beat]);
    music.conductor.tempo(barStart, kFinalTempo);

    // The final chord: rolled upwards on the piano, held, then released together.
    const int finalStart = barStart;
    const int finalLength = kFinalChordQuarters * kTicksPerQuarter;
    music.piano.control(finalStart, kPianoChannel, kSustainPedal, 0);
    music.piano.control(finalStart + 20, kPianoChannel, kSustainPedal, 127);
    const int rolled[] = {41, 53, 60, 65, 69, 72, 77};
    for (std::size_t i = 0; i < std::size(rolled); ++i) {
        const int velocity = rolled[i] == 77 ? 74 : 50 + static_cast<int>(i) * 2;
        music.piano.note(finalStart + static_cast<int>(i) * 40, finalLength - static_cast<int>(i) * 40, kPianoChannel,
            rolled[i], velocity);
    }
    music.celesta.note(finalStart + 6 * 40, finalLength - 6 * 40, kCelestaChannel, 89, 44);
    for (int key : voiceNear(F, stringsVoicing, 57))
        music.strings.note(finalStart, finalLength, kStringsChannel, key, 52);
    music.strings.note(finalStart, finalLength, kStringsChannel, 53, 48);
    // The strings fade while the chord is held, and the pedal lifts at the very end.
    for (int step = 1; step <= 8; ++step)
        music.strings.control(finalStart + step * finalLength / 8, kStringsChannel, kExpression, 127 - step * 9);
    music.piano.control(finalStart + finalLength, kPianoChannel, kSustainPedal, 0);

    music.endTick = finalStart + finalLength + kTailQuarters * kTicksPerQuarter;
    // By now the release has faded below hearing; silencing what is left makes every player stop
    // at the same point instead of waiting for the slowest release envelope.
    constexpr int kAllSoundOff = 120;
    music.piano.control(music.endTick, kPianoChannel, kAllSoundOff, 0);
    music.celesta.control(music.endTick, kCelestaChannel, kAllSoundOff, 0);
    music.strings.control(music.endTick, kStringsChannel, kAllSoundOff, 0);
    return music;
}

std::vector<std::uint8_t> midiFile(Music& music)
{
    std::vector<Track*> tracks{&music.conductor, &music.piano, &music.celesta, &music.strings};
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    Track::appendBigEndian(out, 6, 4);
    Track::appendBigEndian(out, 1, 2); // format 1
    Track::appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    Track::appendBigEndian(out, kTicksPerQuarter, 2);
    for (Track* track : tracks) {
        const auto chunk = track->chunk(music.endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// Writes beside the target and renames, so a failed run never leaves half a file behind.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: midigen [OUT.mid]\n";
        return 2;
    }
    const std::filesystem::path path = argc == 2 ? argv[1] : "music.mid";
    Music music = compose();
    if (!writeFile(path, midiFile(music))) {
        std::cerr << "midigen: cannot write " << path.string() << '\n';
        return 1;
    }
    return 0;
}
