#include "tools/storygen/speech.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>

namespace storygen {
namespace {

Speech* gTarget = nullptr;

int collect(short* wav, int count, espeak_EVENT* events) {
  if (wav && count > 0) gTarget->samples.insert(gTarget->samples.end(), wav, wav + count);
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    // espeak also reports a zero-length word at clause ends; it marks no word.
    if (e->type != espeakEVENT_WORD || e->length == 0) continue;
    const std::size_t sample = static_cast<std::size_t>(e->audio_position) * kSpeechRate / 1000;
    gTarget->words.push_back(SpokenWord{e->text_position - 1, e->length, sample});
  }
  return 0;
}

void initialiseOnce() {
  static bool ready = false;
  if (ready) return;
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate != kSpeechRate) throw std::runtime_error("espeak-ng did not start at 22050 Hz");
  espeak_SetSynthCallback(collect);
  ready = true;
}

}  // namespace

Speech speak(const std::string& text, const Voice& voice) {
  initialiseOnce();
  if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK)
    throw std::runtime_error("espeak-ng has no voice " + voice.name);
  espeak_SetParameter(espeakRATE, voice.wordsPerMinute, 0);
  espeak_SetParameter(espeakPITCH, voice.pitch, 0);
  espeak_SetParameter(espeakRANGE, voice.range, 0);
  Speech speech;
  gTarget = &speech;
  const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                        nullptr, nullptr);
  espeak_Synchronize();
  gTarget = nullptr;
  if (err != EE_OK) throw std::runtime_error("espeak-ng could not synthesize the text");
  return speech;
}

}  // namespace storygen
