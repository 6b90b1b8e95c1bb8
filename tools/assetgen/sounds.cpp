// The built-in sounds (the title tune, "tap" and "newgame") and the audio
// catalog of the test servers' fixture world, synthesised and encoded to MP3
// so that the client's real decoding path plays them.
#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator.h"
#include "sound_encode.h"
#include "sound_synth.h"

namespace assetgen {

namespace {

using synth::Dice;
using synth::Note;
using synth::pitch;
using synth::Track;
using synth::Wave;

// Marks a silent eighth in a melody. It shares the int range with the pitches, so no melody may
// use -99 as a note.
constexpr int rest = -99;

// Eighth notes of a melody over one bass root per bar, as semitones from A4.
Track song(const std::vector<int>& melody, const std::vector<int>& bassRoots, double eighthMs) {
  // Eight eighths make a bar, so the melody should hold eight entries for each bass root.
  const double barMs = 8 * eighthMs;
  // The melody alone sets the length. Bass bars beyond it are cut when added, and melody bars
  // without a root play without bass.
  Track track(static_cast<double>(melody.size()) * eighthMs);
  for (std::size_t i = 0; i < melody.size(); ++i) {
    // A rest adds nothing, but its index still counts, so later notes keep their place.
    if (melody[i] == rest) continue;
    // Sounding for 0.9 of an eighth leaves a small gap, so repeated pitches are heard as separate
    // notes. At 200 ms per eighth the note lasts 180 ms and fades over its last 80.
    track.add({.frequency = pitch(melody[i]),
               .startMs = static_cast<double>(i) * eighthMs,
               .lengthMs = eighthMs * 0.9,
               .level = 0.16,
               .wave = Wave::square,
               .releaseMs = eighthMs * 0.4});
  }
  // Each root is struck four times a bar, every second eighth, and lasts 1.8 of those two eighths.
  // Melody and bass together peak near 0.16 * 0.6 + 0.3 = 0.4, well below the clipping level.
  for (std::size_t bar = 0; bar < bassRoots.size(); ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      track.add({.frequency = pitch(bassRoots[bar]),
                 .startMs = static_cast<double>(bar) * barMs + beat * 2 * eighthMs,
                 .lengthMs = eighthMs * 1.8,
                 .level = 0.3,
                 .wave = Wave::triangle,
                 .releaseMs = eighthMs});
    }
  }
  return track;
}

// The title tune: four bars over C, A minor, F and G that lead back into the first.
Track titleTune() {
  // 32 entries, four bars of eight. The closing -2 is a G, which pulls back to the C of the first
  // bar when the tune repeats.
  const std::vector<int> melody = {7,  10, 12, 10, 7, 5, 3, 5,  7, rest, 3, 7, 12, 10,   7,  rest,
                                   12, 10, 7,  5,  3, 5, 7, 10, 5, 7,    5, 3, 5,  rest, -2, rest};
  // The roots are C, A, F and G in the octaves below the melody. 32 eighths of 200 ms make 6.4
  // seconds.
  return song(melody, {-21, -24, -28, -26}, 200);
}

// A 1 ms attack gives the click its edge, and the fall in pitch and the 35 ms release soften the
// rest. The track is 10 ms longer than the note and so ends in silence.
Track tap() {
  Track track(60);
  track.add(
      {.frequency = 1200, .endFrequency = 900, .lengthMs = 50, .level = 0.5, .attackMs = 1, .releaseMs = 35});
  return track;
}

// A rising C major arpeggio.
Track newGame() {
  // The last note starts at 300 ms and lasts 320, so it ends at 620 and leaves 80 ms of silence.
  Track track(700);
  const int steps[] = {3, 7, 10, 15};
  for (int i = 0; i < 4; ++i) {
    const double length = i == 3 ? 320 : 100;
    // Each step sounds twice at the same pitch: a quiet square for brightness over a louder sine
    // for body.
    for (const Wave wave : {Wave::square, Wave::sine}) {
      track.add({.frequency = pitch(steps[i]),
                 .startMs = i * 100.0,
                 .lengthMs = length,
                 .level = wave == Wave::square ? 0.14 : 0.25,
                 .wave = wave,
                 .releaseMs = length * 0.6});
    }
  }
  return track;
}

// The results of add are not checked here, because the encoder remembers a failure and finish
// returns it. One sound that fails to start does not keep the others from being tried.
bool generateBuiltInSounds(Output& out) {
  Mp3Encoder encoder(out);
  encoder.add("assets/audio/mp3/intro.mp3", titleTune());
  encoder.add("assets/audio/mp3/tap.mp3", tap());
  encoder.add("assets/audio/mp3/newgame.mp3", newGame());
  return encoder.finish();
}

// ---- the fixture world's catalog ----

// A short effect of one to three notes whose shapes come from its name.
Track effect(std::string_view name) {
  // The order of the draws is part of the sound: a draw added, removed or moved changes what
  // follows it for every name.
  Dice dice(name);
  const Wave waves[] = {Wave::sine, Wave::square, Wave::triangle, Wave::saw, Wave::noise};
  std::vector<Note> notes;
  double at = 0;
  const int count = dice.between(1, 3);
  for (int i = 0; i < count; ++i) {
    const double length = dice.between(60, 240);
    // From an octave below A4 to two above it, 220 to 1760 Hz.
    const double start = pitch(dice.between(-12, 24));
    // The end frequency is 0.5 to 2 times the start, so a note slides at most an octave down or
    // up. Braced initialisers are evaluated in order, which fixes this draw before the one for the
    // wave.
    notes.push_back({.frequency = start,
                     .endFrequency = start * (0.5 + 1.5 * dice.next()),
                     .startMs = at,
                     .lengthMs = length,
                     .level = 0.35,
                     .wave = waves[dice.between(0, 4)],
                     .releaseMs = length / 2});
    // The next note starts when four fifths of this one have passed, so neighbours overlap a
    // little.
    at += length * 0.8;
  }
  // The notes are collected first because a track needs its length up front. There is at least
  // one, so back() is valid, and the last one ends latest: the overlap is at most 0.2 * 240 = 48
  // ms, less than the shortest note of 60.
  Track track(notes.back().startMs + notes.back().lengthMs);
  for (const Note& note : notes) track.add(note);
  return track;
}

// A tune of whole bars on a pentatonic scale, a random walk from its name.
Track tune(std::string_view name, int bars) {
  Dice dice(name);
  // Two octaves of C, D, E, G and A, in rising order so that neighbouring indices are neighbouring
  // notes. The clamp and the start index below depend on there being ten entries.
  const int scale[] = {-9, -7, -5, -2, 0, 3, 5, 7, 10, 12};
  const int roots[] = {-21, -24, -28, -26, -19};
  std::vector<int> melody;
  int step = 4;
  for (int i = 0; i < bars * 8; ++i) {
    // The walk moves at most two scale steps at a time and stops at either end of the table. It
    // moves on during a rest too, so the note after one may lie further away.
    step = std::clamp(step + dice.between(-2, 2), 0, 9);
    melody.push_back(dice.next() < 0.15 ? rest : scale[step]);
  }
  std::vector<int> bass;
  // One root per bar, drawn after the whole melody and independent of it.
  for (int bar = 0; bar < bars; ++bar) bass.push_back(roots[dice.between(0, 4)]);
  // The tempo is the last draw. Four bars are 32 eighths, so they last from 5.44 to 7.68 seconds.
  return song(melody, bass, dice.between(170, 240));
}

struct CatalogAudio {
  std::string name;
  std::string type;      // "music" or "sound"
  std::string category;  // the sub_category
  int bars = 0;          // music only
};

// Every name the client plays from the catalog. The map music of the fixture
// world comes first, under the ids its maps already use.
std::vector<CatalogAudio> fixtureAudio() {
  // The position in this list becomes the audio id, counted from 1: "town" is 1, "route" 2 and
  // "battle" 3. Inserting or reordering entries renumbers all that follow, so new names belong at
  // the end.
  std::vector<CatalogAudio> list;
  const auto music = [&](std::string_view name, int bars) {
    list.push_back({std::string(name), "music", "music", bars});
  };
  // bars is left out and stays 0. The names are copied into the entries, so the views need to last
  // only for the call.
  const auto sounds = [&](std::string_view category, std::initializer_list<std::string_view> names) {
    for (const auto name : names) list.push_back({std::string(name), "sound", std::string(category)});
  };
  music("town", 4);
  music("route", 4);
  music("battle", 4);
  // Each pair gives a two-bar intro and a four-bar loop. The two are seeded by their own names, so
  // they are separate tunes.
  const std::pair<std::string_view, std::string_view> parts[] = {{"wild_intro", "wild_loop"},
                                                                 {"random_intro", "random_loop"},
                                                                 {"boss_intro", "boss_loop"},
                                                                 {"win_wild_intro", "win_wild_loop"},
                                                                 {"caught_intro", "caught_loop"}};
  for (const auto& [intro, loop] : parts) {
    music(intro, 2);
    music(loop, 4);
  }
  music("evolution", 4);
  sounds("menu", {"tap3", "notification", "collectItem", "buySuccess", "success", "switch_on", "hpUp",
                  "lvlUp", "win", "heal", "chat"});
  sounds("world",
         {"attention", "bubbleloop", "bush",  "electroShock", "fallHole",    "fallWater",    "fish1",
          "fish2",     "fish3",      "fish4", "fish5",        "fish6",       "jump2",        "loseItem",
          "push",      "slide",      "steam", "portalOpen",   "portalClose", "portalDigital"});
  // The joined string is a temporary that lives until the call ends, long enough for it to be
  // copied.
  for (int i = 1; i <= 10; ++i) sounds("world", {"waterWalk" + std::to_string(i)});
  sounds("battle", {"backstab",
                    "bite",
                    "boost",
                    "bubblebeam",
                    "buzz",
                    "caloricacceleration",
                    "collect",
                    "cubicsmash1",
                    "cubicsmash2",
                    "dash1",
                    "dash2",
                    "detect1",
                    "detect2",
                    "devour",
                    "doubleleech",
                    "earthquake",
                    "earthtomb",
                    "electriccharge",
                    "electricwave",
                    "explosion",
                    "fadeOut",
                    "fireshot",
                    "firesneeze",
                    "focus",
                    "fogbomb",
                    "freefall1",
                    "freefall2",
                    "furyattack",
                    "gargoylescurse",
                    "guillotine",
                    "harden",
                    "heat",
                    "heatup",
                    "heatwave",
                    "hit",
                    "hoard",
                    "horndrill",
                    "howl",
                    "infestation",
                    "lifeleech",
                    "lightningstrike",
                    "missed",
                    "pecking",
                    "plants2",
                    "plasmabeam",
                    "poisonCharge",
                    "portalWave",
                    "prank",
                    "rapidspin",
                    "reserves",
                    "rollon1",
                    "rollon2",
                    "seedshot1",
                    "seedshot2",
                    "shieldbreak",
                    "shielding",
                    "shiny_effect",
                    "sonicbeam",
                    "spark",
                    "spikyskin",
                    "spore",
                    "sting1",
                    "sting2",
                    "strangle",
                    "sundance",
                    "tailswipe",
                    "tempokick1",
                    "tempokick2",
                    "tornado",
                    "twinray",
                    "unboost",
                    "wallbreaker",
                    "waterbarrier",
                    "watershuriken1",
                    "watershuriken2",
                    "windblow",
                    "windsweep",
                    "windsweep2",
                    "wingattack",
                    "wrap"});
  return list;
}

// The catalog table as the fixture world's "catalogAudio", and each entry's
// file under the name the client looks for in its documents folder.
bool generateFixtureAudio(Output& out) {
  Mp3Encoder encoder(out);
  nlohmann::json catalog = nlohmann::json::object();
  int id = 0;
  for (const CatalogAudio& audio : fixtureAudio()) {
    ++id;
    // The inner two-element lists that start with a string make the JSON library build an object
    // here instead of an array. The key is the id as text, and the same id is stored as a number
    // inside.
    catalog[std::to_string(id)] = {{"audio_id", id},
                                   {"audio_name", audio.name},
                                   {"audio_type", audio.type},
                                   {"sub_category", audio.category},
                                   {"ver", 1}};
    // The name alone seeds the sound, so an entry that gets another id keeps its sound while a
    // renamed one changes.
    const Track track = audio.type == "music" ? tune(audio.name, audio.bars) : effect(audio.name);
    encoder.add("testfixture/world/audio/" + std::to_string(id) + ".mp3", track);
  }
  const bool written = out.writeText("testfixture/catalogAudio.json", catalog.dump(2) + "\n");
  // finish stands first so that it runs even when the table could not be written; the other way
  // round, && would skip it.
  return encoder.finish() && written;
}

// Two registrations, so the built-in sounds and the fixture's catalog are separate generators,
// each with its own encoder and its own result.
[[maybe_unused]] const bool builtIn = registerGenerator("sounds", generateBuiltInSounds);
[[maybe_unused]] const bool fixture = registerGenerator("sounds_fixture", generateFixtureAudio);

}  // namespace

}  // namespace assetgen
