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

// Below this share of the page's words heard, the reading is not trusted to light the words.
inline constexpr double kMinHeardShare = 0.6;

// The words a record says, as the recogniser spells them: lower case, straight apostrophes, no
// punctuation; none for a spacer or a dash.
std::vector<std::string> spokenWords(std::string_view name);

// The table with every record's start and out moved to where the alignment heard its words.
// Records it did not hear (spacers, dashes, skipped words) share the time between their heard
// neighbours, so the table keeps the order and spacing rules of the narrator's.
std::vector<WordRecord> retimed(std::span<const WordRecord> table, const plat::speech::Alignment& heard);

// The page's table aligned to a recording (mono 16 kHz). Fails as the aligner does, and (ENODATA)
// when it hears too little of the page.
plat::Result<std::vector<WordRecord>> alignToRecording(std::span<const WordRecord> table,
                                                       plat::speech::ForcedAligner& aligner,
                                                       std::span<const int16_t> samples,
                                                       const std::atomic<bool>* cancel = nullptr);

}  // namespace app::book
