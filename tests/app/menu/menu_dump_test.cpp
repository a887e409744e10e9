/*
 * Starts the app on a narrow and a wide emulated device, has the runtime write its display tree to
 * a JSON file, and compares that tree with a table of expected placements. The decoded dump is
 * searched for the menu's layout group, and its children are walked in drawing order beside the
 * table. An object that is not the next one in the table is accepted only if a screen row names it
 * as its menu entry and it lies wholly on the content area. Table entries left over at the end are
 * failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"
#include "platform/system/json_store.h"
#include "tests/app/shell/app_harness.h"

namespace app::menu {
namespace {

using app::testing::AppHarness;
using app::testing::EmulatedDevice;
using app::testing::TempFolder;

// x and y are the object's centre in content units, not its corner. image is the file name alone;
// the folder is put in front when it is compared.
struct Placed {
  const char* field;
  const char* image;  // nullptr for the toggle group
  float width, height, x, y;
};

// The menu as it must be laid out on a w x h content area, in drawing order.
std::vector<Placed> expectedMenu(float w, float h) {
  // An area exactly 480 wide still counts as narrow. Only the "icon" row depends on this: its
  // centre is (216, 50.24) on 480 x 320 and (273.6, 44.8) on 570 x 320.
  const bool wide = w > 480;
  return {
      {"Bg", "bg.png", 570, 360, w / 2, h / 2},
      {"shelf", "shelf.png", 282, 212, 0.65f * w, 0.3f * h},
      {"group_members", "group_members.png", 304, 189, 0.27f * w, h - 94.5f},
      {"TV", "cookingtv_icon.png", 85, 85, 0.87f * w, 0.82f * h},
      {"coloring_button", "coloring_icon.png", 95, 108, 0.66f * w, h - 62.64f},
      {"PhotoBooth_button", "photobooth_icon.png", 52, 43, 0.77f * w, 0.35f * h},
      {"puzzle_button", "puzzle_icon.png", 54, 52, 0.64f * w, 0.34f * h},
      {"Quillmark", "quillmark.png", 125, 10, 0.74f * w, 0.98f * h},
      {"airship_anim", "airship_anim.png", 72, 49, 0.31f * w, 0.13f * h},
      {"book_icon", "book_icon.png", 39, 56, 0.51f * w, 0.33f * h},
      {"Heading", "heading.png", 114, 46, 0.66f * w, 0.11f * h},
      {"icon", "icon.png", 38, 60, (wide ? 0.48f : 0.45f) * w, (wide ? 0.14f : 0.157f) * h},
      {"Logo", "logo.png", 52, 26, 0.07f * w, 0.08f * h},
      {"training_video_icon", "training_video_icon.png", 196, 52, 0.65f * w, 0.52f * h},
      {"AudioIcon", nullptr, 30.4f, 30.4f, w - 28.5f, 28.5f},
  };
}

// Compares the text of the names, not their pointers, and skips rows without a menu entry, whose
// pointer is null.
bool claimedByARow(const std::string& field) {
  for (const ScreenRow* row : screenRows())
    if (row->menuEntry && field == row->menuEntry) return true;
  return false;
}

// The dumped object whose children include the field "Bg": the menu's layout group.
const plat::Json* layoutGroup(const plat::Json& node) {
  // An object without children ends this branch of the search. The pointer finally returned leads
  // into the dump itself, so the dump must outlive it.
  if (!node.contains("children")) return nullptr;
  for (const plat::Json& c : node["children"])
    if (c.value("field", "") == "Bg") return &node;
  for (const plat::Json& c : node["children"])
    if (const plat::Json* found = layoutGroup(c)) return found;
  return nullptr;
}

// Turns centre and size into the four edges. The TV on 480 x 320 is centred at (417.6, 262.4) and
// 85 square, so its edges are 375.1 and 460.1 across, 219.9 and 304.9 down.
void expectBox(const plat::Json& bounds, float width, float height, float x, float y) {
  // Rounding alone can move an edge by 0.005; the rest is room for float error.
  constexpr double kTol = 0.011;  // dumps round to 2 decimals
  EXPECT_NEAR(bounds["xMin"].get<double>(), x - width / 2, kTol);
  EXPECT_NEAR(bounds["xMax"].get<double>(), x + width / 2, kTol);
  EXPECT_NEAR(bounds["yMin"].get<double>(), y - height / 2, kTol);
  EXPECT_NEAR(bounds["yMax"].get<double>(), y + height / 2, kTol);
}

TEST(MenuDumpTest, EveryObjectWhereTheLayoutPutsItOnNarrowAndWideDevices) {
  struct Case {
    EmulatedDevice device;
    float w, h;
  };
  const Case cases[] = {{{"iPhone1,1", 480, 320}, 480, 320}, {{"Pixel", 1140, 640}, 570, 320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
    TempFolder docs("menu-dump");
    AppHarness app(docs.str(), c.device);
    app.start();
    ASSERT_TRUE(app.rt->writeDump(docs.file("menu.json")));
    const plat::Result<plat::Json> dump = plat::decodeJson(docs.read("menu.json"), 64);
    // The result is dereferenced from here on, so a dump that cannot be decoded has to end the
    // test now.
    ASSERT_TRUE(dump) << dump.reason();
    EXPECT_EQ((*dump)["scene"], "content.page.menu");
    const plat::Json* group = layoutGroup((*dump)["root"]);
    ASSERT_NE(group, nullptr);
    const plat::Json& children = (*group)["children"];
    const std::vector<Placed> expected = expectedMenu(c.w, c.h);
    // Index of the table entry expected next. It advances only on a match, so extra pictures may
    // stand between the entries but the entries themselves must keep their order.
    std::size_t next = 0;
    for (const plat::Json& o : children) {
      const std::string field = o.value("field", "");
      // The size test comes first so that the table is not read past its end. If an expected
      // object is missing, next stays on it: were "shelf" gone, everything after it would be
      // handled as an extra picture, and the loop at the end would list "shelf" and all later
      // entries.
      if (next == expected.size() || field != expected[next].field) {
        // Anything else the menu draws is the way in to a screen added since, which its own row
        // names: a picture wholly on the content area.
        SCOPED_TRACE(field);
        EXPECT_TRUE(claimedByARow(field))
            << "the menu draws " << field << ", which neither this layout nor a row names";
        EXPECT_EQ(o["kind"], "image");
        const plat::Json& b = o["bounds"];
        EXPECT_TRUE(b["xMin"].get<double>() >= 0 && b["yMin"].get<double>() >= 0 && b["xMax"].get<double>() <= c.w &&
                    b["yMax"].get<double>() <= c.h);
        EXPECT_EQ(o["alpha"], 1);
        EXPECT_EQ(o["isVisible"], true);
        continue;
      }
      const Placed& p = expected[next++];
      SCOPED_TRACE(p.field);
      EXPECT_EQ(o.value("field", ""), p.field);
      if (p.image) {
        EXPECT_EQ(o["kind"], "image");
        EXPECT_EQ(o["image"], std::string("content/image/menu/") + p.image);
      } else {
        // The toggle is a group holding both pictures. The settings folder is new, so sound is on
        // and audio_on must be fully visible.
        EXPECT_EQ(o["kind"], "group");
        ASSERT_EQ(o["children"].size(), 2u);
        EXPECT_EQ(o["children"][0]["field"], "audio_off");
        EXPECT_EQ(o["children"][0]["image"], "content/image/menu/mute_off.png");
        EXPECT_EQ(o["children"][1]["field"], "audio_on");
        EXPECT_EQ(o["children"][1]["image"], "content/image/menu/mute_on.png");
        EXPECT_EQ(o["children"][1]["alpha"], 1);
      }
      expectBox(o["bounds"], p.width, p.height, p.x, p.y);
      EXPECT_EQ(o["alpha"], 1);
      EXPECT_EQ(o["isVisible"], true);
    }
    for (; next < expected.size(); ++next)
      ADD_FAILURE() << "the menu no longer draws " << expected[next].field << " where it stood, in its order";
  }
}

}  // namespace
}  // namespace app::menu
