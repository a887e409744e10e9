#include "platform/automation/dump.h"

#include <gtest/gtest.h>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"

namespace plat {
namespace {

TEST(Dump, DescribesEachObjectInDrawingOrder) {
  Group root;
  auto* layout = root.add<Group>();
  layout->setName("layout");
  auto* bg = layout->add<Image>("content/image/menu/bg.png", 570, 360);
  bg->setName("Bg");
  bg->setPosition(240, 160);
  auto* dot = layout->add<Circle>(2.5f);
  dot->setFill({1, 0, 0.5f, 1});
  dot->setPosition(10.123f, 20.456f);
  dot->setAlpha(0.4f);
  auto* label = layout->add<Text>("Hello", "PebbleType", 12);
  label->setColor({0, 0, 1, 1});
  label->setVisible(false);
  auto* line = layout->add<Polyline>(Point{0, 0}, Point{10, 0});
  line->setStroke({0, 1, 0, 1}, 2);

  Json j = dumpScene("content.page.menu", root);
  EXPECT_EQ(j["scene"], "content.page.menu");
  const Json& r = j["root"];
  EXPECT_EQ(r["kind"], "group");
  EXPECT_FALSE(r.contains("field"));
  ASSERT_EQ(r["children"].size(), 1u);
  const Json& kids = r["children"][0]["children"];
  ASSERT_EQ(kids.size(), 4u);

  EXPECT_EQ(kids[0]["field"], "Bg");
  EXPECT_EQ(kids[0]["kind"], "image");
  EXPECT_EQ(kids[0]["image"], "content/image/menu/bg.png");
  EXPECT_EQ(kids[0]["bounds"].dump(), R"({"xMin":-45,"yMin":-20,"xMax":525,"yMax":340})");
  EXPECT_EQ(kids[0]["alpha"], 1);
  EXPECT_EQ(kids[0]["isVisible"], true);
  EXPECT_FALSE(kids[0].contains("children"));

  EXPECT_EQ(kids[1]["kind"], "circle");
  EXPECT_EQ(kids[1]["bounds"]["xMin"], 7.62);
  EXPECT_EQ(kids[1]["bounds"]["yMax"], 22.96);
  EXPECT_EQ(kids[1]["alpha"], 0.4);
  EXPECT_EQ(kids[1]["color"].dump(), "[1,0,0.5]");

  EXPECT_EQ(kids[2]["kind"], "text");
  EXPECT_EQ(kids[2]["text"], "Hello");
  EXPECT_EQ(kids[2]["isVisible"], false);
  EXPECT_EQ(kids[2]["color"].dump(), "[0,0,1]");

  EXPECT_EQ(kids[3]["kind"], "polyline");
  EXPECT_EQ(kids[3]["color"].dump(), "[0,1,0]");
}

TEST(Dump, NamesEveryKind) {
  Group root;
  root.add<Rect>(1, 1);
  root.add<RoundedRect>(1, 1, 0.2f);
  root.add<ScrollView>(100, 50);
  root.add<Slider>(100, 20, 50);
  Json j = dumpObject(root);
  const char* kinds[] = {"rect", "roundedRect", "scrollView", "slider"};
  ASSERT_EQ(j["children"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(j["children"][i]["kind"], kinds[i]);
  EXPECT_EQ(j["children"][3]["value"], 50);
  EXPECT_TRUE(j["children"][2].contains("children"));
}

}  // namespace
}  // namespace plat
