/*
 * Maps event enums to fixed names, returned as views of string literals that stay valid for the
 * whole run.
 */
#include "platform/events.h"

namespace platform {

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value that is none of the four phases.
  return "";
}

std::string_view phaseName(KeyPhase phase) {
  return phase == KeyPhase::Down ? "down" : "up";
}

std::string_view typeName(SystemEventType type) {
  return type == SystemEventType::ApplicationSuspend ? "applicationSuspend" : "applicationResume";
}

}  // namespace platform
