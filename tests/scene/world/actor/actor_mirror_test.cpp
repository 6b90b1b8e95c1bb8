// A reflection's facing, look and place in its mirror.
#include "scene/world/actor/actor_mirror.h"

#include <gtest/gtest.h>

namespace {

using actor_mirror::ReflectionLook;

// What the actor shows at the moment, passed to every reflectionLook call as the fallback. It
// matters when the caller gives neither sequence nor frame: "2" at frame 3 then becomes "4" at
// frame 3, still playing.
const actor_mirror::ShownLook walkingLeft{.sequence = "2", .frame = 3};

}  // namespace

// Facings are 1 down, 2 left, 3 up and 4 right. Only the facing towards or away from the mirror
// turns round.
TEST(Mirror, DownAndUpExchangeSidewaysStays) {
  EXPECT_EQ(actor_mirror::mirroredFacing(1), 3);
  EXPECT_EQ(actor_mirror::mirroredFacing(3), 1);
  EXPECT_EQ(actor_mirror::mirroredFacing(2), 2);
  EXPECT_EQ(actor_mirror::mirroredFacing(4), 4);
}

// Unlike the facing, the sequences exchange left and right too, because the reflection is flipped
// when drawn: "4" flipped looks like "2". The mapping is its own inverse, so each pair is checked
// both ways. Names outside the pairs map to themselves, "jump-1" included although it ends in a
// facing.
TEST(Mirror, SequencesExchangeInPairs) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"1", "3"},     {"2", "4"}, {"1_run", "3_run"},   {"2_run", "4_run"}, {"5-1", "5-3"},
      {"5-2", "5-4"}, {"5", "5"}, {"jump-1", "jump-1"}, {"shine", "shine"}, {"7-menu", "7-menu"},
  };
  for (const auto& [from, to] : pairs) {
    EXPECT_EQ(actor_mirror::mirroredSequence(from), to) << from;
    EXPECT_EQ(actor_mirror::mirroredSequence(to), from) << to;
  }
}

TEST(Mirror, TheReflectionLookFollowsTheSequenceFrameAndFacing) {
  struct Case {
    std::string name;
    std::optional<std::string> sequence;
    std::optional<int> frame;
    int direction;
    std::string initSequence;
    ReflectionLook look;
  };
  // A given frame above 0 switches to frame mode on "allFrames"; 0 or no frame does not. Walks and
  // idles take the exchanged sequence and play. Standing, menu and seated poses hold still on the
  // exchanged facing, 1 with 3 and 2 with 4, so facing 2 gives frame 4. In frame mode the standing
  // pose still exchanges its facing, while a walk keeps its frame, here 7. An initial sequence
  // overrides all of this, unless it is empty or the text "undefined".
  const std::vector<Case> cases = {
      {"walking left plays walking right", "2", 0, 2, "", {.sequence = "4", .frame = 1, .play = true}},
      {"idle breathing", "5-1", 0, 1, "", {.sequence = "5-3", .frame = 1, .play = true}},
      {"standing facing down shows its back", "5", 0, 1, "", {.sequence = "5", .frame = 3}},
      {"standing facing left faces right before the flip", "5", std::nullopt, 2, "", {.sequence = "5", .frame = 4}},
      {"standing in frame mode", "5", 3, 3, "", {.sequence = "allFrames", .frame = 1, .frameMode = true}},
      {"standing facing left in frame mode",
       "5",
       2,
       2,
       "",
       {.sequence = "allFrames", .frame = 4, .frameMode = true}},
      {"a walk in frame mode keeps its frame",
       "1",
       7,
       1,
       "",
       {.sequence = "allFrames", .frame = 7, .frameMode = true}},
      {"the menu pose faces round", "6", 0, 1, "", {.sequence = "6", .frame = 3}},
      {"seated facing left", "7", 0, 2, "", {.sequence = "7", .frame = 4}},
      {"seated in the menu", "7-menu", 0, 4, "", {.sequence = "7-menu", .frame = 2}},
      {"the initial sequence wins and ends frame mode", "1", 5, 1, "7", {.sequence = "7", .frame = 3}},
      {"\"undefined\" is no initial sequence",
       "3",
       0,
       3,
       "undefined",
       {.sequence = "1", .frame = 1, .play = true}},
      {"no sequence or frame: what the actor shows",
       std::nullopt,
       std::nullopt,
       2,
       "",
       {.sequence = "4", .frame = 3, .play = true}},
      {"a sprite's own sequence", "shine", 0, 1, "", {.sequence = "shine", .frame = 1, .play = true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(actor_mirror::reflectionLook(c.sequence, c.frame, c.direction, c.initSequence, walkingLeft),
              c.look)
        << c.name;
}

// Suffixed forms such as "7-menu" and "5-4-afk" count as avatar sequences. "allFrames" does not,
// although a reflection in frame mode shows it.
TEST(Mirror, AvatarSequencesAreKnownByName) {
  for (const char* name : {"1", "4_run", "5", "5-2", "6", "7", "7-menu", "jump-3", "5-4-afk"})
    EXPECT_TRUE(actor_mirror::isAvatarSequence(name)) << name;
  for (const char* name : {"", "shine", "allFrames", "8"})
    EXPECT_FALSE(actor_mirror::isAvatarSequence(name)) << name;
}

// The place is relative to the mirror. The actor at x 140 and the mirror at 100 give 40, and
// facing down or up adds one pixel. An actor 32 px below the mirror gives y 8.0928 and one 16 px
// below gives 2. At 1 px below, or above the mirror, there is no y at all.
TEST(Mirror, AReflectionSitsAcrossAsTheActorAndLowerTheFurtherTheActorStands) {
  struct Case {
    double dy;
    int direction;
    double x;
    std::optional<double> y;
  };
  const std::vector<Case> cases = {
      {32, 2, 40, 8.0928}, {32, 1, 41, 8.0928},      {32, 3, 41, 8.0928},       {32, 4, 40, 8.0928},
      {16, 2, 40, 2},      {1, 2, 40, std::nullopt}, {-8, 2, 40, std::nullopt},
  };
  const platform::Point mirror{100, 50};
  for (const Case& c : cases) {
    const auto place = actor_mirror::reflectionPlace({140, 50 + c.dy}, mirror, c.direction);
    EXPECT_EQ(place.x, c.x) << c.dy << " " << c.direction;
    // Stops here on a mismatch, so place.y is dereferenced below only when it has a value.
    ASSERT_EQ(place.y.has_value(), c.y.has_value()) << c.dy;
    if (c.y) {
      // Compared with a tolerance, since 8.0928 has no exact binary form.
      EXPECT_NEAR(*place.y, *c.y, 1e-9) << c.dy;
    }
  }
}
