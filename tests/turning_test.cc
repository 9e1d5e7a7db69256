/*
 * Checks how a train's count of meshes, set against the profile's right-hand count, tells whether
 * the leadscrew turns the right way for a right-hand or left-hand thread, and when a tumbler has
 * to be flipped. The profile keys holding those settings are read from text here too, as is the LH
 * mark that makes a thread left-hand.
 */
#include "frontend/core/lathe/turning.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/core/lathe/lathe_profile.h"
#include "frontend/core/threads/thread_hand.h"

namespace frontend {
namespace {

// A right_hand of 0 stands for a profile that does not give it; the other fields keep their
// defaults.
lathe_profile lathe(int right_hand, int tumbler) {
  lathe_profile p;
  p.right_hand = right_hand;
  p.tumbler = tumbler;
  return p;
}

TEST(Turning, EachMeshTurnsTheLeadscrewRoundAndACompoundDoesNot) {
  // 40-65-40: two meshes; 30:60-68:72: two; with an idler before its
  // compound, three; a 1-pair train with two idlers, three.
  EXPECT_EQ(meshes_of({{40}, {40}, 65, 0}), 2);
  EXPECT_EQ(meshes_of({{30, 68}, {60, 72}, 0, 0}), 2);
  // Each pair is one mesh and each idler that is not 0 adds one: 2 pairs and the idler 35 make 3.
  EXPECT_EQ(meshes_of({{30, 68}, {60, 72}, 35, 0}), 3);
  EXPECT_EQ(meshes_of({{24}, {32}, 25, 63}), 3);
  // A 1-pair train on a banjo takes an idler: its driver does not reach.
  EXPECT_EQ(meshes_without_idlers(1), 2);
  EXPECT_EQ(meshes_without_idlers(2), 2);
  EXPECT_EQ(meshes_without_idlers(3), 3);
}

// Only parity matters. A right-hand thread needs meshes to differ from right_hand by an even
// number, a left-hand one by an odd number: 3 against 2 is wrong for right, right for left. With a
// tumbler a wrong train keeps right_way false and sets flip.
TEST(Turning, AgainstTheRightHandTrainWithAndWithoutATumbler) {
  struct turning_case {
    int right_hand, tumbler, meshes;
    bool left;
    bool right_way, flip;
  } cases[] = {
      {2, 0, 2, false, true, false}, {2, 0, 3, false, false, false}, {2, 0, 3, true, true, false},
      {2, 0, 4, true, false, false}, {2, 1, 3, false, false, true},  {2, 1, 2, true, false, true},
      {3, 1, 3, false, true, false}, {3, 0, 2, true, true, false},
  };
  for (const turning_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.right_hand) + " " + std::to_string(c.tumbler) + " " +
                 std::to_string(c.meshes) + (c.left ? " left" : " right"));
    const turning t = turning_of(lathe(c.right_hand, c.tumbler), c.meshes, c.left);
    EXPECT_TRUE(t.known);
    EXPECT_EQ(t.right_way, c.right_way);
    EXPECT_EQ(t.flip, c.flip);
  }
  // Wrong-way trains are left out only where right_hand is known and no tumbler can reverse them.
  EXPECT_TRUE(leaves_out_wrong_way(lathe(2, 0)));
  EXPECT_FALSE(leaves_out_wrong_way(lathe(2, 1)));
  // Without right-hand: only the meshes are known, and nothing is wrong.
  const turning unknown = turning_of(lathe(0, 1), 3, true);
  EXPECT_FALSE(unknown.known);
  // right_way is also true when nothing is known, so a caller has to look at known to tell the two
  // apart.
  EXPECT_TRUE(unknown.right_way);
  EXPECT_EQ(unknown.meshes, 3);
  EXPECT_FALSE(leaves_out_wrong_way(lathe(0, 0)));
}

TEST(Turning, ProfileKeysReadAMeshCountOrATrainAndYesOrNo) {
  struct key_case {
    const char* key;
    // A train is reduced to its meshes: 56:60:40-24:48 has 56 to 60, 60 to 40 and 24 to 48, so 3.
    // A hyphen between pairs adds none, but in 40-65-40, with no colon, each hyphen is a mesh.
    const char* value;
    const char* message;  // empty: read
    double number;
  } cases[] = {
      {"right-hand", "2", "", 2},
      {"right-hand", "40:65:40", "", 2},
      {"right-hand", "40-65-40", "", 2},
      {"right-hand", "56:60:40-24:48", "", 3},
      {"right-hand", "30:60-68:72", "", 2},
      {"right-hand", "0",
       "right-hand: not a count of meshes such as 2, nor a train such as 40:65:40", 0},
      {"right-hand", "left",
       "right-hand: not a count of meshes such as 2, nor a train such as 40:65:40", 0},
      {"tumbler", "yes", "", 1},
      {"tumbler", "NO", "", 0},
      {"tumbler", "maybe", "tumbler: yes or no", 0},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.value);
    profile_draft d;
    const status s = read_profile_value(c.key, c.value, d);
    EXPECT_EQ(s.message, c.message);
    // The number is looked up only after a successful read; in the failing rows its 0 is a filler.
    if (*c.message == '\0') {
      EXPECT_EQ(d.number(c.key), c.number);
    }
  }
}

// The mark counts in either case, but only after a separator with text before it. When it is taken
// off, the blanks around the rest go too; otherwise the text comes back unchanged, as " LH" keeps
// its leading blank.
TEST(ThreadHand, LhAfterABlankOrAHyphen) {
  struct hand_case {
    const char* text;
    const char* rest;
    bool left;
  } cases[] = {
      {"M8 LH", "M8", true},    {"1/2-13 UNC-LH", "1/2-13 UNC", true},
      {" m8  lh ", "m8", true}, {"M8", "M8", false},
      {"M8LH", "M8LH", false},  {"LH", "LH", false},
      {" LH", " LH", false},
  };
  for (const hand_case& c : cases) {
    SCOPED_TRACE(c.text);
    const handed_text h = split_hand(c.text);
    EXPECT_EQ(h.text, c.rest);
    EXPECT_EQ(h.left, c.left);
  }
}

}  // namespace
}  // namespace frontend
