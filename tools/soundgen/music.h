#pragma once
// The app's sounds, composed in code: the background tune and the puzzle's three sounds.

#include <string>

#include "tools/soundgen/synth.h"

namespace sound {

// The gentle background tune: 24 bars that loop without a seam (about 63 s).
Stereo backgroundTune();
// A bright two-note chime for a piece put in its place.
Stereo rightPiece();
// A soft falling knock for a piece put in the wrong place.
Stereo wrongPiece();
// A happy rising arpeggio and chord for a finished puzzle.
Stereo puzzleFinished();

}  // namespace sound
