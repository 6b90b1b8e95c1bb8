#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/mixer_audio.h"
#include "platform/null/null_audio.h"

namespace platform::sdl {

namespace {

constexpr int requestedRate = 44100;
constexpr int requestedChannels = 2;
constexpr int bufferFrames = 1024;

// SDL2_mixer opens the device and decodes files; every channel is mixed by
// MixerAudio in SDL2_mixer's music hook, so positions, loops and fades are exact.
class SdlAudio final : public MixerAudio {
 public:
  SdlAudio(int rate, int channels) : MixerAudio(rate, channels), outputChannels(channels) {
    Mix_AllocateChannels(0);
    Mix_HookMusic(&SdlAudio::fill, this);
  }
  ~SdlAudio() override {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

 protected:
  std::shared_ptr<const Pcm> decode(const std::string& path) override {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // Closed here: SDL2_mixer 2.6 does not close a file of an unknown format that it was handed.
    Mix_Chunk* chunk = file != nullptr ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file != nullptr) SDL_RWclose(file);
    if (chunk == nullptr) {
      console::print("Audio: cannot load " + path + ": " + Mix_GetError());
      return nullptr;
    }
    // The device format is 16-bit (the open allows no format change), so the chunk is too.
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(pcm->samples.data(), chunk->abuf, pcm->samples.size() * sizeof(std::int16_t));
    pcm->frames = pcm->samples.size() / static_cast<std::size_t>(outputChannels);
    pcm->samples.resize(pcm->frames * static_cast<std::size_t>(outputChannels));
    Mix_FreeChunk(chunk);
    return pcm;
  }

 private:
  static void fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const auto frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(audio->outputChannels);
    audio->mixInto(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
  }

  const int outputChannels;
};

std::unique_ptr<Audio> fallBack(const std::string& reason) {
  console::print("Audio: no audio device could be opened (" + reason + "); sound is off");
  return std::make_unique<NullAudio>();
}

}  // namespace

std::unique_ptr<Audio> createAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fallBack(SDL_GetError());
  if ((Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG) & MIX_INIT_MP3) == 0) {
    console::print(std::string("Audio: no MP3 decoder: ") + Mix_GetError());
  }
  if (Mix_OpenAudioDevice(requestedRate, AUDIO_S16SYS, requestedChannels, bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    const std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fallBack(reason);
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<SdlAudio>(rate, channels);
}

}  // namespace platform::sdl
