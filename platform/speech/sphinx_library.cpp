#include "platform/speech/sphinx_library.h"

#include <cerrno>

#include "platform/system/shared_library.h"

namespace plat::speech {

namespace {

Result<const SphinxLibrary*> open() {
  // sphinxbase comes with it, and is searched through the same handle.
  const Result<void*> loaded = openLibrary({"libpocketsphinx.so.3", "libpocketsphinx.so"});
  if (!loaded) return Failure{"pocketsphinx cannot be loaded: " + loaded.reason(), ENOSYS};
  void* lib = *loaded;
  static SphinxLibrary s;
  const bool all =
      resolve(lib, "cmd_ln_init", s.cmdLnInit) && resolve(lib, "cmd_ln_free_r", s.cmdLnFree) &&
      resolve(lib, "logmath_log", s.logmathLog) &&
      resolve(lib, "fsg_model_init", s.fsgInit) && resolve(lib, "fsg_model_free", s.fsgFree) &&
      resolve(lib, "fsg_model_word_add", s.fsgWordAdd) && resolve(lib, "fsg_model_trans_add", s.fsgTransAdd) &&
      resolve(lib, "fsg_model_null_trans_add", s.fsgNullTransAdd) &&
      resolve(lib, "fsg_model_add_silence", s.fsgAddSilence) && resolve(lib, "ps_args", s.args) &&
      resolve(lib, "ps_init", s.init) && resolve(lib, "ps_free", s.free) &&
      resolve(lib, "ps_add_word", s.addWord) &&
      resolve(lib, "ps_get_logmath", s.logmath) && resolve(lib, "ps_set_fsg", s.setFsg) &&
      resolve(lib, "ps_set_search", s.setSearch) && resolve(lib, "ps_start_utt", s.startUtt) &&
      resolve(lib, "ps_process_raw", s.processRaw) && resolve(lib, "ps_end_utt", s.endUtt) &&
      resolve(lib, "ps_get_hyp", s.hyp) && resolve(lib, "ps_seg_iter", s.segIter) &&
      resolve(lib, "ps_seg_next", s.segNext) && resolve(lib, "ps_seg_word", s.segWord) &&
      resolve(lib, "ps_seg_frames", s.segFrames) &&
      resolve(lib, "ps_seg_prob", s.segProb) && resolve(lib, "ps_get_n_frames", s.nFrames) && resolve(lib, "err_set_logfp", s.errSetLogfp);
  if (!all) return Failure{"this pocketsphinx lacks a function the aligner needs", ENOSYS};
  // Its log is one file for the whole process: a decoder opening "-logfn" closes the one another
  // thread's decoder writes to. Off once, for every decoder.
  s.errSetLogfp(nullptr);
  return &s;
}

}  // namespace

const Result<const SphinxLibrary*>& sphinxLibrary() {
  static const Result<const SphinxLibrary*> lib = open();
  return lib;
}

}  // namespace plat::speech
