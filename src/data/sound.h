#pragma once
#include <cstdint>
#include <string>

#include "platform/display_object.h"
#include "platform/handle.h"
#include "platform/json.h"

// What the shared record holds for the sound service: the fields of a
// sounding actor, and the entries of the channel registry.

// The part of a world actor that the sound service reads and writes. The
// world's actor class derives from it and fills the fields.
class SoundActor {
 public:
  SoundActor() = default;
  virtual ~SoundActor() { life.end(); }
  SoundActor(const SoundActor&) = delete;
  SoundActor& operator=(const SoundActor&) = delete;

  const platform::Lifetime& lifetime() const { return life; }

  // The group whose origin is the actor's place on the map; its screen
  // position is what distances are measured between.
  platform::Handle<platform::DisplayObject> spriteGroup;
  // The range of the actor's sounds in screen units: a number or numeric
  // text; "" or null for the default range.
  Json initSoundDistance;
  // Halves every distance measured to the actor; playSound sets it when a
  // caller asks for the extra range.
  bool extraRange = false;

 protected:
  // Every handle to the actor expires now; a removed actor calls it before it is destroyed.
  void endLifetime() { life.end(); }

 private:
  platform::Lifetime life;
};

// Where a positioned sound comes from: an actor, or a bare display object
// measured at its own origin. Refers to it without keeping it.
class SoundPlace {
 public:
  SoundPlace() = default;
  SoundPlace(SoundActor* actor) : sounding(actor) {}             // NOLINT(google-explicit-constructor)
  SoundPlace(platform::DisplayObject* object) : bare(object) {}  // NOLINT(google-explicit-constructor)

  // The actor, when the place is one that still exists.
  SoundActor* actor() const { return sounding.get(); }
  // The object whose origin is measured; nullptr when there is none (no
  // place given, the actor has no sprite group, or it is gone).
  const platform::DisplayObject* origin() const {
    if (const SoundActor* a = sounding.get()) return a->spriteGroup.get();
    return bare.get();
  }

 private:
  platform::Handle<SoundActor> sounding;
  platform::Handle<platform::DisplayObject> bare;
};

// A sound started under a channelKey.
struct SoundChannel {
  int channel = 0;
  SoundPlace actor;
  std::string name;
  // Which start of a sound this is. Completions arrive after the sound's end,
  // when the key may already name a newer sound (even on the same channel):
  // only the start the entry names may remove it.
  std::uint64_t play = 0;
};
