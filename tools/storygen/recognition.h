#pragma once
// How well a listener with no knowledge of the story understands a narration: an
// unconstrained speech recogniser (pocketsphinx with Debian's en-us model and dictionary)
// transcribes it, and its words are compared with the page's text.

#include <string>
#include <vector>

namespace storygen {

// Lower-case words of a text: letters, digits and inner apostrophes; everything else splits.
std::vector<std::string> wordsForScoring(const std::string& text);

// Word error rate: (substitutions + deletions + insertions) / reference words, by edit distance.
double wordErrorRate(const std::vector<std::string>& reference, const std::vector<std::string>& heard);

// What the recogniser hears in an audio file (decoded to 16 kHz mono by ffmpeg first), one
// line per utterance. Throws std::runtime_error if ffmpeg or pocketsphinx_continuous fails.
std::string recognise(const std::string& audioPath);

}  // namespace storygen
