#pragma once
// The banner over a jailed player's screen: "Timeout for:" and the time
// left, counted down by the keep-alive tick; at zero it asks the server to
// end the ban, and a successful answer lifts it.
#include <memory>
#include <string>

#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

class ban_timer {
 public:
  struct Options {};

  // Makes the one banner (replacing one there) and shows the time left at once.
  static ban_timer& create(Options options = {});
  // The banner on screen, or nullptr.
  static ban_timer* current();
  // Removes the banner on screen, if any.
  static void removeCurrent();
  // The ban ends in the client: the banner goes, the ban record and the
  // jail mark are cleared, the summon button shows again and open menus close.
  static void liftBan();
  // Fills the start-up's removal slot and the tick's countdown slot.
  static void install();

  ~ban_timer();
  ban_timer(const ban_timer&) = delete;
  ban_timer& operator=(const ban_timer&) = delete;

  // Recomputes and shows the time left; at zero asks for the ban's end,
  // once while an answer is awaited.
  void updateTimeLeft();
  const std::string& shownText() const;

  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> text;
  bool banFinishedCallSent = false;

 private:
  ban_timer();
  void askToEnd();
  void onAnswer(const Json& answer);

  HandlerToken answerHandler;
};

// The time left as hours, two-digit minutes and two-digit seconds
// ("0:00:59", "10:00:00"); what is below zero shows as 0:00:00.
std::string formatBanTimeLeft(double seconds);
