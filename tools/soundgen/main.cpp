// Synthesizes the app's sounds into the content folder's audio/.
// usage: pebble_soundgen --out CONTENT_DIR --sound main|puzzle_finished|success_piece|wrong_piece

#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "tools/soundgen/mp3_writer.h"
#include "tools/soundgen/music.h"

int main(int argc, char** argv) {
  std::string out, which;
  // Arguments are read in pairs. An unknown flag is skipped along with its value, a last flag
  // without a value is ignored, and a repeated flag keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--out") out = argv[i + 1];
    else if (flag == "--sound") which = argv[i + 1];
  }
  // The keys are also the file names written below. The values are function pointers, so only the
  // chosen sound is synthesized.
  const std::map<std::string, sound::Stereo (*)()> sounds = {{"main", sound::backgroundTune},
                                                              {"puzzle_finished", sound::puzzleFinished},
                                                              {"success_piece", sound::rightPiece},
                                                              {"wrong_piece", sound::wrongPiece}};
  auto it = sounds.find(which);
  // Checked before anything is created: wrong usage exits with 2, a failed encode or write with 1.
  if (out.empty() || it == sounds.end()) {
    std::cerr << "usage: pebble_soundgen --out CONTENT_DIR --sound main|puzzle_finished|success_piece|wrong_piece\n";
    return 2;
  }
  std::filesystem::path dir = std::filesystem::path(out) / "audio";
  std::error_code ec;
  // The error code keeps this from throwing. If the folder can't be made, writeMp3 fails to open
  // its file and reports that.
  std::filesystem::create_directories(dir, ec);
  sound::Stereo pcm = it->second();
  std::string err = sound::writeMp3((dir / (which + ".mp3")).string(), pcm.left, pcm.right);
  if (!err.empty()) {
    std::cerr << "pebble_soundgen: " << err << "\n";
    return 1;
  }
  return 0;
}
