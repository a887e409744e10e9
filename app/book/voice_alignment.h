#pragma once
// A page's word table retimed to a child's own reading of it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/book/word_table.h"
#include "platform/speech/forced_aligner.h"

namespace app::book {

// Below this share of the words read heard, the reading is not trusted to light the words.
inline constexpr double kMinHeardShare = 0.6;

// The words a record says, as the recogniser spells them: lower case, straight apostrophes, no
// punctuation; none for a spacer or a dash.
std::vector<std::string> spokenWords(std::string_view name);

// A page's table as a child's reading of it lights the words.
struct FollowedReading {
  std::vector<WordRecord> table;  // every record of the page, in its order
  // The records the reading lights, from the first: the ones after them come after the
  // recording has ended (the child stopped before the end of the page), and stay unlit.
  size_t litRecords = 0;
  // Some words read were not heard: they are timed from the narrator's table fitted between
  // the heard words around them.
  bool partlyAligned = false;
  // The lit part of the table.
  std::span<const WordRecord> lit() const { return std::span(table).first(litRecords); }
};

// The table with every record's start and out moved to where the alignment heard its words.
// Records it did not hear (spacers, dashes, skipped words) take the narrator's timing fitted into
// the sounded part of the gap between their heard neighbours; records after the last word read
// keep the narrator's timing from there on. The result keeps the order and spacing rules of the
// narrator's table.
FollowedReading retimed(std::span<const WordRecord> table, const plat::speech::Alignment& heard);

// The page's table aligned to a recording (mono 16 kHz). Fails as the aligner does, and (ENODATA)
// when it hears too little of the part read.
plat::Result<FollowedReading> alignToRecording(std::span<const WordRecord> table, plat::speech::ForcedAligner& aligner,
                                               std::span<const int16_t> samples,
                                               const std::atomic<bool>* cancel = nullptr);

}  // namespace app::book
