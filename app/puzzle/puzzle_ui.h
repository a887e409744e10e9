#pragma once
// com.pagemodule.puzzleUI: the puzzle board for Appdb.puzzlelevel, built fresh on every visit:
// the finished picture under the pieces' outlines, and a shuffled tray of slots seen through a window.

#include <array>
#include <string>

#include "app/puzzle/piece_table.h"
#include "app/shell/common_controls.h"
#include "app/shell/globals.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace plat {
class Clock;
}

namespace app::puzzle {

// The outline over a piece's place; hidden once the piece is dropped right.
class Outline : public plat::Image {
 public:
  Outline(std::string path, float w, float h, int pieceId) : plat::Image(std::move(path), w, h), id(pieceId) {}
  int id;
};

// A full-size piece taken from the tray.
class Piece : public plat::Image {
 public:
  Piece(std::string path, float w, float h, int pieceId) : plat::Image(std::move(path), w, h), id(pieceId) {}
  int id;
  bool isPlaced = false;
};

// One slot of the tray: a pad with the piece's thumbnail; _child is the piece once taken.
class Slot : public plat::Group {
 public:
  explicit Slot(int pieceId) : id(pieceId) {}
  plat::Image* tile = nullptr;
  int id;
  Piece* _child = nullptr;
};

inline constexpr float kThumbnailScale = 0.35f;
inline constexpr float kSlotSpacing = 1.15f;  // times a slot's width from one slot to the next
inline constexpr float kMaskWidthScale = 0.8f;

struct PuzzleUI : Layout {
  plat::Image* Work_area = nullptr;
  plat::Image* picture = nullptr;  // the finished picture (no field of its own on the board)
  plat::Image* control_pad = nullptr;
  plat::Group* tileGroup = nullptr;
  std::array<Outline*, kPieces> Tile{};  // Tile[i - 1] is the field "Tile" + i
  plat::Group* puzzleTile = nullptr;     // the tray, masked by its window
  std::array<Slot*, kPieces> tile{};     // tile[i - 1] is the slot "tile" + i, holding piece i
  plat::Image* next = nullptr;
  plat::Image* prev = nullptr;
  // controls: Logo, HomeButton (the field "homebutton"), AudioIcon; then Back
  plat::Image* Back = nullptr;
};

// The image of piece id of puzzle level at full size.
std::string pieceImage(int level, int id);
// Builds the board for Appdb.puzzlelevel into parent on the content area a; the tray is shuffled
// from the milliseconds since the app started, as clock has them.
PuzzleUI createUI(plat::Group& parent, const ContentArea& a, const AppRecord& Appdb, const plat::Clock& clock);

}  // namespace app::puzzle
