// The back key where no screen takes it, from outside: the executable headless on events scripts,
// read back through its dumps and its settings file. One press, or a child mashing the key, only
// asks; the question goes with a tap and leaves the screen's work as it was; holding the key for
// two seconds, as a parent would, saves and ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/leave_question.h"
#include "tests/app/shell/outside_run.h"

namespace app {
namespace {

using testing::TempFolder;

// The default window: a 512 x 320 content area. Control centres from the screens' layouts.
constexpr const char* kStay = "158.72 160";  // the question's stay picture: 0.19 w left of the centre

std::string at(int ms, const std::string& command) { return "at " + std::to_string(ms) + " " + command + "\n"; }

const nlohmann::json* question(const nlohmann::json& dump) { return testing::dumpField(dump, "leaveQuestion"); }

int childrenOf(const nlohmann::json& dump, const std::string& field, const std::string& named = "") {
  const nlohmann::json* f = testing::dumpField(dump, field);
  if (!f || !f->contains("children")) return -1;
  int n = 0;
  for (const nlohmann::json& c : (*f)["children"]) n += named.empty() || c.value("field", "") == named;
  return n;
}

// How many pieces of the question's ring are lit; -1 without a ring.
int litPieces(const nlohmann::json& dump) {
  const nlohmann::json* ring = testing::dumpField(dump, "ring");
  if (!ring) return -1;
  int lit = 0;
  for (const nlohmann::json& piece : (*ring)["children"]) lit += piece.value("alpha", 0.0) > 0.99;
  return lit;
}

// On every screen that leaves the back key to the app, a child mashing it gets the question and
// nothing else; a tap on the stay picture takes the question away and the screen's work is there.
TEST(LeaveQuestionRun, MashingTheBackKeyOnlyAsksAndStayKeepsTheScreensWork) {
  struct Case {
    const char* scene;
    std::string route;      // from the menu, done by 4500 ms
    const char* workField;  // a group that holds what the child made, or ""
    const char* workPiece;  // the name of what was made in it, or "" for anything it holds
  };
  const std::string paint = at(4300, "touch began 1 200 135") + at(4350, "touch moved 1 250 140") +
                            at(4400, "touch moved 1 310 135") + at(4450, "touch ended 1 310 135");
  const Case cases[] = {
      {"content.page.menu", "", "", ""},
      {"content.page.slidercolor", at(300, "tap 337.92 257.36"), "", ""},
      {"content.page.coloring", at(300, "tap 337.92 257.36") + at(2100, "tap 271.36 132.8") + paint, "paintGroup", ""},
      {"content.page.sliderpuzzle", at(300, "tap 327.68 108.8"), "", ""},
      {"content.page.puzzle", at(300, "tap 327.68 108.8") + at(2100, "tap 271.36 132.8"), "", ""},
      {"content.page.photobooth", at(300, "tap 394.24 112") + at(2400, "tap 175.4 290.2"), "photoGroup", "sticker2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TempFolder docs("leave-mash");
    std::string script = c.route + at(4550, "dump " + docs.file("made.json")) +
                         at(4600, "key back   # one press opens the question");
    for (int i = 0; i < 30; ++i) script += at(4650 + 25 * i, "key back");
    script += at(5500, "dump " + docs.file("asked.json")) + at(5600, std::string("tap ") + kStay) +
              at(6000, "dump " + docs.file("after.json")) + at(6100, "exit");
    const testing::OutsideRun run = testing::runOutside(docs, script);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json asked = testing::readDump(docs, "asked.json");
    ASSERT_FALSE(asked.is_discarded()) << "the back key ended the app: " << run.err;
    EXPECT_EQ(asked["scene"], c.scene);
    const nlohmann::json* q = question(asked);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE((*q)["isVisible"].get<bool>());
    EXPECT_EQ((*q)["alpha"], 1);
    EXPECT_EQ(litPieces(asked), 0) << "no press was held: the ring stays empty";
    ASSERT_NE(testing::dumpField(asked, "stay"), nullptr);

    const nlohmann::json after = testing::readDump(docs, "after.json");
    ASSERT_FALSE(after.is_discarded()) << run.err;
    EXPECT_EQ(after["scene"], c.scene) << "the tap that took the question away went no further";
    EXPECT_EQ(question(after), nullptr);
    if (*c.workField) {
      const int made = childrenOf(testing::readDump(docs, "made.json"), c.workField, c.workPiece);
      EXPECT_GT(made, 0) << "the route made something in " << c.workField;
      EXPECT_EQ(childrenOf(after, c.workField, c.workPiece), made) << c.workField;
    }
  }
}

// Let go too soon and the ring empties, the question stays; held for the whole two seconds the
// app saves (the mute made before) and ends as on a window close, with nothing run after it.
TEST(LeaveQuestionRun, HoldingTheBackKeyTwoSecondsSavesAndEnds) {
  TempFolder docs("leave-hold");
  const int full = 3000 + static_cast<int>(kLeaveHoldMs);  // held from 3000 ms on
  const std::string script = at(300, "tap 483.5 28.5") + at(1000, "key back down") + at(2000, "dump " + docs.file("half.json")) +
                             at(2100, "key back up") + at(2600, "dump " + docs.file("let_go.json")) +
                             at(3000, "key back down  # and held") + at(full - 300, "dump " + docs.file("nearly.json")) +
                             at(full + 300, "dump " + docs.file("late.json")) + at(full + 5000, "quit");
  const testing::OutsideRun run = testing::runOutside(docs, script);
  ASSERT_EQ(run.code, 0) << run.err;

  const nlohmann::json half = testing::readDump(docs, "half.json");
  ASSERT_FALSE(half.is_discarded()) << "the back key ended the app at once: " << run.err;
  ASSERT_NE(question(half), nullptr);
  const int lit = litPieces(half);
  EXPECT_GE(lit, 17) << "a second of two: half the ring";
  EXPECT_LE(lit, 21);

  const nlohmann::json letGo = testing::readDump(docs, "let_go.json");
  ASSERT_FALSE(letGo.is_discarded()) << run.err;
  ASSERT_NE(question(letGo), nullptr) << "letting go keeps the question up";
  EXPECT_EQ(litPieces(letGo), 0) << "and empties the ring";

  EXPECT_TRUE(docs.exists("nearly.json")) << "not ended before the ring was full";
  EXPECT_FALSE(docs.exists("late.json")) << "the app ended when the ring was full";
  EXPECT_EQ(docs.read("pebblelite.json"), R"({"Appdb":{"volume":0,"bookMark":1,"colorlevel":1,"puzzlelevel":1}})");
}

// Keys other than back cannot be scripted: here the app runs in this process, as main starts it.
TEST(LeaveQuestion, AnyOtherKeyTakesItAwayAndTheScreenAnswersAgain) {
  TempFolder docs("leave-keys");
  testing::AppHarness app(docs.str());
  app.start();
  app.rt->input().key({"back", true});
  app.rt->input().key({"back", false});
  app.step(300);
  ASSERT_TRUE(app.askingToLeave());
  app.tapAt(483.5f, 28.5f);  // the mute toggle lies under the question: the tap only dismisses
  app.step(100);
  EXPECT_FALSE(app.askingToLeave());
  EXPECT_EQ(app.shell->Appdb.volume(), 1);

  app.rt->input().key({"back", true});
  app.step(300);
  ASSERT_TRUE(app.askingToLeave());
  app.rt->input().key({"a", true});
  app.step(kLeaveHoldMs);  // the back key is still down, but the question went with the other key
  app.rt->input().key({"a", false});
  app.rt->input().key({"back", false});
  app.step(100);
  EXPECT_FALSE(app.askingToLeave());
  EXPECT_FALSE(app.rt->ended());
  app.tapAt(483.5f, 28.5f);
  app.step(100);
  EXPECT_EQ(app.shell->Appdb.volume(), 0) << "the menu takes taps again";
}

}  // namespace
}  // namespace app
