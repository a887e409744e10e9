/*
 * Synthesises a page with Festival or espeak-ng and keeps, beside the samples, when each word
 * began. The synthesiser's own word timings are matched to the page's words, so a word it did not
 * report in a recognisable form has no start. The editing functions take such a page and return a
 * changed copy, moving samples and starts together so that the starts stay true. Starts are in
 * milliseconds, and sampleAt turns them into sample positions. Functions that take a word index
 * and use its start need a word that has one.
 */
#include "tests/support/spoken_page.h"

#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "app/book/voice_alignment.h"
#include "platform/speech/speech_samples.h"
#include "tools/storygen/spoken_text.h"

namespace test_support {
namespace {

constexpr double kSamplesPerMs = plat::speech::kAlignRate / 1000.0;

// Brings a synthesiser's word to the form the page's words have. Only the first word counts if it
// splits into several, and the result is empty if nothing is left.
std::string normalised(const std::string& said) {
  const std::vector<std::string> words = app::book::spokenWords(said);
  return words.empty() ? std::string() : words.front();
}

// Matches the synthesiser's words to the page's in order: a word the synthesiser split or
// dropped leaves its page word without a truth rather than shifting the rest.
std::vector<std::optional<double>> matchStarts(const std::vector<std::pair<std::string, double>>& said,
                                               const std::vector<std::string>& words) {
  std::vector<std::optional<double>> starts(words.size());
  size_t at = 0;
  for (const auto& [word, ms] : said) {
    const std::string w = normalised(word);
    // Looks at most three page words ahead, so a stray word cannot jump far down the page. With
    // "the big dog" on the page and "the", "dog" reported, "dog" matches at index 2 and "big"
    // stays without a start. When nothing matches, at stays put and the next word tries the same
    // place.
    for (size_t k = at; k < words.size() && k < at + 3; ++k)
      if (words[k] == w) {
        starts[k] = ms;
        at = k + 1;
        break;
      }
  }
  return starts;
}

// Clamped to size, so a start past the end of the audio gives the end position, not one outside
// it.
size_t sampleAt(double ms, size_t size) { return std::min(size, static_cast<size_t>(ms * kSamplesPerMs)); }

// Writes bare 16-bit samples in the machine's byte order, with no header; the sox command has to
// state the format itself.
bool writeRaw(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  return static_cast<bool>(out);
}

std::vector<int16_t> readRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // Whole samples only: an odd last byte is dropped.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The span of word i: from its start to the next said word's start (or the end).
std::pair<size_t, size_t> wordSpan(const SpokenPage& page, size_t i) {
  const size_t from = sampleAt(*page.starts[i], page.samples.size());
  // A following word without a start is passed over, so its sound counts as part of this word's
  // span; so does any silence before the next start.
  size_t to = page.samples.size();
  for (size_t k = i + 1; k < page.starts.size(); ++k)
    if (page.starts[k]) {
      to = sampleAt(*page.starts[k], page.samples.size());
      break;
    }
  return {from, to};
}

// Moves word i and those after it by ms, which may be negative. Words without a start stay without
// one.
SpokenPage shiftedAfter(SpokenPage page, size_t i, double ms) {
  for (size_t k = i; k < page.starts.size(); ++k)
    if (page.starts[k]) *page.starts[k] += ms;
  return page;
}

struct EspeakRun {
  std::vector<short> samples;
  std::vector<std::pair<int, int>> wordEvents;  // (ms, 1-based character position)
};
// Where collectEspeak puts its results. It is set only during a synthesis, under the engine lock
// in espeakReading, because it points to a local of that call.
EspeakRun* espeakRun = nullptr;

// Called repeatedly while espeak-ng works, each time with a further piece of audio and the events
// for it. The pieces are appended in order, and returning 0 asks it to go on.
int collectEspeak(short* wav, int count, espeak_EVENT* events) {
  if (wav && count > 0) espeakRun->samples.insert(espeakRun->samples.end(), wav, wav + count);
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
    if (e->type == espeakEVENT_WORD && e->length > 0) espeakRun->wordEvents.emplace_back(e->audio_position, e->text_position);
  return 0;
}

std::optional<std::vector<int16_t>> samplesOfWav(const std::string& path) {
  plat::Result<std::vector<int16_t>> samples = plat::speech::readSpeechSamples(path);
  if (!samples) return std::nullopt;
  return std::move(samples).value();
}

}  // namespace

// Words are joined by single spaces, which espeakReading relies on when it cuts a word out of the
// text by its position.
std::string readableText(const std::vector<std::string>& recordNames) {
  std::string text;
  for (const std::string& name : recordNames) {
    std::istringstream tokens(name);
    for (std::string token; tokens >> token;) text += (text.empty() ? "" : " ") + storygen::spokenToken(token);
  }
  return text;
}

// Gives one entry for each word as shown, in the form it is spoken, so indices agree with the
// page's words. If a token has as many spoken words as shown ones they pair up. Otherwise the
// first shown word takes the first spoken word and the rest get an empty string: two shown and one
// spoken gives that word and "".
std::vector<std::string> saidWords(const std::vector<std::string>& recordNames) {
  std::vector<std::string> said;
  for (const std::string& name : recordNames) {
    std::istringstream tokens(name);
    for (std::string token; tokens >> token;) {
      const std::vector<std::string> shown = app::book::spokenWords(token);
      const std::vector<std::string> spoken = app::book::spokenWords(storygen::spokenToken(token));
      for (size_t i = 0; i < shown.size(); ++i)
        said.push_back(spoken.size() == shown.size() ? spoken[i] : i == 0 && !spoken.empty() ? spoken[0] : "");
    }
  }
  return said;
}

// Has Festival write the audio to a WAV file and print each word with its start in seconds. The
// file names depend only on the folder and voice, so two calls with the same pair must not
// overlap, and a later one overwrites the earlier files.
std::optional<SpokenPage> festivalReading(const std::string& text, const std::vector<std::string>& words,
                                          const std::string& voice, const std::string& workFolder, double speed) {
  const std::string base = workFolder + "/festival_" + voice;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.4f", speed);
  {
    // Festival reads the text as one Scheme string.
    std::ofstream textFile(base + ".txt");
    textFile << '"';
    // A quote or backslash in the text would otherwise end or alter the Scheme string.
    for (char c : text) textFile << (c == '"' || c == '\\' ? "\\" : "") << c;
    textFile << '"';
    std::ofstream script(base + ".scm");
    // The word's first segment start is when its sound begins, after any pause before it.
    // The HTS engine takes its own speed; a diphone voice stretches its durations instead.
    script << "(voice_" << voice << ")\n"
           << (voice.find("_hts") != std::string::npos
                   ? "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " + std::string(rate) + "))))\n"
                   : "(Parameter.set 'Duration_Stretch (/ 1.0 " + std::string(rate) + "))\n")
           << "(set! u (utt.synth (eval (list 'Utterance 'Text (car (load \"" << base << ".txt\" t))))))\n"
           << "(mapcar (lambda (w) (format t \"%s %f\\n\" (item.name w)"
              " (item.feat w \"R:SylStructure.daughter1.daughter1.segment_start\"))) (utt.relation.items u 'Word))\n"
           << "(utt.save.wave u \"" << base << ".wav\" 'riff)\n";
  }
  // Both streams were closed by the end of the block above, so the files are complete before
  // Festival opens them.
  const std::string command = "festival --batch " + base + ".scm > " + base + ".words 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::vector<std::pair<std::string, double>> said;
  std::ifstream listed(base + ".words");
  std::string word;
  double seconds = 0;
  while (listed >> word >> seconds) said.emplace_back(word, seconds * 1000);
  auto samples = samplesOfWav(base + ".wav");
  if (!samples || said.empty()) return std::nullopt;
  return SpokenPage{std::move(*samples), matchStarts(said, words)};
}

// Synthesises in memory through a callback, then writes a WAV file and reads it back, so that its
// samples come through the same reader as Festival's.
std::optional<SpokenPage> espeakReading(const std::string& text, const std::vector<std::string>& words,
                                        const std::string& voice, int wordsPerMinute, int pitch,
                                        const std::string& workFolder) {
  // espeak-ng keeps one synthesiser per process.
  static std::mutex engine;
  // Held to the end of the function, so it also covers espeakRun and the WAV file.
  const std::lock_guard hold(engine);
  // Returns the engine's sample rate, or a negative value on failure; the flag stops the library
  // from ending the process when its data is missing.
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0 || espeak_SetVoiceByName(voice.c_str()) != EE_OK) return std::nullopt;
  EspeakRun run;
  espeakRun = &run;
  espeak_SetSynthCallback(collectEspeak);
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, pitch, 0);
  // The size counts the terminating zero.
  const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                        nullptr, nullptr);
  // Waits until synthesis is finished, so that the callback is done with run before the pointer is
  // cleared.
  espeak_Synchronize();
  espeakRun = nullptr;
  if (err != EE_OK || run.samples.empty()) return std::nullopt;

  // The text is ASCII, so a character position is a byte position.
  std::vector<std::pair<std::string, double>> said;
  for (const auto& [ms, position] : run.wordEvents) {
    // Positions count from 1: in "the big dog", position 5 gives from = 4, the next space is at 7,
    // and the word is "big".
    const size_t from = static_cast<size_t>(position - 1);
    const size_t end = text.find(' ', from);
    said.emplace_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from), ms);
  }
  const std::string wav = workFolder + "/espeak_" + voice + ".wav";
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(wav.c_str(), SFM_WRITE, &info);
  if (!file) return std::nullopt;
  sf_write_short(file, run.samples.data(), static_cast<sf_count_t>(run.samples.size()));
  sf_close(file);
  auto samples = samplesOfWav(wav);
  if (!samples) return std::nullopt;
  return SpokenPage{std::move(*samples), matchStarts(said, words)};
}

std::optional<SpokenPage> withTempoAndPitch(const SpokenPage& page, double tempo, double cents,
                                            const std::string& workFolder) {
  const std::string in = workFolder + "/edit_in.raw", out = workFolder + "/edit_out.raw";
  if (!writeRaw(in, page.samples)) return std::nullopt;
  const std::string format = "-t raw -r 16000 -e signed -b 16 -c 1 ";
  // The raw format is given for both input and output because neither file has a header. -R makes
  // sox repeat its dither exactly from run to run, and tempo -s selects its settings for speech.
  const std::string command = "sox -R " + format + in + " " + format + out + " tempo -s " + std::to_string(tempo) +
                              " pitch " + std::to_string(cents) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  SpokenPage changed{readRaw(out), page.starts};
  for (auto& start : changed.starts)
    if (start) *start /= tempo;
  return changed;
}

SpokenPage withPauseBefore(const SpokenPage& page, size_t i, double ms) {
  SpokenPage paused = shiftedAfter(page, i, ms);
  // The position comes from the untouched page, since the start in paused has already moved. With
  // a start of 1000 ms and a pause of 2500 ms, silence fills 1000 to 3500 and the word begins at
  // 3500.
  const size_t at = sampleAt(*page.starts[i], page.samples.size());
  paused.samples.insert(paused.samples.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(ms * kSamplesPerMs), 0);
  return paused;
}

// Cuts out the word with the gap after it. For a span from 1000 to 1400 ms, the next word moves
// from 1400 to 1000, and word i loses its start as it is no longer said.
SpokenPage withWordSkipped(const SpokenPage& page, size_t i) {
  const auto [from, to] = wordSpan(page, i);
  SpokenPage skipped = shiftedAfter(page, i + 1, -static_cast<double>(to - from) / kSamplesPerMs);
  skipped.starts[i].reset();
  skipped.samples.erase(skipped.samples.begin() + static_cast<std::ptrdiff_t>(from),
                        skipped.samples.begin() + static_cast<std::ptrdiff_t>(to));
  return skipped;
}

// Unlike withWordSkipped, this keeps the length of the audio and all the starts, including that of
// the silenced word.
SpokenPage withWordSilenced(const SpokenPage& page, size_t i) {
  const auto [from, to] = wordSpan(page, i);
  SpokenPage silenced = page;
  std::fill(silenced.samples.begin() + static_cast<std::ptrdiff_t>(from), silenced.samples.begin() + static_cast<std::ptrdiff_t>(to), 0);
  return silenced;
}

// Puts the copy right after the original, so word i keeps the start of its first saying and only
// later words move, by the length of the span.
SpokenPage withWordRepeated(const SpokenPage& page, size_t i) {
  const auto [from, to] = wordSpan(page, i);
  SpokenPage repeated = shiftedAfter(page, i + 1, static_cast<double>(to - from) / kSamplesPerMs);
  const std::vector<int16_t> word(page.samples.begin() + static_cast<std::ptrdiff_t>(from),
                                  page.samples.begin() + static_cast<std::ptrdiff_t>(to));
  repeated.samples.insert(repeated.samples.begin() + static_cast<std::ptrdiff_t>(to), word.begin(), word.end());
  return repeated;
}

// Cuts the audio tailMs after word i's start, or at its end if that comes sooner. Word i and those
// after it lose their starts even when the tail holds some of their sound.
SpokenPage stoppedBefore(const SpokenPage& page, size_t i, double tailMs) {
  SpokenPage stopped = page;
  const size_t end = sampleAt(*page.starts[i] + tailMs, page.samples.size());
  stopped.samples.resize(end);
  for (size_t k = i; k < stopped.starts.size(); ++k) stopped.starts[k].reset();
  return stopped;
}

// Searches forward from the fraction for a word whose successor also has a start, so that its span
// ends where the very next word begins. With 20 words and 0.5 it begins at index 10. The first
// word is never considered, and 0 means that none was found.
size_t saidWordNear(const SpokenPage& page, double fraction) {
  const auto from = static_cast<size_t>(static_cast<double>(page.starts.size()) * fraction);
  for (size_t i = std::max<size_t>(from, 1); i + 1 < page.starts.size(); ++i)
    if (page.starts[i] && page.starts[i + 1]) return i;
  return 0;
}

}  // namespace test_support
