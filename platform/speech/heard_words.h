#pragma once
// What a hearing says of each word of the page, weighed against where the recording has sound.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/speech/speech_activity.h"
#include "platform/speech/sphinx_decoder.h"

namespace plat::speech {

// Per word of the page: where a hearing placed it, in frames; nothing where it was not heard.
using Placed = std::vector<std::optional<HeardWord>>;

// The hearing's words by place, those it put where the recording is quiet left out (they were not
// said there). A word said twice keeps its first saying's start and its last saying's end.
Placed placed(const Hearing& heard, size_t words, const std::vector<bool>& voiced);
// Into the places of words [first, end) only, from a hearing of a stretch of the recording that
// begins at frame offset.
void placeStretch(const Hearing& heard, int offset, size_t first, size_t end, const std::vector<bool>& voiced,
                  Placed& at);

// How many voiced frames (of voiced, from frame offset on) the hearing left to silence or noise
// rather than to the text's words.
int soundLeftOut(const Hearing& heard, const std::vector<bool>& voiced, size_t offset);
// The hearing's score, less kUnreadSoundCost for each frame of sound it left out of the words: a
// voice the model hears badly at some warp scores better as silence than as words there.
double judged(const Hearing& heard, const std::vector<bool>& voiced, size_t offset);
inline constexpr double kUnreadSoundCost = 100;

// Takes the places of the words near a run of sound the hearing left out of the words: the
// recogniser lost the text there, and beside such a run it has matched words to the wrong sound
// more often than not.
void doubtWordsNearUnreadSound(const std::vector<bool>& voiced, Placed& at);
// Takes the places of the words heard far longer than their phones take even read slowly (given
// each word's count of phones): such a word has taken in a word passed over, or a pause.
void doubtLongWords(const std::vector<int>& phones, Placed& at);

}  // namespace plat::speech
