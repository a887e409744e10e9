#pragma once
// `pebblelite --align PAGE FILE`: what the voice aligner finds in a recording, for testing from outside.

#include <string>

#include "platform/speech/forced_aligner.h"

namespace app::book {

// The recogniser's model with the story's own pronunciations from the content folder.
plat::speech::SpeechModel storySpeechModel(const std::string& contentDir);

// Prints page's aligned table as JSON on stdout and returns kExitOk; a page outside the story or
// a recording that cannot be read (a FIFO or a device among them, never waited on) is a message on
// stderr and kExitRefused; a reading too little of which was heard to follow, a message and
// kExitTooLittleHeard (options.h).
int printAlignment(const std::string& page, const std::string& file, const std::string& contentDir);

}  // namespace app::book
