#pragma once
// pocketsphinx (and sphinxbase with it), opened with the first alignment rather than when the app
// starts: it and the maths libraries it pulls in cost start-up time the menu never needs.

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include "platform/system/result.h"

namespace plat::speech {

struct SphinxLibrary {
  decltype(&cmd_ln_init) cmdLnInit;
  decltype(&cmd_ln_free_r) cmdLnFree;
  decltype(&logmath_log) logmathLog;
  decltype(&fsg_model_init) fsgInit;
  decltype(&fsg_model_free) fsgFree;
  decltype(&fsg_model_word_add) fsgWordAdd;
  decltype(&fsg_model_trans_add) fsgTransAdd;
  decltype(&fsg_model_null_trans_add) fsgNullTransAdd;
  decltype(&fsg_model_add_silence) fsgAddSilence;
  decltype(&ps_args) args;
  decltype(&ps_init) init;
  decltype(&ps_free) free;
  decltype(&ps_add_word) addWord;
  decltype(&ps_get_logmath) logmath;
  decltype(&ps_set_fsg) setFsg;
  decltype(&ps_set_search) setSearch;
  decltype(&ps_start_utt) startUtt;
  decltype(&ps_process_raw) processRaw;
  decltype(&ps_end_utt) endUtt;
  decltype(&ps_get_hyp) hyp;
  decltype(&ps_seg_iter) segIter;
  decltype(&ps_seg_next) segNext;
  decltype(&ps_seg_word) segWord;
  decltype(&ps_seg_frames) segFrames;
  decltype(&ps_seg_prob) segProb;
  decltype(&ps_get_n_frames) nFrames;
  decltype(&err_set_logfp) errSetLogfp;
};

// The libraries, opened on the first call from any thread (and kept open); fails, the same way on
// every call, when they cannot be loaded or lack a function the aligner needs.
const Result<const SphinxLibrary*>& sphinxLibrary();

}  // namespace plat::speech
