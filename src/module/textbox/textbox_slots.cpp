/*
 * Owns the map-wide bubble and puts plain functions into the session's hooks, which do nothing for
 * the box or bubble until install has run.
 */
#include "module/textbox/textbox_slots.h"

#include "module/hooks.h"
#include "module/textbox/textboxManager.h"

namespace textbox_slots {
namespace {

std::unique_ptr<textboxClass>& shared() {
  static std::unique_ptr<textboxClass> bubble;
  return bubble;
}

}  // namespace

textboxClass* worldTextbox() {
  return shared().get();
}

void setWorldTextbox(std::unique_ptr<textboxClass> bubble) {
  // Destroys the bubble before it, so pointers taken from worldTextbox end here.
  shared() = std::move(bubble);
}

void removeWorldTextbox() {
  shared().reset();
}

void install() {
  hooks::World& world = hooks::slots().world;
  world.hideDialogBox = textboxManager::hideBox;
  world.removeTextbox = removeWorldTextbox;
}

void close() {
  removeWorldTextbox();
  textboxManager::remove();
}

}  // namespace textbox_slots
